/*
 * Writes pixels into a device context's view. Each primitive maps its logical rectangle to target
 * coordinates in OnTarget (adding the origin and cutting to limit_), then walks the clip's
 * rectangles and writes only their overlap. Fill, Change and ForVisible stop at the first clip
 * rectangle whose top is below the target, because a region keeps its rectangles sorted by top.
 * The raster holds a reference to the context's clip, so the context must outlive it.
 */
#include "gdi/raster.h"

#include <algorithm>

namespace platform::gdi {

// limit_ is initialised from clip_, which works only because clip_ is declared before limit_.
Raster::Raster(DeviceContext& dc)
    : view_(dc.View()), origin_(dc.Origin()), clip_(dc.Clip()), limit_(clip_.Bounds()) {}

void Raster::Limit(const RECT& rect) {
    RECT target = rect;
    OffsetRect(&target, origin_.x, origin_.y);
    // An empty result leaves limit_ all zero, so OnTarget fails for every later call.
    if (!IntersectRect(&limit_, &limit_, &target)) limit_ = RECT{};
}

bool Raster::OnTarget(const RECT& rect, RECT& out) const {
    RECT target = rect;
    OffsetRect(&target, origin_.x, origin_.y);
    return IntersectRect(&out, &target, &limit_) != 0;
}

void Raster::Fill(const RECT& rect, Pixel pixel) {
    RECT target, part;
    if (!OnTarget(rect, target)) return;
    for (const RECT& c : clip_.Rects()) {
        if (c.top >= target.bottom) break;
        if (!IntersectRect(&part, &target, &c)) continue;
        for (LONG y = part.top; y < part.bottom; ++y)
            std::fill(view_.Row(y) + part.left, view_.Row(y) + part.right, pixel);
    }
}

void Raster::FillBrush(const RECT& rect, const Brush& brush) {
    if (brush.IsHollow()) return;
    if (!brush.HasPattern()) return Fill(rect, PixelOf(brush.Color()));
    Change(rect, [&](Pixel& pixel, int x, int y) { pixel = brush.PixelAt(x, y); });
}

bool Raster::IsVisible(int x, int y) const {
    RECT target;
    // limit_ is only the clip's bounds, so the point is also tested against the clip's own
    // rectangles.
    return OnTarget(RECT{x, y, x + 1, y + 1}, target) && clip_.Contains(target.left, target.top);
}

bool Raster::Touches(const RECT& rect) const {
    RECT target;
    return OnTarget(rect, target) && clip_.Intersects(target);
}

void Raster::Plot(int x, int y, Pixel pixel) {
    if (IsVisible(x, y)) view_.Row(y + origin_.y)[x + origin_.x] = pixel;
}

template <class F>
void Raster::ForVisible(int y, int x0, int count, F f) {
    RECT target, part;
    if (!OnTarget(RECT{x0, y, x0 + count, y + 1}, target)) return;
    const int tx0 = x0 + origin_.x;
    Pixel* row = view_.Row(target.top);
    for (const RECT& c : clip_.Rects()) {
        if (c.top >= target.bottom) break;
        if (!IntersectRect(&part, &target, &c)) continue;
        // x - tx0 turns a target column back into an index from x0; OnTarget keeps it between 0
        // and count - 1.
        for (LONG x = part.left; x < part.right; ++x) f(row, x, x - tx0);
    }
}

void Raster::Blend(int y, int x0, const unsigned char* coverage, int count, Pixel pixel) {
    const int sr = (pixel >> 16) & 0xFF, sg = (pixel >> 8) & 0xFF, sb = pixel & 0xFF;
    ForVisible(y, x0, count, [&](Pixel* row, int x, int i) {
        const int a = coverage[i];
        if (a == 0) return;
        if (a == 255) {
            row[x] = pixel;
            return;
        }
        const Pixel d = row[x];
        const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        // Each channel moves a/255 of the way toward the source, truncating toward zero: dr 0, sr
        // 255, a 128 gives 128; dr 255, sr 0, a 128 gives 127.
        row[x] = (static_cast<Pixel>(dr + ((sr - dr) * a) / 255) << 16) |
                 (static_cast<Pixel>(dg + ((sg - dg) * a) / 255) << 8) |
                 static_cast<Pixel>(db + ((sb - db) * a) / 255);
    });
}

void Raster::Put(int y, int x0, const Pixel* pixels, int count, const Pixel* key) {
    ForVisible(y, x0, count, [&](Pixel* row, int x, int i) {
        if (!key || pixels[i] != *key) row[x] = pixels[i];
    });
}

}  // namespace platform::gdi
