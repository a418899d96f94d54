// Writing pixels through a device context: every primitive ends here, and nothing here writes
// outside the context's clip (nor outside a further limit a primitive sets). Coordinates are
// logical coordinates of the context.
#pragma once

#include "gdi/device_context.h"
#include "gdi/pen_brush.h"
#include "gdi/pixels.h"

namespace platform::gdi {

class Raster {
public:
    explicit Raster(DeviceContext& dc);

    // Keeps everything that follows inside `rect` as well.
    void Limit(const RECT& rect);

    // The pixels from (left, top) up to, not including, (right, bottom).
    void Fill(const RECT& rect, Pixel pixel);
    // Row y from x0 up to, not including, x1.
    void FillSpan(int y, int x0, int x1, Pixel pixel) { Fill(RECT{x0, y, x1, y + 1}, pixel); }
    // The pixels of `rect` with what `brush` paints at each of them.
    void FillBrush(const RECT& rect, const Brush& brush);
    // Calls change(pixel, x, y) for every pixel of `rect` that may be written, with its
    // logical coordinates; the function sets the pixel's new value.
    template <class F>
    void Change(const RECT& rect, F change);
    void Plot(int x, int y, Pixel pixel);
    // Mixes `pixel` into row y from x0 with the coverage values 0 (keep) to 255 (replace).
    void Blend(int y, int x0, const unsigned char* coverage, int count, Pixel pixel);

    // Copies `count` pixels into row y from x0; with `key`, pixels equal to it are left out.
    void Put(int y, int x0, const Pixel* pixels, int count, const Pixel* key = nullptr);

    bool IsVisible(int x, int y) const;
    // Whether drawing could change some pixel of `rect`.
    bool Touches(const RECT& rect) const;
    const PixelView& View() const { return view_; }
    POINT Origin() const { return origin_; }

private:
    // Calls f(row, targetX, index) for every pixel of row y from x0 (`count` long) that may be
    // written; index counts from x0.
    template <class F>
    void ForVisible(int y, int x0, int count, F f);
    // `rect` moved onto the target and cut to the limit; false when nothing is left.
    bool OnTarget(const RECT& rect, RECT& out) const;

    PixelView view_;
    POINT origin_;
    const Region& clip_;
    RECT limit_;  // target coordinates: the clip's bounds, narrowed by Limit()
};

template <class F>
void Raster::Change(const RECT& rect, F change) {
    RECT target, part;
    if (!OnTarget(rect, target)) return;
    for (const RECT& c : clip_.Rects()) {
        if (c.top >= target.bottom) break;
        if (!IntersectRect(&part, &target, &c)) continue;
        for (LONG y = part.top; y < part.bottom; ++y) {
            Pixel* row = view_.Row(y);
            for (LONG x = part.left; x < part.right; ++x) change(row[x], x - origin_.x, y - origin_.y);
        }
    }
}

}  // namespace platform::gdi
