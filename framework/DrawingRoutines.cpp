/*
 * Implements GDI drawing helpers: solid fills through opaque ExtTextOutW, lines, frames and
 * polylines placed by the selected pen's width, stepped gradients, darkening, and checkered
 * inversion. It also creates fonts whose heights come from a device's LOGPIXELSY or from the
 * cached device metrics. Every helper that selects a GDI object restores the old one, and deletes
 * any object it made itself.
 */
#include "framework/DrawingRoutines.h"

#include "framework/CeAppResources.h"
#include "framework/DeviceMetrics.h"

#include <platform/paint.h>

#include <algorithm>
#include <cwchar>

namespace {

// Weight 0 asks for the default weight.
LOGFONTW Description(const wchar_t* face, LONG height, int weight, bool italic, bool underline, bool strikeOut,
                     BYTE charSet) {
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = italic ? 1 : 0;
    description.lfUnderline = underline ? 1 : 0;
    description.lfStrikeOut = strikeOut ? 1 : 0;
    description.lfCharSet = charSet;
    // At most LF_FACESIZE characters are copied, and the forced terminator cuts a face name of 32
    // or more characters to 31.
    if (face) std::wcsncpy(description.lfFaceName, face, LF_FACESIZE);
    description.lfFaceName[LF_FACESIZE - 1] = 0;
    return description;
}

// The width the selected pen draws with.
int SelectedPenWidth(HDC dc) {
    LOGPEN description{};
    GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof description, &description);
    return description.lopnWidth.x;
}

// Step `i` of `steps` from `from` to `to`, each component apart.
COLORREF Mix(COLORREF from, COLORREF to, int i, int steps) {
    // Divides by steps - 1 so that the last step equals `to`: from 0 to 255 in 32 steps, step 16
    // gives 255 * 16 / 31 = 131 for each component.
    if (steps <= 1) return from;
    COLORREF mixed = 0;
    for (int shift : {0, 8, 16}) {
        const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        mixed |= static_cast<COLORREF>(a + (b - a) * i / (steps - 1)) << shift;
    }
    return mixed;
}

constexpr COLORREF kCheckerGrey = 0x009B9B9B;

}  // namespace

// ETO_OPAQUE with no text fills the rectangle in the background colour, which stays set on the
// context.
void FillSolidRect(HDC dc, const RECT* rect, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void FillSolidRect(HDC dc, int x, int y, int width, int height, COLORREF color) {
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(dc, &rect, color);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    Polyline(dc, points, 2);
}

void DrawLineWithPen(HDC dc, int x1, int y1, int x2, int y2, HPEN pen) {
    HPEN made = nullptr;
    // A black pen of about 2 pixels per 96 dpi, rounded to nearest: 96 dpi gives (192 + 48) / 96 =
    // 2, and 192 dpi gives 432 / 96 = 4.
    if (!pen) pen = made = CreatePen(PS_SOLID, (InitDeviceMetrics().horizontalDpi * 2 + 48) / 96, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    DrawLine(dc, x1, y1, x2, y2);
    SelectObject(dc, old);
    if (made) DeleteObject(made);
}

// Each segment is drawn apart and shifted by half the pen width; only vertical or horizontal
// segments move, and right or down wins over left or up. With a pen 4 wide, a vertical segment at
// x = 10 aligned right is drawn at x = 12.
void DrawThickPolyline(HDC dc, const POINT* points, int count, UINT alignment) {
    if (!points || count < 2) return;
    const int half = SelectedPenWidth(dc) / 2;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT a = points[i], b = points[i + 1];
        int dx = 0, dy = 0;
        if (a.x == b.x && a.y != b.y)
            dx = (alignment & kAlignVerticalRight) ? half : (alignment & kAlignVerticalLeft) ? -half : 0;
        if (a.y == b.y && a.x != b.x)
            dy = (alignment & kAlignHorizontalDown) ? half : (alignment & kAlignHorizontalUp) ? -half : 0;
        const POINT segment[2] = {{a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}};
        Polyline(dc, segment, 2);
    }
}

void DrawInsetFrame(HDC dc, const RECT& rect, bool byBorderWidth) {
    // Insetting by half the width keeps a wide stroke inside `rect`; the null brush leaves the
    // interior unpainted.
    const int half = (byBorderWidth ? InitDeviceMetrics().borderWidth : SelectedPenWidth(dc)) / 2;
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left + half, rect.top + half, rect.right - half, rect.bottom - half);
    SelectObject(dc, old);
}

void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical, int steps) {
    const int start = vertical ? rect.top : rect.left;
    const int extent = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    if (extent <= 0) return;
    // With no step count given, a band is about 6 pixels tall or 5 pixels wide.
    if (steps <= 0) steps = std::max(1, extent / (vertical ? 6 : 5));
    for (int i = 0; i < steps; ++i) {
        // Band edges come from integer division, so the bands tile the extent exactly: an extent
        // of 10 in 4 steps splits at 0, 2, 5, 7 and 10. Zero-width bands, which appear when there
        // are more steps than pixels, are skipped.
        const int a = start + extent * i / steps, b = start + extent * (i + 1) / steps;
        if (a == b) continue;
        const RECT band = vertical ? RECT{rect.left, a, rect.right, b} : RECT{a, rect.top, b, rect.bottom};
        FillSolidRect(dc, &band, Mix(from, to, i, steps));
    }
}

void FillHorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
    FillGradient(dc, rect, from, to, false, 32);
}

void FillUpperGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
    // The top three quarters shade from `from` to `to`, and the rest is solid `to`: rows 0 to 100
    // split at 75.
    const LONG split = rect.top + (rect.bottom - rect.top) * 3 / 4;
    FillGradient(dc, RECT{rect.left, rect.top, rect.right, split}, from, to, true);
    const RECT rest{rect.left, split, rect.right, rect.bottom};
    FillSolidRect(dc, &rest, to);
}

COLORREF DarkenColor(COLORREF color) {
    // Each component drops by 66 on a screen with 16-pixel small icons, else by 50, and stops at
    // 0: with 16-pixel icons, 0x00808080 becomes 0x003E3E3E.
    const int by = InitDeviceMetrics().smallIconSize == 16 ? 66 : 50;
    COLORREF darker = 0;
    for (int shift : {0, 8, 16})
        darker |= static_cast<COLORREF>(std::max(static_cast<int>((color >> shift) & 0xFF) - by, 0)) << shift;
    return darker;
}

void InvertCheckered(HDC dc, const RECT& rect) {
    // The pattern as a monochrome brush would paint it: set bits in the grey background colour,
    // clear bits in the text colour.
    HDC canvas = CreateCompatibleDC(dc);
    HBITMAP tile = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ oldTile = SelectObject(canvas, tile);
    const COLORREF clear = GetTextColor(dc);
    for (int y = 0; y < 8; ++y) {
        // Even rows use 0x55 and odd rows 0xAA, read from the high bit, so (0, 0) takes the text
        // colour and (1, 0) the grey, giving a one-pixel checkerboard.
        const int row = y % 2 ? 0xAA : 0x55;
        for (int x = 0; x < 8; ++x) SetPixel(canvas, x, y, (row >> (7 - x)) & 1 ? kCheckerGrey : clear);
    }
    SelectObject(canvas, oldTile);
    DeleteDC(canvas);
    HBRUSH pattern = CreatePatternBrush(tile);
    DeleteObject(tile);
    HGDIOBJ oldBrush = SelectObject(dc, pattern);
    // PATINVERT XORs the pattern with what is drawn, so painting the same rectangle twice restores
    // it.
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    SelectObject(dc, oldBrush);
    DeleteObject(pattern);
}

void Draw3dRect(HDC dc, int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left edges stop one pixel short of the far corners, so the right and bottom
    // edges, in `bottomRight`, own the top-right and bottom-left pixels.
    RECT edge{x, y, x + width - 1, y + 1};
    FillSolidRect(dc, &edge, topLeft);
    edge = RECT{x, y, x + 1, y + height - 1};
    FillSolidRect(dc, &edge, topLeft);
    edge = RECT{x + width - 1, y, x + width, y + height};
    FillSolidRect(dc, &edge, bottomRight);
    edge = RECT{x, y + height - 1, x + width, y + height};
    FillSolidRect(dc, &edge, bottomRight);
}

void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, topLeft, bottomRight);
}

HFONT CreatePointFont(int tenthsOfPoint, const wchar_t* face, HDC dc) {
    // The height goes in tenths of a point, and CreateLogicalFont turns it into pixels.
    return CreateLogicalFont(Description(face, tenthsOfPoint, 0, false, false, false, DEFAULT_CHARSET), dc);
}

HFONT CreateFontScaled(int weight, int height, const wchar_t* face, bool italic, bool underline, bool strikeOut) {
    // The height is multiplied by the whole-number vertical scale, so below 192 dpi it passes
    // through unchanged, and below 96 dpi it becomes 0.
    const LONG scaled = height * InitDeviceMetrics().verticalScale;
    LOGFONTW description = Description(face, scaled, weight, italic, underline, strikeOut, DEFAULT_CHARSET);
    return CreateFontIndirectW(&description);
}

HFONT CreateFontForDC(HDC dc, const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement) {
    HDC screen = dc ? nullptr : GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    // A positive height gives the cell height: 8 points at 96 dpi gives (8 + 2) * 96 / 72 = 13
    // pixels.
    LOGFONTW description = Description(face, (points + 2) * dpi / 72, weight, italic, underline, false, charSet);
    description.lfEscapement = escapement;
    return CreateFontIndirectW(&description);
}

HFONT CreateFontForDC(const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement) {
    return CreateFontForDC(nullptr, face, points, weight, italic, underline, charSet, escapement);
}

HBRUSH SetBlueTextColor(HDC dc) {
    // 0x00FF0000 is pure blue in the 0x00BBGGRR order.
    SetTextColor(dc, 0x00FF0000);
    return g_AppResources.GetBackgroundBrush();
}

HFONT CreateLogicalFont(const LOGFONTW& description, HDC dc) {
    HDC screen = dc ? nullptr : GetDC(nullptr);
    int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW pixels = description;
    // Tenths of a point become a negative pixel height, which GDI reads as the character height:
    // 100 at 96 dpi gives -(9600 / 720) = -13.
    pixels.lfHeight = -(dpi * description.lfHeight / 720);
    return CreateFontIndirectW(&pixels);
}
