#include "commdlg/file_list.h"

#include "controls/control_states.h"
#include "controls/drawing.h"
#include "controls/notify_parent.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>

namespace platform::commdlg {

namespace {

constexpr int kScrollBarId = 1;

struct FileList {
    std::vector<FolderEntry> entries;
    int selected = -1;
    int top = 0;  // the first row shown
    HFONT font = nullptr;
    HWND scrollBar = nullptr;
};

controls::ControlStates<FileList>& Lists() {
    static controls::ControlStates<FileList> lists;
    return lists;
}

int RowHeight(HWND hwnd, const FileList& list) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, list.font ? list.font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight + 4 * DisplayScale();
}

int VisibleRows(HWND hwnd, const FileList& list) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, client.bottom / RowHeight(hwnd, list));
}

int ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Shows the scroll bar when the rows do not all fit, and sets its range, page and position.
void Arrange(HWND hwnd, FileList& list) {
    RECT client;
    GetClientRect(hwnd, &client);
    int rows = VisibleRows(hwnd, list);
    int count = static_cast<int>(list.entries.size());
    list.top = std::clamp(list.top, 0, std::max(0, count - rows));
    MoveWindow(list.scrollBar, client.right - ScrollBarWidth(), 0, ScrollBarWidth(), client.bottom, TRUE);
    ShowWindow(list.scrollBar, count > rows ? SW_SHOWNA : SW_HIDE);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), static_cast<UINT>(rows),
                    list.top, 0};
    SetScrollInfo(list.scrollBar, SB_CTL, &info, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A small folder drawn left of a folder's name.
void DrawFolderMark(HDC dc, int x, int y, int s) {
    RECT tab{x, y, x + 4 * s, y + 2 * s};
    RECT body{x, y + 2 * s, x + 10 * s, y + 9 * s};
    controls::FillSolid(dc, tab, RGB(224, 176, 64));
    controls::FillSolid(dc, body, RGB(224, 176, 64));
}

void Paint(HWND hwnd, const FileList& list) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsWindowVisible(list.scrollBar)) client.right -= ScrollBarWidth();
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, list.font ? list.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    int s = DisplayScale();
    int height = RowHeight(hwnd, list);
    int count = static_cast<int>(list.entries.size());
    for (int i = list.top, y = 0; i < count && y < client.bottom; ++i, y += height) {
        RECT row{0, y, client.right, y + height};
        bool selected = i == list.selected;
        if (selected) FillRect(dc, &row, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const FolderEntry& entry = list.entries[static_cast<std::size_t>(i)];
        if (entry.isFolder) DrawFolderMark(dc, 3 * s, y + (height - 9 * s) / 2, s);
        RECT text{16 * s, y, client.right - 2 * s, y + height};
        DrawTextW(dc, entry.name.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

void Tap(HWND hwnd, FileList& list, int y) {
    int row = list.top + y / RowHeight(hwnd, list);
    if (y < 0 || row >= static_cast<int>(list.entries.size())) return;
    bool again = row == list.selected;
    list.selected = row;
    InvalidateRect(hwnd, nullptr, TRUE);
    // A folder opens at once (the parent then sets the folder's rows); a file on its second tap.
    controls::NotifyParent(hwnd, again || list.entries[static_cast<std::size_t>(row)].isFolder ? FLN_OPENED : FLN_SELECTED);
}

void Scroll(HWND hwnd, FileList& list, WORD code, int thumb) {
    int rows = VisibleRows(hwnd, list);
    switch (code) {
        case SB_LINEUP: list.top -= 1; break;
        case SB_LINEDOWN: list.top += 1; break;
        case SB_PAGEUP: list.top -= rows; break;
        case SB_PAGEDOWN: list.top += rows; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: list.top = thumb; break;
        default: return;
    }
    Arrange(hwnd, list);
}

LRESULT FileListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FileList* list = Lists().Find(hwnd);
    switch (message) {
        case WM_CREATE: {
            FileList& created = Lists().Create(hwnd);
            created.scrollBar = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd,
                                                reinterpret_cast<HMENU>(kScrollBarId), nullptr, nullptr);
            return created.scrollBar ? 0 : -1;
        }
        case WM_DESTROY:
            Lists().Erase(hwnd);
            return 0;
        default: break;
    }
    if (!list) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case FLM_SETENTRIES:
            list->entries = *reinterpret_cast<const std::vector<FolderEntry>*>(lParam);
            list->selected = -1;
            list->top = 0;
            Arrange(hwnd, *list);
            return 0;
        case FLM_GETSELECTION:
            return list->selected;
        case WM_SETFONT:
            list->font = reinterpret_cast<HFONT>(wParam);
            Arrange(hwnd, *list);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(list->font);
        case WM_SIZE:
            Arrange(hwnd, *list);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *list);
            return 0;
        case WM_LBUTTONDOWN:
            Tap(hwnd, *list, static_cast<SHORT>(HIWORD(lParam)));
            return 0;
        case WM_VSCROLL:
            Scroll(hwnd, *list, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterFileListClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FileListProc;
    wc.lpszClassName = kFileListClass;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::commdlg
