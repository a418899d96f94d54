// Pictures at the screen's resolution: bitmap resolutions, stretched tiles, image lists that
// follow the screen, and icons redrawn as a colour bitmap and a mask.
#include "canvas.h"

#include "framework/DeviceMetrics.h"
#include "framework/ImageRoutines.h"

#include <platform/display.h>
#include <platform/icon.h>
#include <platform/imagelist.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

using framework_test::Canvas;

namespace {

constexpr WORD kToolbar = 135;            // 25 images of 16 × 16
constexpr COLORREF kFace = 0xC0C0C0;      // the toolbar's transparent colour

// A memory context holding `bitmap` for reading and setting its pixels.
struct Reader {
    // Selects the bitmap into a memory context. The destructor puts the old object back before
    // deleting the context, which releases the bitmap for other use.
    explicit Reader(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, bitmap)) {}
    ~Reader() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc;
    HGDIOBJ old;
};

}  // namespace

TEST(ImageRoutinesTest, ABitmapsResolutionIsItsPixelsPerMetreInDotsPerInchAtLeast96) {
    struct Case {
        LONG perMetre;
        int dpi;
    } cases[] = {{0, 96}, {1000, 96}, {3780, 96}, {5669, 144}, {7559, 192}, {7874, 200}};
    // The result is rounded to the nearest whole dot per inch, with 96 as the floor. For example,
    // 5669 × 0.0254 ≈ 143.99 gives 144, and 1000 gives about 25, which is raised to 96.
    for (const Case& c : cases) EXPECT_EQ(PixelsPerMetreToDpi(c.perMetre), c.dpi) << c.perMetre;
    EXPECT_EQ(GetBitmapResolution(nullptr, MAKEINTRESOURCEW(kToolbar)), 96) << "the program's bitmaps give none";
    // A resource that does not exist gives 0.
    EXPECT_EQ(GetBitmapResolution(nullptr, MAKEINTRESOURCEW(9999)), 0);
}

TEST(ImageRoutinesTest, TilesAreStretchedOneByOneAndAMissingSizeKeepsTheAspect) {
    // Two 2×1 tiles: red green | blue white.
    const COLORREF colors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    HBITMAP bitmap = nullptr;
    {
        Canvas screenLike(1, 1);
        bitmap = CreateCompatibleBitmap(screenLike.dc(), 4, 1);
        Reader painter(bitmap);
        for (int x = 0; x < 4; ++x) SetPixel(painter.dc, x, 0, colors[x]);
    }

    // Width 0 keeps the aspect: a 2 × 1 tile at height 3 becomes 6 wide, and 2 tiles make 12.
    HBITMAP stretched = StretchBitmapTiles(bitmap, 2, 0, 3);  // 3 high: 6 wide each
    ASSERT_TRUE(stretched);
    BITMAP size{};
    GetObjectW(stretched, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 12);
    EXPECT_EQ(size.bmHeight, 3);
    {
        Reader r(stretched);
        // In the first tile the red half covers x 0..2 and the green half x 3..5.
        EXPECT_EQ(r.At(2, 2), colors[0]);
        EXPECT_EQ(r.At(3, 0), colors[1]);
        EXPECT_EQ(r.At(6, 1), colors[2]) << "the second tile starts at its own place";
        EXPECT_EQ(r.At(11, 2), colors[3]);
    }
    DeleteObject(stretched);
    HBITMAP tall = StretchBitmapTiles(bitmap, 2, 4, 0);
    GetObjectW(tall, sizeof size, &size);
    // Height 0 keeps the aspect: width 4 over a 2 × 1 tile gives 4 / 2 × 1 = 2 high.
    EXPECT_EQ(size.bmHeight, 2) << "4 wide from 2 by 1: 2 high";
    DeleteObject(tall);
    // Giving neither size is refused, as are a tile wider than the bitmap and no bitmap at all.
    EXPECT_EQ(StretchBitmapTiles(bitmap, 2, 0, 0), nullptr);
    EXPECT_EQ(StretchBitmapTiles(bitmap, 5, 4, 4), nullptr) << "a tile wider than the bitmap";
    EXPECT_EQ(StretchBitmapTiles(nullptr, 2, 4, 4), nullptr);
    DeleteObject(bitmap);
}

