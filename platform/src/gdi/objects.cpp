// The calls that act on any drawing object: stock objects and deletion.
#include "gdi/gdi_object.h"
#include "gdi/stock_objects.h"

#include <platform/errors.h>
#include <platform/gdi.h>

using namespace platform::gdi;

HGDIOBJ GetStockObject(int object) {
    if (auto pen = StockPen(object)) return pen->Handle();
    if (auto brush = StockBrush(object)) return brush->Handle();
    if (object == SYSTEM_FONT) return SystemFont()->Handle();
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!found || found->Kind() == ObjectKind::DeviceContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (found->IsStock()) return TRUE;
    found.reset();
    // Still selected into a context (or held by one's saved state): deleting it now would pull
    // it from under that context.
    if (ExtraReferences(object) > 0) return FALSE;
    return RemoveObject(object) ? TRUE : FALSE;
}
