// Lines: the current position, LineTo and Polyline.
#include "gdi/device_context.h"
#include "gdi/raster.h"
#include "gdi/stroke.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <cstdlib>

namespace platform::gdi {

// Strokes from `from` towards `to` and leaves the end point undrawn, since the next segment starts
// there; a zero-length line draws nothing, because its step count is 0.
void StrokeLine(Raster& raster, const Pen& pen, POINT from, POINT to) {
    if (pen.IsNull()) return;
    const Pixel pixel = PixelOf(pen.Color());
    const int width = pen.Width();
    const int before = (width - 1) / 2;  // how far the pen's square reaches left of and above a point
    int dx = to.x - from.x, dy = to.y - from.y;
    if (dy == 0 && dx != 0) {
        // Covers the pen squares of each point from `from` up to `to`, end excluded, in either
        // direction: width 3 from (10,5) to (20,5) gives before 1 and the rectangle {9,4,21,7},
        // and leftwards x0 = to.x + 1 covers `from` instead.
        int x0 = dx > 0 ? from.x : to.x + 1, x1 = dx > 0 ? to.x : from.x + 1;
        raster.Fill(RECT{x0 - before, from.y - before, x1 - before + width - 1, from.y - before + width},
                    pixel);
        return;
    }
    if (dx == 0 && dy != 0) {
        int y0 = dy > 0 ? from.y : to.y + 1, y1 = dy > 0 ? to.y : from.y + 1;
        raster.Fill(RECT{from.x - before, y0 - before, from.x - before + width, y1 - before + width - 1},
                    pixel);
        return;
    }
    // Bresenham along the longer axis; `steps` points, the end point excluded.
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int steps = ax > ay ? ax : ay;
    int x = from.x, y = from.y;
    // Starting at half the longer axis centres the steps: dx 4, dy 2 plots (0,0), (1,0), (2,1),
    // (3,1) relative to `from`.
    int error = (ax > ay ? ax : -ay) / 2;
    for (int i = 0; i < steps; ++i) {
        if (width == 1)
            raster.Plot(x, y, pixel);
        else
            raster.Fill(RECT{x - before, y - before, x - before + width, y - before + width}, pixel);
        // Both tests read the error as it was before either update, so one iteration can step x
        // and y together.
        int e = error;
        if (e > -ax) {
            error -= ay;
            x += sx;
        }
        if (e < ay) {
            error += ax;
            y += sy;
        }
    }
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    // Read before it is overwritten.
    if (previous) *previous = context->Current().position;
    context->Current().position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    Raster raster(*context);
    StrokeLine(raster, *context->Current().pen, context->Current().position, POINT{x, y});
    // The position moves to the end point even though that pixel was not painted.
    context->Current().position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Raster raster(*context);
    // Neither reads nor moves the current position, and because each segment leaves its end
    // undrawn, the last point stays unpainted.
    for (int i = 0; i + 1 < count; ++i)
        StrokeLine(raster, *context->Current().pen, points[i], points[i + 1]);
    return TRUE;
}
