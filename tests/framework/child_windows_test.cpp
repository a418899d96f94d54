// The operations on a window's children beside the layout manager: dialog units of the system
// font, moving every child, and clipping a device context to the children.
#include "canvas.h"
#include "framework_fixture.h"

#include "framework/ChildWindows.h"

#include <platform/dialog.h>

using namespace framework_test;

namespace {

// Each test gets a visible 200 by 100 popup at screen point (0, 40) as the parent. TearDown
// destroys it before the base class tears down, which takes its children with it.
class ChildWindowsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 40, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent);
        FrameworkTest::TearDown();
    }
    // Turns the RECT's right and bottom edges into a width and height for CreateWindowExW. Every
    // child is WS_CHILD of the fixture's parent, but it is visible only when the style passed in
    // includes WS_VISIBLE.
    HWND Child(const wchar_t* className, DWORD style, RECT r) {
        return CreateWindowExW(0, className, L"", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, nullptr, nullptr, nullptr);
    }
    HWND parent = nullptr;
};

}  // namespace

TEST_F(ChildWindowsTest, DialogUnitsBecomePixelsOfTheSystemsBaseUnitsTruncated) {
    // The base units are read again after each UseScale, so every expectation follows whatever the
    // system reports at that scale rather than a fixed pixel count.
    for (int scale : {1, 2}) {
        UseScale(scale);
        const int across = LOWORD(GetDialogBaseUnits()), down = HIWORD(GetDialogBaseUnits());
        struct Case {
            int x, y;
            LONG px, py;
        } cases[] = {
            {4, 8, across, down},                      // one base unit each way
            {3, 7, 3 * across / 4, 7 * down / 8},      // a quarter and an eighth, cut
            {-3, -7, -(3 * across / 4), -(7 * down / 8)},  // toward zero
            {0, 0, 0, 0},
        };
        // Horizontal dialog units are quarters of the across base unit and vertical ones eighths
        // of the down unit. With an across unit of 7, x = 3 gives 21 / 4 = 5 and x = -3 gives -5,
        // not -6, because C++ integer division cuts toward zero.
        for (const Case& c : cases) {
            const CePoint p = DialogUnitsToPixels(c.x, c.y);
            EXPECT_EQ(p.x, c.px) << c.x << " at scale " << scale;
            EXPECT_EQ(p.y, c.py) << c.y << " at scale " << scale;
        }
    }
}

TEST_F(ChildWindowsTest, EveryChildMovesByTheOffsetKeepingItsSizeAndOrder) {
    HWND first = Child(L"Static", WS_VISIBLE, {10, 20, 60, 40});
    HWND second = Child(L"Edit", 0, {100, 5, 190, 25});
    // An offset of (7, -5) moves the first child from (10, 20) to (17, 15) and the second child's
    // top from 5 to 0, while both widths and heights stay as they were.
    MoveChildWindows(parent, 7, -5);
    EXPECT_EQ(CeRect::OfWindowInParent(first), CeRect(17, 15, 67, 35));
    EXPECT_EQ(CeRect::OfWindowInParent(second), CeRect(107, 0, 197, 20)) << "hidden children move too";
    // The z-order is unchanged after the move: the first child still comes right before the
    // second.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    MoveChildWindows(first, 3, 3);  // no children: nothing happens
    EXPECT_EQ(CeRect::OfWindowInParent(first), CeRect(17, 15, 67, 35));
}

// The edit covers (10, 10)-(30, 20) and the push button covers (100, 0)-(200, 100). Together they
// leave an empty intersection, while the hidden static and the group box would have overlapped the
// button.
TEST_F(ChildWindowsTest, TheClipIsNarrowedToEachVisibleChildThatIsNoGroupBox) {
    Child(L"Edit", WS_VISIBLE, {10, 10, 30, 20});
    Child(L"Static", 0, {100, 50, 200, 100});            // hidden: left out
    Child(L"Button", WS_VISIBLE | 0x7, {100, 50, 200, 100});  // a group box: left out
    HWND button = Child(L"Button", WS_VISIBLE, {100, 0, 200, 100});  // a push button is not
    const COLORREF red = RGB(255, 0, 0);
    {
        Canvas canvas(200, 100);
        EXPECT_EQ(ClipToChildWindows(canvas.dc(), parent), NULLREGION) << "the edit and the button share nothing";
    }
    // With the button gone, only the edit's rectangle is left, so the clip becomes one rectangle.
    DestroyWindow(button);
    Canvas canvas(40, 30);
    EXPECT_EQ(ClipToChildWindows(canvas.dc(), parent), SIMPLEREGION);
    const RECT all{0, 0, 40, 30};
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    // The picture spans columns 8 to 31 and rows 8 to 21, so each row holds 24 characters and
    // there are 14 rows. Red appears only in columns 10 to 29 and rows 10 to 19, which is exactly
    // the edit, even though the fill covered the whole 40 by 30 canvas.
    EXPECT_EQ(canvas.Picture({8, 8, 32, 22}, red),
              "........................\n"
              "........................\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "..####################..\n"
              "........................\n"
              "........................\n");
}

TEST_F(ChildWindowsTest, ARectangleGoesBetweenClientAndScreenCoordinates) {
    CeRect r(1, 2, 30, 40);
    // The popup has no frame, so its client origin is its screen position (0, 40). Converting to
    // screen coordinates therefore adds 40 to both top and bottom (2 to 42, 40 to 80), and
    // converting back subtracts it again.
    r.ClientToScreen(parent);  // the parent stands at (0, 40)
    EXPECT_EQ(r, CeRect(1, 42, 30, 80));
    r.ScreenToClient(parent);
    EXPECT_EQ(r, CeRect(1, 2, 30, 40));
}
