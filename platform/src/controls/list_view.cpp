// The list view in report view: rows of texts in columns under a header.
#include "controls/cell_text.h"
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/rows.h"
#include "window/window_class.h"

#include <platform/gdi.h>
#include <platform/listview.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::controls {

namespace {

// `width` is in pixels and never negative; `format` is an LVCFMT_ value passed to cell drawing.
struct Column {
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;  // the text of each item the column shows
};

// An item's texts by subitem; 0 is its own.
using Item = std::vector<std::wstring>;

// Columns and header items are inserted at the same position, so a column's index is also its
// header item's index.
struct ListView {
    std::vector<Column> columns;
    std::vector<Item> items;
    HWND header = nullptr;
    HFONT font = nullptr;
    Rows rows;
};

ControlStates<ListView>& ListViews() {
    static ControlStates<ListView> views;
    return views;
}

// Any view other than report draws only each item's own text, one per row, with no header.
bool IsReport(HWND hwnd) { return (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }

// In report view the header takes the top of the client area (as HDM_LAYOUT places it) and the
// rows what it leaves.
void Arrange(HWND hwnd, ListView& view) {
    RECT area;
    GetClientRect(hwnd, &area);
    if (IsReport(hwnd)) {
        // HDM_LAYOUT shrinks `area` through the HDLAYOUT pointer and fills `place` for the header,
        // so the rows get what the header leaves.
        WINDOWPOS place{};
        HDLAYOUT layout{&area, &place};
        SendMessageW(view.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        SetWindowPos(view.header, place.hwndInsertAfter, place.x, place.y, place.cx, place.cy,
                     place.flags | SWP_SHOWWINDOW);
    } else {
        ShowWindow(view.header, SW_HIDE);
    }
    // The rows scroll unless LVS_NOSCROLL is set.
    view.rows.Arrange(hwnd, area, Rows::HeightFor(hwnd, view.font), static_cast<int>(view.items.size()),
                      !(StyleOf(hwnd) & LVS_NOSCROLL));
}

// Items may hold fewer texts than there are columns, because SetItemText grows an item only up to
// the subitem it sets; a missing or negative subitem reads as one shared empty string.
const std::wstring& TextOf(const Item& item, int subItem) {
    static const std::wstring none;
    return subItem >= 0 && static_cast<std::size_t>(subItem) < item.size() ? item[static_cast<std::size_t>(subItem)]
                                                                            : none;
}

void Paint(HWND hwnd, const ListView& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, view.font ? view.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    bool report = IsReport(hwnd);
    for (int i = view.rows.First(); i < static_cast<int>(view.items.size()); ++i) {
        RECT row = view.rows.RectOf(i);
        if (row.top >= view.rows.Area().bottom) break;
        // Rows are always painted unselected.
        Rows::PaintBackground(hwnd, dc, row, false);
        const Item& item = view.items[static_cast<std::size_t>(i)];
        if (!report) {
            DrawCellText(dc, row, TextOf(item, 0), LVCFMT_LEFT);
            continue;
        }
        // Cells run left to right from the row's left edge in column order, each as wide as its
        // column.
        int x = row.left;
        for (const Column& column : view.columns) {
            RECT cell{x, row.top, x + column.width, row.bottom};
            DrawCellText(dc, cell, TextOf(item, column.subItem), column.format);
            x = cell.right;
        }
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT InsertColumn(HWND hwnd, ListView& view, WPARAM index, const LVCOLUMNW* record) {
    if (!record) return -1;
    // An index past the end appends: with 3 columns, an index of 10 inserts at 3.
    auto at = static_cast<int>(std::min<std::size_t>(index, view.columns.size()));
    Column column;
    if (record->mask & LVCF_WIDTH) column.width = std::max(0, record->cx);
    if (record->mask & LVCF_FMT) column.format = record->fmt;
    // Without LVCF_SUBITEM, a column shows the subitem numbered like its insert position.
    column.subItem = (record->mask & LVCF_SUBITEM) ? record->iSubItem : at;
    view.columns.insert(view.columns.begin() + at, column);
    // The header item copies the column's width and format; it gets a title only when LVCF_TEXT is
    // set and the text is not null.
    HDITEMW title{HDI_WIDTH | HDI_FORMAT, column.width, nullptr, nullptr, 0, column.format, 0, 0, 0};
    if ((record->mask & LVCF_TEXT) && record->pszText) {
        title.mask |= HDI_TEXT;
        title.pszText = record->pszText;
    }
    SendMessageW(view.header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&title));
    InvalidateRect(hwnd, nullptr, FALSE);
    // Answers the position actually used, which may differ from the one asked for.
    return at;
}

LRESULT InsertItem(HWND hwnd, ListView& view, const LVITEMW* record) {
    // Only whole items (subitem 0) can be inserted. A negative iItem inserts at 0 and one past the
    // end appends; each new item starts with a single text.
    if (!record || record->iSubItem != 0) return -1;
    std::size_t at = std::min(static_cast<std::size_t>(std::max(0, record->iItem)), view.items.size());
    Item item(1);
    if ((record->mask & LVIF_TEXT) && record->pszText) item[0] = record->pszText;
    view.items.insert(view.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // The row count changed, so the rows are laid out again, which also repaints.
    Arrange(hwnd, view);
    return static_cast<LRESULT>(at);
}

Item* ItemAt(ListView& view, WPARAM index) {
    // wParam is unsigned, so a negative index sent by the caller arrives as a huge value and fails
    // this one comparison.
    return index < view.items.size() ? &view.items[index] : nullptr;
}

BOOL SetItemText(HWND hwnd, ListView& view, WPARAM index, const LVITEMW* record) {
    Item* item = ItemAt(view, index);
    if (!item || !record || record->iSubItem < 0) return FALSE;
    auto subItem = static_cast<std::size_t>(record->iSubItem);
    // An item with 1 text given subitem 3 grows to 4 texts; subitems 1 and 2 stay empty.
    if (item->size() <= subItem) item->resize(subItem + 1);
    (*item)[subItem] = record->pszText ? record->pszText : L"";
    // The row count is unchanged, so a repaint is enough.
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT GetItemText(ListView& view, WPARAM index, LVITEMW* record) {
    Item* item = ItemAt(view, index);
    // Failure and an empty text both answer 0.
    if (!item || !record || !record->pszText || record->cchTextMax <= 0) return 0;
    const std::wstring& text = TextOf(*item, record->iSubItem);
    // Truncates to leave room for the terminator: "Report" with cchTextMax 4 copies "Rep" and
    // answers 3.
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(record->cchTextMax - 1));
    std::copy_n(text.begin(), count, record->pszText);
    record->pszText[count] = L'\0';
    return static_cast<LRESULT>(count);
}

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ListView& created = ListViews().Create(hwnd);
        // The header starts hidden; Arrange shows it in report view. Answering -1 when it cannot
        // be created makes the list view's creation fail.
        created.header = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        return created.header ? 0 : -1;
    }
    ListView* view = ListViews().Find(hwnd);
    if (!view) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            ListViews().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *view);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
        case WM_STYLECHANGED:
            Arrange(hwnd, *view);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            view->font = reinterpret_cast<HFONT>(wParam);
            // The header gets the same font so the column titles match the rows.
            SendMessageW(view->header, WM_SETFONT, wParam, lParam);
            Arrange(hwnd, *view);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(view->font);
        case WM_VSCROLL:
            view->rows.Scroll(hwnd, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
            return 0;
        case LVM_INSERTCOLUMNW:
            return InsertColumn(hwnd, *view, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_INSERTITEMW:
            return InsertItem(hwnd, *view, reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW:
            return SetItemText(hwnd, *view, wParam, reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMTEXTW:
            return GetItemText(*view, wParam, reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMCOUNT:
            return static_cast<LRESULT>(view->items.size());
        case LVM_DELETEALLITEMS:
            view->items.clear();
            // The rewind makes the next Arrange start from the top instead of keeping the old
            // first row.
            view->rows.Rewind();
            Arrange(hwnd, *view);
            return TRUE;
        case LVM_GETHEADER:
            return reinterpret_cast<LRESULT>(view->header);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListViewClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListViewProc;
    wc.lpszClassName = WC_LISTVIEWW;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
