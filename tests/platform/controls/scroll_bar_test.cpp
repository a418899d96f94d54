// The scroll-bar control: the codes each part sends to the parent, repeating while held, the
// capture it holds, and the values SetScrollInfo keeps.
#include "control_fixture.h"

#include <platform/input.h>
#include <platform/queue.h>
#include <platform/test/input.h>

#include <optional>

namespace platform::controls::testing {

namespace {

// A bar 13 wide and 113 high: arrows of 13 at each end, a trough of 87 between.
constexpr RECT kBar = {200, 10, 213, 123};

class ScrollBarTest : public ControlTest {
protected:
    // With the default values, the highest position a caller can reach is max - page + 1, which is
    // 90.
    HWND Bar(int min = 0, int max = 99, UINT page = 10, int pos = 0) {
        HWND bar = Control(L"SCROLLBAR", SBS_VERT, kBar);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
        return bar;
    }

    // The WM_VSCROLL codes (and, for the thumb codes, positions) the parent received.
    std::vector<std::pair<int, int>> Received() const {
        std::vector<std::pair<int, int>> codes;
        for (WPARAM w : ParentGot(WM_VSCROLL)) {
            int code = LOWORD(w);
            // The high word carries a position only for the two thumb codes. Every other code
            // records 0, so the expected lists compare exactly.
            codes.emplace_back(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? HIWORD(w) : 0);
        }
        return codes;
    }

