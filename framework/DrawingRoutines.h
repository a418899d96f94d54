// The drawing routines every element and screen draws with: thin, exact wrappers over the
// platform's drawing calls, and the point-size fonts.
#pragma once

#include <platform/gdi.h>
#include <platform/types.h>

// Sets the context's background colour to `color` and fills the rectangle with it
// (ExtTextOutW with ETO_OPAQUE and no text). The background colour stays set afterwards.
void FillSolidRect(HDC dc, const RECT* rect, COLORREF color);

// A line from (x1, y1) to (x2, y2) with the selected pen; the end point itself is not drawn.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2);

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
