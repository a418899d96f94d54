/*
 * Builds bitmap objects with zero-filled pixels and gives out PixelViews that address their rows
 * either top-down or bottom-up. CreateCompatibleBitmap makes device bitmaps after checking the
 * context and the size.
 */
#include "gdi/bitmap.h"

#include "gdi/device_context.h"

#include <platform/errors.h>
#include <platform/gdi.h>

namespace platform::gdi {

Bitmap::Bitmap(int width, int height, bool dib, bool bottomUp)
    : GdiObject(kKind),
      width_(width),
      height_(height),
      dib_(dib),
      bottomUp_(bottomUp),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

PixelView Bitmap::View() {
    PixelView view;
    view.width = width_;
    view.height = height_;
    // For a bottom-up bitmap, `top` points at the last row in memory and the stride is negative.
    // With width 4 and height 3, top is pixels_ + 8 and logical row 1 starts at pixels_ + 4.
    if (bottomUp_) {
        view.top = pixels_.data() + static_cast<size_t>(height_ - 1) * width_;
        view.stride = -width_;
    } else {
        view.top = pixels_.data();
        view.stride = width_;
    }
    return view;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // The context is only checked to be valid; the new bitmap has the default top-down layout.
    if (!FindDC(dc)) return nullptr;
    if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(AddObject(std::make_shared<Bitmap>(width, height)));
}
