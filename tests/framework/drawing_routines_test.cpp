// The rectangle value and the drawing routines, pixel by pixel.
#include "canvas.h"

#include "framework/CeAppResources.h"
#include "framework/CeRect.h"
#include "framework/DeviceMetrics.h"
#include "framework/DrawingRoutines.h"

#include <platform/display.h>

#include <gtest/gtest.h>

#include <functional>

using framework_test::Canvas;

TEST(CeRectTest, EdgesAreExclusiveAndInflateShrinksWithNegativeValues) {
    CeRect r;
    // A default rectangle is all zeros, so it is both null and empty.
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_TRUE(r.IsRectEmpty());
    r.Set(0, 0, 10, 10);
    // Left and top edges are inside and right and bottom edges are outside, so a 10 by 10 box
    // holds x and y from 0 to 9.
    EXPECT_TRUE(r.PtInRect(0, 0));
    EXPECT_TRUE(r.PtInRect(9, 9));
    EXPECT_FALSE(r.PtInRect(10, 5));
    EXPECT_FALSE(r.PtInRect(5, 10));

    // Negative amounts move each edge inward by 1: (0, 0, 10, 10) becomes (1, 1, 9, 9).
    r.InflateRect(-1, -1, -1, -1);
    EXPECT_EQ(r, CeRect(1, 1, 9, 9));
    EXPECT_EQ(r.Width(), 8);

    // BottomRight gives access to the stored fields, so writing x changes `right`.
    r.BottomRight().x = 20;  // a view into the rectangle
    EXPECT_EQ(r.right, 20);
    // (1, 1, 20, 9) offset by (5, -1) gives (6, 0, 25, 8).
    r.OffsetRectByPoint(POINT{5, -1});
    EXPECT_EQ(r, CeRect(6, 0, 25, 8));
    // Zero width makes the rectangle empty, but it is not null because not all of its coordinates
    // are 0.
    r.Set(3, 3, 3, 9);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_FALSE(r.IsRectNull());

    // (0 + 11) / 2 = 5 and (0 + 5) / 2 = 2; (-9 + 0) / 2 = -4, since integer division rounds
    // toward zero.
    EXPECT_EQ(CeRect(0, 0, 11, 5).CenterPoint().x, 5) << "truncated";
    EXPECT_EQ(CeRect(0, 0, 11, 5).CenterPoint().y, 2);
    EXPECT_EQ(CeRect(-9, -4, 0, 0).CenterPoint().x, -4) << "toward zero";
}

