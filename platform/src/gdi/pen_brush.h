// Pens and brushes: the colour and width that lines and outlines are drawn with, and the
// colour or pattern that shapes are filled with.
#pragma once

#include "gdi/gdi_object.h"
#include "gdi/pixels.h"

#include <vector>

namespace platform::gdi {

class Pen : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    Pen(int style, int width, COLORREF color);

    // A null pen draws nothing; every other style draws solid lines.
    bool IsNull() const { return null_; }
    // Width in pixels, at least 1.
    int Width() const { return width_; }
    COLORREF Color() const { return color_; }

private:
    bool null_;
    int width_;
    COLORREF color_;
};

class Brush : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    // A solid brush of `color`, or the hollow brush, which paints nothing.
    Brush(COLORREF color, bool hollow) : GdiObject(kKind), color_(color), hollow_(hollow) {}
    // A pattern brush: `pattern` (width × height pixels, row by row) tiled from logical (0, 0).
    Brush(std::vector<Pixel> pattern, int width, int height)
        : GdiObject(kKind), color_(0), hollow_(false), pattern_(std::move(pattern)), width_(width), height_(height) {}

    bool IsHollow() const { return hollow_; }
    bool HasPattern() const { return !pattern_.empty(); }
    // The solid colour (black for a pattern brush).
    COLORREF Color() const { return color_; }
    // What the brush paints at logical (x, y).
    Pixel PixelAt(int x, int y) const {
        if (pattern_.empty()) return PixelOf(color_);
        const int px = ((x % width_) + width_) % width_, py = ((y % height_) + height_) % height_;
        return pattern_[static_cast<std::size_t>(py) * width_ + px];
    }

private:
    COLORREF color_;
    bool hollow_;
    std::vector<Pixel> pattern_;  // empty for a solid brush
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform::gdi
