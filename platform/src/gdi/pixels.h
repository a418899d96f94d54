// Pixels as the drawing engine stores them: 32-bit 0x00RRGGBB words (the framebuffer's XRGB
// format), addressed through a view that may run bottom-up (negative stride).
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <cstdint>

namespace platform::gdi {

using Pixel = std::uint32_t;

inline Pixel PixelOf(COLORREF color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

inline COLORREF ColorOf(Pixel pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

struct PixelView {
    Pixel* top = nullptr;       // the first pixel of row 0
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // pixels from one row to the next

    Pixel* Row(int y) const { return top + y * stride; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace platform::gdi
