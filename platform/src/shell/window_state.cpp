// The full-screen state and the OK button of top-level windows: SHFullScreen, SHDoneButton, and
// showing the task bar, the input-panel button and the OK button as the active window asks.
#include "shell/shell_windows.h"
#include "window/task_bar.h"
#include "window/window.h"

#include <platform/input.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <unordered_map>

namespace platform::shell {

namespace {

std::unordered_map<HWND, WindowState>& States() {
    static std::unordered_map<HWND, WindowState> states;
    return states;
}

bool g_applying = false;

void ShowWindowIf(HWND hwnd, bool show) {
    if (hwnd && (IsWindowVisible(hwnd) != FALSE) != show) ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

WindowState* StateOf(HWND hwnd) {
    window::Window* top = window::TopLevelOf(window::Lookup(hwnd));
    if (!top) return nullptr;
    auto& states = States();
    for (auto it = states.begin(); it != states.end();) it = IsWindow(it->first) ? std::next(it) : states.erase(it);
    return &states[top->handle];
}

void ApplyActiveWindow() {
    if (g_applying) return;  // showing and hiding may activate windows, which comes back here
    g_applying = true;
    HWND active = GetActiveWindow();
    WindowState state = active ? *StateOf(active) : WindowState{};
    ShowWindowIf(window::TaskBarWindow(), !state.taskBarHidden);
    ShowInputPanelButton(!state.sipButtonHidden);
    ShowOkButton(state.doneButton);
    g_applying = false;
}

}  // namespace platform::shell

using namespace platform::shell;

BOOL SHFullScreen(HWND hwnd, DWORD flags) {
    WindowState* state = StateOf(hwnd);
    if (!state) return FALSE;
    if (flags & SHFS_SHOWTASKBAR) state->taskBarHidden = false;
    if (flags & SHFS_HIDETASKBAR) state->taskBarHidden = true;
    if (flags & SHFS_SHOWSIPBUTTON) state->sipButtonHidden = false;
    if (flags & SHFS_HIDESIPBUTTON) state->sipButtonHidden = true;
    if (flags & SHFS_SHOWSTARTICON) state->startIconHidden = false;
    if (flags & SHFS_HIDESTARTICON) state->startIconHidden = true;
    ApplyActiveWindow();
    return TRUE;
}

BOOL SHDoneButton(HWND hwnd, DWORD flags) {
    WindowState* state = StateOf(hwnd);
    if (!state || (flags != SHDB_SHOW && flags != SHDB_HIDE)) return FALSE;
    state->doneButton = flags == SHDB_SHOW;
    ApplyActiveWindow();
    return TRUE;
}
