// Reading and writing single pixels.
#include "gdi/device_context.h"
#include "gdi/raster.h"

#include <platform/gdi.h>

using namespace platform::gdi;

// Works in logical coordinates: the raster checks the point against the limit and the clip, then
// adds the DC origin to reach the framebuffer row and column.
COLORREF GetPixel(HDC dc, int x, int y) {
    auto context = FindDC(dc);
    if (!context) return CLR_INVALID;
    Raster raster(*context);
    if (!raster.IsVisible(x, y)) return CLR_INVALID;
    POINT origin = raster.Origin();
    return ColorOf(raster.View().Row(y + origin.y)[x + origin.x]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    auto context = FindDC(dc);
    if (!context) return CLR_INVALID;
    Raster raster(*context);
    if (!raster.IsVisible(x, y)) return CLR_INVALID;
    raster.Plot(x, y, PixelOf(color));
    // Returns the requested colour with its top byte cleared, not a value read back from the
    // framebuffer.
    return color & 0xFFFFFF;
}