TEST(CeRectTest, TheFurtherOperationsGiveThePlatformsResults) {
    // base is 40 wide and 20 high.
    const CeRect base(10, 20, 50, 40);
    struct Case {
        const char* what;
        CeRect got;
        CeRect want;
    };
    // Each case changes its own copy of base, so no case sees another's result.
    auto apply = [&](auto change) {
        CeRect r = base;
        change(r);
        return r;
    };
    // The left part spans all of base's height (0 to 99), so only x 30 to 50 remains; the middle
    // part would leave two pieces, which a single rectangle can't hold, so base stays. A rectangle
    // from 100 to 102 and 100 to 103 inflates like (2, 3), so its width and height are used.
    // Deflated(5, 10) takes 20 off a height of 20, leaving top = bottom = 30.
    const Case cases[] = {
        {"from x, y, width, height", CeRect::FromSize(10, 20, 40, 20), base},
        {"second setter", apply([](CeRect& r) { r.SetBounds(-5, 0, 10, 3); }), CeRect(-5, 0, 5, 3)},
        {"intersect two", apply([](CeRect& r) { r.IntersectRect(RECT{0, 0, 30, 30}, RECT{20, 25, 99, 99}); }),
         CeRect(20, 25, 30, 30)},
        {"intersect with itself", apply([](CeRect& r) { r.IntersectRect(RECT{40, 0, 90, 30}); }), CeRect(40, 20, 50, 30)},
        {"no overlap: all zero", apply([](CeRect& r) { r.IntersectRect(RECT{60, 0, 90, 10}); }), CeRect()},
        {"union two", apply([](CeRect& r) { r.UnionRect(RECT{0, 0, 5, 5}, RECT{8, 9, 10, 12}); }), CeRect(0, 0, 10, 12)},
        {"union with itself", apply([](CeRect& r) { r.UnionRect(RECT{0, 30, 20, 60}); }), CeRect(0, 20, 50, 60)},
        {"subtract a left part", apply([](CeRect& r) { r.SubtractRect(CeRect(r), RECT{0, 0, 30, 99}); }),
         CeRect(30, 20, 50, 40)},
        {"subtract from the middle: unchanged",
         apply([](CeRect& r) { r.SubtractRect(CeRect(r), RECT{20, 0, 30, 99}); }), base},
        {"inflate by dx, dy", apply([](CeRect& r) { r.InflateRect(2, 3); }), CeRect(8, 17, 52, 43)},
        {"inflate by a rectangle's size", apply([](CeRect& r) { r.InflateRect(RECT{100, 100, 102, 103}); }),
         CeRect(8, 17, 52, 43)},
        {"deflate by dx, dy", apply([](CeRect& r) { r.DeflateRect(2, 3); }), CeRect(12, 23, 48, 37)},
        {"deflate by a rectangle's size", apply([](CeRect& r) { r.DeflateRect(RECT{0, 0, 2, 3}); }),
         CeRect(12, 23, 48, 37)},
        {"inflated copy", base.Inflated(1, 1), CeRect(9, 19, 51, 41)},
        {"deflated copy", base.Deflated(5, 10), CeRect(15, 30, 45, 30)},
        {"intersected copy", base & RECT{0, 0, 20, 30}, CeRect(10, 20, 20, 30)},
        {"united copy", base | RECT{0, 0, 1, 1}, CeRect(0, 0, 50, 40)},
        {"plus a point", base + POINT{1, -2}, CeRect(11, 18, 51, 38)},
        {"minus a point", base - POINT{1, -2}, CeRect(9, 22, 49, 42)},
        {"plus a size", base + SIZE{-10, 5}, CeRect(0, 25, 40, 45)},
        {"minus a size", base - SIZE{-10, 5}, CeRect(20, 15, 60, 35)},
        {"offset in place by a point", apply([](CeRect& r) { r += POINT{3, 4}; }), CeRect(13, 24, 53, 44)},
        {"offset in place back by a size", apply([](CeRect& r) { r -= SIZE{3, 4}; }), CeRect(7, 16, 47, 36)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    EXPECT_EQ(base.Size(), CeSize(40, 20));
    CeRect gone = base;
    // A remainder of nothing returns false and leaves the rectangle all zeros.
    EXPECT_FALSE(gone.SubtractRect(base, RECT{0, 0, 99, 99})) << "nothing remains";
    EXPECT_TRUE(gone.IsRectNull());
    EXPECT_TRUE(base != CeRect(10, 20, 50, 41));
}

TEST(CeRectTest, PointsAndSizesFromPackedValuesKeepTheirSignsAndAddUp) {
    // The low word holds x and the high word y, and each half is sign-extended.
    const CePoint packed(static_cast<DWORD>(MAKELONG(-3, -2)));
    EXPECT_EQ(packed, (CePoint(-3, -2))) << "both halves signed";
    // The low word 0x8000 becomes -32768 and the high word 0x7FFF becomes 32767; for the size,
    // 0x0005 gives cx 5 and 0xFFFF gives cy -1.
    EXPECT_EQ(CePoint(static_cast<DWORD>(0x7FFF8000)), (CePoint(-32768, 32767)));
    EXPECT_EQ(CeSize(static_cast<DWORD>(0xFFFF0005)), (CeSize(5, -1)));

    CePoint p(10, 20);
    EXPECT_EQ((p + POINT{1, 2}), (CePoint(11, 22)));
    EXPECT_EQ((p - POINT{1, 2}), (CePoint(9, 18)));
    EXPECT_EQ((p + SIZE{-4, 0}), (CePoint(6, 20)));
    EXPECT_EQ((p - SIZE{-4, 0}), (CePoint(14, 20)));
    EXPECT_EQ(-p, (CePoint(-10, -20)));
    p += POINT{1, 1};
    p -= SIZE{0, 5};
    // (10, 20) + (1, 1) = (11, 21), then minus (0, 5) gives (11, 16).
    EXPECT_EQ(p, (CePoint(11, 16)));
    EXPECT_TRUE(p != CePoint(11, 17));

    CeSize s(3, 4);
    EXPECT_EQ((s + SIZE{1, 1}), (CeSize(4, 5)));
    EXPECT_EQ((s - SIZE{4, 4}), (CeSize(-1, 0)));
    EXPECT_EQ(-s, (CeSize(-3, -4)));
    s += SIZE{2, 2};
    s -= SIZE{1, 0};
    // (3, 4) + (2, 2) = (5, 6), then minus (1, 0) gives (4, 6).
    EXPECT_EQ(s, (CeSize(4, 6)));
}

TEST(DrawingRoutinesTest, FillSolidRectFillsExactlyAndKeepsTheBackgroundColour) {
    Canvas canvas(8, 6);
    RECT area{1, 2, 5, 4};
    // The rectangle {1, 2, 5, 4} covers columns 1 to 4 and rows 2 to 3; its right and bottom edges
    // are excluded.
    FillSolidRect(canvas.dc(), &area, RGB(10, 20, 30));
    EXPECT_EQ(canvas.Picture({0, 0, 8, 6}, RGB(10, 20, 30)),
              "........\n"
              "........\n"
              ".####...\n"
              ".####...\n"
              "........\n"
              "........\n");
    // The fill colour is left behind as the context's background colour.
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(10, 20, 30));
}

TEST(DrawingRoutinesTest, DrawLineLeavesOutItsEndPoint) {
    Canvas canvas(8, 3);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    // From x 1 to 6, columns 1 to 5 are painted and the end point at 6 is not.
    DrawLine(canvas.dc(), 1, 1, 6, 1);
    EXPECT_EQ(canvas.Picture({0, 0, 8, 3}, RGB(0, 0, 0)),
              "........\n"
              ".#####..\n"
              "........\n");
}

TEST(DrawingRoutinesTest, Draw3dRectPaintsItsFourEdgesInsideTheBox) {
    // Both forms: (x, y, width, height) and the rectangle's edges.
    for (bool byEdges : {false, true}) {
        Canvas canvas(240, 80);
        const COLORREF light = RGB(255, 0, 0), dark = RGB(0, 0, 255);
        // (10, 50, 220, 20) and the edges (10, 50, 230, 70) describe the same box, so both forms
        // must give the same pixels.
        if (byEdges)
            Draw3dRect(canvas.dc(), RECT{10, 50, 230, 70}, light, dark);
        else
            Draw3dRect(canvas.dc(), 10, 50, 220, 20, light, dark);

        EXPECT_EQ(canvas.At(10, 50), light);
        // The top row stops one pixel short of the right column at 229, where the dark colour
        // starts.
        EXPECT_EQ(canvas.At(228, 50), light);   // top row ends at column 228
        EXPECT_EQ(canvas.At(229, 50), dark);    // the right column starts at the top row
        EXPECT_EQ(canvas.At(10, 68), light);    // left column ends at row 68
        EXPECT_EQ(canvas.At(10, 69), dark);     // the bottom row starts at the left column
        EXPECT_EQ(canvas.At(229, 69), dark);
        EXPECT_EQ(canvas.At(230, 50), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(10, 70), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(11, 51), RGB(255, 255, 255));  // nothing inside
        EXPECT_EQ(canvas.At(9, 50), RGB(255, 255, 255));
    }
}

namespace {

// Takes ownership of the font and deletes it after reading it, so each font can be passed once
// only.
LONG FontHeight(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof(description), &description);
    DeleteObject(font);
    return description.lfHeight;
}

}  // namespace

