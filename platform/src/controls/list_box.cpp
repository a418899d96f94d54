// The list box: rows of texts, one of them selected, scrolled by its own bar.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/drawing.h"
#include "controls/list_items.h"
#include "controls/notify_parent.h"
#include "controls/rows.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/window.h>

namespace platform::controls {

namespace {

// The order must match the fields of ItemMessages: add, insert, remove, reset, count, getText,
// getTextLength, setSelection, getSelection.
constexpr ItemMessages kMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                 LB_GETTEXT,    LB_GETTEXTLEN,   LB_SETCURSEL,    LB_GETCURSEL};

// The state of one list box window. A null font means the system font is used for measuring and
// drawing.
struct ListBox {
    ListItems items;
    HFONT font = nullptr;
    Rows rows;
};

ControlStates<ListBox>& ListBoxes() {
    static ControlStates<ListBox> boxes;
    return boxes;
}

// The border is 1 pixel wide with WS_BORDER and absent without it; layout and painting both call
// this, so the two agree.
int BorderOf(HWND hwnd) { return (StyleOf(hwnd) & WS_BORDER) ? 1 : 0; }

// Rows fill the client area inside the border and can always scroll. This runs after any size,
// style, font or item change.
void Arrange(HWND hwnd, ListBox& box) {
    RECT area;
    GetClientRect(hwnd, &area);
    InflateRect(&area, -BorderOf(hwnd), -BorderOf(hwnd));
    box.rows.Arrange(hwnd, area, Rows::HeightFor(hwnd, box.font), box.items.Count(), true);
}

void Paint(HWND hwnd, const ListBox& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The previous font is restored after the loop so the device context is left as it was found.
    HGDIOBJ old = SelectObject(dc, box.font ? box.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The text inset scales with the display.
    int margin = 2 * DisplayScale();
    for (int i = box.rows.First(); i < box.items.Count(); ++i) {
        RECT row = box.rows.RectOf(i);
        // Drawing stops at the first row that starts below the area. Rows above First() are never
        // visited.
        if (row.top >= box.rows.Area().bottom) break;
        Rows::PaintBackground(hwnd, dc, row, i == box.items.Selected());
        RECT text{row.left + margin, row.top, row.right - margin, row.bottom};
        DrawTextW(dc, box.items.Text(i).c_str(), -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, old);
    // The frame is drawn after the rows so they cannot cover it.
    if (BorderOf(hwnd)) DrawFrame(dc, client, 1, RGB(0, 0, 0));
    EndPaint(hwnd, &ps);
}

// `y` arrives sign-extended from lParam. A tap outside the rows, or on the row already selected,
// changes nothing and sends no notification.
void Tap(HWND hwnd, ListBox& box, int y) {
    int row = box.rows.At(y);
    if (row < 0 || row == box.items.Selected()) return;
    box.items.Select(row);
    InvalidateRect(hwnd, nullptr, FALSE);
    // Only taps notify, and only with LBS_NOTIFY; LB_SETCURSEL changes the selection silently.
    if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
}

// After one of the item messages: the rows as they are now, the selection in view.
void ItemsChanged(HWND hwnd, ListBox& box, UINT message) {
    // A new selection leaves the row count unchanged, so the rows only scroll to show it. A
    // selection of -1 makes Reveal do nothing.
    if (message == LB_SETCURSEL) {
        box.rows.Reveal(hwnd, box.items.Selected());
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    // Without the rewind, Arrange would keep the old first row for the new, empty contents.
    if (message == LB_RESETCONTENT) box.rows.Rewind();
    Arrange(hwnd, box);
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state exists only from WM_CREATE on; messages that arrive before it go to
    // DefWindowProcW.
    if (message == WM_CREATE) {
        ListBoxes().Create(hwnd);
        return 0;
    }
    ListBox* box = ListBoxes().Find(hwnd);
    if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
    // LBS_SORT is read on every message, so a style change affects the adds that follow it.
    bool sorted = StyleOf(hwnd) & LBS_SORT;
    // Item messages are answered before the switch, and only those that change the texts or the
    // selection trigger a re-layout.
    if (std::optional<LRESULT> answer = box->items.Handle(kMessages, sorted, message, wParam, lParam)) {
        if (kMessages.Changes(message)) ItemsChanged(hwnd, *box, message);
        return *answer;
    }
    switch (message) {
        case WM_DESTROY:
            ListBoxes().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *box);
            return 0;
        case WM_ERASEBKGND:
            // The background is left unerased because Paint fills the whole client area itself.
            return 1;
        case WM_SIZE:
        case WM_STYLECHANGED:
            Arrange(hwnd, *box);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            box->font = reinterpret_cast<HFONT>(wParam);
            Arrange(hwnd, *box);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(box->font);
        case WM_LBUTTONDOWN:
        // A double tap counts as a tap.
        case WM_LBUTTONDBLCLK:
            Tap(hwnd, *box, static_cast<SHORT>(HIWORD(lParam)));
            return 0;
        case WM_VSCROLL:
            box->rows.Scroll(hwnd, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListBoxClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListBoxProc;
    wc.lpszClassName = L"ListBox";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
