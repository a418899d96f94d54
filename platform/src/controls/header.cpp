// The header: a row of column titles a list view lays out across its top.
#include "controls/cell_text.h"
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/drawing.h"
#include "controls/rows.h"
#include "window/window_class.h"

#include <platform/gdi.h>
#include <platform/listview.h>
#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::controls {

namespace {

// Keeps, for each header window, a list of column titles with widths and alignment, and draws them
// left to right as framed cells. HeaderProc creates the state on WM_CREATE and erases it on
// WM_DESTROY, and any message without state goes to the default procedure. Between those,
// HDM_INSERTITEMW adds titles, HDM_LAYOUT places the header across the top of a caller's
// rectangle, and WM_PAINT draws. The state lives in a ControlStates table keyed by window and is
// looked up for each message.
struct Title {
    std::wstring text;
    int width = 0;
    int format = HDF_LEFT;
};

struct Header {
    std::vector<Title> titles;
    HFONT font = nullptr;
};

ControlStates<Header>& Headers() {
    static ControlStates<Header> headers;
    return headers;
}

void Paint(HWND hwnd, const Header& header) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area is filled first; WM_ERASEBKGND does no erasing.
    FillSolid(dc, client, RGB(208, 208, 208));
    HGDIOBJ old = SelectObject(dc, header.font ? header.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    int x = client.left;
    for (const Title& title : header.titles) {
        // Each title starts where the one before ended, so the cells follow the order in `titles`;
        // a title of width 0 takes no space.
        RECT box{x, client.top, x + title.width, client.bottom};
        DrawFrame(dc, box, 1, RGB(128, 128, 128));
        DrawCellText(dc, box, title.text, title.format);
        x = box.right;
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT Insert(HWND hwnd, Header& header, WPARAM index, const HDITEMW* item) {
    if (!item) return -1;
    Title title;
    if ((item->mask & HDI_TEXT) && item->pszText) title.text = item->pszText;
    // A negative width is stored as 0.
    if (item->mask & HDI_WIDTH) title.width = std::max(0, item->cxy);
    if (item->mask & HDI_FORMAT) title.format = item->fmt;
    // An index past the end appends; the index actually used is returned, and -1 is returned for a
    // missing item.
    auto at = static_cast<int>(std::min<std::size_t>(index, header.titles.size()));
    header.titles.insert(header.titles.begin() + at, std::move(title));
    InvalidateRect(hwnd, nullptr, FALSE);
    return at;
}

BOOL Layout(HWND hwnd, const Header& header, HDLAYOUT* layout) {
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT& area = *layout->prc;
    // The height is the row height that Rows::HeightFor gives for the font, cut to the height of
    // the given area.
    int height = std::min(Rows::HeightFor(hwnd, header.font), static_cast<int>(area.bottom - area.top));
    *layout->pwpos = WINDOWPOS{hwnd, nullptr, area.left, area.top, area.right - area.left, std::max(0, height),
                               SWP_NOZORDER | SWP_NOACTIVATE};
    // The caller's rectangle is moved down by the header's height, so it then describes the space
    // left below the header.
    area.top += layout->pwpos->cy;
    return TRUE;
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Headers().Create(hwnd);
        return 0;
    }
    Header* header = Headers().Find(hwnd);
    if (!header) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            Headers().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *header);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
            header->font = reinterpret_cast<HFONT>(wParam);
            // The header repaints only when the low word of lParam asks for a redraw.
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(header->font);
        case HDM_INSERTITEMW:
            return Insert(hwnd, *header, wParam, reinterpret_cast<const HDITEMW*>(lParam));
        case HDM_GETITEMCOUNT:
            return static_cast<LRESULT>(header->titles.size());
        case HDM_LAYOUT:
            return Layout(hwnd, *header, reinterpret_cast<HDLAYOUT*>(lParam));
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterHeaderClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HeaderProc;
    // No background brush is set; Paint fills the client area itself.
    wc.lpszClassName = WC_HEADERW;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
