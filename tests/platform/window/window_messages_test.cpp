// The message protocol of creating, showing, sizing, painting and destroying windows.
#include "window_fixture.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/test/input.h>

namespace platform::window::testing {

namespace {

using Messages = std::initializer_list<Message>;

// Tests of which messages windows receive, in what order, for creation, showing, positioning,
// destruction, closing and text.
class WindowMessages : public WindowTest {};

TEST_F(WindowMessages, VisibleTopLevelWindowIsCreatedShownActivatedAndPainted) {
    HWND hwnd = Create(WS_VISIBLE, At(0, 26, 240, 100));
    ASSERT_TRUE(hwnd);
    // Sequence demands exactly this list, so any extra non-ignored message during creation fails
    // the test.
    EXPECT_TRUE(Sequence(hwnd, {{WM_CREATE, sent},
                                {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(240, 100)},
                                {WM_MOVE, sent | lparam, 0, MAKELPARAM(0, 26)},
                                {WM_SHOWWINDOW, sent | wparam, TRUE},
                                {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
                                {WM_SETFOCUS, sent | wparam, 0}}));
    ClearLog();
    test::PumpUntilIdle();
    // WM_PAINT comes from the queue during the pump; WM_ERASEBKGND is sent while it is being
    // handled.
    EXPECT_TRUE(Sequence(hwnd, {{WM_PAINT, posted}, {WM_ERASEBKGND, sent}}));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(WindowMessages, HiddenChildIsPaintedOnlyOnceShown) {
    HWND parent = Create(WS_VISIBLE, At(0, 26, 240, 294));
    test::PumpUntilIdle();
    ClearLog();
    HWND child = Create(WS_CHILD, At(10, 10, 50, 50), parent);
    EXPECT_TRUE(Sequence(nullptr, {{WM_CREATE, sent}, {WM_SIZE, sent}, {WM_MOVE, sent, 0, MAKELPARAM(10, 10)}}));
    test::PumpUntilIdle();
    // Only the three creation messages are logged, so the pump delivered no paint to either
    // window.
    EXPECT_EQ(Log().size(), 3u) << "a hidden window is not painted";

    ClearLog();
    // ShowWindow returns whether the window was visible before: FALSE here and TRUE on hiding.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(child, {{WM_SHOWWINDOW, sent | wparam, TRUE}, {WM_PAINT, posted}, {WM_ERASEBKGND, sent}}));
    EXPECT_TRUE(Sequence(parent, {})) << "a child shown over its parent does not make the parent paint";

    ClearLog();
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(child, {{WM_SHOWWINDOW, sent | wparam, FALSE}}));
    // Hiding the child uncovers the parent's area, which is then repainted and left with no update
    // region.
    EXPECT_TRUE(Sequence(parent, {{WM_PAINT, posted}, {WM_ERASEBKGND, sent}}));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
}

TEST_F(WindowMessages, SetWindowPosSendsSizeThenMoveForWhatChanged) {
    struct Case {
        const char* what;
        int x, y, width, height;
        UINT flags;
        Messages expected;
    };
    // "both" checks only lParam of WM_SIZE. "neither" asks for the child's current 10,10,20,20, so
    // nothing changes and no message is sent.
    const Case cases[] = {
        {"move", 5, 6, 0, 0, SWP_NOSIZE, {{WM_MOVE, sent | lparam, 0, MAKELPARAM(5, 6)}}},
        {"size", 0, 0, 30, 40, SWP_NOMOVE, {{WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(30, 40)}}},
        {"both", 7, 8, 31, 41, 0, {{WM_SIZE, sent | lparam, 0, MAKELPARAM(31, 41)}, {WM_MOVE, sent | lparam, 0, MAKELPARAM(7, 8)}}},
        {"neither", 10, 10, 20, 20, 0, {}},
        {"ignored by flags", 1, 1, 1, 1, SWP_NOMOVE | SWP_NOSIZE, {}},
    };
    HWND parent = Create(WS_VISIBLE, At(0, 26, 240, 294));
    for (const Case& c : cases) {
        // A new child for each case, so every case starts from 10,10,20,20.
        HWND child = Create(WS_CHILD, At(10, 10, 20, 20), parent);
        ClearLog();
        SetWindowPos(child, nullptr, c.x, c.y, c.width, c.height, c.flags | SWP_NOZORDER);
        EXPECT_TRUE(Sequence(child, c.expected)) << c.what;
        DestroyWindow(child);
    }
}

TEST_F(WindowMessages, DeferredPositionsAreAllAppliedBeforeAnyWindowHearsOfThem) {
    HWND parent = Create(WS_VISIBLE, At(0, 26, 240, 294));
    HWND a = Create(WS_CHILD, At(10, 10, 20, 20), parent);
    HWND b = Create(WS_CHILD, At(40, 10, 20, 20), parent);
    HWND gone = Create(WS_CHILD, At(70, 10, 20, 20), parent);
    RECT bSeenByA{};
    // Records where b stands at the moment a hears of its new size.
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.hwnd == a && r.message == WM_SIZE) GetWindowRect(b, &bSeenByA);
        return std::nullopt;
    });
    ClearLog();
    HDWP positions = BeginDeferWindowPos(3);
    positions = DeferWindowPos(positions, a, nullptr, 0, 0, 90, 20, SWP_NOZORDER);
    positions = DeferWindowPos(positions, b, nullptr, 1, 1, 5, 5, SWP_NOZORDER);
    positions = DeferWindowPos(positions, b, nullptr, 100, 50, 20, 20, SWP_NOZORDER);  // the later values count
    positions = DeferWindowPos(positions, gone, nullptr, 0, 0, 1, 1, SWP_NOZORDER);
    ASSERT_TRUE(positions);
    DestroyWindow(gone);
    EXPECT_TRUE(Sequence(nullptr, {{WM_DESTROY, sent}})) << "nothing moves before the end";
    ClearLog();
    EXPECT_TRUE(EndDeferWindowPos(positions));
    // a is resized and moved from 10,10 to 0,0. b keeps 20 by 20, so it hears only WM_MOVE.
    EXPECT_TRUE(Sequence(nullptr, {{WM_SIZE, sent | lparam, 0, MAKELPARAM(90, 20)},
                                   {WM_MOVE, sent | lparam, 0, MAKELPARAM(0, 0)},
                                   {WM_MOVE, sent | lparam, 0, MAKELPARAM(100, 50)}}))
        << "in the order added, b once, the destroyed window left out";
    EXPECT_EQ(bSeenByA.left, 100) << "b stood in its new place when a heard of its own";
    // The parent's client starts 26 pixels down the screen.
    EXPECT_EQ(bSeenByA.top, 26 + 50);

