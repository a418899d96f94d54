// Pen and key input: where it goes, in which coordinates, double taps, characters, and the
// script of a test reaching the windows through the queue.
#include "window_fixture.h"

#include "core/clock.h"

#include <platform/input.h>
#include <platform/test/input.h>

namespace platform::window::testing {

namespace {

// The panel lies inside the frame, and the control lies inside the panel. The screen rectangles in
// the comments below are the frame's origin (0, 26) plus each offset. Every pen case below is
// worked out from them.
class Input : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame = Create(WS_VISIBLE, At(0, 26, 240, 294));
        panel = Create(WS_VISIBLE, At(20, 30, 150, 100), frame);  // screen (20, 56)-(170, 156)
        control = Create(WS_CHILD | WS_VISIBLE, At(100, 10, 40, 80), panel);  // screen (120, 66)-(160, 146)
        test::PumpUntilIdle();
        ClearLog();
    }

    // The pen and key messages recorded, leaving out painting and focus.
    std::vector<Received> InputMessages() const {
        std::vector<Received> out;
        for (const Received& r : Log())
            if ((r.message >= WM_MOUSEMOVE && r.message <= WM_LBUTTONDBLCLK) ||
                (r.message >= WM_KEYDOWN && r.message <= WM_CHAR))
                out.push_back(r);
        return out;
    }

    HWND frame, panel, control;
};

TEST_F(Input, ThePenReachesTheDeepestWindowUnderItInItsClientCoordinates) {
    struct Case {
        POINT screen;
        HWND* target;
        int x, y;
    };
    // The panel's corner pixels map to (0,0) and (99,99), while (119,155) is one pixel left of the
    // control. The control's last pixel (159,145) maps to (39,79). The point (170,56) lies just
    // past the panel's right edge, so it reaches the frame at 170-0 by 56-26, which is (170,30).
    const Case cases[] = {
        {{20, 56}, &panel, 0, 0},
        {{119, 155}, &panel, 99, 99},
        {{120, 66}, &control, 0, 0},
        {{159, 145}, &control, 39, 79},
        {{170, 56}, &frame, 170, 30},
        {{0, 26}, &frame, 0, 0},
    };
    for (const Case& c : cases) {
        ClearLog();
        // Each tap must give exactly one down, carrying MK_LBUTTON, and one up, carrying 0, both
        // taken from the queue.
        test::Tap(c.screen.x, c.screen.y);
        test::PumpUntilIdle();
        std::vector<Received> got = InputMessages();
        ASSERT_EQ(got.size(), 2u) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(got[0].hwnd, *c.target) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
        EXPECT_EQ(got[0].lParam, MAKELPARAM(c.x, c.y));
        EXPECT_TRUE(got[0].queued);
        EXPECT_EQ(got[1].message, static_cast<UINT>(WM_LBUTTONUP));
        EXPECT_EQ(got[1].wParam, 0u);
    }
}

TEST_F(Input, WithTheCaptureThePenGoesToItsHolderEvenLeftOfIt) {
    SetCapture(control);
    // The control's screen origin is (120,66). The down therefore lands at (-20,-6), the move at
    // (1,4) and the up at (-115,234). Negative values are packed as 16-bit words in lParam.
    test::PenDown(100, 60);  // 20 left of the control, 6 above it
    test::PenMove(121, 70);
    test::PenUp(5, 300);
    test::PumpUntilIdle();
    std::vector<Received> got = InputMessages();
    ASSERT_EQ(got.size(), 3u);
    // Every message goes to the capture holder, even when the pen is outside it.
    for (const Received& r : got) EXPECT_EQ(r.hwnd, control);
    EXPECT_EQ(LOWORD(got[0].lParam), 65516) << "-20 in two's complement";
    EXPECT_EQ(HIWORD(got[0].lParam), 65530);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(got[0].lParam)), -20);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[1].lParam, MAKELPARAM(1, 4));
    EXPECT_EQ(static_cast<SHORT>(LOWORD(got[2].lParam)), -115);
    EXPECT_EQ(HIWORD(got[2].lParam), 234);
}

TEST_F(Input, TheCaptureTakenBeforeInputIsRetrievedDecidesWhereItGoes) {
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // The panel takes the capture while handling the pen-down. The pen-up is still in the
        // script then, so the capture decides where that up goes. The handler also releases the
        // capture on the up, which is why GetCapture is null at the end.
        if (r.message == WM_LBUTTONDOWN && r.hwnd == panel) SetCapture(panel);
        if (r.message == WM_LBUTTONUP) ReleaseCapture();
        return std::nullopt;
    });
    test::PenDown(30, 60);
    test::PenUp(130, 70);  // over the control, but the panel took the capture
    test::PumpUntilIdle();
    std::vector<Received> got = InputMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].hwnd, panel);
    // The point (130,70) relative to the panel origin (20,56) gives (110,14).
    EXPECT_EQ(got[1].lParam, MAKELPARAM(110, 14));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DisabledWindowsAndTheirChildrenGetNoPenInput) {
    // The taps at (130,70), over the control, and (30,60), over the panel, give nothing. Only
    // (200,200), which is on the frame outside the panel, gives its down and up.
    EnableWindow(panel, FALSE);
    test::Tap(130, 70);
    test::Tap(30, 60);
    test::Tap(200, 200);
    test::PumpUntilIdle();
    std::vector<Received> got = InputMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, frame);
}

