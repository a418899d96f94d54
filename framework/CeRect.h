// CeRect, CePoint and CeSize: the rectangle, point and size values of every element, cell and
// hit test. Each is laid out exactly as the platform's RECT, POINT and SIZE (it derives from
// them and adds no field), so a pointer to one is passed to the platform's calls directly.
// Right and bottom edges are exclusive.
#pragma once

#include <platform/rect.h>
#include <platform/types.h>
#include <platform/window.h>

class CePoint : public POINT {
public:
    CePoint() : POINT{0, 0} {}
    CePoint(LONG px, LONG py) : POINT{px, py} {}

    POINT* AsPointer() { return this; }
    void Assign(LONG px, LONG py) {
        x = px;
        y = py;
    }
    // x += dx, y += dy.
    void Offset(LONG dx, LONG dy) {
        x += dx;
        y += dy;
    }
};

class CeSize : public SIZE {
public:
    CeSize() : SIZE{0, 0} {}
    CeSize(LONG width, LONG height) : SIZE{width, height} {}
};

class CeRect : public RECT {
public:
    // All four fields 0.
    CeRect() : RECT{0, 0, 0, 0} {}
    CeRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CeRect(const RECT& other) : RECT(other) {}
    CeRect& operator=(const RECT& other) {
        CopyRect(this, &other);
        return *this;
    }

    // Sets the four fields and returns the rectangle, so that a call can be chained into a
    // drawing call.
    CeRect& Set(LONG l, LONG t, LONG r, LONG b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    // The centre, truncated toward zero.
    CePoint CenterPoint() const { return CePoint((left + right) / 2, (top + bottom) / 2); }

    RECT* AsRectPtr() { return this; }
    const RECT* AsConstRectPtr() const { return this; }

    // The right-bottom corner as a point that is a view into the rectangle: writing through it
    // moves the corner.
    POINT& BottomRight() { return *reinterpret_cast<POINT*>(&right); }
    const POINT& BottomRight() const { return *reinterpret_cast<const POINT*>(&right); }

    // Left and top inclusive, right and bottom exclusive.
    bool PtInRect(LONG x, LONG y) const { return ::PtInRect(this, POINT{x, y}) != 0; }
    // True when the width or the height is 0 or less.
    bool IsRectEmpty() const { return ::IsRectEmpty(this) != 0; }
    // True when all four fields are 0.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    void SetRectEmpty() { ::SetRectEmpty(this); }

    // left -= l, top -= t, right += r, bottom += b: negative values shrink the rectangle.
    void InflateRect(LONG l, LONG t, LONG r, LONG b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void OffsetRect(LONG dx, LONG dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRectByPoint(const POINT& point) { ::OffsetRect(this, point.x, point.y); }

    // Both corners from screen coordinates into the client coordinates of `window`.
    void ScreenToClient(HWND window) {
        ::ScreenToClient(window, reinterpret_cast<POINT*>(&left));
        ::ScreenToClient(window, &BottomRight());
    }
    // The window's rectangle in the client coordinates of its parent.
    static CeRect OfWindowInParent(HWND window) {
        CeRect rect;
        GetWindowRect(window, &rect);
        rect.ScreenToClient(::GetParent(window));
        return rect;
    }

    bool operator==(const RECT& other) const { return ::EqualRect(this, &other) != 0; }
};

static_assert(sizeof(CeRect) == sizeof(RECT));
static_assert(sizeof(CePoint) == sizeof(POINT));
static_assert(sizeof(CeSize) == sizeof(SIZE));