TEST(DrawingRoutinesTest, PointFontsTakeTheirPixelHeightFromTheScreensDotsPerInch) {
    struct Case {
        int scale;
        int tenths;
        LONG height;
    };
    // The height is -(tenths × dpi / 720), truncated: 85 at 96 dpi is 11.33, giving -11, and at
    // 192 dpi it is 22.67, giving -22.
    const Case cases[] = {{1, 75, -10}, {1, 100, -13}, {1, 300, -40}, {1, 85, -11}, {2, 85, -22}, {2, 75, -20}};
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::StartDisplay({c.scale, true, 0}));
        EXPECT_EQ(FontHeight(CreatePointFont(c.tenths, L"Tahoma")), c.height) << c.tenths << " at scale " << c.scale;
    }
    // A given device context gives the dots per inch.
    Canvas canvas(4, 4);
    LOGFONTW bold{};
    bold.lfHeight = 100;
    bold.lfWeight = FW_BOLD;
    // 100 tenths of a point gives 100 × 192 / 720 = 26.67, truncated to -26, which matches the 192
    // dots per inch of the scale-2 display the loop left running.
    EXPECT_EQ(FontHeight(CreateLogicalFont(bold, canvas.dc())), -26);
}

TEST(DrawingRoutinesTest, FontsForADeviceAndScaledFontsTakeTheirHeightsFromTheDotsPerInch) {
    ASSERT_TRUE(platform::StartDisplay({2, true, 0}));
    // The metrics are cleared so that the font functions read the scale-2 screen afresh; the saved
    // copy is restored at the end.
    const DeviceMetrics kept = g_DeviceMetrics;  // what later tests of the process read
    g_DeviceMetrics = DeviceMetrics{};
    struct Case {
        HFONT font;
        LONG height;
    } cases[] = {
        {CreateFontForDC(L"Tahoma", 8, FW_NORMAL, false, false, DEFAULT_CHARSET, 0), 26},  // (8 + 2) x 192 / 72
        {CreateFontForDC(nullptr, L"Tahoma", 10, FW_BOLD, true, false, DEFAULT_CHARSET, 900), 32},
        {CreateFontScaled(FW_NORMAL, -12, L"Tahoma", false, true, true), -24},  // scale 192 / 96
    };
    for (const Case& c : cases) EXPECT_EQ(FontHeight(c.font), c.height);

    // Weight, italic, underline, escapement and face name pass through unchanged to the created
    // font.
    HFONT styled = CreateFontForDC(L"Tahoma", 10, FW_BOLD, true, true, DEFAULT_CHARSET, 900);
    LOGFONTW description{};
    GetObjectW(styled, sizeof(description), &description);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfEscapement, 900);
    EXPECT_STREQ(description.lfFaceName, L"Tahoma");
    DeleteObject(styled);
    g_DeviceMetrics = kept;
}

