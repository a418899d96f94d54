// The control panel's password prompt ("cplmain.cpl", export "PromptForPasswd").
#include "cpl/control_panel.h"
#include "dialog/dialog_manager.h"
#include "display/display.h"
#include "shell/shell_windows.h"

#include <platform/controls.h>
#include <platform/device_password.h>
#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <string>

namespace platform::cpl {

namespace {

constexpr const wchar_t* kCaption = L"Password";
constexpr int kPromptText = 101;

void Place(HWND dialog, int id, int left, int top, int width, int height) {
    MoveWindow(GetDlgItem(dialog, id), left, top, width, height, TRUE);
}

// The work area above the menu-bar strip, as the device's dialogs: the request, the field, then
// OK and Cancel.
void Layout(HWND dialog) {
    RECT work = display::WorkArea();
    int s = DisplayScale();
    int w = work.right - work.left;
    // The dialog takes the work area's full width and ends at the top of the menu-bar strip, so
    // the template's own size is replaced.
    MoveWindow(dialog, work.left, work.top, w, shell::MenuBarStrip().top - work.top, TRUE);
    // Offsets scale with DisplayScale: with s = 2 the field sits 72 pixels down and is 32 pixels
    // narrower than the dialog.
    Place(dialog, kPromptText, 8 * s, 16 * s, w - 16 * s, 16 * s);
    Place(dialog, kDevicePasswordField, 8 * s, 36 * s, w - 16 * s, 20 * s);
    // Both buttons sit at the right edge: Cancel ends 8 scaled pixels from it, and OK ends 4
    // scaled pixels left of Cancel.
    Place(dialog, IDOK, w - 124 * s, 68 * s, 56 * s, 22 * s);
    Place(dialog, IDCANCEL, w - 64 * s, 68 * s, 56 * s, 22 * s);
}

// OK: the dialog ends only with the right password; the text typed is wiped from memory.
void Check(HWND dialog) {
    HWND field = GetDlgItem(dialog, kDevicePasswordField);
    // One extra character for the terminator GetWindowTextW writes; it is cut off afterwards, so
    // the check sees only what was typed.
    std::wstring typed(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    GetWindowTextW(field, typed.data(), static_cast<int>(typed.size()));
    typed.resize(typed.size() - 1);
    bool right = CheckDevicePassword(typed);
    std::fill(typed.begin(), typed.end(), L'\0');
    if (right) {
        EndDialog(dialog, IDOK);
        return;
    }
    // A wrong try empties the field, says so, and puts the focus back in the field; the dialog
    // stays open for another try.
    SetWindowTextW(field, L"");
    MessageBoxW(dialog, L"The password is not correct.", kCaption, MB_OK | MB_ICONHAND);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
}

INT_PTR PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Layout(dialog);
            // Returning FALSE after focusing the field keeps the dialog manager from moving the
            // focus to a default control.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kDevicePasswordField)), TRUE);
            return FALSE;
        case WM_COMMAND:
            // OK only runs the check, which ends the dialog when the password is right. Cancel,
            // which WM_CLOSE also sends through DefDlgProcW, ends it with IDCANCEL.
            if (LOWORD(wParam) == IDOK) Check(dialog);
            else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

DialogTemplate PromptTemplate() {
    using dialog::ControlItem, dialog::kButtonOrdinal, dialog::kEditOrdinal, dialog::kStaticOrdinal;
    DialogTemplate t;
    // The size given here is replaced by Layout in WM_INITDIALOG.
    t.style = WS_POPUP | DS_MODALFRAME;
    t.cx = 130;
    t.cy = 60;
    t.caption = kCaption;
    t.items = {
        ControlItem(kStaticOrdinal, kPromptText, SS_LEFT, L"Enter the device password:"),
        ControlItem(kEditOrdinal, kDevicePasswordField, WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, L""),
        ControlItem(kButtonOrdinal, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK"),
        ControlItem(kButtonOrdinal, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, L"Cancel"),
    };
    return t;
}

}  // namespace

process::BuiltinModule ControlPanelModule() {
    // PromptForPasswd is cast through a plain function-pointer type to FARPROC, so that it fits
    // the module's export list as the one entry.
    return process::BuiltinModule{L"cplmain.cpl", {{"PromptForPasswd", 0, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&PromptForPasswd))}}};
}

}  // namespace platform::cpl

// TRUE lets the user go on: no password is set, or the right one was typed. FALSE on Cancel, or
// when the stored password cannot be read.
BOOL PromptForPasswd(HWND owner) {
    // Only a device without a password lets the user in unasked; one whose password cannot be
    // read does not.
    DWORD state = platform::DevicePasswordState();
    if (state == ERROR_FILE_NOT_FOUND) return TRUE;
    if (state != ERROR_SUCCESS) {
        MessageBoxW(owner, L"The device password cannot be read.", platform::cpl::kCaption, MB_OK | MB_ICONHAND);
        return FALSE;
    }
    // Modal: returns only once the dialog has ended, and IDOK comes only from a correct password.
    return platform::dialog::DialogBox(nullptr, platform::cpl::PromptTemplate(), owner, platform::cpl::PromptProc, 0) ==
                   IDOK
               ? TRUE
               : FALSE;
}
