// CeTextStyle: the colours, shape, font and alignment an element is drawn with. Elements keep
// a pointer to a style somebody else owns (a screen or panel keeps its styles as members), so
// a change to a style shows in every element that uses it.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

// The background shapes (CeTextStyle::shape); any other value fills the frame rectangle and
// draws the side lines its bits name.
enum CeShape : LONG {
    kShapeFill = 0,         // the frame rectangle filled with the brush
    kShapeOutline = 1,      // a one-pixel outline
    kShapeOutlineWide = 2,  // the outline; on the doubled layout a second one 1 pixel narrower
    kShapeOutlineDouble = 3,  // the outline; on the doubled layout a second one inset by 1
    kShapeRounded = 4,      // a rounded rectangle, corners of corner size × display scale
    kShape3d = 5,           // filled, with a 3-d frame around it in the edge colours
    kSideLeft = 0x100,
    kSideTop = 0x200,
    kSideRight = 0x400,
    kSideBottom = 0x800,
};

// Text alignment (CeTextStyle::alignment).
enum CeAlignment : LONG { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

class CeTextStyle {
public:
    CeTextStyle() = default;
    CeTextStyle(const CeTextStyle&) = default;
    CeTextStyle& operator=(const CeTextStyle&) = default;
    virtual ~CeTextStyle() = default;

    // Copies every field (the name shares its text).
    void Assign(const CeTextStyle& other) { *this = other; }

    COLORREF backgroundColor = 0xFFFFFF;     // fills the bounds when fillBounds is set
    COLORREF fillColor = 0x000000;           // the brush of the shape when opaque
    COLORREF borderColor = 0xFF0000;         // the one-pixel pen of the shape and side lines
    COLORREF highlightTextColor = 0x0000FF;  // text drawn with state -1
    COLORREF lightEdgeColor = 0;             // top and left edge of the 3-d shape
    COLORREF darkEdgeColor = 0;              // bottom and right edge of the 3-d shape
    COLORREF textColor = 0xFF0000;
    COLORREF disabledTextColor = 0x808080;
    CeString name;                           // kept and copied; not drawn
    BYTE multiLine = 0;                      // the text wraps at words instead of one centred line
    BYTE opaque = 1;                         // 0: the shape is not filled and the picture shows
    BYTE fillBounds = 0;
    HFONT font = nullptr;                    // none: the device context's font
    LONG cornerSize = 6;                     // in layout units
    LONG shape = kShapeFill;
    LONG alignment = kAlignLeft;
};
