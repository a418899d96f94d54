// A full repaint of a list screen through the window manager: the main window, the background
// window over the work area, an element panel of 20 rows × 2 text cells with their lines and a
// scroll bar child, and the task bar. Every window is invalidated and the queue pumped until
// all have painted: update regions, WM_PAINT and WM_ERASEBKGND, visible regions and clipped
// device contexts, and the drawing itself. Goal: under 2 ms at 240×320. A second benchmark
// scrolls the list by one row as a grid does (ScrollWindowEx, then painting the new row).
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/window.h>

#include <benchmark/benchmark.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20;
int g_scale = 1;
int g_firstRow = 0;
HFONT g_font = nullptr;

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

std::wstring CellText(int row, int column) {
    wchar_t text[64];
    if (column == 0) std::swprintf(text, 64, L"Account %d with a rather long name", row + 1);
    else std::swprintf(text, 64, L"%d,%03d.%02d", row * 37 % 100, row * 113 % 1000, row * 7 % 100);
    return text;
}

// The element panel's paint: a header and the rows from g_firstRow on, each cell filled, edged
// and given its text, shortened to fit.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    const int s = g_scale;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(192, 176, 160));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    FillSolid(dc, RECT{0, 0, 226 * s, 18 * s}, RGB(208, 208, 208));
    RECT header{2 * s, 0, 160 * s, 18 * s};
    DrawTextW(dc, L"Accounts", -1, &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const int rowHeight = 13 * s;
    for (int r = 0; r < kRows; ++r) {
        int row = g_firstRow + r;
        int top = 18 * s + r * rowHeight;
        COLORREF fill = row % 2 ? RGB(255, 255, 255) : RGB(192, 255, 192);
        const RECT cells[2] = {{0, top, 146 * s, top + rowHeight}, {146 * s, top, 226 * s, top + rowHeight}};
        for (int column = 0; column < 2; ++column) {
            const RECT& cell = cells[column];
            FillSolid(dc, cell, fill);
            POINT edge[] = {{cell.right - 1, cell.top}, {cell.right - 1, cell.bottom - 1}, {cell.left - 1, cell.bottom - 1}};
            Polyline(dc, edge, 3);
            RECT text{cell.left + 2 * s, cell.top, cell.right - 2 * s, cell.bottom};
            std::wstring shown = CellText(row, column);
            DrawTextW(dc, shown.c_str(), -1, &text,
                      (column ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    EndPaint(hwnd, &ps);
    return 0;
}

struct Screen {
    HWND frame, background, list, scrollBar;
};

Screen BuildScreen(int scale) {
    g_scale = scale;
    platform::StartDisplay(platform::DisplayOptions{scale, true, 0});
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"BenchWindow";
        RegisterClassW(&wc);
        wc.lpfnWndProc = ListProc;
        wc.lpszClassName = L"BenchList";
        RegisterClassW(&wc);
    }
    LOGFONTW lf{};
    lf.lfHeight = -(96 * scale * 75 / 720);
    lf.lfWeight = FW_NORMAL;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    g_font = CreateFontIndirectW(&lf);
    const int s = scale;
    Screen screen{};
    screen.frame = CreateWindowExW(0, L"BenchWindow", L"Orvik Pursa", WS_VISIBLE, 0, 26 * s, 240 * s, 320 * s, nullptr,
                                   nullptr, nullptr, nullptr);
    screen.background = CreateWindowExW(0, L"BenchWindow", L"", WS_VISIBLE, 0, 0, 240 * s, 294 * s, screen.frame,
                                        nullptr, nullptr, nullptr);
    screen.list = CreateWindowExW(0, L"BenchList", L"", WS_VISIBLE, 4 * s, 24 * s, 226 * s, (18 + 13 * kRows) * s,
                                  screen.background, nullptr, nullptr, nullptr);
    screen.scrollBar = CreateWindowExW(0, L"BenchWindow", L"", WS_CHILD | WS_VISIBLE, 212 * s, 18 * s, 14 * s,
                                       13 * kRows * s, screen.list, nullptr, nullptr, nullptr);
    platform::test::PumpUntilIdle();
    return screen;
}

void TearDown(const Screen& screen) {
    DestroyWindow(screen.frame);
    platform::test::PumpUntilIdle();
    DeleteObject(g_font);
}

void FullRepaint(benchmark::State& state) {
    Screen screen = BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        InvalidateRect(nullptr, nullptr, TRUE);
        platform::test::PumpUntilIdle();
    }
    TearDown(screen);
}

void ScrollOneRow(benchmark::State& state) {
    Screen screen = BuildScreen(static_cast<int>(state.range(0)));
    const int s = g_scale;
    const RECT data{0, 18 * s, 212 * s, (18 + 13 * kRows) * s};
    int step = 1;
    for (auto _ : state) {
        if (g_firstRow + step < 0 || g_firstRow + step > 40) step = -step;
        g_firstRow += step;
        ScrollWindowEx(screen.list, 0, -step * 13 * s, &data, &data, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
        UpdateWindow(screen.list);
    }
    TearDown(screen);
}

BENCHMARK(FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollOneRow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
