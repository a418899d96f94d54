// Pens and brushes: the colour and width that lines and outlines are drawn with, and the
// colour that shapes are filled with.
#pragma once

#include "gdi/gdi_object.h"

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
    Brush(COLORREF color, bool hollow) : GdiObject(kKind), color_(color), hollow_(hollow) {}

    bool IsHollow() const { return hollow_; }
    COLORREF Color() const { return color_; }

private:
    COLORREF color_;
    bool hollow_;
};

}  // namespace platform::gdi
