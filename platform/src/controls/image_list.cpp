// Image lists: each image is kept as its own pixels, transparent ones marked apart.
#include "gdi/bitmap.h"
#include "gdi/device_context.h"
#include "gdi/raster.h"

#include <platform/errors.h>
#include <platform/imagelist.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

using platform::gdi::Pixel;

// Pixels carry 0x00RRGGBB; the unused top byte marks a transparent one.
constexpr Pixel kTransparent = 0xFF000000;

// One entry per handle. Each image holds width × height pixels; any pixel outside the source
// bitmap, or equal to the mask colour in a masked list, stays kTransparent.
struct ImageList {
    int width;
    int height;
    bool masked;
    std::vector<std::vector<Pixel>> images;  // width × height each, row by row
};

// Handles are only keys into this map and are never dereferenced.
std::map<HIMAGELIST, ImageList>& Lists() {
    static std::map<HIMAGELIST, ImageList> lists;
    return lists;
}

// Sets ERROR_INVALID_HANDLE on a miss, so callers only need to return their own failure value.
ImageList* Find(HIMAGELIST handle) {
    auto found = Lists().find(handle);
    if (found != Lists().end()) return &found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int) {
    // Handles are successive counter values starting at 1: the first list is handle 1, the next
    // handle 2. None is ever null, and none is reused.
    static std::uintptr_t last = 0;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto handle = reinterpret_cast<HIMAGELIST>(++last);
    // ILC_MASK is the only flag read; the other flags and the last parameter are ignored.
    ImageList& list = Lists()[handle] = ImageList{width, height, (flags & ILC_MASK) != 0, {}};
    // `initial` only reserves room; the list still starts empty.
    if (initial > 0) list.images.reserve(static_cast<std::size_t>(initial));
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (!Find(list)) return FALSE;
    Lists().erase(list);
    return TRUE;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
    ImageList* list = Find(handle);
    auto bitmap = platform::gdi::FindObjectAs<platform::gdi::Bitmap>(image);
    if (!list) return -1;
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    const platform::gdi::PixelView view = bitmap->View();
    // The bitmap is cut into whole tiles from the left, and leftover columns are dropped: a
    // 50-pixel-wide bitmap in a 16-wide list gives 3 images and ignores the last 2 columns.
    const int tiles = view.width / list->width;
    // Fails without setting a last error when the bitmap is narrower than one image or has no
    // rows.
    if (tiles == 0 || view.height == 0) return -1;
    const int first = static_cast<int>(list->images.size());
    const Pixel key = platform::gdi::PixelOf(mask);
    for (int t = 0; t < tiles; ++t) {
        std::vector<Pixel> pixels(static_cast<std::size_t>(list->width) * list->height, kTransparent);
        // Rows below the bitmap's height stay transparent.
        for (int y = 0; y < list->height && y < view.height; ++y) {
            const Pixel* row = view.Row(y) + t * list->width;
            for (int x = 0; x < list->width; ++x)
                if (!list->masked || row[x] != key) pixels[static_cast<std::size_t>(y) * list->width + x] = row[x];
        }
        list->images.push_back(std::move(pixels));
    }
    // The index of the first image added; the others follow it in order.
    return first;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    const ImageList* list = Find(handle);
    // An invalid handle answers 0, the same as an empty list, apart from the last error.
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    const ImageList* list = Find(handle);
    if (!list) return FALSE;
    if (width) *width = list->width;
    if (height) *height = list->height;
    return TRUE;
}

// The drawing style (the last parameter) is ignored; the image goes out one row at a time at (x,
// y).
BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT) {
    const ImageList* list = Find(handle);
    auto context = platform::gdi::FindDC(dc);
    if (!list || !context) return FALSE;
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::gdi::Raster raster(*context);
    const std::vector<Pixel>& pixels = list->images[static_cast<std::size_t>(index)];
    for (int row = 0; row < list->height; ++row)
        raster.Put(y + row, x, pixels.data() + static_cast<std::size_t>(row) * list->width, list->width, &kTransparent);
    return TRUE;
}
