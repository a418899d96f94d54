// Drawing: device contexts, pens, brushes, fonts, bitmaps and regions, with the device
// platform's pixel rules. Colours are COLORREF values 0x00BBGGRR. Coordinates are logical
// coordinates of the device context; right and bottom edges are exclusive.
#pragma once

#include <platform/rect.h>
#include <platform/types.h>

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13

// Pen styles.
#define PS_SOLID 0
#define PS_NULL 5

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Results of the region and clipping calls.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1)))

#define CLR_INVALID 0xFFFFFFFF

// GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Font weights and character sets.
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define LF_FACESIZE 32

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: the default size
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICW;

// ExtTextOutW options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawTextW formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

// Raster operation of the blits.
#define SRCCOPY 0x00CC0020
// Raster operations of PatBlt.
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// The kinds of GetCurrentObject.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x: the width in pixels the pen draws with; y unused
    COLORREF lopnColor;
};

// Device-independent bitmaps.
#define BI_RGB 0
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // > 0: rows stored bottom-up; < 0: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// ---- Objects -------------------------------------------------------------------------------

// One of the stock objects above; they are shared and DeleteObject leaves them alone.
HGDIOBJ GetStockObject(int object);
// Destroys a pen, brush, font, bitmap or region. FALSE when the handle is unknown or the object
// is still selected into a device context (it is then left as it is); TRUE for stock objects,
// which stay.
BOOL DeleteObject(HGDIOBJ object);
// Copies the description of a bitmap (BITMAP), a font (LOGFONTW) or a pen (LOGPEN) into
// `buffer`, at most `size` bytes; with a null buffer returns the size needed. Returns the bytes
// copied, 0 for an unknown handle or another kind of object.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
// Selects a pen, brush, font or bitmap into the device context and returns the one it replaces
// (NULL on failure: an unknown handle, a bitmap on a screen context or one already selected
// elsewhere). Selecting a region sets the clip region as SelectClipRgn does and returns its
// complexity (NULLREGION ...), or HGDI_ERROR.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The pen, brush, font or bitmap (OBJ_*) selected into the context; NULL for an unknown context
// or kind (ERROR_INVALID_PARAMETER), and for the bitmap of a screen context.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// A pen of `width` pixels (0 counts as 1). Only PS_SOLID and PS_NULL exist; any other style
// fails with ERROR_INVALID_PARAMETER.
HPEN CreatePen(int style, int width, COLORREF color);
// A solid brush of `color`.
HBRUSH CreateSolidBrush(COLORREF color);
// A brush that paints the bitmap's pixels, tiled across the context from its logical (0, 0)
// (FillRect, PatBlt and the shapes' fill all tile it). The pixels are copied: the bitmap may be
// deleted afterwards. NULL (ERROR_INVALID_HANDLE) for a handle that is no bitmap.
HBRUSH CreatePatternBrush(HBITMAP bitmap);

// ---- Device contexts ------------------------------------------------------------------------

// A memory device context whose drawing goes to the bitmap selected into it; it starts with a
// 1×1 bitmap, the stock black pen, white brush and system font, white background, black text
// and the opaque background mode. `dc` may be NULL (the screen) or any device context.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory device context (not one from GetDC or BeginPaint); what was selected into it
// is released.
BOOL DeleteDC(HDC dc);
// Saves the selected objects, colours, modes, current position and clip region on the
// context's stack; returns the new depth (1 for the first save), 0 on failure.
int SaveDC(HDC dc);
// Restores the state saved at depth `saved` (negative: that many saves back) and drops every
// later one. FALSE when there is no such saved state.
BOOL RestoreDC(HDC dc, int saved);

// Background colour and text colour; each returns the previous value, CLR_INVALID on failure.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
// TRANSPARENT or OPAQUE; returns the previous mode, 0 on failure.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// HORZRES and VERTRES: the screen's size in pixels; BITSPIXEL 16; PLANES 1; LOGPIXELSX and
// LOGPIXELSY 96 × the screen scale. 0 for other indexes or an unknown context.
int GetDeviceCaps(HDC dc, int index);

// ---- Clipping ------------------------------------------------------------------------------

// A rectangular region (the corners may come in any order).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Makes a copy of `region` (logical coordinates) the context's clip region, or removes the clip
// region for NULL. Drawing stays inside the window's visible part (or the bitmap) in any case.
// Returns the complexity of what remains visible, RGN_ERROR on failure.
int SelectClipRgn(HDC dc, HRGN region);
// Narrows the clip region to its part inside the rectangle; returns the complexity of what
// remains visible, RGN_ERROR on failure.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The smallest rectangle around the visible part of the context, in logical coordinates (all
// zero when nothing is visible); returns its complexity, RGN_ERROR on failure.
int GetClipBox(HDC dc, LPRECT rect);
// TRUE when some pixel of the rectangle is visible.
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- Bitmaps ----------------------------------------------------------------------------