    SetLastError(0);
    EXPECT_FALSE(EndDeferWindowPos(positions)) << "an ended positioning is gone";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A window that is none drops the whole positioning: what was added before stays unapplied.
    positions = BeginDeferWindowPos(2);
    positions = DeferWindowPos(positions, a, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Adding a destroyed window returns null, and the handle from before it cannot be ended
    // either, so a stays at 0.
    EXPECT_EQ(DeferWindowPos(positions, gone, nullptr, 0, 0, 0, 0, SWP_NOZORDER), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(positions));
    RECT aNow{};
    GetWindowRect(a, &aNow);
    EXPECT_EQ(aNow.left, 0);
    // A negative count of windows is refused.
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
}

TEST_F(WindowMessages, DestroyReachesTheWindowThenItsChildrenAndLeavesNoneBehind) {
    HWND parent = Create(0, At(0, 26, 240, 294));
    HWND child = Create(WS_CHILD, At(0, 0, 10, 10), parent);
    HWND grandchild = Create(WS_CHILD, At(0, 0, 5, 5), child);
    // Although it is not a child, it is destroyed along with the parent.
    HWND panel = Create(0, At(0, 0, 10, 10), parent);  // parented without WS_CHILD
    ClearLog();
    std::vector<std::pair<HWND, BOOL>> aliveDuringDestroy;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // Each window records whether grandchild still exists when its WM_DESTROY arrives.
        if (r.message == WM_DESTROY) aliveDuringDestroy.push_back({r.hwnd, IsWindow(grandchild)});
        return std::nullopt;
    });
    EXPECT_TRUE(DestroyWindow(parent));
    // Children are destroyed in stacking order: the parented panel was created last, on top.
    std::vector<std::pair<HWND, BOOL>> expected{{parent, TRUE}, {panel, TRUE}, {child, TRUE}, {grandchild, TRUE}};
    EXPECT_EQ(aliveDuringDestroy, expected);
    for (HWND w : {parent, child, grandchild, panel}) EXPECT_FALSE(IsWindow(w));
    SetLastError(0);
    // Destroying a second time fails because the handle no longer names a window.
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowMessages, CreateAnsweringMinusOneDestroysTheWindow) {
    HWND active = GetActiveWindow();
    // The answer applies to every recording window until TearDown clears it.
    Answer(WM_CREATE, -1);
    HWND seen = nullptr;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        seen = r.hwnd;
        return std::nullopt;
    });
    // Creation returns null, yet the window received both WM_CREATE and WM_DESTROY before it
    // vanished.
    EXPECT_EQ(Create(WS_VISIBLE, At(0, 26, 100, 100)), nullptr);
    EXPECT_TRUE(Sequence(nullptr, {{WM_CREATE, sent}, {WM_DESTROY, sent}}));
    EXPECT_FALSE(IsWindow(seen));
    // Activation never moved to the window that failed.
    EXPECT_EQ(GetActiveWindow(), active);
}

