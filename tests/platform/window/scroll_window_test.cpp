// ScrollWindowEx: the pixels move exactly, only what is uncovered is painted again.
#include "window_fixture.h"

#include <platform/gdi.h>
#include <platform/rect.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace platform::window::testing {

namespace {

// The list window is 200 by 200; its header is rows 0 to 20 and its footer rows 180 to 200 of the
// client area.
constexpr int kWidth = 200;
constexpr int kHeight = 200;
constexpr RECT kData{0, 20, kWidth, kHeight - 20};  // between a fixed header and footer
constexpr int kRowHeight = 10;

// A list: a fixed header and footer, and rows that move with the scroll offset. Each row has a
// colour of its own and a black first line, so that a row moved by one pixel shows.
class ScrollWindow : public WindowTest {
protected:
    // Each call makes a new list window and replaces the one shared hook. The pump lets the first
    // paint finish, and clearing `paints` afterwards leaves only the paints a scroll causes.
    void SetUp() override {
        WindowTest::SetUp();
        list = Create(WS_VISIBLE, At(10, 40, kWidth, kHeight));
        OnMessage([this](const Received& r) -> std::optional<LRESULT> {
            // Messages other than WM_PAINT of the list return nullopt, so RecorderProc handles
            // them as usual.
            if (r.hwnd != list || r.message != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(list, &ps);
            paints.push_back(ps.rcPaint);
            // Header and footer are painted the same at every offset, so a scroll that touched
            // them would show in the screenshot.
            Fill(dc, RECT{0, 0, kWidth, kData.top}, RGB(90, 90, 90));
            Fill(dc, RECT{0, kData.bottom, kWidth, kHeight}, RGB(60, 60, 60));
            // The loop starts at the first row that is at least partly visible. It runs a little
            // past the bottom because it compares against kData.bottom rather than the area's
            // height; IntersectRect empties those extra rows. With offset 25, row 2 spans 15..25
            // and is clipped to 20..25.
            for (int row = offset / kRowHeight; row * kRowHeight - offset < kData.bottom; ++row) {
                RECT rect{0, kData.top + row * kRowHeight - offset, kWidth, 0};
                rect.bottom = rect.top + kRowHeight;
                // The black line is indented by row % 7, so rows that share a colour pattern still
                // differ horizontally.
                RECT line{rect.left + row % 7, rect.top, rect.right, rect.top + 1};
                IntersectRect(&rect, &rect, &kData);
                IntersectRect(&line, &line, &kData);
                // Row 2, for example, gets RGB(74, 182, 198).
                Fill(dc, rect, RGB(row * 37 % 256, row * 91 % 256, 200 - row % 50));
                Fill(dc, line, RGB(0, 0, 0));
            }
            EndPaint(list, &ps);
            return 0;
        });
        test::PumpUntilIdle();
        paints.clear();
    }

    // Scrolls the rows by `delta` pixels (positive: further down the list) as a grid does.
    int Scroll(int delta, UINT flags = SW_INVALIDATE | SW_ERASE) {
        // The offset changes before the scroll, so the WM_PAINT that follows draws the rows at
        // their new position.
        offset += delta;
        RECT uncovered;
        // dy is -delta, so a positive delta moves the content up. Scrolling and clipping both to
        // kData keeps the header and footer untouched. The return value is the complexity of the
        // uncovered region.
        int complexity = ScrollWindowEx(list, 0, -delta, &kData, &kData, nullptr, &uncovered, flags);
        strip = uncovered;
        return complexity;
    }

    // InvalidateRect with a null window makes every window repaint from scratch, giving the
    // reference image that a correct scroll must match pixel for pixel.
    static test::Screenshot FreshPaint() {
        InvalidateRect(nullptr, nullptr, TRUE);
        test::PumpUntilIdle();
        return test::Screenshot::Capture();
    }

    HWND list = nullptr;
    int offset = 0;
    // The uncovered rectangle that the last Scroll reported.
    RECT strip{};
    // The rcPaint of each WM_PAINT of the list since SetUp.
    std::vector<RECT> paints;
};

// 20 uncovers the bottom 160..180, -13 the top 20..33, and 1 only 179..180. 200 exceeds the area's
// 160-pixel height, so the whole data area is uncovered.
TEST_F(ScrollWindow, AScrolledListEqualsAFreshPaintAtTheNewPosition) {
    struct Case {
        int delta;
        RECT strip;  // what is painted anew, in the list's client coordinates
    };
    for (Case c : {Case{20, RECT{0, 160, 200, 180}}, Case{-13, RECT{0, 20, 200, 33}}, Case{1, RECT{0, 179, 200, 180}},
                   Case{200, RECT{0, 20, 200, 180}}}) {
        SetUp();
        Scroll(c.delta);
        EXPECT_TRUE(EqualRect(&strip, &c.strip)) << c.delta << ": " << strip.top << ".." << strip.bottom;
        // UpdateWindow paints the pending region at once, so exactly one WM_PAINT must arrive,
        // covering only the strip.
        UpdateWindow(list);
        ASSERT_EQ(paints.size(), 1u) << c.delta;
        EXPECT_TRUE(EqualRect(&paints[0], &c.strip)) << c.delta << ": only the uncovered strip is painted";
        test::Screenshot scrolled = test::Screenshot::Capture();
        std::optional<POINT> wrong = scrolled.FirstDifference(FreshPaint());
        // gtest builds the message only when the expectation fails, so `wrong` is dereferenced
        // only when it holds a point.
        EXPECT_FALSE(wrong) << c.delta << ": differs at " << wrong->x << "," << wrong->y;
        DestroyWindow(list);
    }
}

TEST_F(ScrollWindow, WhatACoveringWindowHidSourcesIsPaintedAnew) {
    // The popup lies over part of the list's rows, so some source pixels are hidden and cannot be
    // copied. Repainting them makes the uncovered region complex.
    HWND cover = Create(WS_POPUP | WS_VISIBLE, At(60, 120, 50, 30));  // over rows of the list
    HWND child = Create(WS_CHILD | WS_VISIBLE, At(186, 20, 14, 160), list);  // a scroll bar
    PaintWith(cover, RGB(255, 255, 0));
    PaintWith(child, RGB(0, 255, 255));
    test::PumpUntilIdle();
    EXPECT_EQ(Scroll(25), COMPLEXREGION);
    UpdateWindow(list);
    test::PumpUntilIdle();
    test::Screenshot scrolled = test::Screenshot::Capture();
    std::optional<POINT> wrong = scrolled.FirstDifference(FreshPaint());
    EXPECT_FALSE(wrong) << "differs at " << wrong->x << "," << wrong->y;
    RECT rect;
    GetWindowRect(child, &rect);
    // 40 (the list's top) plus the child's 20 shows that the 25-pixel scroll left the child in
    // place.
    EXPECT_EQ(rect.top, 60) << "children stay without SW_SCROLLCHILDREN";
}

// The pending band 100..110 moves up by 30 to 70..80. With flags 0, the uncovered 150..180 is
// reported in `strip` but is not added to the update region.
TEST_F(ScrollWindow, PendingPaintMovesWithTheContentAndWithoutInvalidateNothingIsAdded) {
    RECT pending{0, 100, kWidth, 110};
    InvalidateRect(list, &pending, FALSE);
    EXPECT_EQ(Scroll(30, 0), SIMPLEREGION);
    RECT bounds;
    ASSERT_TRUE(GetUpdateRect(list, &bounds, FALSE));
    EXPECT_EQ(bounds.top, 70);
    EXPECT_EQ(bounds.bottom, 80) << "the strip was only reported";
    EXPECT_EQ(strip.top, 150);
}

// `inside` lies in the data area (y 50 to 70); `header` lies in the header band above it.
TEST_F(ScrollWindow, ScrollChildrenMovesTheChildrenInTheArea) {
    HWND inside = Create(WS_CHILD | WS_VISIBLE, At(10, 50, 20, 20), list);
    HWND header = Create(WS_CHILD | WS_VISIBLE, At(10, 0, 20, 10), list);
    ClearLog();
    ScrollWindowEx(list, 0, -15, &kData, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    RECT rect;
    GetWindowRect(inside, &rect);
    // 50 - 15 = 35 in the client, plus the list's screen top of 40.
    EXPECT_EQ(rect.top, 40 + 35);
    GetWindowRect(header, &rect);
    EXPECT_EQ(rect.top, 40) << "outside the scrolled area";
    EXPECT_TRUE(Sequence(inside, {{WM_MOVE, sent | lparam, 0, MAKELPARAM(10, 35)}}));
    // No scroll rectangle and dy +5: the header child moves too, from 40 to 45.
    ScrollWindowEx(list, 0, 5, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    GetWindowRect(header, &rect);
    EXPECT_EQ(rect.top, 45) << "with no area every child moves";
}

}  // namespace

}  // namespace platform::window::testing
