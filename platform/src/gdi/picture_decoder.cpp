// The image decoder: bytes pulled through the caller's read callback, checked, decoded (GIF
// by the layer itself, the other formats with SDL_image from memory) and turned into a device
// bitmap.
#include "gdi/bitmap.h"
#include "gdi/gdi_object.h"
#include "gdi/gif_decoder.h"
#include "gdi/picture_format.h"
#include "gdi/pixels.h"

#include <platform/imaging.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace platform::gdi {

namespace {

// More than any picture the program shows; a source that goes on delivering is cut off here.
constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
// The size of the record on the device, which callers written for it put in dwSize.
constexpr DWORD kDeviceRecordSize = 60;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Every byte the source delivers, or false when it breaks the read contract or delivers too
// much.
bool ReadAll(DecompressImageInfo& info, std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> own;
    LPBYTE buffer = info.pbBuffer;
    DWORD capacity = info.dwBufferMax;
    if (!buffer || capacity == 0) {
        own.resize(32 * 1024);
        buffer = own.data();
        capacity = static_cast<DWORD>(own.size());
    }
    while (true) {
        DWORD got = info.pfnGetData(reinterpret_cast<LPSTR>(buffer), capacity, info.lParam);
        info.dwBufferCurrent = got;
        if (got == 0) return true;
        if (got > capacity || bytes.size() + got > kMaxPictureBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

SurfacePtr FromGif(const std::vector<unsigned char>& bytes) {
    std::optional<GifImage> image = DecodeGif(bytes.data(), bytes.size());
    if (!image) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    for (int y = 0; y < image->height; ++y)
        std::copy_n(image->argb.data() + static_cast<size_t>(y) * static_cast<size_t>(image->width), image->width,
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch));
    return surface;
}

SurfacePtr Decode(const std::vector<unsigned char>& bytes, PictureFormat format) {
    if (format == PictureFormat::Gif) return FromGif(bytes);
    static const bool started = (IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG), true);
    (void)started;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return nullptr;
    SDL_Surface* decoded = nullptr;
    switch (format) {
        case PictureFormat::Gif: break;  // see FromGif
        case PictureFormat::Jpeg: decoded = IMG_LoadJPG_RW(source); break;
        case PictureFormat::Bmp: decoded = IMG_LoadBMP_RW(source); break;
        case PictureFormat::Png: decoded = IMG_LoadPNG_RW(source); break;
    }
    SDL_RWclose(source);
    if (!decoded) return nullptr;
    // One layout for every format; transparent pixels (alpha or colour key) get alpha 0.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(decoded);
    return argb;
}

// The size the bitmap gets: `scale` per cent of the picture's, then shrunk (keeping the
// proportions) to fit the maximum.
SIZE TargetSize(int width, int height, const DecompressImageInfo& info) {
    const int scale = info.iScale > 0 ? info.iScale : 100;
    double w = std::max(1.0, width * scale / 100.0), h = std::max(1.0, height * scale / 100.0);
    double fit = 1.0;
    if (info.iMaxWidth > 0) fit = std::min(fit, info.iMaxWidth / w);
    if (info.iMaxHeight > 0) fit = std::min(fit, info.iMaxHeight / h);
    return SIZE{std::max(1, static_cast<int>(w * fit)), std::max(1, static_cast<int>(h * fit))};
}

std::shared_ptr<Bitmap> ToBitmap(SDL_Surface& picture, SIZE size, COLORREF behind) {
    auto bitmap = std::make_shared<Bitmap>(size.cx, size.cy);
    PixelView view = bitmap->View();
    const Pixel background = PixelOf(behind);
    const int br = (background >> 16) & 0xFF, bg = (background >> 8) & 0xFF, bb = background & 0xFF;
    for (int y = 0; y < size.cy; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * picture.h / (2LL * size.cy));
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + sy * picture.pitch);
        for (int x = 0; x < size.cx; ++x) {
            const Uint32 p = row[(2LL * x + 1) * picture.w / (2LL * size.cx)];
            const int a = p >> 24;
            const int r = ((p >> 16) & 0xFF) * a / 255 + br * (255 - a) / 255;
            const int g = ((p >> 8) & 0xFF) * a / 255 + bg * (255 - a) / 255;
            const int b = (p & 0xFF) * a / 255 + bb * (255 - a) / 255;
            view.Row(y)[x] = (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
        }
    }
    return bitmap;
}

HBITMAP DecodePicture(DecompressImageInfo& info) {
    std::vector<unsigned char> bytes;
    if (!ReadAll(info, bytes)) return nullptr;
    std::optional<PictureHeader> header = InspectPicture(bytes.data(), bytes.size());
    if (!header) return nullptr;
    SurfacePtr picture = Decode(bytes, header->format);
    if (!picture || picture->w < 1 || picture->h < 1 || picture->w > kMaxPictureSide ||
        picture->h > kMaxPictureSide)
        return nullptr;
    SDL_LockSurface(picture.get());
    COLORREF behind = info.crTransparentOverride == 0xFFFFFFFF ? 0xFFFFFF : info.crTransparentOverride;
    auto bitmap = ToBitmap(*picture, TargetSize(picture->w, picture->h, info), behind);
    SDL_UnlockSurface(picture.get());
    return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

}  // namespace

}  // namespace platform::gdi

HRESULT DecompressImageIndirect(DecompressImageInfo* info) {
    if (!info || (info->dwSize != sizeof(DecompressImageInfo) &&
                  info->dwSize != platform::gdi::kDeviceRecordSize) ||
        !info->phBM || !info->pfnGetData)
        return E_INVALIDARG;
    *info->phBM = nullptr;
    if (info->ppImageRender) *info->ppImageRender = nullptr;
    try {
        *info->phBM = platform::gdi::DecodePicture(*info);
    } catch (const std::bad_alloc&) {
        *info->phBM = nullptr;
    }
    if (!*info->phBM) return E_FAIL;
    if (info->pfnImageProgress) info->pfnImageProgress(nullptr, TRUE, info->lParam);
    return S_OK;
}
