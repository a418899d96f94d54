// A window's own vertical scroll bar: the strip it takes from the client area, the messages its
// parts send to the window, SetScrollInfo showing and hiding it, and a window scrolled through it.
#include "window_fixture.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <optional>

namespace platform::window::testing {

namespace {

// Red and blue are what PaintWith fills a window with, so a screen pixel tells which window drew
// it.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The bar's own trough and thumb colours; comparing pixels in the bar column against them tells
// which part of the bar lies under a point.
constexpr COLORREF kTrough = RGB(232, 232, 232);
constexpr COLORREF kThumb = RGB(176, 176, 176);

// A window 100 × 120 at (20, 40): its bar is 13 wide at x 87..100, with arrows of 13 at each end
// and a trough of 94 between (y 13..107).
constexpr RECT kWindow = {20, 40, 120, 160};
constexpr int kBarX = 93;  // the middle of the bar, in the window

// Helpers that set up a scrolling window and work its bar by tapping the screen; every y they take
// is counted from the window's top.
class WindowScrollBar : public WindowTest {
protected:
    // Pumping and clearing the log after setting range, page and position leaves only the messages
    // a test's own actions cause. With the defaults, range 0..99 less a page of 10 leaves
    // positions 0..90, and 40 is the middle position the cases below work from.
    HWND Scrolling(int max = 99, UINT page = 10, int pos = 40) {
        HWND hwnd = Create(WS_VISIBLE | WS_VSCROLL, kWindow);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, page, pos, 0};
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
        test::PumpUntilIdle();
        ClearLog();
        return hwnd;
    }

    // The window's origin is added to get screen coordinates: y 113 becomes screen y 153, inside
    // the down arrow (window y 107..120). Pumping delivers the posted and sent messages before the
    // log is read.
    static void TapBar(int y) {
        test::Tap(kWindow.left + kBarX, kWindow.top + y);
        test::PumpUntilIdle();
    }

    // With SIF_TRACKPOS the place a drag has taken the thumb to is returned; with any other mask,
    // the committed nPos.
    static int Position(HWND hwnd, UINT mask = SIF_POS) {
        SCROLLINFO info{sizeof info, mask, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, SB_VERT, &info);
        return mask == SIF_TRACKPOS ? info.nTrackPos : info.nPos;
    }
};

// The client width, 100 less a bar of 13 = 87, is checked three ways: in the WM_SIZE at creation,
// by GetClientRect, and by where a child reaching past it is cut off.
TEST_F(WindowScrollBar, TheBarTakesTheRightEdgeOutOfTheClientArea) {
    HWND window = Create(WS_VISIBLE | WS_VSCROLL, kWindow);
    ASSERT_GE(Log().size(), 2u);
    // The second message logged at creation is the WM_SIZE; its low word is the client width and
    // its high word the height.
    EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(87, 120)) << "WM_SIZE carries the client size";
    RECT client, rect;
    GetClientRect(window, &client);
    GetWindowRect(window, &rect);
    EXPECT_EQ(client.right, 87);
    EXPECT_EQ(rect.right - rect.left, 100);
    HWND child = Create(WS_CHILD | WS_VISIBLE, At(50, 10, 60, 30), window);  // reaches under the bar
    PaintWith(window, kBlue);
    PaintWith(child, kRed);
    test::PumpUntilIdle();
    // Column 86 is the client's last, so red there shows the child reaching the edge; in the bar
    // column the bar's own parts show, not the child.
    EXPECT_EQ(test::PixelAt(kWindow.left + 86, kWindow.top + 20), kRed);
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 20), kThumb) << "the child is clipped to the client";
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 60), kTrough);
    // The child's rectangle covers x 93 in client coordinates, yet a point on the bar hits the
    // window itself.
    EXPECT_EQ(test::WindowAtPoint(kWindow.left + kBarX, kWindow.top + 20), window);
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{kBarX, 20}), window);
    EXPECT_EQ(ChildWindowFromPoint(window, POINT{60, 20}), child);

    // What the window draws and scrolls keeps off the bar.
    RECT strip = kWindow;
    // The strip x 87..100 is captured before the drawing below so it can be compared pixel for
    // pixel afterwards.
    strip.left += 87;
    test::Screenshot bar = test::Screenshot::Capture(strip);
    HDC dc = GetDC(window);
    // A context from GetDC is limited to the client, so the fill over the full 100 columns stops
    // at 87.
    Fill(dc, RECT{0, 0, 100, 120}, kRed);
    ReleaseDC(window, dc);
    // SW_SCROLLCHILDREN moves the child up 30 as well, to y -20..10, so it no longer covers the
    // pixel checked at y 20.
    ScrollWindowEx(window, 0, -30, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
    test::PumpUntilIdle();
    EXPECT_TRUE(test::Screenshot::Capture(strip) == bar);
    EXPECT_EQ(test::PixelAt(kWindow.left + 86, kWindow.top + 20), kBlue);
    // Unlike GetDC, GetWindowDC spans the whole window, bar strip included, so the same fill
    // reaches x 93.
    dc = GetWindowDC(window);
    Fill(dc, RECT{0, 0, 100, 120}, kRed);
    ReleaseDC(window, dc);
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 60), kRed) << "the window's whole context has it";
}

