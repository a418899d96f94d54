// The display: sizes and metrics at both scales, the task bar, and the real window's input.
#include "window_fixture.h"

#include "core/clock.h"
#include "window/timers.h"

#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::window::testing {

namespace {

class Display : public WindowTest {};

TEST_F(Display, SizesAndMetricsFollowTheScale) {
    for (int s : {1, 2}) {
        // Every metric is expected to be its scale-1 value times s, e.g. SM_CYMENU 26 at scale 2
        // gives 52.
        ASSERT_TRUE(StartDisplay(DisplayOptions{s, true, 0}));
        EXPECT_EQ(DisplayScale(), s);
        RECT work{};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_EQ(work.left, 0);
        // The work area leaves out the 26-pixel bar at the top, scaled like everything else.
        EXPECT_EQ(work.top, 26 * s);
        EXPECT_EQ(work.right, 240 * s);
        EXPECT_EQ(work.bottom, 320 * s);
        struct Metric {
            int index, value;
        };
        for (Metric m : {Metric{SM_CXSCREEN, 240}, Metric{SM_CYSCREEN, 320}, Metric{SM_CXVSCROLL, 13},
                         Metric{SM_CYHSCROLL, 13}, Metric{SM_CXBORDER, 1}, Metric{SM_CYMENU, 26},
                         Metric{SM_CXSMICON, 16}, Metric{SM_CYSMICON, 16}}) {
            EXPECT_EQ(GetSystemMetrics(m.index), m.value * s) << "metric " << m.index << " at scale " << s;
        }
        // An index the layer does not know gives 0.
        EXPECT_EQ(GetSystemMetrics(9999), 0);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96 * s);
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240 * s);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(test::Screenshot::Capture().Width(), 240 * s);
    }
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA + 1, 0, nullptr, 0));
    // Scale 3 is refused, and the display keeps scale 2 from the loop's last pass.
    EXPECT_FALSE(StartDisplay(DisplayOptions{3, true, 0}));
    EXPECT_EQ(DisplayScale(), 2) << "a refused start leaves the display as it was";
}

TEST_F(Display, TheTaskBarShowsTheActiveWindowsTitleAndTheTime) {
    HWND main = Create(WS_VISIBLE, At(0, 26, 240, 294));
    SetWindowTextW(main, L"Orvik Pursa");
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    const RECT bar{0, 0, 240, 26};
    // Texts drawn in the bar, left to right: the clock, then the active window's title.
    EXPECT_EQ(test::TextsIn(bar), (std::vector<std::wstring>{L"10:00", L"Orvik Pursa"}));

    HWND dialog = Create(WS_POPUP | WS_VISIBLE, At(0, 26, 240, 294), main);
    SetWindowTextW(dialog, L"Options");
    test::PumpUntilIdle();
    // The new popup becomes active, so its title replaces main's in the bar.
    EXPECT_EQ(test::TextsIn(bar).back(), L"Options");
    test::ClearDrawnTexts();
    test::Hold(61 * 1000);  // the clock moves on a minute, and the bar looks at it when it does
    test::PumpUntilIdle();
    EXPECT_EQ(test::TextsIn(bar), (std::vector<std::wstring>{L"10:01", L"Options"}));
    // Two points in the bar hit the same window.
    EXPECT_EQ(test::WindowAtPoint(100, 10), test::WindowAtPoint(5, 5)) << "the bar is one window";
    EXPECT_NE(test::WindowAtPoint(100, 10), dialog) << "and stays in front";
    EXPECT_EQ(GetActiveWindow(), dialog) << "it never takes the activation";
}

