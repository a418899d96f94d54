// The pixel rules of every shape, stated as pictures: '#' is the pen, 'o' the brush, '.' the
// untouched white screen.
#include "gdi_fixture.h"

#include <functional>
#include <vector>

namespace platform::gdi::testing {
namespace {

// In COLORREF's 0x00BBGGRR order the pen is pure red and the brush pure blue, which Draw maps to
// '#' and 'o'.
constexpr COLORREF kPenColor = 0x0000FF;
constexpr COLORREF kBrushColor = 0xFF0000;

// Describes one picture test: which pen and brush to select, the drawing to run on the DC, and the
// expected text of `area`, one row per line, each row ending in '\n'.
struct ShapeCase {
    const char* name;
    int penWidth;  // 0: the null pen
    bool brush;    // false: the null brush
    std::function<void(HDC)> draw;
    RECT area;     // the part of the screen the picture shows
    const char* picture;
};

class ShapesTest : public GdiTest {
protected:
    // Each case starts on a fresh screen. The case's pen and brush are selected, or the stock null
    // objects when it asks for none. After drawing, the DC's old objects go back before its own
    // are deleted, and `area` is turned into characters by colour.
    std::string Draw(const ShapeCase& c) {
        InitFramebuffer(240, 320);
        HPEN pen = c.penWidth ? CreatePen(PS_SOLID, c.penWidth, kPenColor) : nullptr;
        HBRUSH brush = c.brush ? CreateSolidBrush(kBrushColor) : nullptr;
        HGDIOBJ oldPen = SelectObject(dc, pen ? pen : GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush ? brush : GetStockObject(NULL_BRUSH));
        c.draw(dc);
        // The previous objects are selected back first, because a GDI object must not be deleted
        // while a DC still has it selected.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (pen) DeleteObject(pen);
        if (brush) DeleteObject(brush);
        return Picture(c.area, {{0xFFFFFF, '.'}, {kPenColor, '#'}, {kBrushColor, 'o'}});
    }
};

TEST_F(ShapesTest, EdgePixels) {
    // Right and bottom edges are exclusive: Rectangle(1,1,7,6) covers x 1..6 and y 1..5. A width-2
    // pen grows inward, leaving the fill at x 3..5. Without a pen, Rectangle(1,1,6,5) fills only x
    // 1..4 and y 1..3. A one-pixel line leaves out its end point: (1,1) to (7,4) steps through x
    // 1-2, 3-4 and 5-6, one row each. A width-2 pen covers x 1..5 on rows 1 and 2.
    const ShapeCase cases[] = {
        {"rectangle, pen 1", 1, true, [](HDC d) { Rectangle(d, 1, 1, 7, 6); }, {0, 0, 8, 7},
         "........\n"
         ".######.\n"
         ".#oooo#.\n"
         ".#oooo#.\n"
         ".#oooo#.\n"
         ".######.\n"
         "........\n"},
        {"rectangle, pen 2", 2, true, [](HDC d) { Rectangle(d, 1, 1, 8, 7); }, {0, 0, 9, 8},
         ".........\n"
         ".#######.\n"
         ".#######.\n"
         ".##ooo##.\n"
         ".##ooo##.\n"
         ".#######.\n"
         ".#######.\n"
         ".........\n"},
        {"rectangle, null brush", 1, false, [](HDC d) { Rectangle(d, 1, 1, 5, 4); }, {0, 0, 6, 5},
         "......\n"
         ".####.\n"
         ".#..#.\n"
         ".####.\n"
         "......\n"},
        // The null pen makes the filled shape one pixel narrower and lower, as on the device.
        {"rectangle, null pen", 0, true, [](HDC d) { Rectangle(d, 1, 1, 6, 5); }, {0, 0, 7, 6},
         ".......\n"
         ".oooo..\n"
         ".oooo..\n"
         ".oooo..\n"
         ".......\n"
         ".......\n"},
        {"one-pixel-high rectangle is all pen", 1, true, [](HDC d) { Rectangle(d, 1, 1, 6, 2); },
         {0, 0, 7, 3},
         ".......\n"
         ".#####.\n"
         ".......\n"},
        {"line right, end left out", 1, false, [](HDC d) { MoveToEx(d, 1, 1, nullptr); LineTo(d, 5, 1); },
         {0, 0, 7, 3},
         ".......\n"
         ".####..\n"
         ".......\n"},
        {"line up", 1, false, [](HDC d) { MoveToEx(d, 1, 4, nullptr); LineTo(d, 1, 1); },
         {0, 0, 3, 6},
         "...\n"
         "...\n"
         ".#.\n"
         ".#.\n"
         ".#.\n"
         "...\n"},
        {"diagonal", 1, false, [](HDC d) { MoveToEx(d, 1, 1, nullptr); LineTo(d, 7, 4); },
         {0, 0, 9, 6},
         ".........\n"
         ".##......\n"
         "...##....\n"
         ".....##..\n"
         ".........\n"
         ".........\n"},
        {"line, pen 2", 2, false, [](HDC d) { MoveToEx(d, 1, 1, nullptr); LineTo(d, 5, 1); },
         {0, 0, 7, 4},
         ".......\n"
         ".#####.\n"
         ".#####.\n"
         ".......\n"},
        {"polyline leaves its last point out", 1, false,
         [](HDC d) { POINT p[] = {{1, 1}, {5, 1}, {5, 4}}; Polyline(d, p, 3); }, {0, 0, 7, 6},
         ".......\n"
         ".#####.\n"
         ".....#.\n"
         ".....#.\n"
         ".......\n"
         ".......\n"},
        {"polygon triangle", 1, true,
         [](HDC d) { POINT p[] = {{1, 1}, {9, 1}, {1, 7}}; Polygon(d, p, 3); }, {0, 0, 11, 9},
         "...........\n"
         ".#########.\n"
         ".#ooooo##..\n"
         ".#oooo#....\n"
         ".#ooo#.....\n"
         ".#o##......\n"
         ".##........\n"
         ".#.........\n"
         "...........\n"},
        {"polygon square fills like FillRect", 0, true,
         [](HDC d) { POINT p[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}}; Polygon(d, p, 4); }, {0, 0, 7, 6},
         ".......\n"
         ".oooo..\n"
         ".oooo..\n"
         ".oooo..\n"
         ".......\n"
         ".......\n"},
        {"ellipse", 1, true, [](HDC d) { Ellipse(d, 1, 1, 11, 11); }, {0, 0, 12, 12},
         "............\n"
         "....####....\n"
         "..##oooo##..\n"
         "..#oooooo#..\n"
         ".#oooooooo#.\n"
         ".#oooooooo#.\n"
         ".#oooooooo#.\n"
         ".#oooooooo#.\n"
         "..#oooooo#..\n"
         "..##oooo##..\n"
         "....####....\n"
         "............\n"},
        {"ellipse, null pen", 0, true, [](HDC d) { Ellipse(d, 1, 1, 9, 7); }, {0, 0, 10, 8},
         "..........\n"
         "..ooooo...\n"
         ".ooooooo..\n"
         ".ooooooo..\n"
         ".ooooooo..\n"
         "..ooooo...\n"
         "..........\n"
         "..........\n"},
        {"round rect", 1, true, [](HDC d) { RoundRect(d, 1, 1, 12, 9, 6, 6); }, {0, 0, 13, 10},
         ".............\n"
         "..#########..\n"
         ".##ooooooo##.\n"
         ".#ooooooooo#.\n"
         ".#ooooooooo#.\n"
         ".#ooooooooo#.\n"
         ".#ooooooooo#.\n"
         ".##ooooooo##.\n"
         "..#########..\n"
         ".............\n"},
    };
    // Every mismatch is reported under the case's name, and EXPECT_EQ goes on to the remaining
    // cases.
    for (const ShapeCase& c : cases) EXPECT_EQ(Draw(c), c.picture) << c.name;
}

// Pie slices are fans of polygons around one centre: neighbours must share their edge pixels
// without overlapping, whatever the slope.
TEST_F(ShapesTest, PolygonsSharingAnEdgeNeitherOverlapNorLeaveAGap) {
    const POINT centre{20, 20};
    // These eight rim points around (20,20) all lie inside 0..40 and give shared edges of many
    // slopes, both steep and shallow.
    const POINT rim[] = {{40, 20}, {33, 5}, {20, 0}, {3, 9}, {0, 20}, {9, 37}, {20, 40}, {36, 33}};
    const int n = sizeof rim / sizeof rim[0];
    // There is one counter per pixel of the 41x41 box, indexed y * 41 + x, counting how many
    // slices painted that pixel.
    std::vector<int> cover(41 * 41, 0);
    for (int i = 0; i < n; ++i) {
        // Each slice is drawn alone on a fresh screen, so every black pixel belongs to this slice
        // only.
        InitFramebuffer(240, 320);
        // With a null pen only the fill is drawn, and with a black brush a painted pixel reads
        // back as 0.
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        // (i + 1) % n wraps the last slice back to rim[0], which closes the fan.
        POINT slice[] = {centre, rim[i], rim[(i + 1) % n]};
        Polygon(dc, slice, 3);
        for (int y = 0; y <= 40; ++y)
            for (int x = 0; x <= 40; ++x)
                if (GetPixel(dc, x, y) == 0) ++cover[y * 41 + x];
    }
    InitFramebuffer(240, 320);
    Polygon(dc, rim, n);  // the whole polygon at once, filled black without outline
    for (int y = 0; y <= 40; ++y) {
        for (int x = 0; x <= 40; ++x) {
            // A count above 1 is an overlap and stops the test. The EXPECT then requires that the
            // pixels covered exactly once are exactly the black pixels of the whole polygon, so a
            // gap would show up as a black pixel with count 0.
            ASSERT_LE(cover[y * 41 + x], 1) << x << "," << y;
            EXPECT_EQ(cover[y * 41 + x] == 1, GetPixel(dc, x, y) == 0) << x << "," << y;
        }
    }
}

TEST_F(ShapesTest, ShapesStayInsideTheClip) {
    // The clip keeps x 5..14 and y 5..14, and each shape drawn below reaches outside it.
    IntersectClipRect(dc, 5, 5, 15, 15);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 0, 0, 20, 20);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 30, 10);
    POINT triangle[] = {{0, 0}, {30, 0}, {0, 30}};
    Polygon(dc, triangle, 3);
    // The clip is removed before reading back, because GetPixel answers CLR_INVALID for pixels
    // outside the clip region.
    SelectClipRgn(dc, nullptr);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            if (!inside) {
                // Every pixel outside the clip must still be white.
                ASSERT_EQ(GetPixel(dc, x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    // (10,10) lies inside the clip and under the black-brushed ellipse, which shows that drawing
    // did happen inside.
    EXPECT_EQ(GetPixel(dc, 10, 10), 0u);
}

}  // namespace
}  // namespace platform::gdi::testing