TEST(DrawingRoutinesTest, BlueTextComesWithTheBackgroundBrush) {
    Canvas canvas(4, 4);
    const RECT all{0, 0, 4, 4};
    g_AppResources.SetBackgroundColor(0xE0E0E0);
    HBRUSH brush = SetBlueTextColor(canvas.dc());
    // COLORREF stores blue in the third byte, so 0x00FF0000 is pure blue.
    EXPECT_EQ(GetTextColor(canvas.dc()), 0x00FF0000u);
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(canvas.At(1, 1), 0xE0E0E0u);
    // Repeated calls return the same brush handle, so callers must not delete it.
    EXPECT_EQ(SetBlueTextColor(canvas.dc()), brush) << "one shared brush";
    g_AppResources.SetBackgroundColor(0x102030);
    // The same brush now fills with the new colour, so it is recoloured rather than replaced.
    FillRect(canvas.dc(), &all, SetBlueTextColor(canvas.dc()));
    EXPECT_EQ(canvas.At(1, 1), 0x102030u) << "it follows the background colour";
}

TEST(DrawingRoutinesTest, DeviceMetricsAreReadOnceFromTheScreen) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    // Clearing the metrics forces InitDeviceMetrics to read the screen again.
    g_DeviceMetrics = DeviceMetrics{};  // not read yet, as at the program's start
    const DeviceMetrics& metrics = InitDeviceMetrics();
    EXPECT_EQ(metrics.horizontalDpi, 96);
    EXPECT_EQ(metrics.smallIconSize, 16);
    EXPECT_EQ(metrics.adjustedIconSize, 13);
    EXPECT_EQ(metrics.verticalScale, 1);
    ASSERT_TRUE(platform::StartDisplay({2, true, 0}));
    // Once read, the metrics are cached: switching to scale 2 does not change the reading of 96.
    EXPECT_EQ(InitDeviceMetrics().horizontalDpi, 96);  // kept from the first reading
}