// A program that waits for the user is woken by the layer only when the clock it shows changes,
// notifications standing or not; nothing looks again every second.
TEST_F(Display, WithNothingHappeningTheLayerWakesOnlyWhenTheClockChanges) {
    Create(WS_VISIBLE, At(0, 26, 240, 294));
    for (DWORD id : {1u, 2u}) {
        SHNOTIFICATIONDATA note{};
        note.cbStruct = sizeof note;
        note.dwID = id;
        note.pszTitle = L"Balance alert";
        note.pszHTML = L"Below the limit";
        ASSERT_EQ(SHNotificationAdd(&note), ERROR_SUCCESS);
    }
    test::PumpUntilIdle();
    // Whatever the clock was set to before, the bar's clock has turned twice after these holds
    // (the first turn may be one armed for a time set earlier): from then on it turns on the minute.
    for (int turn = 0; turn < 2; ++turn) {
        const std::optional<std::uint32_t> due = NextTimerDue();
        ASSERT_TRUE(due.has_value()) << "the clock's turn";
        // The difference is taken as signed 32-bit, so a turn already due gives a negative value
        // that is then held as 0.
        const auto until = static_cast<std::int32_t>(*due - core::TickCount());
        ASSERT_LE(until, 60 * 1000 + 20) << "the turn, with the clock's margin";
        // The extra 100 ms makes sure the turn has passed before pumping.
        test::Hold(static_cast<std::uint32_t>(std::max(until, 0)) + 100);
        test::PumpUntilIdle();
    }
    for (int minute = 0; minute < 3; ++minute) {
        const std::optional<std::uint32_t> due = NextTimerDue();
        ASSERT_TRUE(due.has_value()) << "the clock's turn";
        // At least 59 s to the next timer means only the clock's minute turn is armed; a check
        // every second would leave under 1000 ms.
        EXPECT_GE(static_cast<std::int32_t>(*due - core::TickCount()), 59 * 1000) << "minute " << minute;
        test::Hold(60 * 1000 + 100);
        test::PumpUntilIdle();
    }
}

// The real window, on SDL's dummy video driver: what the desktop delivers becomes device input.
class RealWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(StartDisplay(DisplayOptions{1, false, 2}));
        main = Create(WS_VISIBLE, At(0, 26, 240, 294));
        test::PumpUntilIdle();
        // The log is cleared so Sequence sees only what the events below produce.
        ClearLog();
    }
    void TearDown() override {
        WindowTest::TearDown();
        // Default options are restored for later tests.
        StartDisplay(DisplayOptions{});
    }
    // SDL_PushEvent returns 1 when the event is queued.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    HWND main = nullptr;
};

TEST_F(RealWindow, TheMouseIsTheStylusAtTheZoom) {
    EXPECT_FALSE(DisplayIsHeadless());
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    // The expected messages show desktop coordinates halved (41 → 20, 121 → 60) and then moved
    // into main by its top of 26.
    event.button.x = 41;
    event.button.y = 121;
    Push(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.state = 0;  // moving without the button is no stylus input
    event.motion.x = 80;
    event.motion.y = 120;
    Push(event);
    event.motion.state = SDL_BUTTON_LMASK;
    // The same motion, now with the left button held, is the one that produces WM_MOUSEMOVE.
    Push(event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 81;
    event.button.y = 121;
    Push(event);
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(main, {{WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(20, 60 - 26)},
                                {WM_MOUSEMOVE, posted | lparam, 0, MAKELPARAM(40, 60 - 26)},
                                {WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(40, 60 - 26)}}));
}

TEST_F(RealWindow, TheKeyboardGivesKeysAndCharacters) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_BACKSPACE;
    Push(event);
    event.type = SDL_KEYUP;
    Push(event);
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "\xC3\xA9");  // é
    Push(event);
    // The event is reset so no text from the previous event is left in the key event.
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_DOWN;
    Push(event);
    test::PumpUntilIdle();
    // Backspace also gives WM_CHAR 8 between its down and up. The text input gives only WM_CHAR
    // 0xE9, and the down arrow only WM_KEYDOWN.
    EXPECT_TRUE(Sequence(main, {{WM_KEYDOWN, posted | wparam, VK_BACK},
                                {WM_CHAR, posted | wparam, 8},
                                {WM_KEYUP, posted | wparam, VK_BACK},
                                {WM_CHAR, posted | wparam, 0xE9},
                                {WM_KEYDOWN, posted | wparam, VK_DOWN}}));
}

TEST_F(RealWindow, ClosingTheWindowClosesTheActiveWindow) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
    test::PumpUntilIdle();
    // SDL_QUIT reaches the active window, main, as a posted WM_CLOSE, and closing it then
    // deactivates, unfocuses and destroys it.
    EXPECT_TRUE(Sequence(main, {{WM_CLOSE, posted},
                                {WM_ACTIVATE, sent | wparam, WA_INACTIVE},
                                {WM_KILLFOCUS, sent},
                                {WM_DESTROY, sent}}));
    EXPECT_FALSE(IsWindow(main));
}

}  // namespace

}  // namespace platform::window::testing
