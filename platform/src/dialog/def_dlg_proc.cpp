// The "Dialog" class: the dialog manager's state per dialog and DefDlgProcW, which calls the
// dialog procedure and does the dialog's default work with what it leaves.
#include "controls/drawing.h"
#include "dialog/dialog_manager.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <unordered_map>

namespace platform::dialog {

namespace {

// The dialog state, keyed by window handle and owned by this map. AttachDialog adds entries, and
// Forget removes them when WM_DESTROY passes through DefDlgProcW.
std::unordered_map<HWND, std::unique_ptr<DialogInfo>>& Infos() {
    static std::unordered_map<HWND, std::unique_ptr<DialogInfo>> infos;
    return infos;
}

// The messages whose result a dialog procedure returns itself rather than in DWL_MSGRESULT.
bool ReturnsItsOwnResult(UINT message) {
    // For these messages a nonzero return from the procedure is the result itself; for all others
    // it only says the message was handled.
    return message == WM_INITDIALOG || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON || message == WM_COMPAREITEM ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The focus goes back to where it was in the dialog, else to its first tab stop.
void RestoreFocus(HWND dialog, DialogInfo& info) {
    // The focus saved at deactivation may be stale: destroyed, no longer inside the dialog, or the
    // dialog itself. Then the first tab stop is taken, and with none no control gets the focus.
    HWND target = info.focus;
    if (!target || !IsWindow(target) || !IsInsideDialog(dialog, target) || target == dialog)
        target = NextTabStop(dialog, nullptr, false);
    if (target) SetFocus(target);
}

LRESULT DefaultWork(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = Info(dialog);
    switch (message) {
        // Paints the whole client area white and returns 1, so the background counts as erased.
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            return 1;
        }
        case WM_PAINT: {
            // A dialog with a frame in its style gets a line round its edge.
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dialog, &ps);
            if (GetWindowLongW(dialog, GWL_STYLE) & (WS_BORDER | WS_DLGFRAME)) {
                RECT client;
                GetClientRect(dialog, &client);
                controls::DrawFrame(dc, client, 1, RGB(0, 0, 0));
            }
            EndPaint(dialog, &ps);
            return 0;
        }
        // Closing acts as a click on Cancel: the procedure gets WM_COMMAND with IDCANCEL and the
        // button's handle, which is null when the dialog has no such button.
        case WM_CLOSE:
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_NEXTDLGCTL: {
            // A nonzero LOWORD(lParam) means wParam is the control to focus. Otherwise the target
            // is the tab stop next to the current focus, with wParam != 0 as NextTabStop's
            // direction flag. A target outside the dialog is ignored.
            HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                         : NextTabStop(dialog, GetFocus(), wParam != 0);
            if (target && IsInsideDialog(dialog, target)) FocusControl(dialog, target);
            return 0;
        }
        case WM_ACTIVATE:
            if (!info) break;
            // On deactivation the focused control inside the dialog is remembered, so that
            // reactivation and WM_SETFOCUS can give the focus back to it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && focus != dialog && IsInsideDialog(dialog, focus)) info->focus = focus;
            } else {
                RestoreFocus(dialog, *info);
            }
            return 0;
        case WM_SETFOCUS:
            if (info) RestoreFocus(dialog, *info);
            return 0;
        case WM_SETFONT:
            if (info) {
                // A font the dialog made itself is deleted when it is replaced, unless the same
                // handle is set again. The new font is the sender's, so it is marked as not owned
                // and Forget leaves it.
                if (info->ownsFont && info->font != reinterpret_cast<HFONT>(wParam)) DeleteObject(info->font);
                info->font = reinterpret_cast<HFONT>(wParam);
                info->ownsFont = false;
                info->baseUnits = BaseUnitsOf(info->font);
            }
            return 0;
        case WM_GETFONT:
            return info ? reinterpret_cast<LRESULT>(info->font) : 0;
        default:
            break;
    }
    return DefWindowProcW(dialog, message, wParam, lParam);
}

}  // namespace

// An owned font is deleted before the entry is dropped; a handle with no entry is left alone.
void Forget(HWND dialog) {
    DialogInfo* info = Info(dialog);
    if (!info) return;
    if (info->ownsFont) DeleteObject(info->font);
    Infos().erase(dialog);
}

DialogInfo* Info(HWND dialog) {
    auto it = Infos().find(dialog);
    return it == Infos().end() ? nullptr : it->second.get();
}

DialogInfo& AttachDialog(HWND hwnd, DLGPROC proc, HFONT font, bool ownsFont, bool modal) {
    // A handle attached again gets a new DialogInfo in place of the old one.
    auto& info = Infos()[hwnd];
    info = std::make_unique<DialogInfo>();
    info->font = font;
    info->ownsFont = ownsFont;
    info->baseUnits = BaseUnitsOf(font);
    info->modal = modal;
    // DefDlgProcW reads the procedure back from this slot on every message.
    SetWindowLongPtrW(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    return *info;
}

void RegisterDialogClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefDlgProcW;
    // DLGWINDOWEXTRA reserves the window words behind DWL_MSGRESULT and DWL_DLGPROC.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"Dialog";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::dialog

using namespace platform::dialog;

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Cleared first, so a procedure that handles a message without setting a result returns 0.
    SetWindowLongPtrW(dialog, DWL_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWL_DLGPROC));
    INT_PTR handled = proc ? proc(dialog, message, wParam, lParam) : 0;
    // Dropped after the procedure ran, so the procedure still saw the dialog's state during
    // WM_DESTROY.
    if (message == WM_DESTROY) Forget(dialog);  // whoever handled it
    // When the procedure handled the message, its result is used and no default work is done.
    if (handled) {
        if (ReturnsItsOwnResult(message)) return handled;
        // The result is read as the 32-bit value SetWindowLongW writes; IsWindow: the procedure
        // may have destroyed the dialog.
        return IsWindow(dialog) ? static_cast<LONG>(GetWindowLongPtrW(dialog, DWL_MSGRESULT)) : 0;
    }
    // An unhandled message after the procedure destroyed the dialog gets 0 and no default work.
    if (!IsWindow(dialog)) return 0;
    return DefaultWork(dialog, message, wParam, lParam);
}
