// Regions as objects (HRGN) and the program's clip region of a device context.
#include "gdi/device_context.h"
#include "gdi/gdi_object.h"
#include "gdi/region.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>

namespace platform::gdi {

namespace {

// Wraps a Region as a handle-table object so an HRGN can be looked up by kind. SelectClipRgn
// copies the region into the context, so later changes to this object do not reach a clip that is
// already selected.
class RegionObject : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Region;
    explicit RegionObject(const Region& region) : GdiObject(kKind), region(region) {}
    Region region;
};

// Maps a region to the GDI result codes: no rectangles gives NULLREGION, one rectangle
// SIMPLEREGION, two or more COMPLEXREGION.
int Complexity(const Region& region) {
    if (region.IsEmpty()) return NULLREGION;
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// For example, (10, 20, 0, 5) gives the rectangle (0, 5, 10, 20).
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The corners may come in any order.
    RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
    return static_cast<HRGN>(AddObject(std::make_shared<RegionObject>(Region(rect))));
}

int SelectClipRgn(HDC dc, HRGN region) {
    auto context = FindDC(dc);
    if (!context) return RGN_ERROR;
    // A null region removes the program clip, so only the target's bounds and a screen context's
    // system clip remain.
    if (!region) {
        context->SetProgramClip(std::nullopt);
    } else {
        auto object = FindObjectAs<RegionObject>(region);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return RGN_ERROR;
        }
        context->SetProgramClip(object->region);
    }
    // The result describes the whole effective clip in target coordinates, not the selected region
    // alone.
    return Complexity(context->Clip());
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto context = FindDC(dc);
    if (!context) return RGN_ERROR;
    // The rectangle is narrowed by any existing program clip, which is also in logical
    // coordinates. With no program clip, the rectangle alone becomes the clip.
    Region clip(RECT{left, top, right, bottom});
    if (context->Current().clip) clip.Intersect(*context->Current().clip);
    context->SetProgramClip(std::move(clip));
    return Complexity(context->Clip());
}

int GetClipBox(HDC dc, LPRECT rect) {
    auto context = FindDC(dc);
    if (!context || !rect) return RGN_ERROR;
    *rect = context->ClipBoxLogical();
    return Complexity(context->Clip());
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    auto context = FindDC(dc);
    if (!context || !rect) return FALSE;
    RECT onTarget = *rect;
    // The rectangle is in logical coordinates and Clip() is in target coordinates, so the
    // rectangle is shifted by the origin first.
    OffsetRect(&onTarget, context->Origin().x, context->Origin().y);
    return context->Clip().Intersects(onTarget) ? TRUE : FALSE;
}
