// The shared objects every device context starts with and GetStockObject hands out.
#pragma once

#include "gdi/bitmap.h"
#include "gdi/font.h"
#include "gdi/pen_brush.h"

#include <memory>

namespace platform::gdi {

std::shared_ptr<Pen> StockPen(int id);      // WHITE_PEN, BLACK_PEN, NULL_PEN
std::shared_ptr<Brush> StockBrush(int id);  // WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH
std::shared_ptr<Font> SystemFont();
// The 1×1 bitmap a new memory context holds.
std::shared_ptr<Bitmap> DefaultBitmap();

}  // namespace platform::gdi
