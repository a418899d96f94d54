/*
 * Tests loading and drawing of bitmaps and icons from the program's resources. A bitmap keeps its
 * pixels, the right way up, and scales by repeating pixels. Strip bitmaps place scaled cells over
 * their background. An icon picks its image by the size asked for. DrawIconEx follows its image,
 * mask and size arguments. Shared icons survive DestroyIcon, while owned ones do not. Canvas gives
 * a white memory context to draw on, and kStrip holds the expected colours of resource 160.
 */
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

namespace {

// A memory context over a white bitmap, to draw into and read back.
class Canvas {
public:
    // dc_ is declared before bitmap_, so it exists by the time CreateCompatibleBitmap uses it.
    Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        // The previous object is kept so the destructor can select it back before deleting the
        // bitmap and then the context.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        // Every pixel that is not drawn reads as kWhite, which the tests rely on.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // GetPixel gives CLR_INVALID outside the bitmap.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

constexpr COLORREF kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255);

// The fixture's 4×2 strip, row by row.
const COLORREF kStrip[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                               {RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 100, 50), RGB(1, 2, 3)}};

TEST(PictureTest, BitmapKeepsEveryPixelTheRightWayUp) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(160));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc, x, y), kStrip[y][x]) << x << "," << y;
    // x = 4 is one past the width.
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID) << "the bitmap is 4 pixels wide";
    SelectObject(dc, old);
    DeleteDC(dc);
    // The bitmap is selected out first, so deleting it is expected to succeed.
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(PictureTest, BitmapScaledToTheAskedSize) {
    auto bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(160), IMAGE_BITMAP, 8, 4, 0));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(dc, x, y), kStrip[y / 2][x / 2]) << x << "," << y;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// The fixture's strip: the 16-pixel icon, the 32-pixel icon and the 4×2 strip, each scaled
// into a square cell, transparent parts on the strip's background.
TEST(PictureTest, StripCellsAreScaledOntoTheBackground) {
    constexpr COLORREF kBackground = RGB(0x10, 0x20, 0x30);
    // Resources 170 and 171 use 4-pixel cells and 172 uses 8-pixel cells. Each strip is three
    // cells wide and one high, as the CLR_INVALID checks at 3 * cell and at y = cell show.
    for (auto [id, cell] : {std::pair{170, 4}, {171, 4}, {172, 8}}) {
        HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        ASSERT_NE(strip, nullptr) << id;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, strip);
        // The 16-pixel icon's transparent top-left quarter shows the strip's background at (0, 0).
        EXPECT_EQ(GetPixel(dc, 0, 0), kBackground) << id;
        EXPECT_EQ(GetPixel(dc, cell - 1, cell - 1), kYellow) << id;
        EXPECT_EQ(GetPixel(dc, cell, 0), kBlue) << id;
        EXPECT_EQ(GetPixel(dc, 2 * cell, 0), kStrip[0][0]) << id;
        EXPECT_EQ(GetPixel(dc, 3 * cell - 1, cell - 1), kStrip[1][3]) << id;
        EXPECT_EQ(GetPixel(dc, 3 * cell, 0), CLR_INVALID) << id;
        EXPECT_EQ(GetPixel(dc, 0, cell), CLR_INVALID) << id;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(strip);
    }
}

