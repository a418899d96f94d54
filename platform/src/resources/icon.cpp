/*
 * Maps HICON handle numbers to shared Icon pictures in a single table and draws them. AddIcon
 * hands out numbers that only ever increase and stores the icon under its number. FindIcon returns
 * a shared pointer, so an icon being drawn outlives a DestroyIcon that runs meanwhile. DrawIconEx
 * scales the picture to the target size by picking the nearest source pixel and draws it according
 * to the flags.
 */
#include "resources/icon.h"

#include "gdi/raster.h"
#include "gdi/screen_scale.h"

#include <platform/errors.h>
#include <platform/icon.h>

#include <unordered_map>

namespace platform::resources {

namespace {

// Icons are used on the thread that runs the message loop, like drawing objects.
struct IconTable {
    // Keyed by the numeric value of the handle.
    std::unordered_map<std::uintptr_t, std::shared_ptr<const Icon>> icons;
    // Apart from the numbers of kernel handles and drawing objects.
    std::uintptr_t next = 0x60000000;
};

IconTable& Table() {
    // A function-local static, created on first use and never locked.
    static IconTable table;
    return table;
}

}  // namespace

HICON AddIcon(std::shared_ptr<const Icon> icon) {
    IconTable& table = Table();
    std::uintptr_t value = table.next;
    // Handle numbers step by 4 and are never reused, since `next` only grows.
    table.next += 4;
    table.icons.emplace(value, std::move(icon));
    return reinterpret_cast<HICON>(value);
}

int DefaultIconSize() { return 32 * gdi::ScreenScale(); }

std::shared_ptr<const Icon> FindIcon(HICON handle) {
    IconTable& table = Table();
    auto found = table.icons.find(reinterpret_cast<std::uintptr_t>(handle));
    // Returns null for an unknown or destroyed handle.
    return found == table.icons.end() ? nullptr : found->second;
}

}  // namespace platform::resources

using platform::resources::FindIcon;

BOOL DestroyIcon(HICON icon) {
    auto& icons = platform::resources::Table().icons;
    auto found = icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (found == icons.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // An icon marked shared stays in the table and its handle stays valid, yet the call still
    // reports success.
    if (!found->second->shared) icons.erase(found);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    std::shared_ptr<const platform::resources::Icon> picture = FindIcon(icon);
    std::shared_ptr<platform::gdi::DeviceContext> context = platform::gdi::FindDC(dc);
    if (!picture || !context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A width or height of 0 or less takes the system size under DI_DEFAULTSIZE, and the picture's
    // own size otherwise.
    if (width <= 0) width = (flags & DI_DEFAULTSIZE) ? platform::resources::DefaultIconSize() : picture->width;
    if (height <= 0) height = (flags & DI_DEFAULTSIZE) ? platform::resources::DefaultIconSize() : picture->height;
    platform::gdi::Raster raster(*context);
    for (int row = 0; row < height; ++row) {
        // This picks the nearest source row: a 16-row picture drawn 32 rows high maps row 5 to 5 *
        // 16 / 32 = 2. The product is formed in long long so that large sizes cannot overflow int.
        int sourceRow = static_cast<int>(static_cast<long long>(row) * picture->height / height);
        for (int column = 0; column < width; ++column) {
            int sourceColumn = static_cast<int>(static_cast<long long>(column) * picture->width / width);
            std::uint32_t argb = picture->pixels[static_cast<std::size_t>(sourceRow) * picture->width + sourceColumn];
            auto alpha = static_cast<unsigned char>(argb >> 24);
            platform::gdi::Pixel color = argb & 0xFFFFFF;
            // DI_NORMAL holds both DI_IMAGE and DI_MASK, so it is tested as a whole first. In that
            // mode alpha is blended and fully transparent pixels are skipped. DI_IMAGE alone plots
            // the colour with alpha ignored, and DI_MASK alone plots 0 wherever the pixel is not
            // transparent.
            if ((flags & DI_NORMAL) == DI_NORMAL) {
                if (alpha) raster.Blend(y + row, x + column, &alpha, 1, color);
            } else if (flags & DI_IMAGE) {
                raster.Plot(x + column, y + row, color);
            } else if ((flags & DI_MASK) && alpha) {
                raster.Plot(x + column, y + row, 0);
            }
        }
    }
    return TRUE;
}