// A tap arrives as a posted WM_NCLBUTTONDOWN with HTVSCROLL and comes back as WM_VSCROLL sent to
// the window itself with the part's code and lParam 0, then a release of capture and SB_ENDSCROLL.
TEST_F(WindowScrollBar, EachPartSendsItsCodeToTheWindowItself) {
    struct Case {
        const char* what;
        // Counted from the window's top, so TapBar can use it directly.
        int y;  // in the window
        int code;
    };
    // Position 40 of 0..90 with a page of 10 puts a thumb of 9 at 13 + 85 * 40 / 90 = 50.
    const Case cases[] = {
        {"up arrow", 5, SB_LINEUP},
        {"down arrow", 113, SB_LINEDOWN},
        {"trough above the thumb", 20, SB_PAGEUP},
        {"trough below the thumb", 90, SB_PAGEDOWN},
    };
    HWND window = Scrolling();
    for (const Case& c : cases) {
        ClearLog();
        TapBar(c.y);
        // For the arrows and the trough, the code is sent while capture is still held, before
        // WM_CAPTURECHANGED.
        EXPECT_TRUE(Sequence(window, {{WM_NCLBUTTONDOWN, posted | wparam, HTVSCROLL},
                                      {WM_VSCROLL, sent | wparam | lparam, static_cast<WPARAM>(c.code), 0},
                                      {WM_CAPTURECHANGED, sent},
                                      {WM_VSCROLL, sent | wparam | lparam, SB_ENDSCROLL, 0}}))
            << c.what;
        EXPECT_EQ(Position(window), 40) << c.what << ": the window moves the bar, not the bar itself";
    }
    ClearLog();
    // y 54 lies inside the thumb at 50..58. A tap there without movement sends SB_THUMBPOSITION
    // only after capture is released, with the unchanged 40 in the high word.
    TapBar(54);
    EXPECT_TRUE(Sequence(window, {{WM_NCLBUTTONDOWN, posted | wparam, HTVSCROLL},
                                  {WM_CAPTURECHANGED, sent},
                                  {WM_VSCROLL, sent | wparam | lparam, MAKEWPARAM(SB_THUMBPOSITION, 40), 0},
                                  {WM_VSCROLL, sent | wparam | lparam, SB_ENDSCROLL, 0}}));
    // Capture taken for the tap is given up when it ends.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowScrollBar, DraggingTheThumbTracksAndAHeldArrowRepeats) {
    HWND window = Scrolling();
    std::vector<std::pair<int, int>> got;  // code, and the thumb's place as GetScrollInfo tells it
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // Reading SIF_TRACKPOS inside the handler shows where the thumb was dragged at the moment
        // each code arrived.
        if (r.message == WM_VSCROLL) got.emplace_back(LOWORD(r.wParam), Position(window, SIF_TRACKPOS));
        return std::nullopt;
    });
    POINT thumb{kWindow.left + kBarX, kWindow.top + 54};
    test::PenDown(thumb.x, thumb.y);
    test::PenMove(thumb.x, thumb.y + 85);  // the thumb's whole free way: the last position
    // Pulling past the trough's end sends no second SB_THUMBTRACK, since the track position is
    // already at its last value, 90.
    test::PenMove(thumb.x, thumb.y + 200);
    test::PenUp(thumb.x, thumb.y + 200);
    test::PumpUntilIdle();
    // During SB_THUMBPOSITION the track position reads 40 again, because the window never
    // committed the 90 it was dragged to.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 40}, {SB_ENDSCROLL, 40}}));
    EXPECT_EQ(Position(window), 40);

    got.clear();
    POINT arrow{kWindow.left + kBarX, kWindow.top + 113};
    test::PenDown(arrow.x, arrow.y);
    test::Hold(650);  // the first repeat after 300 ms, then every 100 ms
    test::PenMove(arrow.x, arrow.y - 50);
    test::Hold(300);  // off the arrow: no more
    test::PenUp(arrow.x, arrow.y - 50);
    test::PumpUntilIdle();
    // Held for 650 ms, the arrow sends once at once and again at 300, 400, 500 and 600 ms: five
    // SB_LINEDOWN. Leaving the arrow stops the repeats, and nothing moves the position from 40.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {SB_LINEDOWN, 40}, {SB_LINEDOWN, 40}, {SB_LINEDOWN, 40}, {SB_LINEDOWN, 40}, {SB_LINEDOWN, 40},
                       {SB_ENDSCROLL, 40}}));
}

