// Moving through a dialog with the keys: IsDialogMessageW, the tab stops, the focus on a control.
#include "dialog/dialog_manager.h"
#include "window/window.h"

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <vector>

namespace platform::dialog {

namespace {

// Hidden or disabled controls are skipped by Tab and by the first focus in CreateFromTemplate.
bool IsTabStop(HWND hwnd) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The child of the dialog that holds `hwnd` (itself, or an ancestor below the dialog).
HWND ControlHolding(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    // Null when hwnd is not below the dialog, since the walk runs off the top of the tree.
    return hwnd;
}

// The id a return key presses: the default push button, else IDOK.
int DefaultId(HWND dialog) {
    // The first visible child in z-order reporting DLGC_DEFPUSHBUTTON wins; without one, Return
    // presses IDOK.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) && IsWindowVisible(child))
            return static_cast<int>(GetWindowLongPtrW(child, GWL_ID));
    return IDOK;
}

// The keys the dialog itself answers; true when it took the key.
bool DialogKey(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    // The dialog never claims a key itself; any other target is asked whether it wants Tab or all
    // keys.
    LRESULT wants = msg.hwnd == dialog ? 0 : SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0);
    switch (msg.wParam) {
        case VK_TAB:
            if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
            // A wParam of 1 while Shift is held moves back, 0 moves forward.
            SendMessageW(dialog, WM_NEXTDLGCTL, (GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return true;
        case VK_RETURN:
            if (wants & DLGC_WANTALLKEYS) return false;
            PressButton(dialog, DefaultId(dialog));
            return true;
        case VK_ESCAPE:
            if (wants & DLGC_WANTALLKEYS) return false;
            PressButton(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

void PressButton(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool IsInsideDialog(HWND dialog, HWND hwnd) {
    window::Window* outer = window::Lookup(dialog);
    window::Window* inner = window::Lookup(hwnd);
    return outer && inner && window::IsSelfOrAncestor(outer, inner);
}

HWND NextTabStop(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsTabStop(child)) stops.push_back(child);
    if (stops.empty()) return nullptr;
    HWND current = from ? ControlHolding(dialog, from) : nullptr;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] != current) continue;
        // Wraps round: with three stops and the focus on the first, previous gives (0 + 3 - 1) % 3
        // = 2, next gives 1.
        return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
    }
    // A null from, or one holding no stop, starts at the first stop forward or the last going
    // back.
    return previous ? stops.back() : stops.front();
}

void FocusControl(HWND dialog, HWND control) {
    SetFocus(control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
    if (DialogInfo* info = Info(dialog)) info->focus = control;
}

}  // namespace platform::dialog

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    // Outside the dialog, FALSE leaves dispatching to the caller; everything else returns TRUE,
    // taken as a key or dispatched here.
    if (!msg || !IsWindow(dialog) || !msg->hwnd || !platform::dialog::IsInsideDialog(dialog, msg->hwnd)) return FALSE;
    if (platform::dialog::DialogKey(dialog, *msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
