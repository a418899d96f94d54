// Device contexts on the framebuffer: origin, the window manager's clip, the program's clip,
// and scrolling pixels.
#include "gdi_fixture.h"

#include <platform/test/screen.h>

namespace platform::gdi::testing {
namespace {

using platform::test::PixelAt;

// A COLORREF holds blue in the high byte and red in the low byte, so 0x0000FF is red.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;

class ScreenDCTest : public GdiTest {};

// 239, 319 is the last pixel; x = 240 lies just past the width, so it reads CLR_INVALID.
TEST_F(ScreenDCTest, FramebufferStartsWhite) {
    EXPECT_EQ(PixelAt(0, 0), kWhite);
    EXPECT_EQ(PixelAt(239, 319), kWhite);
    EXPECT_EQ(PixelAt(240, 0), CLR_INVALID);
}

// Rectangle x 2..5, y 1..3 fills columns 2 to 4 and rows 1 and 2 only.
TEST_F(ScreenDCTest, FillRectLeavesRightAndBottomEdgesOut) {
    RECT r{2, 1, 5, 3};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Picture(RECT{0, 0, 7, 4}, {{kWhite, '.'}, {kBlack, '#'}}),
              ".......\n"
              "..###..\n"
              "..###..\n"
              ".......\n");
}

// Drawing uses logical coordinates offset by the origin, but the clip is in screen coordinates.
// The child's hole at screen x 13..15, y 22..24 appears as picture columns 4 and 5, rows 3 and 4,
// because the picture starts at (9, 19).
TEST_F(ScreenDCTest, DrawsThroughOriginAndStaysInsideWindowClip) {
    // A window at (10, 20), 8×6, with a child covering (13, 22)-(15, 24).
    Region visible(RECT{10, 20, 18, 26});
    visible.Subtract(Region(RECT{13, 22, 15, 24}));
    HDC window = ScreenDC(POINT{10, 20}, visible);
    RECT everything{-100, -100, 500, 500};
    FillRect(window, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Picture(RECT{9, 19, 19, 27}, {{kWhite, '.'}, {kBlack, '#'}}),
              "..........\n"
              ".########.\n"
              ".########.\n"
              ".###..###.\n"
              ".###..###.\n"
              ".########.\n"
              ".########.\n"
              "..........\n");
    // Logical (0, 0) is the window's corner.
    EXPECT_EQ(SetPixel(window, 0, 0, kRed), kRed);
    EXPECT_EQ(PixelAt(10, 20), kRed);
    EXPECT_EQ(GetPixel(window, 0, 0), kRed);
    // Logical (3, 2) is screen (13, 22), inside the child's hole.
    EXPECT_EQ(GetPixel(window, 3, 2), CLR_INVALID);  // under the child
    // Logical x = 8 is screen x 18, the first column past the window's 10..18.
    EXPECT_EQ(SetPixel(window, 8, 0, kRed), CLR_INVALID);
    EXPECT_EQ(PixelAt(18, 20), kWhite);
}

// SetScreenDCGeometry replaces both origin and clip. The clip box comes back in logical
// coordinates, so screen 50..52 reads as 0..2, and the fill stops at screen x 52.
TEST_F(ScreenDCTest, GeometryFollowsTheWindow) {
    HDC window = ScreenDC(POINT{0, 0}, Region(RECT{0, 0, 10, 10}));
    SetScreenDCGeometry(window, POINT{50, 60}, Region(RECT{50, 60, 52, 62}));
    RECT box;
    EXPECT_EQ(GetClipBox(window, &box), SIMPLEREGION);
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
              std::vector<LONG>({0, 0, 2, 2}));
    RECT all{0, 0, 100, 100};
    FillRect(window, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(PixelAt(50, 60), kBlack);
    EXPECT_EQ(PixelAt(51, 61), kBlack);
    EXPECT_EQ(PixelAt(52, 61), kWhite);
    EXPECT_EQ(PixelAt(0, 0), kWhite);
}

// IntersectClipRect takes logical coordinates. 5..100 becomes screen 15..110, which meets the
// window clip 10..30 at 15..30, or logical 5..20, so the window clip is never exceeded.
TEST_F(ScreenDCTest, ProgramClipNarrowsButNeverWidensTheWindowClip) {
    HDC window = ScreenDC(POINT{10, 10}, Region(RECT{10, 10, 30, 30}));
    RECT box;
    EXPECT_EQ(IntersectClipRect(window, 5, 5, 100, 100), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(window, &box), SIMPLEREGION);
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
              std::vector<LONG>({5, 5, 20, 20}));
    RECT inside{6, 6, 7, 7}, outside{0, 0, 5, 5};
    EXPECT_TRUE(RectVisible(window, &inside));
    EXPECT_FALSE(RectVisible(window, &outside));

