// The scroll-bar window and the scroll arithmetic of the input interface; the background
// window's picture and colour.
#include "framework_fixture.h"

#include "framework/CeAppResources.h"
#include "framework/CeBackgroundWnd.h"
#include "framework/CeBitmap.h"
#include "framework/CeScrollBar.h"

#include <context/DisplayState.h>

#include <platform/controls.h>
#include <platform/paint.h>
#include <platform/test/screen.h>

using namespace framework_test;

namespace {

// Each test gets a panel at (0,30)-(240,200) with a vertical scroll bar inside it, 13 by 100
// pixels with child id 7; the ASSERT in SetUp stops the test before its body runs if the bar
// cannot be created.
class ScrollBarTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        panel = MakePanel(RECT{0, 30, 240, 200});
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{0, 0, 13, 100}, panel, 7));
    }
    // Range, page and position go in one SetScrollInfo call whose mask names all three, so no
    // value from an earlier case survives. With range 0..20 and page 5, the bar accepts positions
    // up to 20 - 5 + 1 = 16.
    void Set(int minimum, int maximum, UINT page, int position) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = minimum;
        info.nMax = maximum;
        info.nPage = page;
        info.nPos = position;
        bar.SetScrollInfo(info, true);
    }

    CeElementPanel* panel = nullptr;
    CeScrollBar bar;
};

using FrameworkTestBackground = FrameworkTest;

}  // namespace

TEST_F(ScrollBarTest, TheBarIsASuperclassedScrollBarChildOfItsParent) {
    wchar_t name[32];
    GetClassNameW(bar.GetHandle(), name, 32);
    EXPECT_STREQ(name, L"CeWnd:SCROLLBAR");
    EXPECT_EQ(GetParent(bar.GetHandle()), panel->GetHandle());
    EXPECT_EQ(GetWindowLongW(bar.GetHandle(), GWL_ID), 7);
    Set(0, 20, 5, 9);
    EXPECT_EQ(bar.GetPos(), 9);
    // A bar that was never created has no window, and GetPos answers 0 for it.
    CeScrollBar none;
    EXPECT_EQ(none.GetPos(), 0);

    // The first value is overwritten inside the block with the short-lived bar's handle. That
    // handle must no longer name a window once the destructor has run at the closing brace.
    HWND window = bar.GetHandle();
    {
        CeScrollBar doomed;
        ASSERT_TRUE(doomed.Create(WS_CHILD, RECT{0, 0, 13, 50}, panel, 8));
        window = doomed.GetHandle();
    }
    EXPECT_FALSE(IsWindow(window)) << "deleting the object destroys the control";
}

// Each case starts the bar at `from` and sends the code; thumb matters only to the thumb codes. It
// then checks where the bar ends and whether the target logged a scroll. For example, page up from
// 7 moves by the page of 5 to 2. From 3 it would reach -2, so it stops at 0. From 0 nothing moves
// and nothing is logged.
TEST_F(ScrollBarTest, HandleScrollMovesByTheCodeWithinTheRange) {
    struct Case {
        int code;
        int thumb;
        int from;
        int to;
        bool scrolled;
    };
    // Range 0..20, page 5: the bar's last position is 16.
    const Case cases[] = {
        {SB_LINEUP, 0, 4, 3, true},        {SB_LINEUP, 0, 0, 0, false},     {SB_LINEDOWN, 0, 4, 5, true},
        {SB_PAGEUP, 0, 7, 2, true},        {SB_PAGEUP, 0, 3, 0, true},      {SB_PAGEUP, 0, 0, 0, false},
        {SB_PAGEDOWN, 0, 4, 9, true},      {SB_THUMBTRACK, 12, 4, 12, true}, {SB_THUMBPOSITION, 6, 4, 6, true},
        {SB_TOP, 0, 9, 0, true},           {SB_BOTTOM, 0, 9, 16, true},     {SB_ENDSCROLL, 0, 9, 9, false},
        // Page down near the end aims at the maximum (20, not 16); the bar holds it at 16.
        {SB_PAGEDOWN, 0, 14, 16, true},
    };
    RecordingTarget target;
    CeElement element;
    target.elements = {&element};
    for (const Case& c : cases) {
        Set(0, 20, 5, c.from);
        target.log.clear();
        target.HandleScroll(c.code, c.thumb, bar.GetHandle(), &element, true);
        EXPECT_EQ(bar.GetPos(), c.to) << "code " << c.code << " from " << c.from;
        EXPECT_EQ(!target.log.empty(), c.scrolled) << "code " << c.code << " from " << c.from;
        if (c.scrolled) {
            // The first entry must read exactly "scrolled 1 0 0" here, while the OnHScroll call
            // below logs "scrolled 0 0 0".
            EXPECT_EQ(target.log[0], "scrolled 1 0 0");
        }
    }
    target.log.clear();
    // Without a bar handle, HandleScroll returns false and logs nothing.
    EXPECT_FALSE(target.HandleScroll(SB_LINEDOWN, 0, nullptr, &element, true));
    EXPECT_TRUE(target.log.empty());
    EXPECT_FALSE(target.OnHScroll(SB_LINEDOWN, 0, bar.GetHandle(), &element));
    EXPECT_EQ(target.log, std::vector<std::string>{"scrolled 0 0 0"});
}

TEST_F(FrameworkTestBackground, TheBackgroundWindowShowsThePictureAtItsNaturalSizeBehindThePanels) {
    CeWnd frame;
    ASSERT_TRUE(frame.CreateAt(nullptr, nullptr, 0, 26, 240, 294, L"Frame", WS_POPUP | WS_VISIBLE, 0, 0));
    CeBackgroundWnd background;
    ASSERT_TRUE(background.Create(nullptr, frame.GetHandle(), RECT{0, 0, 240, 320}, nullptr, WS_VISIBLE, 0, 0));
    // The global is pointed at this test's background and reset at the end, since the window goes
    // with the object when the test returns.
    g_BackgroundWindow = background.GetHandle();
    CeElementPanel panel;
    ASSERT_TRUE(panel.Create(nullptr, background.GetHandle(), RECT{10, 10, 30, 30}, nullptr, WS_VISIBLE, 0, 0));
    // Pump lets the queued paints run before any pixel is read.
    Pump();

    HDC screen = GetDC(nullptr);
    CeBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(screen, 150));
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, picture.GetHandle());
    // The frame's top edge is screen row 26 and the background sits at its origin, so picture
    // point (x, y) shows at screen (x, 26 + y).
    for (POINT p : {POINT{0, 0}, POINT{100, 150}, POINT{200, 250}})
        EXPECT_EQ(platform::test::PixelAt(p.x, 26 + p.y), GetPixel(memory, p.x, p.y)) << p.x << "," << p.y;
    SelectObject(memory, old);
    DeleteDC(memory);
    // Screen point (20, 46) lies inside the panel, which spans 10..30 of the background.
    EXPECT_EQ(platform::test::PixelAt(20, 26 + 20), RGB(255, 255, 255)) << "the panel keeps its own pixels";
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(background.GetHandle(), &update, FALSE)) << "the paint validated the window";
    g_BackgroundWindow = nullptr;
}
