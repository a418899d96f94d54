// The calls that act on any drawing object: stock objects, descriptions, deletion, and what a
// device context has selected.
#include "gdi/bitmap.h"
#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/gdi_object.h"
#include "gdi/pen_brush.h"
#include "gdi/stock_objects.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>
#include <cstring>

using namespace platform::gdi;

// Tries the stock pens, then the stock brushes, then the system font; any other index gives null
// without setting an error.
HGDIOBJ GetStockObject(int object) {
    if (auto pen = StockPen(object)) return pen->Handle();
    if (auto brush = StockBrush(object)) return brush->Handle();
    if (object == SYSTEM_FONT) return SystemFont()->Handle();
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::shared_ptr<GdiObject> found = FindObject(object);
    // A device context is refused here even though it is in the same table.
    if (!found || found->Kind() == ObjectKind::DeviceContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A stock object reports success but stays in the table.
    if (found->IsStock()) return TRUE;
    // Drops this function's own reference first, because ExtraReferences would otherwise count it
    // and every delete would fail.
    found.reset();
    // Still selected into a context (or held by one's saved state): deleting it now would pull
    // it from under that context.
    if (ExtraReferences(object) > 0) return FALSE;
    return RemoveObject(object) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With no buffer this returns the description's size; otherwise it copies size bytes, clamped
    // between 0 and that size, and returns the count, so a size of 8 copies only the first 8
    // bytes.
    auto copy = [&](const auto& description) {
        int needed = static_cast<int>(sizeof description);
        if (!buffer) return needed;
        int copied = std::clamp(size, 0, needed);
        std::memcpy(buffer, &description, static_cast<size_t>(copied));
        return copied;
    };
    switch (found->Kind()) {
        case ObjectKind::Bitmap: {
            auto& bitmap = static_cast<Bitmap&>(*found);
            BITMAP description{};
            description.bmWidth = bitmap.Width();
            description.bmHeight = bitmap.Height();
            description.bmPlanes = 1;
            // A device bitmap reports the screen's depth; a DIB section its own, and its pixels.
            description.bmBitsPixel = bitmap.IsDib() ? 32 : 16;
            // Rows are reported unpadded: 101 pixels wide gives 202 bytes for a device bitmap and
            // 404 for a DIB section.
            description.bmWidthBytes = bitmap.Width() * (bitmap.IsDib() ? 4 : 2);
            description.bmBits = bitmap.IsDib() ? bitmap.Bits() : nullptr;
            return copy(description);
        }
        case ObjectKind::Font: return copy(static_cast<Font&>(*found).Description());
        case ObjectKind::Pen: {
            auto& pen = static_cast<Pen&>(*found);
            // The width goes in the point's x, and any pen that is not null is reported as solid.
            return copy(LOGPEN{pen.IsNull() ? static_cast<UINT>(PS_NULL) : static_cast<UINT>(PS_SOLID),
                               POINT{pen.Width(), 0}, pen.Color()});
        }
        // Brushes, regions and device contexts get no description.
        default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto context = platform::gdi::FindDC(dc);
    if (!context) return nullptr;
    const DeviceContext::State& state = context->Current();
    switch (type) {
        // Pen, brush and font are dereferenced unconditionally, so a context's state must always
        // hold them; only the bitmap may be absent, which gives null with no error set.
        case OBJ_PEN: return state.pen->Handle();
        case OBJ_BRUSH: return state.brush->Handle();
        case OBJ_FONT: return state.font->Handle();
        case OBJ_BITMAP: return state.bitmap ? state.bitmap->Handle() : nullptr;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
