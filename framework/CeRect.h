// CeRect, CePoint and CeSize: the rectangle, point and size values of every element, cell and
// hit test. Each is laid out exactly as the platform's RECT, POINT and SIZE (it derives from
// them and adds no field), so a pointer to one is passed to the platform's calls directly.
// Right and bottom edges are exclusive.
#pragma once

#include <platform/rect.h>
#include <platform/types.h>
#include <platform/window.h>

class CeSize : public SIZE {
public:
    CeSize() : SIZE{0, 0} {}
    CeSize(LONG width, LONG height) : SIZE{width, height} {}
    CeSize(const SIZE& other) : SIZE(other) {}
    // From a packed 32-bit value: cx the signed low 16 bits, cy the high 16 bits shifted
    // arithmetically (so both keep their sign).
    explicit CeSize(DWORD packed)
        : SIZE{static_cast<SHORT>(packed & 0xFFFF), static_cast<LONG>(packed) >> 16} {}

    bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    CeSize& operator+=(const SIZE& other) {
        cx += other.cx;
        cy += other.cy;
        return *this;
    }
    CeSize& operator-=(const SIZE& other) {
        cx -= other.cx;
        cy -= other.cy;
        return *this;
    }
    CeSize operator+(const SIZE& other) const { return CeSize(*this) += other; }
    CeSize operator-(const SIZE& other) const { return CeSize(*this) -= other; }
    CeSize operator-() const { return CeSize(-cx, -cy); }
};

class CePoint : public POINT {
public:
    CePoint() : POINT{0, 0} {}
    CePoint(LONG px, LONG py) : POINT{px, py} {}
    CePoint(const POINT& other) : POINT(other) {}
    // From a packed 32-bit value (a pen position in lParam): x the signed low 16 bits, y the
    // high 16 bits shifted arithmetically.
    explicit CePoint(DWORD packed)
        : POINT{static_cast<SHORT>(packed & 0xFFFF), static_cast<LONG>(packed) >> 16} {}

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

    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    // A (dx, dy) pair given as a point or as a size, added or taken away, in place or into a
    // new point.
    CePoint& operator+=(const POINT& d) { return Moved(d.x, d.y); }
    CePoint& operator-=(const POINT& d) { return Moved(-d.x, -d.y); }
    CePoint& operator+=(const SIZE& d) { return Moved(d.cx, d.cy); }
    CePoint& operator-=(const SIZE& d) { return Moved(-d.cx, -d.cy); }
    CePoint operator+(const POINT& d) const { return CePoint(*this) += d; }
    CePoint operator-(const POINT& d) const { return CePoint(*this) -= d; }
    CePoint operator+(const SIZE& d) const { return CePoint(*this) += d; }
    CePoint operator-(const SIZE& d) const { return CePoint(*this) -= d; }
    CePoint operator-() const { return CePoint(-x, -y); }

private:
    CePoint& Moved(LONG dx, LONG dy) {
        Offset(dx, dy);
        return *this;
    }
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
    // The rectangle at (x, y) of width × height.
    static CeRect FromSize(LONG x, LONG y, LONG width, LONG height) { return CeRect(x, y, x + width, y + height); }

    // Sets the four fields and returns the rectangle, so that a call can be chained into a
    // drawing call.
    CeRect& Set(LONG l, LONG t, LONG r, LONG b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    // The same from (x, y), width and height.
    CeRect& SetBounds(LONG x, LONG y, LONG width, LONG height) { return Set(x, y, x + width, y + height); }

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CeSize Size() const { return CeSize(Width(), Height()); }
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
    // left and right move out by dx, top and bottom by dy (in by negative values); the second
    // form by another rectangle's width and height.
    void InflateRect(LONG dx, LONG dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(const RECT& by) { InflateRect(by.right - by.left, by.bottom - by.top); }
    // The same inwards.
    void DeflateRect(LONG dx, LONG dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(const RECT& by) { DeflateRect(by.right - by.left, by.bottom - by.top); }
    CeRect Inflated(LONG dx, LONG dy) const {
        CeRect copy(*this);
        copy.InflateRect(dx, dy);
        return copy;
    }
    CeRect Deflated(LONG dx, LONG dy) const { return Inflated(-dx, -dy); }

    void OffsetRect(LONG dx, LONG dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRectByPoint(const POINT& point) { ::OffsetRect(this, point.x, point.y); }
    // Offsets by a point or a size, either way, in place or into a new rectangle.
    CeRect& operator+=(const POINT& d) { return Moved(d.x, d.y); }
    CeRect& operator-=(const POINT& d) { return Moved(-d.x, -d.y); }
    CeRect& operator+=(const SIZE& d) { return Moved(d.cx, d.cy); }
    CeRect& operator-=(const SIZE& d) { return Moved(-d.cx, -d.cy); }
    CeRect operator+(const POINT& d) const { return CeRect(*this) += d; }
    CeRect operator-(const POINT& d) const { return CeRect(*this) -= d; }
    CeRect operator+(const SIZE& d) const { return CeRect(*this) += d; }
    CeRect operator-(const SIZE& d) const { return CeRect(*this) -= d; }

    // The platform's rectangle arithmetic into this rectangle: of `a` and `b`, or of this one
    // and `other`. Each returns the platform's result (false: an empty rectangle, all zero).
    bool IntersectRect(const RECT& a, const RECT& b) { return ::IntersectRect(this, &a, &b) != 0; }
    bool IntersectRect(const RECT& other) { return IntersectRect(CeRect(*this), other); }
    bool UnionRect(const RECT& a, const RECT& b) { return ::UnionRect(this, &a, &b) != 0; }
    bool UnionRect(const RECT& other) { return UnionRect(CeRect(*this), other); }
    // `from` less `cut` when that is one rectangle, else `from`; false when nothing remains.
    bool SubtractRect(const RECT& from, const RECT& cut) { return ::SubtractRect(this, &from, &cut) != 0; }
    // The common part and the smallest rectangle around both, as new rectangles.
    CeRect operator&(const RECT& other) const {
        CeRect common;
        common.IntersectRect(*this, other);
        return common;
    }
    CeRect operator|(const RECT& other) const {
        CeRect both;
        both.UnionRect(*this, other);
        return both;
    }

    // Both corners from screen coordinates into the client coordinates of `window`.
    void ScreenToClient(HWND window) {
        ::ScreenToClient(window, reinterpret_cast<POINT*>(&left));
        ::ScreenToClient(window, &BottomRight());
    }
    // Both corners from the client coordinates of `window` into screen coordinates.
    void ClientToScreen(HWND window) {
        ::ClientToScreen(window, reinterpret_cast<POINT*>(&left));
        ::ClientToScreen(window, &BottomRight());
    }
    // The window's rectangle in the client coordinates of its parent.
    static CeRect OfWindowInParent(HWND window) {
        CeRect rect;
        GetWindowRect(window, &rect);
        rect.ScreenToClient(::GetParent(window));
        return rect;
    }

    bool operator==(const RECT& other) const { return ::EqualRect(this, &other) != 0; }

private:
    CeRect& Moved(LONG dx, LONG dy) {
        OffsetRect(dx, dy);
        return *this;
    }
};

static_assert(sizeof(CeRect) == sizeof(RECT));
static_assert(sizeof(CePoint) == sizeof(POINT));
static_assert(sizeof(CeSize) == sizeof(SIZE));
