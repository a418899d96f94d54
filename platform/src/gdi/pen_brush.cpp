/*
 * Creates pens (solid or null only) and solid or pattern brushes, adds each to the object table
 * and returns its handle; a pattern brush copies the bitmap's pixels and keeps no link to it.
 */
#include "gdi/pen_brush.h"

#include "gdi/bitmap.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>

namespace platform::gdi {

// A width of 0 or less becomes 1.
Pen::Pen(int style, int width, COLORREF color)
    : GdiObject(kKind), null_(style == PS_NULL), width_(std::max(width, 1)), color_(color) {}

}  // namespace platform::gdi

using namespace platform::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(AddObject(std::make_shared<Pen>(style, width, color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // Only the low 24 bits of `color` are kept.
    return static_cast<HBRUSH>(AddObject(std::make_shared<Brush>(color & 0xFFFFFF, false)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto source = FindObjectAs<Bitmap>(bitmap);
    if (!source) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const PixelView view = source->View();
    std::vector<Pixel> pattern;
    pattern.reserve(static_cast<std::size_t>(view.width) * view.height);
    // A bitmap without pixels gives an empty pattern, which the brush paints as solid black.
    for (int y = 0; y < view.height; ++y) pattern.insert(pattern.end(), view.Row(y), view.Row(y) + view.width);
    return static_cast<HBRUSH>(AddObject(std::make_shared<Brush>(std::move(pattern), view.width, view.height)));
}