    // A selected region replaces the program clip; NULL removes it.
    HRGN region = CreateRectRgn(30, 0, -30, -30);  // corners in any order
    EXPECT_EQ(SelectClipRgn(window, region), NULLREGION);
    GetClipBox(window, &box);
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
              std::vector<LONG>({0, 0, 0, 0}));  // the region lies above the window
    EXPECT_EQ(GetClipBox(window, &box), NULLREGION);
    // Removing the program clip returns to the window clip alone, logical 0..20.
    EXPECT_EQ(SelectClipRgn(window, nullptr), SIMPLEREGION);
    GetClipBox(window, &box);
    EXPECT_EQ(box.right, 20);
    EXPECT_TRUE(DeleteObject(region));

    // A region with a hole.
    HRGN left = CreateRectRgn(0, 0, 5, 20);
    // Selecting a region returns its region type cast to a handle, not the previous object.
    EXPECT_EQ(SelectObject(window, left), reinterpret_cast<HGDIOBJ>(SIMPLEREGION));
    // The region x 0..5, y 0..20 meets y 0..10, leaving logical 0..5 × 0..10. Screen (14, 19) is
    // logical (4, 9) and inside; (15, 19) and (14, 20) fall one past the right and bottom edges.
    EXPECT_EQ(IntersectClipRect(window, 0, 0, 20, 10), SIMPLEREGION);
    RECT all{0, 0, 20, 20};
    FillRect(window, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(PixelAt(14, 19), kBlack);
    EXPECT_EQ(PixelAt(15, 19), kWhite);
    EXPECT_EQ(PixelAt(14, 20), kWhite);
    DeleteObject(left);
}

// SaveDC returns the new stack depth, starting at 1. RestoreDC(-1) pops one level. RestoreDC(1)
// goes back to the state saved at level 1 and drops every level above it, after which nothing is
// left to restore.
TEST_F(ScreenDCTest, SaveAndRestoreBringBackClipAndAttributes) {
    RECT box;
    SetBkColor(dc, kRed);
    EXPECT_EQ(SaveDC(dc), 1);
    IntersectClipRect(dc, 0, 0, 10, 10);
    SetBkColor(dc, kBlack);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(SaveDC(dc), 2);
    IntersectClipRect(dc, 0, 0, 5, 5);
    EXPECT_TRUE(RestoreDC(dc, -1));
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 10);
    EXPECT_TRUE(RestoreDC(dc, 1));
    GetClipBox(dc, &box);
    // 240 is the full screen width: the clip from before the first save.
    EXPECT_EQ(box.right, 240);
    EXPECT_EQ(GetBkColor(dc), kRed);
    // OPAQUE is the mode the context had before the first save; TRANSPARENT was set only
    // afterwards.
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
    EXPECT_FALSE(RestoreDC(dc, -1));
}

// Screen contexts are destroyed only through DestroyScreenDC. After that the handle is unknown,
// drawing through it fails and the framebuffer stays white. DestroyScreenDC refuses a memory
// context.
TEST_F(ScreenDCTest, ReleasedContextIsGone) {
    HDC window = CreateScreenDC(POINT{0, 0}, Region(RECT{0, 0, 10, 10}));
    EXPECT_TRUE(IsScreenDC(window));
    EXPECT_FALSE(DeleteDC(window));  // screen contexts go back through the window manager
    EXPECT_TRUE(DestroyScreenDC(window));
    EXPECT_FALSE(IsScreenDC(window));
    RECT r{0, 0, 5, 5};
    EXPECT_FALSE(FillRect(window, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(PixelAt(0, 0), kWhite);

    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(IsScreenDC(memory));
    EXPECT_FALSE(DestroyScreenDC(memory));
    EXPECT_TRUE(DeleteDC(memory));
}

// Area y 2..9 moved up 3: rows 2..5 take rows 5..8, so row 2 gets colour 6, which is y + 4. Rows
// 6..8 would need rows 9..11 from outside the area and keep their own colour. Column 3 lies
// outside the clip and does not move.
TEST_F(ScreenDCTest, ScrollMovesPixelsInsideAreaAndClipOnly) {
    // Rows 0..9 of a 4-wide column get colours 1..10.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, static_cast<COLORREF>(y + 1));
    // Scroll rows 2..8 up by 3, but column 3 is covered by another window.
    ScrollFramebuffer(RECT{0, 2, 4, 9}, 0, -3, Region(RECT{0, 0, 3, 320}));
    for (int y = 0; y < 10; ++y) {
        COLORREF expected = y >= 2 && y < 6 ? static_cast<COLORREF>(y + 4)  // moved up
                                            : static_cast<COLORREF>(y + 1);  // strip kept
        EXPECT_EQ(PixelAt(0, y), expected) << "row " << y;
        EXPECT_EQ(PixelAt(2, y), expected) << "row " << y;
        EXPECT_EQ(PixelAt(3, y), static_cast<COLORREF>(y + 1)) << "row " << y;
    }
    // Scrolling down works from the same old pixels.
    ScrollFramebuffer(RECT{0, 0, 3, 10}, 0, 2, Region(RECT{0, 0, 240, 320}));
    EXPECT_EQ(PixelAt(0, 2), 1u);
    EXPECT_EQ(PixelAt(0, 3), 2u);
    EXPECT_EQ(PixelAt(0, 4), 6u);
    EXPECT_EQ(PixelAt(0, 1), 2u);  // uncovered strip keeps its old pixel
}

// At scale 1 the context reports 96 dpi and 16 bits per pixel. After scale 2 and a 480×640
// framebuffer, a new memory context reports 192 dpi and width 480, and the existing `dc` already
// reports height 640.
TEST_F(ScreenDCTest, DeviceCapsFollowTheScale) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 320);
    SetScreenScale(2);
    InitFramebuffer(480, 640);
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 192);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    DeleteDC(memory);
}

}  // namespace
}  // namespace platform::gdi::testing
