/*
 * Rectangle helpers on half-open rectangles, with right and bottom exclusive. A null pointer makes
 * most of them return FALSE, while IsRectEmpty counts it as empty. IntersectRect, UnionRect and
 * SubtractRect store an all-zero rectangle and return FALSE whenever their result would be empty.
 */
#include <platform/rect.h>

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
    if (!dest || !source) return FALSE;
    *dest = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    // A rectangle with right <= left or bottom <= top holds no pixels, so {5, 0, 5, 9} is empty.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // r is built before dest is written, so dest may be the same rectangle as a or b, as
    // Raster::Limit passes it.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Edges that only touch give an empty result: {0, 0, 5, 5} and {5, 0, 9, 5} meet at x 5 but
    // share no pixel.
    if (IsRectEmpty(&r)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // An empty input is ignored instead of stretching the union toward it; an all-zero rectangle
    // would otherwise pull the union to the origin.
    bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        *dest = RECT{};
        return FALSE;
    }
    if (aEmpty) {
        *dest = *b;
    } else if (bEmpty) {
        *dest = *a;
    } else {
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                     std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* from, const RECT* cut) {
    if (!dest || !from || !cut) return FALSE;
    RECT result = *from;
    RECT common;
    // Only a cut that removes a whole strip along one edge shrinks the result: {0, 0, 10, 10}
    // minus {0, 0, 4, 10} gives {4, 0, 10, 10}. A hole such as {3, 3, 5, 5} leaves from unchanged,
    // since what remains is not one rectangle.
    if (IntersectRect(&common, from, cut)) {
        const bool fullHeight = common.top == from->top && common.bottom == from->bottom;
        const bool fullWidth = common.left == from->left && common.right == from->right;
        if (fullHeight && fullWidth)
            result = RECT{};
        else if (fullHeight && common.left == from->left)
            result.left = common.right;
        else if (fullHeight && common.right == from->right)
            result.right = common.left;
        else if (fullWidth && common.top == from->top)
            result.top = common.bottom;
        else if (fullWidth && common.bottom == from->bottom)
            result.bottom = common.top;
    }
    if (IsRectEmpty(&result)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = result;
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
