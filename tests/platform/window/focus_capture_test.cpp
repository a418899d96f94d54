// Focus, activation, enabling and the pen capture.
#include "window_fixture.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/test/input.h>

namespace platform::window::testing {

namespace {

class Focus : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The frame's screen origin is (0, 26), and each child is placed relative to the frame's
        // client area. The second child sits 30 pixels below the first, so the two do not overlap.
        frame = Create(WS_VISIBLE, At(0, 26, 240, 294));
        first = Create(WS_CHILD | WS_VISIBLE, At(0, 0, 50, 20), frame);
        second = Create(WS_CHILD | WS_VISIBLE, At(0, 30, 50, 20), frame);
        // Pumping before ClearLog lets the creation, activation and paint messages run first, so
        // each test's Sequence sees only the messages its own calls cause.
        test::PumpUntilIdle();
        ClearLog();
    }
    // Set by SetUp. Capture reuses all three windows.
    HWND frame, first, second;
};

// SetFocus returns the window that had the focus before the call. Setting the focus to the window
// that already holds it returns that same window.
TEST_F(Focus, MovingTheFocusTellsBothWindowsInOrder) {
    ASSERT_EQ(GetFocus(), frame) << "activation gave it to the frame";
    EXPECT_EQ(SetFocus(first), frame);
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(SetFocus(second), second) << "no change, no messages";
    EXPECT_EQ(SetFocus(nullptr), second);
    EXPECT_EQ(GetFocus(), nullptr);
    // Lets handles be compared with the recorded wParam.
    auto handle = [](HWND w) { return reinterpret_cast<WPARAM>(w); };
    // WM_KILLFOCUS carries the window gaining the focus, and WM_SETFOCUS carries the one losing
    // it. For example, frame→first sends KILLFOCUS(first) to frame, then SETFOCUS(frame) to first.
    // Clearing the focus sends only a KILLFOCUS with 0, and the repeated SetFocus(second) adds
    // nothing.
    EXPECT_TRUE(Sequence(nullptr, {{WM_KILLFOCUS, sent | wparam, handle(first)},
                                   {WM_SETFOCUS, sent | wparam, handle(frame)},
                                   {WM_KILLFOCUS, sent | wparam, handle(second)},
                                   {WM_SETFOCUS, sent | wparam, handle(first)},
                                   {WM_KILLFOCUS, sent | wparam, 0}}));
    EXPECT_EQ(Log()[0].hwnd, frame);
    EXPECT_EQ(Log()[1].hwnd, first);
}

TEST_F(Focus, DuringKillFocusTheOldWindowStillHasIt) {
    SetFocus(first);
    HWND focusDuringKill = nullptr;
    // The hook only observes. It returns no result of its own, so the focus change goes on as
    // usual.
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // Read inside the losing window's WM_KILLFOCUS, before the new window's WM_SETFOCUS.
        if (r.message == WM_KILLFOCUS) focusDuringKill = GetFocus();
        return std::nullopt;
    });
    SetFocus(second);
    EXPECT_EQ(focusDuringKill, first);
}