    static int Position(HWND bar, UINT mask = SIF_POS) {
        SCROLLINFO info{sizeof info, mask, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        // Asking for SIF_TRACKPOS returns the thumb's place during a drag. Any other mask returns
        // the kept position.
        return mask == SIF_TRACKPOS ? info.nTrackPos : info.nPos;
    }
};

using Codes = std::vector<std::pair<int, int>>;

TEST_F(ScrollBarTest, EachPartSendsItsCodeAndTheReleaseEndsWithEndScroll) {
    struct Case {
        const char* what;
        int y;  // in the bar
        Codes expected;
    };
    // Position 40 of 0..90 puts the thumb (8 of the 87 trough pixels) at 13 + 79 * 40 / 90 = 48.
    const Case cases[] = {
        {"up arrow", 5, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"down arrow", 108, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"trough above the thumb", 20, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"trough below the thumb", 90, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"thumb, not moved", 50, {{SB_THUMBPOSITION, 40}, {SB_ENDSCROLL, 0}}},
    };
    // At position 40 the thumb leaves trough on both sides. The up arrow covers y 0 to 12, the
    // down arrow y 100 to 112, and the thumb y 48 to 55.
    HWND bar = Bar(0, 99, 10, 40);
    for (const Case& c : cases) {
        ClearLog();
        POINT at = OnScreen(bar, 6, c.y);
        test::Tap(at.x, at.y);
        test::PumpUntilIdle();
        EXPECT_EQ(Received(), c.expected) << c.what;
        EXPECT_EQ(Position(bar), 40) << c.what << ": the parent moves the bar, not the bar itself";
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndTheReleaseGivesThePosition) {
    HWND bar = Bar(0, 99, 10, 0);
    std::optional<int> trackSeen;
    // While the drag is underway, each SB_THUMBTRACK sent to the parent records the bar's track
    // position at that moment.
    OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
        if (r.hwnd == parent_ && r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_THUMBTRACK)
            trackSeen = Position(bar, SIF_TRACKPOS);
        return std::nullopt;
    });
    // At position 0 the thumb spans y 13 to 20, so y 15 grabs it. The thumb's travel is 87 - 8 =
    // 79 pixels, the full range 0 to 90.
    POINT down = OnScreen(bar, 6, 15);
    test::PenDown(down.x, down.y);
    test::PenMove(down.x, down.y + 79);  // the thumb's whole way: to the last position
    test::PenMove(down.x, down.y + 200);  // past the end: it stays there
    test::PenUp(down.x, down.y + 200);
    test::PumpUntilIdle();
    // Only one SB_THUMBTRACK is expected, because the move past the end does not change the track
    // position.
    EXPECT_EQ(Received(), (Codes{{SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(trackSeen, 90) << "SIF_TRACKPOS gives the thumb's place during the drag";
    // The bar's kept position stays 0, because nothing sets it from the reported codes.
    EXPECT_EQ(Position(bar), 0);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilTheStylusLeavesOrLifts) {
    HWND bar = Bar();
    POINT arrow = OnScreen(bar, 6, 108);
    test::PenDown(arrow.x, arrow.y);
    // Over 650 ms the arrow sends one code at the press and repeats at 300, 400, 500 and 600 ms,
    // which makes five SB_LINEDOWNs.
    test::Hold(650);  // the first repeat after 300 ms, then every 100 ms
    test::PenMove(arrow.x, arrow.y - 50);
    test::Hold(300);  // off the arrow: no more
    test::PenUp(arrow.x, arrow.y - 50);
    test::PumpUntilIdle();
    EXPECT_EQ(Received(), (Codes{{SB_LINEDOWN, 0},
                              {SB_LINEDOWN, 0},
                              {SB_LINEDOWN, 0},
                              {SB_LINEDOWN, 0},
                              {SB_LINEDOWN, 0},
                              {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, TheBarHoldsTheCaptureWhileTheStylusIsDownAndLetsGoBeforeEndScroll) {
    HWND bar = Bar();
    std::vector<HWND> captureAt;
    OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
        if (r.hwnd == parent_ && r.message == WM_VSCROLL) {
            captureAt.push_back(GetCapture());
            // A parent may take the capture back when the bar is done (an element panel does).
            if (LOWORD(r.wParam) == SB_ENDSCROLL) SetCapture(parent_);
        }
        return std::nullopt;
    });
    POINT arrow = OnScreen(bar, 6, 5);
    test::Tap(arrow.x, arrow.y);
    test::PumpUntilIdle();
    // The bar holds the capture while it sends SB_LINEUP and has already released it by
    // SB_ENDSCROLL.
    EXPECT_EQ(captureAt, (std::vector<HWND>{bar, nullptr}));
    EXPECT_EQ(GetCapture(), parent_);
    // The test gives the capture back, so the parent's capture from the hook does not outlast the
    // test.
    ReleaseCapture();
}

TEST_F(ScrollBarTest, MessagesGoToTheParentTheBarHasNow) {
    HWND bar = Bar();
    HWND other = Create(WS_VISIBLE | WS_CHILD, At(0, 150, 240, 100), parent_);
    // After SetParent the notifications go to `other`. That window recognizes the bar by the
    // lParam.
    SetParent(bar, other);
    MoveWindow(bar, 10, 10, 13, 60, TRUE);
    test::PumpUntilIdle();
    ClearLog();
    POINT arrow = OnScreen(bar, 6, 5);
    test::Tap(arrow.x, arrow.y);
    test::PumpUntilIdle();
    EXPECT_TRUE(ParentGot(WM_VSCROLL).empty());
    int got = 0;
    for (const auto& r : Log())
        if (r.hwnd == other && r.message == WM_VSCROLL && reinterpret_cast<HWND>(r.lParam) == bar) ++got;
    // Two messages are expected: SB_LINEUP at the tap and SB_ENDSCROLL at the lift.
    EXPECT_EQ(got, 2);
}

TEST_F(ScrollBarTest, SetScrollInfoHoldsThePositionAndPageToTheRange) {
    struct Case {
        const char* what;
        int min, max;
        UINT page;
        int pos;
        UINT wantPage;
        int wantPos;
    };
    // In 0..99 with a page of 10, the highest position is 99 - 10 + 1 = 90, so 95 becomes 90. A
    // page of 50 in the ten values 0..9 is cut to 10, which leaves 0 as the only position.
    const Case cases[] = {
        {"position below max - page + 1", 0, 99, 10, 50, 10, 50},
        {"position past max - page + 1", 0, 99, 10, 95, 10, 90},
        {"no page: up to max", 0, 99, 0, 120, 0, 99},
        {"below the minimum", 5, 20, 4, -3, 4, 5},
        {"page larger than the range", 0, 9, 50, 3, 10, 0},
    };
    HWND bar = Control(L"SCROLLBAR", SBS_VERT, kBar);
    for (const Case& c : cases) {
        SCROLLINFO info{sizeof info, SIF_ALL, c.min, c.max, c.page, c.pos, 0};
        // SetScrollInfo returns the position after clamping.
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), c.wantPos) << c.what;
        SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
        EXPECT_EQ(got.nPage, c.wantPage) << c.what;
        EXPECT_EQ(got.nPos, c.wantPos) << c.what;
        EXPECT_EQ(got.nMin, c.min) << c.what;
        EXPECT_EQ(got.nMax, c.max) << c.what;
    }
    // Only what the mask names changes.
    SCROLLINFO pos{sizeof pos, SIF_POS, 0, 0, 0, 2, 0};
    SetScrollInfo(bar, SB_CTL, &pos, TRUE);
    SCROLLINFO got{sizeof got, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &got);
    // The range 0..9 from the last case survives an update that names only SIF_POS.
    EXPECT_EQ(got.nMax, 9);
    SCROLLINFO nothing{sizeof nothing, 0, 0, 0, 0, 0, 0};
    // A mask of zero asks for nothing, and GetScrollInfo then fails.
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &nothing));
    EXPECT_FALSE(GetScrollInfo(parent_, SB_CTL, &got)) << "a window that is no scroll bar";
}

TEST_F(ScrollBarTest, ARangeWithNothingToScrollDisablesTheBarWhenAsked) {
    HWND bar = Bar();
    // A page of 10 covers the whole range 0..9, and SIF_DISABLENOSCROLL then disables the bar
    // instead of leaving it active.
    SCROLLINFO fits{sizeof fits, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &fits, TRUE);
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & WS_DISABLED);
    ClearLog();
    POINT arrow = OnScreen(bar, 6, 5);
    test::Tap(arrow.x, arrow.y);
    test::PumpUntilIdle();
    EXPECT_TRUE(ParentGot(WM_VSCROLL).empty());
    // The page of 10 is kept, and a range of 0..40 gives room to scroll again, so the bar is
    // enabled.
    SCROLLINFO grows{sizeof grows, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 40, 0, 0, 0};
    SetScrollInfo(bar, SB_CTL, &grows, TRUE);
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & WS_DISABLED);
}

TEST_F(ScrollBarTest, AWindowKeepsItsOwnScrollValues) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 299, 200, 150, 0};
    // The highest position is 299 - 200 + 1 = 100, so the requested 150 comes back as 100.
    EXPECT_EQ(SetScrollInfo(parent_, SB_VERT, &info, TRUE), 100);
    SCROLLINFO got{sizeof got, SIF_POS | SIF_RANGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(parent_, SB_VERT, &got));
    EXPECT_EQ(got.nPos, 100);
    EXPECT_EQ(got.nMax, 299);
    SCROLLINFO horizontal{sizeof horizontal, SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(parent_, SB_HORZ, &horizontal));
    EXPECT_EQ(horizontal.nPos, 0) << "the two bars are apart";
}

}  // namespace

}  // namespace platform::controls::testing
