// The handheld shell as the rest of the layer sees it: what it keeps for each top-level window
// (full-screen state, the OK button), the input panel, and the shell's own windows (the
// input-panel button at the bottom right, the OK button and the notification icon in the task
// bar, the notification bubble).
#pragma once

#include <platform/types.h>

namespace platform::shell {

// What the shell keeps for a top-level window.
struct WindowState {
    bool taskBarHidden = false;
    bool sipButtonHidden = false;
    bool startIconHidden = false;
    bool doneButton = false;
    bool fullScreenDialog = false;  // placed over the work area by SHInitDialog
};

// The state of the top-level window holding `hwnd`, made when first asked for; null when `hwnd`
// is no window.
WindowState* StateOf(HWND hwnd);
// The task bar, the input-panel button and the OK button show as the active window asks.
void ApplyActiveWindow();

// The input panel.
bool InputPanelUp();
// Raises or lowers the panel; when that changes it, every top-level window of the program gets
// WM_SETTINGCHANGE(SPI_SETSIPINFO).
void SetInputPanel(bool up);
// Where the raised panel stands, and the work area less it when it is up.
RECT InputPanelRect();
RECT VisibleDesktop();

// The strip at the bottom of the screen that the menu bars share with the input-panel button.
RECT MenuBarStrip();

// The standing notifications may have changed (added or removed by this process, or a minute
// has passed, in which another process may have changed them): the icon, and the bubble when it
// is open, follow once the program next looks at its queue.
void NotificationsChanged();

// How much of the task bar's right end the shell's items take now (the task bar draws its clock
// and title to the left of it).
int TaskBarItemsWidth();

// Registers the classes of the shell's windows; creates or places its windows on the screen
// (after the task bar exists).
void RegisterShellClasses();
void PlaceShellWindows();

// The parts of the above, each in the file of its window.
void RegisterInputPanelButtonClass();
void PlaceInputPanelButton();
void ShowInputPanelButton(bool show);
void RegisterTaskBarItemClasses();
void PlaceTaskBarItems();
void ShowOkButton(bool show);
// Places the task bar's items again (after one came or went).
void LayOutTaskBarItems();
void RegisterNotifyIconClass();
// Places the notification-area icons' windows (made when missing) right to left, the first
// ending at `right` (task bar coordinates); returns where the last one starts.
int PlaceNotifyIcons(int right);
int NotifyIconsWidth();

}  // namespace platform::shell
