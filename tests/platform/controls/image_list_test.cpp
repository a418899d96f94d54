// Image lists: bitmaps cut into tiles, a transparent colour, drawing one image.
#include <platform/gdi.h>
#include <platform/imagelist.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

namespace {

// A yellow background shows every pixel that the drawing left untouched.
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory context over a yellow bitmap of width × height.
struct Surface {
    Surface(int width, int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        // The previous bitmap is kept, so the destructor can select it back before deleting this
        // one.
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH yellow = CreateSolidBrush(kYellow);
        FillRect(dc, &all, yellow);
        DeleteObject(yellow);
    }
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(ImageListTest, ABitmapIsCutIntoTilesDrawnWithoutTheirMaskColour) {
    // The fixture's 4×2 strip: red, green, blue, white over black, (10, 20, 30), (200, 100, 50), (1, 2, 3).
    HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(160));
    ASSERT_TRUE(strip);
    // Tiles of 2 × 2 cut the 4 × 2 strip into two images for each add.
    HIMAGELIST masked = ImageList_Create(2, 2, ILC_COLOR | ILC_MASK, 2, 0);
    EXPECT_EQ(ImageList_AddMasked(masked, strip, RGB(0, 255, 0)), 0);
    EXPECT_EQ(ImageList_AddMasked(masked, strip, RGB(0, 255, 0)), 2) << "appended after the first two";
    EXPECT_EQ(ImageList_GetImageCount(masked), 4);
    int width = 0, height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(masked, &width, &height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);

    Surface surface(6, 2);
    EXPECT_TRUE(ImageList_Draw(masked, 0, surface.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Draw(masked, 3, surface.dc, 3, 0, ILD_TRANSPARENT));
    // Image 0 is drawn at x 0 and image 3, the second add's right tile, at x 3. The green pixel of
    // image 0 is masked and stays yellow, and columns 2 and 5 are never drawn.
    const COLORREF want[2][6] = {{RGB(255, 0, 0), kYellow, kYellow, RGB(0, 0, 255), RGB(255, 255, 255), kYellow},
                                 {RGB(0, 0, 0), RGB(10, 20, 30), kYellow, RGB(200, 100, 50), RGB(1, 2, 3), kYellow}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(surface.dc, x, y), want[y][x]) << x << "," << y;
    // Index 4 is past the four images, and -1 is refused too.
    EXPECT_FALSE(ImageList_Draw(masked, 4, surface.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(masked, -1, surface.dc, 0, 0, ILD_NORMAL));

    // Without ILC_MASK the colour stays; a part narrower than a tile is left out.
    HIMAGELIST plain = ImageList_Create(3, 2, ILC_COLOR, 1, 0);
    EXPECT_EQ(ImageList_AddMasked(plain, strip, RGB(0, 255, 0)), 0);
    EXPECT_EQ(ImageList_GetImageCount(plain), 1);
    EXPECT_TRUE(ImageList_Draw(plain, 0, surface.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(GetPixel(surface.dc, 1, 0), RGB(0, 255, 0));
    HIMAGELIST wide = ImageList_Create(5, 2, ILC_COLOR | ILC_MASK, 1, 0);
    // A 5-pixel tile is wider than the 4-pixel strip, and a null bitmap is refused as well.
    EXPECT_EQ(ImageList_AddMasked(wide, strip, 0), -1) << "no whole tile";
    EXPECT_EQ(ImageList_AddMasked(wide, nullptr, 0), -1);

    for (HIMAGELIST list : {masked, plain, wide}) EXPECT_TRUE(ImageList_Destroy(list));
    // A second destroy fails, and a destroyed list reports zero images.
    EXPECT_FALSE(ImageList_Destroy(masked));
    EXPECT_EQ(ImageList_GetImageCount(masked), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 1, 0), nullptr);
    DeleteObject(strip);
}

}  // namespace