TEST_F(Input, ADoubleTapNeedsTheClassStyleTheSameWindowAndLittleTimeAndDistance) {
    // Its class is the one with double taps. The panel's class, in the last case, has none.
    HWND taps = Create(WS_VISIBLE, At(0, 200, 100, 50), frame, kDoubleTapRecorder);
    test::PumpUntilIdle();
    struct Case {
        const char* what;
        HWND window;
        std::uint32_t pause;
        int dx;
        UINT second;
        UINT third;  // right after the second
    };
    // A double tap needs the pause between taps to be 500 ms or less and the horizontal step to be
    // 2 pixels or less. When the second tap is a plain down, the immediate third tap at the same
    // spot pairs with it instead. After a double tap, the next down starts a new pair.
    const Case cases[] = {
        {"quick", taps, 300, 0, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},  // a double tap ends a pair
        {"at the time limit", taps, 500, 2, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},
        {"too slow", taps, 501, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        {"too far", taps, 100, 3, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        {"class without double taps", panel, 100, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        POINT at{10, 10};
        // A point 10,10 inside the target window, in screen coordinates.
        ClientToScreen(c.window, &at);
        test::Hold(1000);  // apart from the case before
        test::Tap(at.x, at.y);
        test::Hold(c.pause);
        test::Tap(at.x + c.dx, at.y);
        test::Tap(at.x + c.dx, at.y);
        // The taps are only scripted so far. They reach the log during the pump, so clearing here
        // keeps all six messages of this case and none of the hold.
        ClearLog();
        test::PumpUntilIdle();
        std::vector<Received> got = InputMessages();
        // Three taps give six messages: got[2] is the second tap's down and got[4] is the third's.
        ASSERT_EQ(got.size(), 6u) << c.what;
        EXPECT_EQ(got[2].message, c.second) << c.what;
        EXPECT_EQ(got[4].message, c.third) << c.what;
    }
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
    SetFocus(control);
    ClearLog();
    test::Type(L"a-1");
    test::PressKey(VK_BACK);
    test::PressKey(VK_DOWN);
    test::PumpUntilIdle();
    std::vector<Received> got = InputMessages();
    std::vector<std::pair<UINT, WPARAM>> sequence;
    for (const Received& r : got) {
        EXPECT_EQ(r.hwnd, control);
        sequence.push_back({r.message, r.wParam});
    }
    // Each typed character gives a down, a WM_CHAR and an up, with the virtual key of its key.
    // Keys that are only pressed, such as VK_BACK and VK_DOWN, give a down and an up only.
    std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'},         {WM_CHAR, L'a'},         {WM_KEYUP, 'A'},
        {WM_KEYDOWN, VK_OEM_MINUS}, {WM_CHAR, L'-'},         {WM_KEYUP, VK_OEM_MINUS},
        {WM_KEYDOWN, '1'},         {WM_CHAR, L'1'},         {WM_KEYUP, '1'},
        {WM_KEYDOWN, VK_BACK},     {WM_KEYUP, VK_BACK},     {WM_KEYDOWN, VK_DOWN},
        {WM_KEYUP, VK_DOWN}};
    EXPECT_EQ(sequence, expected) << "a key pressed by itself types nothing";
    // A down has repeat count 1. The up also sets bits 30 and 31, for the previous state and the
    // transition, which gives 0xC0000001.
    EXPECT_EQ(got[0].lParam, 1);
    EXPECT_EQ(static_cast<DWORD>(got[2].lParam), 0xC0000001u);

    ClearLog();
    // Typing the backspace character does produce a WM_CHAR, unlike pressing VK_BACK.
    test::Type(L"\b");
    test::PumpUntilIdle();
    ASSERT_EQ(InputMessages().size(), 3u);
    EXPECT_EQ(InputMessages()[1].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(InputMessages()[1].wParam, 8u) << "backspace types 8";

    SetFocus(nullptr);
    ClearLog();
    test::PressKey(VK_UP);
    test::PumpUntilIdle();
    ASSERT_EQ(InputMessages().size(), 2u);
    EXPECT_EQ(InputMessages()[0].hwnd, frame) << "without a focus keys go to the active window";
}

TEST_F(Input, TheStylusStateRunsAheadOfTheQueue) {
    test::PenDown(30, 60);
    SHORT duringDown = 0;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // The state read inside the handler shows the pen as down. The pen is still down after the
        // pump, because no pen-up was scripted.
        if (r.message == WM_LBUTTONDOWN) duringDown = GetAsyncKeyState(VK_LBUTTON);
        return std::nullopt;
    });
    test::PumpUntilIdle();
    EXPECT_NE(duringDown, 0);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);

    // The program is busy with the stylus-down while the pen comes up.
    test::PenUp(30, 60);
    test::PenDown(40, 60);
    // The pen-up is handled while the next pen-down is still in the script. At that point the key
    // state already shows the pen up, and the queue is empty, because the script only moves on
    // once the program waits.
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.message == WM_LBUTTONUP) {
            MSG next;
            duringDown = GetAsyncKeyState(VK_LBUTTON);
            EXPECT_FALSE(PeekMessageW(&next, nullptr, 0, 0, PM_NOREMOVE)) << "the next step waits for the program";
        }
        return std::nullopt;
    });
    test::PumpUntilIdle();
    EXPECT_EQ(duringDown, 0);
    // VK_RETURN was never scripted, so its state stays 0.
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
}