TEST_F(WindowScrollBar, TheBarComesAndGoesWithWhatTheRangeHasToScroll) {
    HWND window = Create(WS_VISIBLE, kWindow);
    test::PumpUntilIdle();
    struct Step {
        const char* what;
        int max;
        UINT page;
        // Flags added to the mask, here SIF_DISABLENOSCROLL.
        UINT extra;
        bool shown;
        int clientWidth;
        // Whether a WM_SIZE is expected, which happens only when the client width changes.
        bool resized;
    };
    // A range of 0..199 with a page of 120 leaves 80 to scroll, so the bar is shown. A range of
    // 0..99 with a page of 120 fits, so WS_VSCROLL is cleared and the client gets its 13 columns
    // back. With SIF_DISABLENOSCROLL the bar stays, disabled, and with the width unchanged no
    // WM_SIZE follows.
    const Step steps[] = {
        {"more than a page", 199, 120, 0, true, 87, true},
        {"all fits", 99, 120, 0, false, 100, true},
        {"more again", 199, 120, 0, true, 87, true},
        {"all fits, kept disabled", 0, 0, SIF_DISABLENOSCROLL, true, 87, false},
    };
    for (const Step& s : steps) {
        ClearLog();
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | s.extra, 0, s.max, s.page, 0, 0};
        SetScrollInfo(window, SB_VERT, &info, TRUE);
        EXPECT_EQ((GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0, s.shown) << s.what;
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, s.clientWidth) << s.what;
        // SetScrollInfo sends WM_SIZE before it returns, which is why the log is read here without
        // pumping.
        if (s.resized) EXPECT_TRUE(Sequence(window, {{WM_SIZE, sent | lparam, 0, MAKELPARAM(s.clientWidth, 120)}})) << s.what;
        else EXPECT_TRUE(Sequence(window, {})) << s.what;
    }
    test::PumpUntilIdle();
    ClearLog();
    // y 5 is the up arrow of the bar that the last step left disabled.
    TapBar(5);
    EXPECT_TRUE(Sequence(window, {{WM_NCLBUTTONDOWN, posted}, {WM_NCLBUTTONUP, posted}}))
        << "a disabled bar sends nothing";

    // Clearing the style (as a program that hides its bar does) gives the strip back, and the
    // window hears of its new style once its client area is the new one.
    ClearLog();
    DWORD before = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    std::optional<STYLESTRUCT> told;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        // The STYLESTRUCT is copied while the message is being handled, because lParam points at
        // it only for the length of the call.
        if (r.hwnd == window && r.message == WM_STYLECHANGED) told = *reinterpret_cast<const STYLESTRUCT*>(r.lParam);
        return std::nullopt;
    });
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(before & ~WS_VSCROLL));
    // The handler is removed before `told`, captured by reference, is read and later messages
    // arrive.
    OnMessage(nullptr);
    EXPECT_TRUE(Sequence(window, {{WM_SIZE, sent | lparam, 0, MAKELPARAM(100, 120)},
                                  {WM_STYLECHANGED, sent | wparam, static_cast<WPARAM>(GWL_STYLE)}}));
    ASSERT_TRUE(told);
    EXPECT_EQ(told->styleOld, before);
    EXPECT_EQ(told->styleNew, before & ~WS_VSCROLL);
    ClearLog();
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(before & ~WS_VSCROLL));
    EXPECT_TRUE(Sequence(window, {})) << "the same style again is no change";
    PaintWith(window, kBlue);
    test::PumpUntilIdle();
    // With the strip given back to the client, PaintWith's blue reaches the bar column.
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 60), kBlue);
}

