// LoadBitmapW, LoadIconW and LoadImageW: pictures of the program's resources, already decoded
// by the resource compiler into uncompressed bitmaps (24-bit for RT_BITMAP, 32-bit with
// transparency for the RT_ICON images), become drawing bitmaps and icons here.
#include "resources/icon.h"
#include "resources/resource_store.h"

#include "gdi/bitmap.h"

#include <platform/errors.h>
#include <platform/resource.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform::resources {

namespace {

// A picture as 0xAARRGGBB words, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads an uncompressed 24- or 32-bit bitmap (BITMAPINFOHEADER and rows). The header of an icon
// image counts its mask rows too: its picture has half the rows.
bool ReadDib(const BYTE* data, DWORD size, bool icon, Picture* out) {
    if (size < 40 || ReadDword(data) < 40) return false;
    auto width = static_cast<LONG>(ReadDword(data + 4));
    auto height = static_cast<LONG>(ReadDword(data + 8));
    WORD bitCount = ReadWord(data + 14);
    DWORD compression = ReadDword(data + 16);
    bool bottomUp = height > 0;
    height = std::abs(height);
    if (icon) height /= 2;
    if (width <= 0 || height <= 0 || width > gdi::Bitmap::kMaxSide || height > gdi::Bitmap::kMaxSide ||
        compression != 0 || (bitCount != 24 && bitCount != 32))
        return false;
    std::size_t bytesPerPixel = bitCount / 8;
    std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~static_cast<std::size_t>(3);
    std::size_t start = ReadDword(data);
    if (start > size || stride * static_cast<std::size_t>(height) > size - start) return false;
    out->width = width;
    out->height = height;
    out->pixels.resize(static_cast<std::size_t>(width) * height);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = data + start + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        for (LONG x = 0; x < width; ++x) {
            const BYTE* p = row + x * bytesPerPixel;
            std::uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFF;
            out->pixels[static_cast<std::size_t>(y) * width + x] = (alpha << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
        }
    }
    return true;
}

// The picture scaled to width × height by the nearest pixel.
Picture Scaled(const Picture& picture, int width, int height) {
    if (width == picture.width && height == picture.height) return picture;
    Picture out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                picture.pixels[static_cast<std::size_t>(y * picture.height / height) * picture.width +
                               x * picture.width / width];
    return out;
}

const ResourceEntry* FindIn(HINSTANCE module, LPCWSTR name, WORD type) {
    if (!IsProgramModule(module)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return FindEntry(ResourceKey{true, type, {}}, KeyOf(name));
}

HBITMAP LoadBitmapSized(HINSTANCE module, LPCWSTR name, int width, int height) {
    const ResourceEntry* entry = FindIn(module, name, 2);
    if (!entry) return nullptr;
    Picture picture;
    if (!ReadDib(entry->data, entry->size, false, &picture)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (width > 0 && height > 0) picture = Scaled(picture, std::min(width, gdi::Bitmap::kMaxSide), std::min(height, gdi::Bitmap::kMaxSide));
    auto bitmap = std::make_shared<gdi::Bitmap>(picture.width, picture.height);
    gdi::PixelView view = bitmap->View();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            view.Row(y)[x] = picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFF;
    return static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
}

// The group's image for a size: the exact one, else the nearest larger, else the nearest
// smaller; the first one when `size` is 0.
bool ChooseIconImage(const ResourceEntry& group, int size, WORD* imageId) {
    if (group.size < 6 || ReadWord(group.data + 2) != 1) return false;
    WORD count = ReadWord(group.data + 4);
    if (count == 0 || group.size < 6 + 14u * count) return false;
    auto rank = [size](int side) {  // lower is better
        if (size == 0 || side == size) return 0;
        return side > size ? side - size : 0x10000 + size - side;
    };
    int best = 0;
    for (WORD i = 1; i < count; ++i) {
        int side = group.data[6 + 14 * i] ? group.data[6 + 14 * i] : 256;
        int bestSide = group.data[6 + 14 * best] ? group.data[6 + 14 * best] : 256;
        if (rank(side) < rank(bestSide)) best = i;
    }
    *imageId = ReadWord(group.data + 6 + 14 * best + 12);
    return true;
}

HICON LoadIconSized(HINSTANCE module, LPCWSTR name, int width, int height, bool shared) {
    const ResourceEntry* group = FindIn(module, name, 14);
    if (!group) return nullptr;
    int size = width > 0 ? width : height;
    WORD imageId = 0;
    const ResourceEntry* image = nullptr;
    Picture picture;
    if (!ChooseIconImage(*group, size, &imageId) || !(image = FindEntry(ResourceKey{true, 3, {}}, ResourceKey{true, imageId, {}})) ||
        !ReadDib(image->data, image->size, true, &picture)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (width > 0 || height > 0) picture = Scaled(picture, width > 0 ? width : height, height > 0 ? height : width);
    auto icon = std::make_shared<Icon>();
    icon->width = picture.width;
    icon->height = picture.height;
    icon->pixels = std::move(picture.pixels);
    icon->shared = shared;
    return AddIcon(std::move(icon));
}

// Shared icons by resource and size, made once (on the thread that draws, like the icon table).
// Only the program's module holds pictures, so only its icons are kept: another module's ask
// is refused, not answered from the program's.
HICON SharedIcon(HINSTANCE module, LPCWSTR name, int width, int height) {
    if (!IsProgramModule(module)) return LoadIconSized(module, name, width, height, true);
    static std::map<std::tuple<bool, WORD, std::wstring, int, int>, HICON> icons;
    ResourceKey key = KeyOf(name);
    auto id = std::make_tuple(key.isId, key.id, key.text, width, height);
    auto found = icons.find(id);
    if (found != icons.end()) return found->second;
    HICON icon = LoadIconSized(module, name, width, height, true);
    if (icon) icons.emplace(id, icon);
    return icon;
}

}  // namespace

}  // namespace platform::resources

using namespace platform::resources;

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) { return LoadBitmapSized(module, name, 0, 0); }

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return SharedIcon(module, name, DefaultIconSize(), DefaultIconSize());
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (flags & LR_LOADFROMFILE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) return LoadBitmapSized(module, name, width, height);
    if (type != IMAGE_ICON || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width <= 0 && height <= 0 && (flags & LR_DEFAULTSIZE)) width = height = DefaultIconSize();
    if (flags & LR_SHARED) return SharedIcon(module, name, width, height);
    return LoadIconSized(module, name, width, height, false);
}
