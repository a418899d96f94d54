// Filled and outlined shapes.
#include "gdi/device_context.h"
#include "gdi/raster.h"

#include <platform/errors.h>
#include <platform/gdi.h>

using namespace platform::gdi;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto context = FindDC(dc);
    auto fill = FindObjectAs<Brush>(brush);
    if (!context || !fill || !rect) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!fill->IsHollow()) Raster(*context).Fill(*rect, PixelOf(fill->Color()));
    return TRUE;
}
