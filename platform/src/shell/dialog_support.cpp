// The shell's help for dialogs and full-screen windows: SHInitDialog, SHHandleWMActivate and
// SHHandleWMSettingChange.
#include "display/display.h"
#include "shell/shell_windows.h"
#include "window/window.h"

#include <platform/input.h>
#include <platform/shell.h>
#include <platform/window.h>

using namespace platform::shell;

namespace {

// True when `hwnd` is `outer` or lies inside it (an owned window does not).
bool Inside(HWND outer, HWND hwnd) {
    platform::window::Window* o = platform::window::Lookup(outer);
    platform::window::Window* w = platform::window::Lookup(hwnd);
    return o && w && platform::window::IsSelfOrAncestor(o, w);
}

bool ValidActivateInfo(const SHACTIVATEINFO* info) {
    // Either the 12-byte record or this host's full record is accepted. A null pointer or any
    // other size makes the callers return FALSE without touching the record.
    return info && (info->cbSize == 12 || info->cbSize == sizeof(SHACTIVATEINFO));
}

}  // namespace

BOOL SHInitDialog(PSHINITDLGINFO info) {
    // The flags are read only when SHIDIM_FLAGS marks them as valid.
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg)) return FALSE;
    WindowState* state = StateOf(info->hDlg);
    if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) {
        RECT work = platform::display::WorkArea();
        SetWindowPos(info->hDlg, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // SHHandleWMSettingChange resizes only dialogs carrying this mark, so only a dialog made
        // full-screen here follows the input panel.
        state->fullScreenDialog = true;
    }
    if (info->dwFlags & SHIDIF_DONEBUTTON) SHDoneButton(info->hDlg, SHDB_SHOW);
    return TRUE;
}

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (!IsWindow(hwnd) || !ValidActivateInfo(info)) return FALSE;
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Focus is remembered only when it lies inside `hwnd`, so reactivation never pulls focus
        // from another window.
        info->hwndLastFocus = focus && Inside(hwnd, focus) ? focus : nullptr;
        // The panel's state at deactivation, restored on the next activation.
        info->fSipOnDeactivation = InputPanelUp() ? 1 : 0;
        info->fActive = 0;
        return TRUE;
    }
    info->fActive = 1;
    // The stored handle is checked again because the window may have been destroyed or moved out
    // of `hwnd` meanwhile.
    if (info->hwndLastFocus && IsWindow(info->hwndLastFocus) && Inside(hwnd, info->hwndLastFocus))
        SetFocus(info->hwndLastFocus);
    // Restores the panel: if it was up at deactivation and is down now, it is raised again.
    if (info->fSipOnDeactivation != (InputPanelUp() ? 1u : 0u)) SetInputPanel(info->fSipOnDeactivation != 0);
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* info) {
    // SetInputPanel sends exactly this setting change to top windows whenever the panel's state
    // changes.
    if (!IsWindow(hwnd) || wParam != SPI_SETSIPINFO) return FALSE;
    WindowState* state = StateOf(hwnd);
    if (!state || !state->fullScreenDialog) return FALSE;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    RECT visible = VisibleDesktop();
    // Left, top and width are kept and only the bottom edge moves. With a top of 26 and a visible
    // bottom of 240, the height becomes 214.
    MoveWindow(hwnd, rect.left, rect.top, rect.right - rect.left, visible.bottom - rect.top, TRUE);
    // The record is optional: the window is resized even when `info` is missing or has the wrong
    // size.
    if (ValidActivateInfo(info)) info->fSipUp = InputPanelUp() ? 1 : 0;
    return TRUE;
}