// A colour bitmap of width × height pixels for drawing through a memory context, all black.
// NULL (ERROR_INVALID_PARAMETER) when a side is 0 or less or above 16384.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap whose pixels the program reads and writes directly: 32 bits per pixel, BI_RGB,
// each pixel the bytes blue, green, red, unused; rows bottom-up for a positive biHeight.
// `*bits` receives the pixel memory, which lives until DeleteObject. Other depths, other
// compressions and file-mapping sections are refused (NULL, ERROR_INVALID_PARAMETER).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// ---- Blits ---------------------------------------------------------------------------------

// Copies width × height pixels from the source context at (srcX, srcY) to (x, y). Only SRCCOPY
// is offered. The source and destination may be the same context.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Copies the source rectangle onto the destination rectangle, each destination pixel taking
// the source pixel nearest to it. Negative sizes (mirroring) are refused.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
// As StretchBlt with SRCCOPY, but source pixels of the colour `transparent` leave the
// destination as it is. `src` is a device context or a bitmap.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX,
                      int srcY, int srcWidth, int srcHeight, COLORREF transparent);

// Paints the rectangle at (x, y) of width × height (negative sizes reach left or up) by the
// raster operation: PATCOPY the selected brush, PATINVERT the brush's pixels XORed onto what is
// there (twice restores it), DSTINVERT what is there inverted, BLACKNESS and WHITENESS. A
// hollow brush paints nothing. FALSE (ERROR_INVALID_PARAMETER) for another operation.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- Pixels --------------------------------------------------------------------------------

// The colour of one pixel; CLR_INVALID when the pixel is outside the visible part.
COLORREF GetPixel(HDC dc, int x, int y);
// Sets one pixel (when visible) and returns the colour set, or CLR_INVALID (as a COLORREF of
// all ones) when nothing was set.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// ---- Lines -------------------------------------------------------------------------------

// Moves the current position to (x, y); the old one goes to `previous` when given.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws with the pen from the current position to (x, y), leaving (x, y) itself out, and makes
// (x, y) the current position.
BOOL LineTo(HDC dc, int x, int y);
// Draws the segments between consecutive points with the pen; the last point is left out, the
// points between are drawn once. The current position is not used. FALSE for fewer than two
// points.
BOOL Polyline(HDC dc, const POINT* points, int count);

// ---- Filling and shapes ----------------------------------------------------------------

// Fills the pixels from (left, top) up to, not including, (right, bottom) with the brush; a
// hollow brush paints nothing. FALSE for an unknown context or brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// The shapes below paint an outline with the selected pen inside the box from (left, top) up
// to, not including, (right, bottom) (the pen's full width inside), and fill what it encloses
// with the selected brush. With the null pen the filled shape is one pixel narrower and lower.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Corners are quarters of an ellipse `width` wide and `height` high.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// The ellipse that touches all four sides of the box.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Fills the polygon (even-odd rule, a pixel is inside when its centre is) with the brush, then
// draws its closed outline with the pen through every vertex. FALSE for fewer than two points.
BOOL Polygon(HDC dc, const POINT* points, int count);

// ---- Text ----------------------------------------------------------------------------------

// A font from its description: a negative lfHeight is the character height in pixels, a
// positive one the height of a line, 0 the system font's size; weights from 600 up are bold;
// lfItalic slants. Every face name is drawn with DejaVu Sans. NULL for a null description.
HFONT CreateFontIndirectW(const LOGFONTW* description);

// Measurements of the selected font (the system font when none was selected). Widths are
// those the text is drawn with.
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The width and height of `count` characters drawn on one line.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// As GetTextExtentPoint32W; besides, `fit` (when given) receives how many leading characters fit
// in `maxExtent` pixels, and `extents[i]` (when given, `count` entries) the width of the first
// i + 1 characters.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit,
                           INT* extents, LPSIZE size);

// Draws `count` characters in the text colour with their box's top-left corner at (x, y).
// ETO_OPAQUE fills `rect` with the background colour first (also with no text); ETO_CLIPPED
// keeps the text inside `rect`. Without ETO_OPAQUE, the opaque background mode fills the
// text's box. `advances` (optional) gives the distance from each character to the next.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                 UINT count, const INT* advances);

// Draws text formatted inside `rect` (count -1: up to the terminating zero). Lines break at
// line ends, and with DT_WORDBREAK between words where a line gets wider than the rectangle (a
// single word wider than it is not broken). DT_SINGLELINE keeps one line, which DT_VCENTER or
// DT_BOTTOM place vertically. DT_CENTER and DT_RIGHT align each line. Unless DT_NOPREFIX, "&&"
// shows '&' and "&x" shows 'x' underlined. DT_END_ELLIPSIS ends a line wider than the
// rectangle in "...". Drawing stays inside the rectangle unless DT_NOCLIP. DT_CALCRECT draws
// nothing and sets the rectangle's right and bottom to the width of the widest line and the
// height of all lines. Returns the height of the text (from the rectangle's top to the text's
// bottom for DT_VCENTER and DT_BOTTOM), 0 on failure or for an empty text.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
