#include "framework/DrawingRoutines.h"

#include <platform/paint.h>

#include <cwchar>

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
    LOGFONTW description{};
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfHeight = tenthsOfPoint;
    if (face) std::wcsncpy(description.lfFaceName, face, LF_FACESIZE);
    description.lfFaceName[LF_FACESIZE - 1] = 0;
    return CreateLogicalFont(description, dc);
}

HFONT CreateLogicalFont(const LOGFONTW& description, HDC dc) {
    HDC screen = dc ? nullptr : GetDC(nullptr);
    int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW pixels = description;
    pixels.lfHeight = -(dpi * description.lfHeight / 720);
    return CreateFontIndirectW(&pixels);
}
