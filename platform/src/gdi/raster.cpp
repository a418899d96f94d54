#include "gdi/raster.h"

#include <algorithm>

namespace platform::gdi {

Raster::Raster(DeviceContext& dc)
    : view_(dc.View()), origin_(dc.Origin()), clip_(dc.Clip()), clipBounds_(clip_.Bounds()) {}

void Raster::Fill(const RECT& rect, Pixel pixel) {
    RECT target = rect;
    OffsetRect(&target, origin_.x, origin_.y);
    RECT part;
    if (!IntersectRect(&part, &target, &clipBounds_)) return;
    for (const RECT& c : clip_.Rects()) {
        if (c.top >= target.bottom) break;
        if (!IntersectRect(&part, &target, &c)) continue;
        for (LONG y = part.top; y < part.bottom; ++y)
            std::fill(view_.Row(y) + part.left, view_.Row(y) + part.right, pixel);
    }
}

bool Raster::IsVisible(int x, int y) const {
    return clip_.Contains(x + origin_.x, y + origin_.y);
}

void Raster::Plot(int x, int y, Pixel pixel) {
    if (IsVisible(x, y)) view_.Row(y + origin_.y)[x + origin_.x] = pixel;
}

void Raster::Blend(int y, int x0, const unsigned char* coverage, int count, Pixel pixel) {
    int ty = y + origin_.y;
    int tx0 = x0 + origin_.x;
    if (ty < clipBounds_.top || ty >= clipBounds_.bottom) return;
    const int sr = (pixel >> 16) & 0xFF, sg = (pixel >> 8) & 0xFF, sb = pixel & 0xFF;
    for (const RECT& c : clip_.Rects()) {
        if (c.top > ty) break;
        if (c.bottom <= ty) continue;
        int from = std::max<int>(tx0, c.left), to = std::min<int>(tx0 + count, c.right);
        Pixel* row = view_.Row(ty);
        for (int x = from; x < to; ++x) {
            int a = coverage[x - tx0];
            if (a == 0) continue;
            if (a == 255) {
                row[x] = pixel;
                continue;
            }
            Pixel d = row[x];
            int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            dr += ((sr - dr) * a + 127) / 255;
            dg += ((sg - dg) * a + 127) / 255;
            db += ((sb - db) * a + 127) / 255;
            row[x] = (static_cast<Pixel>(dr) << 16) | (static_cast<Pixel>(dg) << 8) |
                     static_cast<Pixel>(db);
        }
    }
}

}  // namespace platform::gdi