TEST_F(Focus, DisabledWindowsTakeNoFocusAndLoseIt) {
    SetFocus(first);
    ClearLog();
    // EnableWindow returns whether the window was disabled before the call, so FALSE here.
    // Disabling the focus window first takes the focus away (WM_KILLFOCUS), then sends WM_ENABLE.
    EXPECT_FALSE(EnableWindow(first, FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(Sequence(first, {{WM_KILLFOCUS, sent}, {WM_ENABLE, sent | wparam, FALSE}}));
    // A disabled window refuses the focus: SetFocus returns null and leaves no focus set.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(first, FALSE)) << "was disabled; nothing sent";
    ClearLog();
    // Re-enabling sends only WM_ENABLE with TRUE and clears WS_DISABLED. It does not give the
    // focus back.
    EXPECT_TRUE(EnableWindow(first, TRUE));
    EXPECT_TRUE(Sequence(first, {{WM_ENABLE, sent | wparam, TRUE}}));
    EXPECT_FALSE(GetWindowLongW(first, GWL_STYLE) & WS_DISABLED);
}

TEST_F(Focus, HidingOrDestroyingTheFocusWindowMovesTheFocusAway) {
    SetFocus(first);
    // Hiding the focus window hands the focus up to its parent. Destroying the focus window,
    // below, leaves no focus at all.
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetFocus(), frame) << "to the parent";
    SetFocus(second);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), nullptr);
    // Cleared first, so the error checked below can only come from this SetFocus on a destroyed
    // handle.
    SetLastError(0);
    EXPECT_EQ(SetFocus(second), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Focus, FocusingAWindowOfAnotherTopLevelWindowActivatesThatFirst) {
    // A visible pop-up owned by the frame becomes the active window as it is created.
    HWND dialog = Create(WS_POPUP | WS_VISIBLE, At(20, 60, 200, 100), frame);
    HWND field = Create(WS_CHILD | WS_VISIBLE, At(10, 10, 50, 20), dialog);
    ASSERT_EQ(GetActiveWindow(), dialog);
    SetFocus(field);
    ClearLog();
    SetFocus(first);
    auto handle = [](HWND w) { return reinterpret_cast<LPARAM>(w); };
    // Deactivation comes first. The dialog gets WA_INACTIVE with lParam naming the frame. The
    // field then loses the focus with 0, because no window holds it during the switch. Next the
    // frame gets WA_ACTIVE with lParam naming the dialog, takes the focus itself, and passes it on
    // to first.
    EXPECT_TRUE(Sequence(nullptr, {{WM_ACTIVATE, sent | wparam | lparam, WA_INACTIVE, handle(frame)},
                                   {WM_KILLFOCUS, sent | wparam, 0},
                                   {WM_ACTIVATE, sent | wparam | lparam, WA_ACTIVE, handle(dialog)},
                                   {WM_SETFOCUS, sent},
                                   {WM_KILLFOCUS, sent},
                                   {WM_SETFOCUS, sent}}));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_EQ(GetFocus(), first);
    // Bringing a child to the foreground activates its top-level dialog. The focus goes to the
    // dialog, not to the field that was named.
    EXPECT_TRUE(SetForegroundWindow(field));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), dialog) << "the default procedure focuses a window it activates";
}

TEST_F(Focus, WindowsThatCannotBeActivatedStayInactive) {
    // WS_EX_NOACTIVATE, and a pop-up without WS_VISIBLE below, both make SetForegroundWindow fail.
    // Neither takes the activation from the frame.
    HWND bar = Create(WS_POPUP | WS_VISIBLE, At(0, 290, 240, 30), nullptr, kRecorder, WS_EX_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_FALSE(SetForegroundWindow(bar));
    HWND hidden = Create(WS_POPUP, At(0, 0, 10, 10));
    EXPECT_FALSE(SetForegroundWindow(hidden));
    EXPECT_EQ(GetActiveWindow(), frame);
}

// Reuses the Focus fixture's frame and children.
class Capture : public Focus {};

TEST_F(Capture, TheWindowLosingTheCaptureIsTold) {
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(GetCapture(), first);
    EXPECT_EQ(SetCapture(first), first) << "taking it again changes nothing";
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // WM_CAPTURECHANGED goes to the window losing the capture, with lParam naming the new holder.
    // ReleaseCapture names 0. Re-taking the capture, and the first SetCapture when nobody held it,
    // send nothing, so exactly two messages are logged.
    EXPECT_TRUE(Sequence(nullptr, {{WM_CAPTURECHANGED, sent | lparam, 0, reinterpret_cast<LPARAM>(second)},
                                   {WM_CAPTURECHANGED, sent | lparam, 0, 0}}));
    EXPECT_EQ(Log()[0].hwnd, first);
    EXPECT_EQ(Log()[1].hwnd, second);
    SetCapture(second);
    // Destroying the holder drops the capture without any ReleaseCapture.
    DestroyWindow(second);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds no capture";
}

}  // namespace

}  // namespace platform::window::testing
