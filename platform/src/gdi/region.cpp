#include "gdi/region.h"

#include <platform/rect.h>

#include <algorithm>

namespace platform::gdi {

namespace {

// Every region is kept in one canonical form, so that equal pixel sets have equal rectangle
// lists: horizontal bands sorted from the top, each band's rectangles sorted from the left,
// disjoint and not touching, and two bands that touch vertically never hold the same
// x-intervals (they are merged into one).
struct Interval {
    LONG left;
    LONG right;
    bool operator==(const Interval&) const = default;
};

// The x-intervals of `rects` that cover the band [top, bottom). In canonical form a rectangle
// either covers a band between two consecutive boundaries completely or not at all.
std::vector<Interval> IntervalsIn(const std::vector<RECT>& rects, LONG top, LONG bottom) {
    std::vector<Interval> out;
    for (const RECT& r : rects) {
        if (r.top >= bottom) break;
        if (r.top <= top && r.bottom >= bottom) out.push_back({r.left, r.right});
    }
    return out;
}

bool Covers(const std::vector<Interval>& intervals, LONG x) {
    for (const Interval& i : intervals)
        if (x >= i.left && x < i.right) return true;
    return false;
}

template <class Op>
std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, Op op) {
    std::vector<LONG> ys;
    ys.reserve(2 * (a.size() + b.size()));
    for (const RECT& r : a) ys.insert(ys.end(), {r.top, r.bottom});
    for (const RECT& r : b) ys.insert(ys.end(), {r.top, r.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<RECT> out;
    std::vector<Interval> previous;  // intervals of the band that ends at previousBottom
    LONG previousBottom = 0;
    size_t previousStart = 0;        // index in `out` of the previous band's first rectangle
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG top = ys[i], bottom = ys[i + 1];
        std::vector<Interval> inA = IntervalsIn(a, top, bottom);
        std::vector<Interval> inB = IntervalsIn(b, top, bottom);
        std::vector<LONG> xs;
        for (const Interval& iv : inA) xs.insert(xs.end(), {iv.left, iv.right});
        for (const Interval& iv : inB) xs.insert(xs.end(), {iv.left, iv.right});
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

        std::vector<Interval> band;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            if (!op(Covers(inA, xs[k]), Covers(inB, xs[k]))) continue;
            if (!band.empty() && band.back().right == xs[k])
                band.back().right = xs[k + 1];
            else
                band.push_back({xs[k], xs[k + 1]});
        }
        if (band.empty()) {
            previous.clear();
            continue;
        }
        if (!out.empty() && previousBottom == top && band == previous) {
            for (size_t k = previousStart; k < out.size(); ++k) out[k].bottom = bottom;
        } else {
            previousStart = out.size();
            for (const Interval& iv : band) out.push_back(RECT{iv.left, top, iv.right, bottom});
            previous = std::move(band);
        }
        previousBottom = bottom;
    }
    return out;
}

}  // namespace

Region::Region(const RECT& rect) {
    if (!IsRectEmpty(&rect)) rects_.push_back(rect);
}

RECT Region::Bounds() const {
    if (rects_.empty()) return RECT{};
    RECT bounds = rects_.front();
    for (const RECT& r : rects_) UnionRect(&bounds, &bounds, &r);
    return bounds;
}

void Region::Union(const Region& other) {
    rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a || b; });
}

void Region::Intersect(const Region& other) {
    rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a && b; });
}

void Region::Subtract(const Region& other) {
    rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a && !b; });
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) OffsetRect(&r, dx, dy);
}

bool Region::Contains(int x, int y) const {
    POINT p{x, y};
    for (const RECT& r : rects_)
        if (PtInRect(&r, p)) return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    RECT common;
    for (const RECT& r : rects_)
        if (IntersectRect(&common, &r, &rect)) return true;
    return false;
}

bool Region::operator==(const Region& other) const {
    return rects_.size() == other.rects_.size() &&
           std::equal(rects_.begin(), rects_.end(), other.rects_.begin(),
                      [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; });
}

}  // namespace platform::gdi