TEST(ImageRoutinesTest, AnImageListKeepsItsImagesSizeOnTheScreen) {
    // The saved metrics are put back at the end, so later tests see the metrics they started with.
    const DeviceMetrics kept = g_DeviceMetrics;
    HBITMAP original = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kToolbar));
    Reader source(original);
    for (int scale : {1, 2}) {
        ASSERT_TRUE(platform::StartDisplay({scale, true, 0}));
        // The metrics are reset to defaults after each display start, before the list is loaded at
        // that scale.
        g_DeviceMetrics = DeviceMetrics{};
        HIMAGELIST list = LoadScaledImageList(nullptr, MAKEINTRESOURCEW(kToolbar), 16, kFace);
        ASSERT_TRUE(list) << scale;
        int width = 0, height = 0;
        ImageList_GetIconSize(list, &width, &height);
        EXPECT_EQ(width, 16 * scale);
        EXPECT_EQ(height, 16 * scale);
        EXPECT_EQ(ImageList_GetImageCount(list), 25);

        // Image 5, drawn on white: every source pixel of it covers scale × scale pixels, and the
        // face colour is transparent.
        Canvas canvas(32, 32);
        ImageList_Draw(list, 5, canvas.dc(), 0, 0, ILD_NORMAL);
        int mismatches = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Image 5 starts at x 80 in the unscaled strip. Face-coloured pixels are expected
                // to show the white canvas through.
                const COLORREF want = source.At(5 * 16 + x, y) == kFace ? RGB(255, 255, 255) : source.At(5 * 16 + x, y);
                // The bottom-right pixel of each scale × scale block is checked: at scale 2,
                // source (x, y) lands at (2x + 1, 2y + 1).
                mismatches += canvas.At(x * scale + scale - 1, y * scale + scale - 1) != want;
            }
        }
        EXPECT_EQ(mismatches, 0) << scale;
        ImageList_Destroy(list);
    }
    DeleteObject(original);
    // A missing bitmap resource gives no list.
    EXPECT_EQ(LoadScaledImageList(nullptr, MAKEINTRESOURCEW(9999), 16, kFace), nullptr);
    g_DeviceMetrics = kept;
}

TEST(ImageRoutinesTest, AnIconIsRedrawnAsColoursOnBlackAndAMaskOfWhatItCovers) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    HBITMAP color = nullptr, mask = nullptr;
    ASSERT_TRUE(RedrawIcon(icon, 20, 24, &color, &mask));
    BITMAP size{};
    GetObjectW(mask, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 20);
    EXPECT_EQ(size.bmHeight, 24);

    // Drawn normally over white, the icon leaves white exactly where the mask is white.
    Canvas drawn(20, 24);
    DrawIconEx(drawn.dc(), 0, 0, icon, 20, 24, 0, nullptr, DI_NORMAL);
    Reader colors(color), cover(mask);
    int covered = 0, wrong = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 20; ++x) {
            // A white mask pixel means transparent. There the colour bitmap must be black and the
            // normally drawn icon must leave the white canvas showing; every other mask pixel must
            // be black.
            const bool transparent = cover.At(x, y) == RGB(255, 255, 255);
            covered += !transparent;
            if (transparent) wrong += colors.At(x, y) != 0 || drawn.At(x, y) != RGB(255, 255, 255);
            else wrong += cover.At(x, y) != 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(covered, 0);
    // At least one pixel is covered and fewer than all 480.
    EXPECT_LT(covered, 20 * 24) << "the icon has transparent corners";
    DeleteObject(color);
    DeleteObject(mask);

    HBITMAP untouched = nullptr;
    EXPECT_FALSE(RedrawIcon(nullptr, 20, 20, &untouched, &untouched));
    EXPECT_FALSE(RedrawIcon(icon, 0, 20, &untouched, &untouched));
    // A null icon or a zero width fails, and the output handle is still null afterwards.
    EXPECT_EQ(untouched, nullptr);
}
