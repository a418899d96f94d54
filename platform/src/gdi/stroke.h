// Lines drawn with a pen: the one stroke routine that LineTo, Polyline and the outline of
// Polygon share.
#pragma once

#include "gdi/pen_brush.h"
#include "gdi/raster.h"

namespace platform::gdi {

// Draws the line from `from` towards `to` with `pen`, leaving the end point itself out (so that
// joined segments draw each corner once). A pen wider than one pixel paints a square of its
// width around every point of the line. A null pen draws nothing.
void StrokeLine(Raster& raster, const Pen& pen, POINT from, POINT to);

}  // namespace platform::gdi
