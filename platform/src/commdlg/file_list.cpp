/*
 * Implements the window procedure for the file dialogs' list of folders and files. Each window's
 * state (the entries, the selected index, the font and the row layout) is kept in a map keyed by
 * handle. That state is made at WM_CREATE and dropped at WM_DESTROY, and messages arriving without
 * it go to DefWindowProcW. FLM_SETENTRIES copies the rows, clears the selection, scrolls to the
 * top and lays the rows out again; WM_SIZE and WM_SETFONT lay them out again too. Paint draws only
 * the visible rows, and Tap turns a stylus y into a row and tells the parent.
 */
#include "commdlg/file_list.h"

#include "controls/control_states.h"
#include "controls/drawing.h"
#include "controls/notify_parent.h"
#include "controls/rows.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

namespace platform::commdlg {

namespace {

// `selected` indexes `entries`, with -1 for none; every replacement of `entries` resets it, so it
// cannot point past the end.
struct FileList {
    std::vector<FolderEntry> entries;
    int selected = -1;
    HFONT font = nullptr;
    controls::Rows rows;
};

// A function-local static, so one map serves every list window and is built on first use.
controls::ControlStates<FileList>& Lists() {
    static controls::ControlStates<FileList> lists;
    return lists;
}

void Arrange(HWND hwnd, FileList& list) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The row height follows the font, so this runs again whenever the entry count, the font or
    // the client size changes.
    list.rows.Arrange(hwnd, client, controls::Rows::HeightFor(hwnd, list.font), static_cast<int>(list.entries.size()),
                      true);
}

// A small folder drawn left of a folder's name.
void DrawFolderMark(HDC dc, int x, int y, int s) {
    // Both parts scale with `s`: with s = 2 the tab is 8×4 pixels and the body 20×14, starting 4
    // pixels down, so the whole mark is 9s = 18 pixels high.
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
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The previous font is put back before EndPaint.
    HGDIOBJ old = SelectObject(dc, list.font ? list.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    int s = DisplayScale();
    int count = static_cast<int>(list.entries.size());
    // Starts at the first row scrolled into view and stops at the first row whose top lies below
    // the client area.
    for (int i = list.rows.First(); i < count; ++i) {
        RECT row = list.rows.RectOf(i);
        if (row.top >= client.bottom) break;
        controls::Rows::PaintBackground(hwnd, dc, row, i == list.selected);
        const FolderEntry& entry = list.entries[static_cast<std::size_t>(i)];
        int height = row.bottom - row.top;
        // Centres the 9s-high mark: a 30-pixel row with s = 2 puts it (30 − 18) / 2 = 6 pixels
        // below the row's top.
        if (entry.isFolder) DrawFolderMark(dc, 3 * s, row.top + (height - 9 * s) / 2, s);
        // File names also start at 16s, past the mark's space from 3s to 13s, so every name lines
        // up whether or not it has a mark.
        RECT text{16 * s, row.top, row.right - 2 * s, row.bottom};
        DrawTextW(dc, entry.name.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

void Tap(HWND hwnd, FileList& list, int y) {
    // A negative result means the tap hit no row, for example below the last one.
    int row = list.rows.At(y);
    if (row < 0) return;
    // Read before `selected` is overwritten; otherwise every tap would look like a second tap.
    bool again = row == list.selected;
    list.selected = row;
    // The whole client area is invalidated, because the old selected row's highlight must go as
    // well.
    InvalidateRect(hwnd, nullptr, TRUE);
    // A folder opens at once (the parent then sets the folder's rows); a file on its second tap.
    controls::NotifyParent(hwnd, again || list.entries[static_cast<std::size_t>(row)].isFolder ? FLN_OPENED : FLN_SELECTED);
}

LRESULT FileListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FileList* list = Lists().Find(hwnd);
    switch (message) {
        case WM_CREATE:
            Lists().Create(hwnd);
            return 0;
        case WM_DESTROY:
            Lists().Erase(hwnd);
            return 0;
        default: break;
    }
    if (!list) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case FLM_SETENTRIES:
            // lParam points at the caller's vector; the assignment copies it, so the caller may
            // free it once the message returns.
            list->entries = *reinterpret_cast<const std::vector<FolderEntry>*>(lParam);
            list->selected = -1;
            list->rows.Rewind();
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
            // The cast to SHORT keeps a y above the window negative instead of a large unsigned
            // value.
            Tap(hwnd, *list, static_cast<SHORT>(HIWORD(lParam)));
            return 0;
        case WM_VSCROLL:
            list->rows.Scroll(hwnd, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Only the procedure and the name are set; everything else is left zero for RegisterSystemClass.
void RegisterFileListClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FileListProc;
    wc.lpszClassName = kFileListClass;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::commdlg