TEST_F(Input, ANestedLoopTakesTheScriptAndTheClockMovesOnlyWhenHeld) {
    // A handler runs a loop of its own until the pen comes up, as a modal pop-up does.
    std::vector<UINT> inLoop;
    // The panel's pen-down handler takes the capture and runs its own GetMessageW loop. It
    // releases the capture on the pen-up, and the loop ends at its next check.
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.message != WM_LBUTTONDOWN || r.hwnd != panel) return std::nullopt;
        SetCapture(panel);
        MSG msg;
        while (GetCapture() == panel && GetMessageW(&msg, nullptr, 0, 0)) {
            inLoop.push_back(msg.message);
            if (msg.message == WM_LBUTTONUP) ReleaseCapture();
            DispatchMessageW(&msg);
        }
        return 0;
    });
    std::uint32_t start = core::TickCount();
    test::PenDown(30, 60);
    // The clock moves only through Hold. The pumps and waits add nothing, so the elapsed time is
    // exactly 600.
    test::Hold(600);
    test::PenMove(35, 60);
    test::PenUp(35, 60);
    test::PressKey(VK_UP);
    test::PumpUntilIdle();
    EXPECT_EQ(core::TickCount() - start, 600u);
    std::vector<UINT> expected{WM_MOUSEMOVE, WM_LBUTTONUP};
    std::vector<UINT> pen;
    for (UINT m : inLoop)
        if (m != WM_TIMER && m != WM_PAINT) pen.push_back(m);
    EXPECT_EQ(pen, expected) << "the key after the pen-up reached the outer pump";
    // The whole script has been consumed.
    EXPECT_EQ(test::PendingInput(), 0u);
}

TEST_F(Input, WhileTheStylusIsHeldAPopUpsTimerSeesItDownEvery40Milliseconds) {
    // As a modal pop-up does: capture, a 40 ms timer, a loop of its own; the timer re-sends the
    // held stylus to the child window under it until the pen comes up.
    int forwarded = 0;
    bool running = false;
    // Posting WM_USER starts the modal loop. Posted messages are retrieved before input, so the
    // loop is already running when the pen-down arrives.
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.hwnd == panel && r.message == WM_USER) {
            running = true;
            SetCapture(panel);
            SetTimer(panel, 1, 40, nullptr);
            MSG msg;
            while (running && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
            KillTimer(panel, 1);
            ReleaseCapture();
            return 0;
        }
        // While the stylus is held, each 40 ms tick forwards a pen-down to the control. The
        // panel's own captured pen-down is not counted.
        if (r.hwnd == panel && r.message == WM_TIMER && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
            SendMessageW(control, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        }
        if (r.hwnd == control && r.message == WM_LBUTTONDOWN) ++forwarded;
        // The pen-up ends the loop. The timer is then killed and the capture released, so nothing
        // is forwarded during the later 200 ms hold.
        if (r.hwnd == panel && r.message == WM_LBUTTONUP) running = false;
        return std::nullopt;
    });
    PostMessageW(panel, WM_USER, 0, 0);
    test::PenDown(130, 70);
    test::Hold(600);
    test::PenUp(130, 70);
    test::Hold(200);  // after the pen-up nothing more is forwarded
    test::PumpUntilIdle();
    EXPECT_FALSE(running);
    // Holding for 600 ms at 40 ms a tick gives 600 / 40 = 15 forwarded downs.
    EXPECT_EQ(forwarded, 15);
}

TEST_F(Input, BeepsAreCountedForTests) {
    test::ResetBeepCount();
    // Every beep type counts, including 0xFFFFFFFF and 0.
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(test::BeepCount(), 2);
    test::ResetBeepCount();
    EXPECT_EQ(test::BeepCount(), 0);
}

}  // namespace

}  // namespace platform::window::testing
