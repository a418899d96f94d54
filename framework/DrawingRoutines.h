// The drawing routines every element and screen draws with: thin, exact wrappers over the
// platform's drawing calls, and the point-size fonts.
#pragma once

#include <platform/gdi.h>
#include <platform/types.h>

// Sets the context's background colour to `color` and fills the rectangle with it
// (ExtTextOutW with ETO_OPAQUE and no text). The background colour stays set afterwards.
void FillSolidRect(HDC dc, const RECT* rect, COLORREF color);

// The same for the box at (x, y) of width × height.
void FillSolidRect(HDC dc, int x, int y, int width, int height, COLORREF color);

// A line from (x1, y1) to (x2, y2) with the selected pen; the end point itself is not drawn.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2);
// The same with `pen`, or with none a solid black pen of (horizontal dots per inch × 2 + 48) / 96
// pixels; the context's own pen is selected again afterwards.
void DrawLineWithPen(HDC dc, int x1, int y1, int x2, int y2, HPEN pen = nullptr);

// Which way DrawThickPolyline moves a segment by half the pen's width, so that the line's edge
// rather than its middle runs along the points.
enum CeLineAlign : UINT {
    kAlignVerticalRight = 0x10,     // vertical segments move right
    kAlignVerticalLeft = 0x20,      // ... left
    kAlignHorizontalDown = 0x40,    // horizontal segments move down
    kAlignHorizontalUp = 0x80,      // ... up
};
// The polyline with the selected pen, each vertical or horizontal segment moved by half the
// pen's width as `alignment` (CeLineAlign flags) says; slanted segments stay. Nothing for fewer
// than two points.
void DrawThickPolyline(HDC dc, const POINT* points, int count, UINT alignment);
// An unfilled Rectangle with the selected pen, inset on every side by half a width: the
// device's border width, or (byBorderWidth false) the selected pen's width.
void DrawInsetFrame(HDC dc, const RECT& rect, bool byBorderWidth);

// A frame one pixel wide inside the box at (x, y) of width × height: the top edge (width - 1
// pixels) and the left edge (height - 1 pixels) in `topLeft`, the right edge (height pixels)
// and the bottom edge (width pixels) in `bottomRight`, each drawn with FillSolidRect.
void Draw3dRect(HDC dc, int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
// The same for a rectangle given by its edges.
void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// A font of `tenthsOfPoint` tenths of a point in the face (at most 32 characters are used),
// default character set, every other field 0. Without a device context the screen's dots per
// inch apply. The caller deletes the font.
HFONT CreatePointFont(int tenthsOfPoint, const wchar_t* face, HDC dc = nullptr);

// A font from a description whose lfHeight is in tenths of a point: the height becomes
// -(vertical dots per inch × lfHeight / 720) pixels, truncated toward zero. Without a device
// context the screen's dots per inch apply. The caller deletes the font.
HFONT CreateLogicalFont(const LOGFONTW& description, HDC dc = nullptr);

// A font of `height` (LOGFONTW's sign rule: below 0 a character height, above 0 a cell height)
// times the screen's vertical scale (dots per inch / 96), in the weight and face, default
// character set. The caller deletes the font.
HFONT CreateFontScaled(int weight, int height, const wchar_t* face, bool italic, bool underline, bool strikeOut);
// A font of `points` for the device context (the screen's when null): a cell height of
// (points + 2) × vertical dots per inch / 72 pixels, with the weight, face, styles, character
// set and escapement (tenths of a degree). The caller deletes the font.
HFONT CreateFontForDC(HDC dc, const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement);
HFONT CreateFontForDC(const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement);

// Sets the context's text colour to blue (0x00FF0000) and returns the program's shared
// background brush (a solid brush of the background colour, kept by g_AppResources).
HBRUSH SetBlueTextColor(HDC dc);

// ---- Colours ----

// Fills the rectangle with `steps` bands, from `from` at the left (or top, `vertical`) to `to`
// at the right (bottom); band i of n has the colour from + (to - from) × i / (n - 1), each
// component apart, truncated (a single band: `from`). Without steps (0 or less) there is one
// band for every 5 pixels across or 6 pixels down, at least one. Band i covers the pixels from
// extent × i / n to extent × (i + 1) / n.
void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical, int steps = 0);
// A horizontal gradient of 32 bands.
void FillHorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to);
// A vertical gradient over the upper three quarters of the rectangle (height × 3 / 4), the rest
// filled with `to`.
void FillUpperGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to);
// The colour with 66 taken from each component (50 when the screen's small icon size is not 16),
// none below 0.
COLORREF DarkenColor(COLORREF color);
// Inverts a checkered pattern (rows 0x55, 0xAA) over the rectangle: PatBlt with PATINVERT of a
// pattern whose set bits are grey 0x009B9B9B and whose clear bits are the context's text colour.
// A second call over the same rectangle restores what was there.
void InvertCheckered(HDC dc, const RECT& rect);