TEST_F(WindowMessages, CreateStructCarriesTheCreationParameterAndStyle) {
    int parameter = 0;
    CREATESTRUCTW seen{};
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // The struct is copied during the message because the test reads it after CreateWindowExW
        // returns.
        if (r.message == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTW*>(r.lParam);
        return std::nullopt;
    });
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kRecorder, L"Title", WS_VISIBLE, 1, 30, 20, 10, nullptr, nullptr,
                                nullptr, &parameter);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(seen.lpCreateParams, &parameter);
    EXPECT_EQ(seen.style, static_cast<LONG>(WS_VISIBLE));
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_NOACTIVATE));
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.cy, 10);
    EXPECT_STREQ(seen.lpszName, L"Title");
}

TEST_F(WindowMessages, CloseDestroysThroughTheDefaultProcedure) {
    HWND hwnd = Create(WS_VISIBLE, At(0, 26, 100, 100));
    // Posted, so it arrives during the pump; DefWindowProcW answers WM_CLOSE by destroying the
    // window.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    test::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowMessages, TextIsKeptByTheDefaultProcedure) {
    HWND hwnd = Create(0, At(0, 26, 100, 100));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
    EXPECT_TRUE(SetWindowTextW(hwnd, L"Accounts"));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 8);
    wchar_t buffer[5] = {L'x', L'x', L'x', L'x', L'x'};
    // Five slots hold four characters and the terminator; the count excludes the terminator.
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 5), 4);
    EXPECT_STREQ(buffer, L"Acco");
    // With no room, the call returns 0 and leaves the buffer as it was.
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 0), 0);
    EXPECT_EQ(buffer[0], L'A') << "a buffer of no characters is not written";
    // A null text clears the title, so reading gives an empty string.
    EXPECT_TRUE(SetWindowTextW(hwnd, nullptr));
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 5), 0);
    EXPECT_STREQ(buffer, L"");
}

}  // namespace

}  // namespace platform::window::testing
