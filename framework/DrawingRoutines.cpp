#include "framework/DrawingRoutines.h"

#include "framework/CeAppResources.h"
#include "framework/DeviceMetrics.h"

#include <platform/paint.h>

#include <cwchar>

namespace {

LOGFONTW Description(const wchar_t* face, LONG height, int weight, bool italic, bool underline, bool strikeOut,
                     BYTE charSet) {
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = italic ? 1 : 0;
    description.lfUnderline = underline ? 1 : 0;
    description.lfStrikeOut = strikeOut ? 1 : 0;
    description.lfCharSet = charSet;
    if (face) std::wcsncpy(description.lfFaceName, face, LF_FACESIZE);
    description.lfFaceName[LF_FACESIZE - 1] = 0;
    return description;
}

}  // namespace

void FillSolidRect(HDC dc, const RECT* rect, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    Polyline(dc, points, 2);
}

void Draw3dRect(HDC dc, int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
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
    return CreateLogicalFont(Description(face, tenthsOfPoint, 0, false, false, false, DEFAULT_CHARSET), dc);
}

HFONT CreateFontScaled(int weight, int height, const wchar_t* face, bool italic, bool underline, bool strikeOut) {
    const LONG scaled = height * InitDeviceMetrics().verticalScale;
    LOGFONTW description = Description(face, scaled, weight, italic, underline, strikeOut, DEFAULT_CHARSET);
    return CreateFontIndirectW(&description);
}

HFONT CreateFontForDC(HDC dc, const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement) {
    HDC screen = dc ? nullptr : GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW description = Description(face, (points + 2) * dpi / 72, weight, italic, underline, false, charSet);
    description.lfEscapement = escapement;
    return CreateFontIndirectW(&description);
}

HFONT CreateFontForDC(const wchar_t* face, int points, int weight, bool italic, bool underline, BYTE charSet,
                      int escapement) {
    return CreateFontForDC(nullptr, face, points, weight, italic, underline, charSet, escapement);
}

HBRUSH SetBlueTextColor(HDC dc) {
    SetTextColor(dc, 0x00FF0000);
    return g_AppResources.GetBackgroundBrush();
}

HFONT CreateLogicalFont(const LOGFONTW& description, HDC dc) {
    HDC screen = dc ? nullptr : GetDC(nullptr);
    int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW pixels = description;
    pixels.lfHeight = -(dpi * description.lfHeight / 720);
    return CreateFontIndirectW(&pixels);
}
