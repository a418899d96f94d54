// Rectangle arithmetic of the device platform. Right and bottom edges are exclusive: the
// rectangle (0, 0, 10, 10) holds the pixels 0..9 in each direction, and a rectangle whose width
// or height is 0 or less is empty.
#pragma once

#include <platform/types.h>

// Sets the four fields; always TRUE.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Sets every field to 0; always TRUE.
BOOL SetRectEmpty(LPRECT rect);
// Copies `source` into `dest`; FALSE when either is null.
BOOL CopyRect(LPRECT dest, const RECT* source);
// TRUE when the width or the height is 0 or less (or `rect` is null).
BOOL IsRectEmpty(const RECT* rect);
// TRUE when `point` lies inside: left and top inclusive, right and bottom exclusive.
BOOL PtInRect(const RECT* rect, POINT point);
// Moves the rectangle by (dx, dy); FALSE only for a null rectangle.
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Grows the rectangle by dx on the left and right and dy on the top and bottom (negative values
// shrink it); FALSE only for a null rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// `dest` becomes the common part of the two rectangles; when they do not overlap it becomes
// all zero and the result is FALSE.
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
// `dest` becomes the smallest rectangle holding both (an empty one is ignored); FALSE, with
// `dest` all zero, when both are empty.
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
// `dest` becomes `from` less `cut` when what remains is one rectangle (`cut` reaches across
// `from` from one of its edges), otherwise `from` unchanged. FALSE, with `dest` all zero, when
// nothing remains (or `from` is empty).
BOOL SubtractRect(LPRECT dest, const RECT* from, const RECT* cut);
// TRUE when the four fields are equal.
BOOL EqualRect(const RECT* a, const RECT* b);