TEST(DrawingRoutinesTest, GradientsStepFromTheFirstColourToTheSecondInBands) {
    const COLORREF from = RGB(0, 0, 0), to = RGB(90, 0, 30);
    auto band = [](int r, int b) { return RGB(r, 0, b); };
    struct Case {
        const char* what;
        std::function<void(HDC)> draw;
        POINT at;
        COLORREF want;
    };
    // With n bands, band i gets from + (to - from) × i / (n - 1): across 20 pixels the red values
    // are 0, 30, 60 and 90, and x 14 falls in band 2 (x 10 to 14). Of 64 pixels, x 3 lies in band
    // 1 of 32, giving 93 / 31 = 3. The upper gradient covers three quarters of 20, rows 0 to 14,
    // and the rest is filled with the second colour.
    const Case cases[] = {
        // 20 pixels across: one band every 5 pixels, 4 bands.
        {"first band", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 20, 4}, from, to, false); }, {4, 0}, band(0, 0)},
        {"second band", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 20, 4}, from, to, false); }, {5, 3}, band(30, 10)},
        {"third band", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 20, 4}, from, to, false); }, {14, 0}, band(60, 20)},
        {"last band", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 20, 4}, from, to, false); }, {19, 0}, to},
        // 12 pixels down: one band every 6, 2 bands.
        {"vertical, top", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 4, 12}, from, to, true); }, {0, 5}, from},
        {"vertical, bottom", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 4, 12}, from, to, true); }, {0, 6}, to},
        {"steps given", [&](HDC dc) { FillGradient(dc, RECT{0, 0, 4, 4}, from, to, true, 4); }, {0, 1}, band(30, 10)},
        // 32 bands of 2 pixels over 64.
        {"32 bands", [&](HDC dc) { FillHorizontalGradient(dc, RECT{0, 0, 64, 2}, from, RGB(93, 0, 0)); }, {3, 1},
         RGB(3, 0, 0)},
        {"32 bands, last", [&](HDC dc) { FillHorizontalGradient(dc, RECT{0, 0, 64, 2}, from, RGB(93, 0, 0)); }, {62, 0},
         RGB(93, 0, 0)},
        // 20 high: rows 0 to 14 in two bands (0-6, 7-14), the last quarter plain.
        {"upper part", [&](HDC dc) { FillUpperGradient(dc, RECT{0, 0, 4, 20}, from, to); }, {0, 6}, from},
        {"upper part's end", [&](HDC dc) { FillUpperGradient(dc, RECT{0, 0, 4, 20}, from, to); }, {0, 7}, to},
        {"lower quarter", [&](HDC dc) { FillUpperGradient(dc, RECT{0, 0, 4, 20}, RGB(1, 1, 1), to); }, {3, 19}, to},
    };
    // A fresh canvas for each case, so no earlier drawing shows through.
    for (const Case& c : cases) {
        Canvas canvas(64, 24);
        c.draw(canvas.dc());
        EXPECT_EQ(canvas.At(c.at.x, c.at.y), c.want) << c.what;
    }
    Canvas canvas(8, 8);
    FillGradient(canvas.dc(), RECT{0, 0, 8, 8}, from, to, false);
    EXPECT_EQ(canvas.At(7, 7), from) << "fewer than 10 pixels across make one band, of the first colour";
    // The (x, y, width, height) form: 4 wide from column 2 covers columns 2 to 5 on row 3.
    FillSolidRect(canvas.dc(), 2, 3, 4, 1, RGB(1, 2, 3));
    EXPECT_EQ(canvas.Picture({0, 2, 8, 5}, RGB(1, 2, 3)),
              "........\n"
              "..####..\n"
              "........\n");
}

TEST(DrawingRoutinesTest, DarkeningTakesMoreOffWithSmallIconsOf16) {
    const DeviceMetrics kept = g_DeviceMetrics;
    struct Case {
        int scale;
        COLORREF color;
        COLORREF want;
    } cases[] = {
        {1, RGB(100, 50, 200), RGB(34, 0, 134)},  // small icons of 16: 66 off, none below 0
        {2, RGB(100, 50, 200), RGB(50, 0, 150)},  // of 32: 50 off
        {1, RGB(255, 255, 255), RGB(189, 189, 189)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::StartDisplay({c.scale, true, 0}));
        // The metrics are reset for each case so that DarkenColor reads the new scale's icon size
        // rather than a cached one.
        g_DeviceMetrics = DeviceMetrics{};
        EXPECT_EQ(DarkenColor(c.color), c.want) << c.scale;
    }
    g_DeviceMetrics = kept;
}

