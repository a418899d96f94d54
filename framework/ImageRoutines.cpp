/*
 * Converts bitmap resolutions to dots per inch and rescales pictures to the screen's. DrawnBitmap
 * gives a fresh bitmap a memory context to be drawn in, and StretchBitmapTiles and RedrawIcon draw
 * through it. LoadScaledImageList reads a resource's resolution, stretches its tiles by screen
 * over bitmap dots per inch, then hands the result to an image list.
 */
#include "framework/ImageRoutines.h"

#include "framework/DeviceMetrics.h"
#include "framework/DrawingRoutines.h"

#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/imagelist.h>
#include <platform/resource.h>

#include <algorithm>

namespace {

// A new bitmap of width × height drawn by `draw` through a memory context.
template <class Draw>
HBITMAP DrawnBitmap(int width, int height, Draw draw) {
    // When the bitmap cannot be made, `draw` is never called and null is returned; the old object
    // is selected back before the context is deleted, so the bitmap is left selected nowhere.
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas, width, height);
    if (bitmap) {
        HGDIOBJ old = SelectObject(canvas, bitmap);
        draw(canvas);
        SelectObject(canvas, old);
    }
    DeleteDC(canvas);
    return bitmap;
}

}  // namespace

int PixelsPerMetreToDpi(LONG pixelsPerMetre) {
    constexpr LONG kLeastPixelsPerMetre = 3780;  // 96 dots per inch
    // 100 / 3937 turns metres into inches, and adding 1968 (about half of 3937) rounds to nearest:
    // 3780 gives 379968 / 3937 = 96, and 5669 gives 144.
    return static_cast<int>((std::max(pixelsPerMetre, kLeastPixelsPerMetre) * 100LL + 1968) / 3937);
}

int GetBitmapResolution(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_BITMAP);
    if (!found || SizeofResource(instance, found) < sizeof(BITMAPINFOHEADER)) return 0;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(instance, found)));
    return PixelsPerMetreToDpi(header->biXPelsPerMeter);
}

HBITMAP StretchBitmapTiles(HBITMAP source, int tileWidth, int newWidth, int newHeight) {
    BITMAP size{};
    if (!GetObjectW(source, sizeof size, &size) || tileWidth <= 0 || tileWidth > size.bmWidth ||
        (newWidth <= 0 && newHeight <= 0))
        return nullptr;
    // Example: a 16 × 16 tile with newHeight 24 gives newWidth 16 × 24 / 16 = 24.
    if (newWidth <= 0) newWidth = tileWidth * newHeight / size.bmHeight;
    if (newHeight <= 0) newHeight = size.bmHeight * newWidth / tileWidth;
    if (newWidth <= 0 || newHeight <= 0) return nullptr;
    // Columns past the last whole tile are dropped: a source 100 wide with tiles 16 wide gives 6
    // tiles.
    const int tiles = size.bmWidth / tileWidth;
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(from, source);
    if (!old) {  // selected into another context: it cannot be read here
        DeleteDC(from);
        return nullptr;
    }
    HBITMAP stretched = DrawnBitmap(tiles * newWidth, newHeight, [&](HDC to) {
        for (int t = 0; t < tiles; ++t)
            StretchBlt(to, t * newWidth, 0, newWidth, newHeight, from, t * tileWidth, 0, tileWidth, size.bmHeight,
                       SRCCOPY);
    });
    SelectObject(from, old);
    DeleteDC(from);
    return stretched;
}

HIMAGELIST LoadScaledImageList(HINSTANCE instance, LPCWSTR name, int imageWidth, COLORREF mask) {
    HBITMAP bitmap = LoadBitmapW(instance, name);
    if (!bitmap) return nullptr;
    const int bitmapDpi = GetBitmapResolution(instance, name);
    const int screenDpi = InitDeviceMetrics().horizontalDpi;
    if (bitmapDpi != screenDpi && imageWidth > 0) {
        // Example: images 16 wide at 96 dots per inch on a 192 screen become 32 wide, and the
        // height follows through StretchBitmapTiles. When stretching fails, the original bitmap
        // and width stay.
        const int scaledWidth = imageWidth * screenDpi / bitmapDpi;
        if (HBITMAP scaled = StretchBitmapTiles(bitmap, imageWidth, scaledWidth, 0)) {
            DeleteObject(bitmap);
            bitmap = scaled;
            imageWidth = scaledWidth;
        }
    }
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    HIMAGELIST list = imageWidth > 0 ? ImageList_Create(imageWidth, size.bmHeight, ILC_COLOR | ILC_MASK,
                                                        size.bmWidth / imageWidth, 0)
                                     : nullptr;
    if (list && ImageList_AddMasked(list, bitmap, mask) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    // The bitmap is deleted whether or not a list was made.
    DeleteObject(bitmap);
    return list;
}

bool RedrawIcon(HICON icon, int width, int height, HBITMAP* color, HBITMAP* mask) {
    if (width <= 0 || height <= 0) return false;
    const RECT all{0, 0, width, height};
    bool drawn = true;
    HBITMAP colors = DrawnBitmap(width, height, [&](HDC dc) {
        drawn = DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_IMAGE) != 0;
    });
    HBITMAP cover = DrawnBitmap(width, height, [&](HDC dc) {
        FillSolidRect(dc, &all, 0xFFFFFF);
        DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_MASK);
    });
    // Both bitmaps are kept only when both exist and the image was drawn; otherwise any one that
    // was made is deleted and the outputs are left untouched.
    if (!drawn || !colors || !cover) {
        if (colors) DeleteObject(colors);
        if (cover) DeleteObject(cover);
        return false;
    }
    *color = colors;
    *mask = cover;
    return true;
}