TEST(PictureTest, MissingOrForeignPicturesGiveNothing) {
    SetLastError(0);
    // Resource 161 is absent, and GetLastError names the cause.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(161)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
    // The program's icon, once loaded and kept, is still no other module's.
    ASSERT_NE(LoadIconW(nullptr, MAKEINTRESOURCEW(128)), nullptr);
    auto foreign = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5000));
    // A module handle that is not the program's gets nothing, even for the id that loads above.
    EXPECT_EQ(LoadIconW(foreign, MAKEINTRESOURCEW(128)), nullptr);
    // Loading from a file is not supported and says so through GetLastError.
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(128), 2, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The fixture icon has a 16-pixel image (yellow, its top-left quarter transparent) and a
// 32-pixel one (blue); what is drawn shows which image was chosen and at what size.
TEST(PictureTest, IconImageChosenBySize) {
    struct Case {
        int size;
        COLORREF inside;      // at (size - 2, size - 2)
        COLORREF topLeft;     // at (1, 1)
    } cases[] = {
        {16, kYellow, kWhite},  // exact
        {32, kBlue, kBlue},     // exact
        {24, kBlue, kBlue},     // the nearest larger, scaled down
        {12, kYellow, kWhite},  // the nearest larger
        {48, kBlue, kBlue},     // nothing larger: the largest, scaled up
    };
    // Each case loads its own icon and draws it on a fresh white canvas.
    for (const Case& c : cases) {
        auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, c.size, c.size, 0));
        ASSERT_NE(icon, nullptr) << c.size;
        Canvas canvas(64, 64);
        ASSERT_TRUE(DrawIcon(canvas.Dc(), 0, 0, icon));
        // size - 2 lies inside whichever image was drawn. For 24, the 32-pixel image is scaled
        // down, so (22, 22) is blue and (24, 24) stays white.
        EXPECT_EQ(canvas.At(c.size - 2, c.size - 2), c.inside) << c.size;
        // (1, 1) is white only when the 16-pixel image is chosen, since its transparent quarter
        // lets the canvas show through.
        EXPECT_EQ(canvas.At(1, 1), c.topLeft) << c.size;
        EXPECT_EQ(canvas.At(c.size, c.size), kWhite) << c.size << ": drawn beyond its size";
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(PictureTest, DrawIconExModes) {
    auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    Canvas canvas(64, 64);
    // Zero width and height draw the icon at its own 16-pixel size.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    EXPECT_EQ(canvas.At(1, 1), kYellow) << "DI_IMAGE ignores transparency";
    // The mask is drawn at x = 20. Local (1, 1) lies in the transparent quarter and is white;
    // local (13, 13), at (33, 13), is opaque and so black.
    DrawIconEx(canvas.Dc(), 20, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(canvas.At(21, 1), kWhite);
    EXPECT_EQ(canvas.At(33, 13), RGB(0, 0, 0));
    // The icon is scaled to 8×4, so its transparent quarter covers (40..43, 40..41). (46, 43) is
    // local (6, 3), inside the icon. x = 48 and y = 44 lie just past the 8 by 4 area.
    DrawIconEx(canvas.Dc(), 40, 40, icon, 8, 4, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.At(41, 41), kWhite) << "the transparent quarter, scaled";
    EXPECT_EQ(canvas.At(46, 43), kYellow);
    EXPECT_EQ(canvas.At(48, 43), kWhite);
    EXPECT_EQ(canvas.At(46, 44), kWhite);
    // Partly outside the bitmap: only the visible part is drawn.
    EXPECT_TRUE(DrawIconEx(canvas.Dc(), -8, 56, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The icon spans x -8..7 and y 56..71. (0, 63) is local (8, 7), just right of the transparent
    // quarter, so it is yellow.
    EXPECT_EQ(canvas.At(0, 63), kYellow);
    DestroyIcon(icon);
}

TEST(PictureTest, SharedIconsOutliveDestroyOwnedOnesDoNot) {
    HICON shared = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_NE(shared, nullptr);
    // Loading the same id again gives the same handle, which is what makes it shared.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(128)), shared);
    EXPECT_TRUE(DestroyIcon(shared));
    Canvas canvas(40, 40);
    // DestroyIcon reported success, yet the shared handle still draws.
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 0, 0, shared));
    EXPECT_EQ(canvas.At(31, 31), kBlue) << "the system icon size is 32";

    // Size 0 with no flags gives a new handle of the icon's own, distinct from the shared one.
    auto owned = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned, shared);
    EXPECT_TRUE(DestroyIcon(owned));
    SetLastError(0);
    // After it is destroyed, a second destroy fails with ERROR_INVALID_HANDLE, and so does drawing
    // it.
    EXPECT_FALSE(DestroyIcon(owned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DrawIcon(canvas.Dc(), 0, 0, owned));
}

}  // namespace