TEST(DrawingRoutinesTest, ACheckeredInversionShowsAndASecondTakesItAway) {
    Canvas canvas(6, 3);
    // Inverting with XOR twice restores the original, which the second call relies on.
    const COLORREF white = RGB(255, 255, 255), inverted = white ^ 0x9B9B9B;
    // Only the rectangle's columns 1 to 4 and rows 0 to 1 are touched; row 2 and column 5 stay
    // white.
    InvertCheckered(canvas.dc(), RECT{1, 0, 5, 2});
    EXPECT_EQ(canvas.Picture({0, 0, 6, 3}, inverted),
              ".#.#..\n"
              "..#.#.\n"
              "......\n")
        << "set bits of 0x55 / 0xAA in grey, inverted into the white; clear bits in black leave it";
    InvertCheckered(canvas.dc(), RECT{1, 0, 5, 2});
    EXPECT_EQ(canvas.Picture({0, 0, 6, 3}, white),
              "######\n"
              "######\n"
              "######\n");
}

TEST(DrawingRoutinesTest, LinesAndFramesOfAPensWidth) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    const DeviceMetrics kept = g_DeviceMetrics;
    g_DeviceMetrics = DeviceMetrics{};
    const COLORREF black = RGB(0, 0, 0);
    {
        // Without a pen: black, (96 × 2 + 48) / 96 = 2 pixels (whose square at the last point
        // drawn reaches the end point); the context keeps its own pen.
        Canvas canvas(12, 10);
        HGDIOBJ own = GetCurrentObject(canvas.dc(), OBJ_PEN);
        // The line from x 2 to 8 covers rows 4 and 5 and reaches column 8, because the 2-pixel
        // square drawn at the last point covers the end point.
        DrawLineWithPen(canvas.dc(), 2, 4, 8, 4);
        EXPECT_EQ(canvas.Picture({0, 3, 12, 7}, black),
                  "............\n"
                  "..#######...\n"
                  "..#######...\n"
                  "............\n");
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), own);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        // The given 1-pixel pen leaves out the end point: columns 2 to 7.
        DrawLineWithPen(canvas.dc(), 2, 8, 8, 8, red);
        EXPECT_EQ(canvas.Picture({0, 8, 12, 9}, RGB(255, 0, 0)), "..######....\n");
        DeleteObject(red);
    }
    HPEN thick = CreatePen(PS_SOLID, 4, black);
    {
        // A vertical segment moved right by 2 and a horizontal one up by 2; a 4-wide pen paints
        // one pixel before each point and two after.
        Canvas canvas(16, 16);
        SelectObject(canvas.dc(), thick);
        const POINT corner[3] = {{4, 2}, {4, 10}, {12, 10}};
        // x 4 is moved to 6 and painted from 5 to 8; y 10 is moved to 8 and painted from 7 to 10.
        DrawThickPolyline(canvas.dc(), corner, 3, kAlignVerticalRight | kAlignHorizontalUp);
        EXPECT_EQ(canvas.At(5, 4), black) << "the vertical segment from column 5";
        EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255)) << "... not from column 3";
        EXPECT_EQ(canvas.At(10, 7), black) << "the horizontal one from row 7";
        EXPECT_EQ(canvas.At(10, 11), RGB(255, 255, 255));
        // The stock pen goes back in before `thick` can be deleted, since a pen must not be
        // deleted while a context still holds it.
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    }
    for (bool byBorder : {false, true}) {
        // Inset by half the pen's width (4) or of the border width (1 at this scale: none).
        Canvas canvas(20, 20);
        SelectObject(canvas.dc(), thick);
        DrawInsetFrame(canvas.dc(), RECT{0, 0, 20, 20}, byBorder);
        // Half of the 4-wide pen is 2; for the border, half of 1 truncates to 0.
        const int edge = byBorder ? 0 : 2;
        EXPECT_EQ(canvas.At(edge, edge), black) << byBorder;
        // The frame's line covers the 4 pixels from edge to edge + 3.
        EXPECT_EQ(canvas.At(edge + 3, 10), black) << byBorder;
        EXPECT_EQ(canvas.At(edge + 4, 10), RGB(255, 255, 255)) << byBorder;
        EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255)) << "no fill";
        if (!byBorder) {
            // At an inset of 2 the pixels outside the frame stay white.
            EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
        }
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    }
    DeleteObject(thick);
    g_DeviceMetrics = kept;
}