// A list of rows 10 high that scrolls by a row for each line the bar asks for.
TEST_F(WindowScrollBar, ATapOnTheArrowScrollsTheContentAndTheThumbFollows) {
    constexpr int kRows = 40, kRowHeight = 10;
    HWND list = Scrolling(kRows - 1, 12, 0);  // a thumb of 94 * 12 / 40 = 28 at the trough's top
    // Rows scrolled off the top; the paint handler and the bar's position both follow it.
    int offset = 0;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.hwnd != list) return std::nullopt;
        // Only rows from offset on are painted, each 10 high across the 87-column client. Row r
        // gets the colour (6r, 255 - 6r, 0), so a single pixel tells which row it shows.
        if (r.message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(list, &ps);
            for (int row = offset; row < kRows; ++row)
                Fill(dc, At(0, (row - offset) * kRowHeight, 87, kRowHeight), RGB(row * 6, 255 - row * 6, 0));
            EndPaint(list, &ps);
            return 0;
        }
        // Only SB_LINEDOWN is handled. The content shifts up a row with the uncovered band
        // invalidated, then the new position is committed so the thumb moves.
        if (r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_LINEDOWN) {
            ++offset;
            ScrollWindowEx(list, 0, -kRowHeight, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
            // Only SIF_POS is set, so the range and the page stay as they were.
            SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, offset, 0};
            SetScrollInfo(list, SB_VERT, &info, TRUE);
        }
        return std::nullopt;
    });
    InvalidateRect(list, nullptr, TRUE);
    test::PumpUntilIdle();
    // y 14 lies inside a thumb at 13..40, the trough's top, for position 0.
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 14), kThumb);

    TapBar(113);
    EXPECT_EQ(Position(list), 1);
    // After one line down, row 1 fills y 0..9: 6 and 255 - 6 = 249.
    EXPECT_EQ(test::PixelAt(kWindow.left + 40, kWindow.top + 5), RGB(6, 249, 0)) << "row 1 at the top";
    // y 115 is the twelfth band of ten, so row 1 + 11 = 12 shows there, painted into the strip the
    // scroll invalidated: 12 * 6 = 72, 255 - 72 = 183.
    EXPECT_EQ(test::PixelAt(kWindow.left + 40, kWindow.top + 115), RGB(72, 183, 0)) << "row 12 painted in";
    // Position 1 of 0..28 moves the thumb to 13 + 66 / 28 = 15.
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 14), kTrough);
    // y 17 falls inside the thumb, which now starts at 15.
    EXPECT_EQ(test::PixelAt(kWindow.left + kBarX, kWindow.top + 17), kThumb);
}

}  // namespace

}  // namespace platform::window::testing
