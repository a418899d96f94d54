// A full repaint of a list screen as the elements draw it: the background, a header, and a
// grid of 20 rows × 2 cells (40 text cells), each cell filled, edged with lines and given its
// text, measured first for truncation. Goal: under 2 ms at 240×320.
#include "gdi/region.h"
#include "gdi/screen_dc.h"
#include "gdi/screen_scale.h"

#include <platform/gdi.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using platform::gdi::Region;

void FillSolidRect(HDC dc, const RECT& r, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// One cell as an element draws it: its own pen, fill, edge lines, truncated text.
void DrawCell(HDC dc, const RECT& bounds, const std::wstring& text, UINT align, COLORREF fill, int s) {
    // SaveDC here and RestoreDC(-1) at the end undo this cell's background mode, colours and
    // selections, so each cell starts from the state the repaint loop set.
    SaveDC(dc);
    // The pen is made and deleted for every cell, so its cost counts in the timing; it is
    // deselected before DeleteObject.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(192, 176, 160));
    FillSolidRect(dc, bounds, fill);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    POINT right[] = {{bounds.right - 1, bounds.top}, {bounds.right - 1, bounds.bottom}};
    POINT bottom[] = {{bounds.left, bounds.bottom - 1}, {bounds.right, bounds.bottom - 1}};
    Polyline(dc, right, 2);
    Polyline(dc, bottom, 2);
    SelectObject(dc, oldPen);
    RECT textRect{bounds.left + 2 * s, bounds.top, bounds.right - 2 * s, bounds.bottom};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    std::wstring shown = text;
    // Each pass measures the current candidate with DT_CALCRECT and stops once it fits; otherwise
    // one more character is dropped and ".." appended, so a long name costs many measurements.
    for (size_t n = 1; n <= text.size(); ++n) {
        RECT measure = textRect;
        DrawTextW(dc, shown.c_str(), -1, &measure, format | DT_CALCRECT);
        if (measure.right <= textRect.right) break;
        shown = text.substr(0, text.size() - n) + L"..";
    }
    DrawTextW(dc, shown.c_str(), -1, &textRect, format);
    DeleteObject(pen);
    RestoreDC(dc, -1);
}

void Repaint(benchmark::State& state) {
    const int s = static_cast<int>(state.range(0));
    platform::gdi::SetScreenScale(s);
    platform::gdi::InitFramebuffer(240 * s, 320 * s);
    // The DC's origin is at y = 26·s and its region spans 294·s rows, matching the background fill
    // below.
    HDC dc = platform::gdi::CreateScreenDC(POINT{0, 26 * s}, Region(RECT{0, 26 * s, 240 * s, 320 * s}));
    LOGFONTW lf{};
    // Point size 7.5 converted to pixels; at 96 dpi that is 96·75/720 = 10, negative to ask for
    // character height.
    lf.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * 75 / 720);
    lf.lfWeight = FW_NORMAL;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);

    std::vector<std::wstring> names, amounts;
    for (int i = 0; i < 20; ++i) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"Account %d with a rather long name", i + 1);
        names.push_back(buffer);
        std::swprintf(buffer, 64, L"%d,%03d.%02d", (i * 37) % 100, (i * 113) % 1000, i * 7 % 100);
        amounts.push_back(buffer);
    }
    const int rowHeight = 13 * s;
    for (auto _ : state) {
        FillSolidRect(dc, RECT{0, 0, 240 * s, 294 * s}, RGB(224, 224, 224));
        FillSolidRect(dc, RECT{0, 0, 240 * s, 18 * s}, RGB(208, 208, 208));
        DrawCell(dc, RECT{0, 0, 160 * s, 18 * s}, L"Accounts", DT_LEFT, RGB(208, 208, 208), s);
        for (int row = 0; row < 20; ++row) {
            // Rows start below the 18·s header; at s = 1 row 19 spans 267 to 280, inside the 294
            // high area.
            const int top = 20 * s + row * rowHeight;
            const COLORREF fill = row % 2 ? RGB(255, 255, 255) : RGB(192, 255, 192);
            DrawCell(dc, RECT{4 * s, top, 150 * s, top + rowHeight}, names[row], DT_LEFT, fill, s);
            DrawCell(dc, RECT{150 * s, top, 232 * s, top + rowHeight}, amounts[row], DT_RIGHT, fill, s);
        }
        // ClobberMemory stops the drawing from being optimised away as unused.
        benchmark::ClobberMemory();
    }
    // The stock font is selected first so the created font is no longer selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    platform::gdi::DestroyScreenDC(dc);
}

BENCHMARK(Repaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
