// The combo box as a drop-down list: a field showing the selected text, and a list box that drops
// down below it while the user picks a row.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/drawing.h"
#include "controls/list_items.h"
#include "controls/notify_parent.h"
#include "controls/rows.h"
#include "display/display.h"
#include "window/modal_loop.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>
#include <string>

namespace platform::controls {

namespace {

constexpr ItemMessages kMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                 CB_GETLBTEXT,  CB_GETLBTEXTLEN, CB_SETCURSEL,    CB_GETCURSEL};

struct ComboBox {
    ListItems items;
    HFONT font = nullptr;
    int field = 0;            // the field's height: the window's
    int reach = 0;            // the height it was given: how far down the dropped list may reach
    HWND dropped = nullptr;   // the list while it is dropped down
};

ControlStates<ComboBox>& ComboBoxes() {
    static ControlStates<ComboBox> boxes;
    return boxes;
}

// A row of text inside a frame.
int FieldHeight(HWND hwnd, HFONT font) { return Rows::HeightFor(hwnd, font) + 2; }

// The window takes the field's height.
void FitToField(HWND hwnd, const ComboBox& box) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, box.field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window text follows the selection.
void ShowSelection(HWND hwnd, const ComboBox& box) {
    int selected = box.items.Selected();
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(selected >= 0 ? box.items.Text(selected).c_str() : L""));
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, const ComboBox& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    DrawBox(dc, client, 1, RGB(0, 0, 0), RGB(255, 255, 255));
    bool enabled = !(StyleOf(hwnd) & WS_DISABLED);
    int s = DisplayScale();
    int button = GetSystemMetrics(SM_CXVSCROLL);
    RECT arrow{client.right - button, client.top, client.right, client.bottom};
    DrawBox(dc, arrow, 1, RGB(0, 0, 0), RGB(208, 208, 208));
    int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    POINT points[3] = {{cx - 3 * s, cy - s}, {cx + 3 * s, cy - s}, {cx, cy + 2 * s}};
    FillShape(dc, points, 3, enabled ? RGB(0, 0, 0) : RGB(144, 144, 144));
    if (box.items.Selected() >= 0) {
        HGDIOBJ old = SelectObject(dc, box.font ? box.font : GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
        RECT text{client.left + 1 + 2 * s, client.top + 1, arrow.left - 2 * s, client.bottom - 1};
        DrawTextW(dc, box.items.Text(box.items.Selected()).c_str(), -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

// Opens a list box of the texts below the field (above it when the screen has no room below),
// as many rows high as the combo box's height reaches (at least one, at most all of them).
HWND OpenList(HWND hwnd, const ComboBox& box) {
    RECT field;
    GetWindowRect(hwnd, &field);
    int row = Rows::HeightFor(hwnd, box.font);
    int rows = std::clamp((box.reach - box.field - 2) / row, 1, std::max(1, box.items.Count()));
    int height = rows * row + 2;
    int top = field.bottom;
    if (top + height > display::Screen().bottom) top = std::max(display::Screen().top, field.top - height);
    HWND list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"ListBox", L"", WS_POPUP | WS_BORDER, field.left,
                                top, field.right - field.left, height, hwnd, nullptr, nullptr, nullptr);
    if (!list) return nullptr;
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    for (int i = 0; i < box.items.Count(); ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(box.items.Text(i).c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(box.items.Selected()), 0);
    ShowWindow(list, SW_SHOWNA);
    return list;
}

// What a dropped list says: its texts.
std::wstring TextOf(const ComboBox& box) {
    std::wstring text = L"List:";
    for (int i = 0; i < box.items.Count(); ++i) text += (i ? L", " : L" ") + box.items.Text(i);
    return text;
}

// Drops the list down and waits until the user picks a row (the stylus lifted on the list) or
// taps anywhere else; the row picked becomes the selection.
void Drop(HWND hwnd, ComboBox& box) {
    HWND list = OpenList(hwnd, box);
    if (!list) return;
    box.dropped = list;
    bool picked = false, closed = false;
    const window::ModalEnd end = window::RunModalLoop([&] { return closed || !IsWindow(list); },
                         [&](MSG& msg) {
                             switch (msg.message) {
                                 case WM_LBUTTONDOWN:
                                 case WM_LBUTTONDBLCLK:
                                 case WM_NCLBUTTONDOWN:
                                     if (msg.hwnd == list) return false;  // a row, or the list's bar
                                     closed = true;  // the tap closes the list and goes no further
                                     return true;
                                 case WM_LBUTTONUP:
                                     if (msg.hwnd != list) return false;
                                     picked = closed = true;
                                     return true;
                                 default:
                                     return false;
                             }
                         });
    int row = picked && IsWindow(list) ? static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) : -1;
    if (IsWindow(list)) DestroyWindow(list);
    ComboBox* now = ComboBoxes().Find(hwnd);  // the loop may have destroyed it
    if (end == window::ModalEnd::kUnanswered) SayUnanswered(now ? TextOf(*now) : L"List:", L"Nothing chosen");
    if (!now) return;
    now->dropped = nullptr;
    if (row < 0 || row == now->items.Selected() || !now->items.Select(row)) return;
    ShowSelection(hwnd, *now);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ComboBox& created = ComboBoxes().Create(hwnd);
        created.field = FieldHeight(hwnd, nullptr);
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));  // the text is the selection's
        return 0;
    }
    ComboBox* box = ComboBoxes().Find(hwnd);
    if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
    bool sorted = StyleOf(hwnd) & CBS_SORT;
    if (std::optional<LRESULT> answer = box->items.Handle(kMessages, sorted, message, wParam, lParam)) {
        if (kMessages.Changes(message)) ShowSelection(hwnd, *box);
        return *answer;
    }
    switch (message) {
        case WM_DESTROY:
            ComboBoxes().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *box);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            // Any other height than the field's is how far the list may reach; the field stays.
            if (HIWORD(lParam) != box->field) {
                box->reach = HIWORD(lParam);
                FitToField(hwnd, *box);
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_ENABLE:
        case WM_STYLECHANGED:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            box->font = reinterpret_cast<HFONT>(wParam);
            box->field = FieldHeight(hwnd, box->font);
            FitToField(hwnd, *box);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(box->font);
        case WM_SETTEXT: {
            int row = lParam ? box->items.Find(reinterpret_cast<LPCWSTR>(lParam)) : -1;
            if (row < 0) return CB_ERR;
            box->items.Select(row);
            ShowSelection(hwnd, *box);
            return TRUE;
        }
        case CB_GETDROPPEDSTATE:
            return box->dropped ? TRUE : FALSE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!box->dropped) Drop(hwnd, *box);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboBoxClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ComboBoxProc;
    wc.lpszClassName = L"ComboBox";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
