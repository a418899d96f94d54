// A region: a set of pixels held as non-overlapping rectangles (right and bottom edges
// exclusive). Clipping, update regions and visible regions of windows are all regions.
#pragma once

#include <platform/types.h>

#include <vector>

namespace platform::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return rects_.empty(); }
    // The smallest rectangle that holds the region; all zero when empty.
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return rects_; }

    void Union(const Region& other);
    void Intersect(const Region& other);
    void Subtract(const Region& other);
    void Offset(int dx, int dy);

    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    bool operator==(const Region& other) const;  // same set of pixels

private:
    std::vector<RECT> rects_;
};

}  // namespace platform::gdi
