// The task bar across the top of the device screen: the active window's title and the time.
// It is a window of the layer's own (topmost, never activated), so it clips the windows below it
// and takes the taps on it.
#pragma once

#include <platform/types.h>

namespace platform::window {

// Registers the task bar's class among the system classes.
void RegisterTaskBarClass();
// Creates the task bar, or fits it to the screen when it exists.
void PlaceTaskBar();
// The active window or its title changed: the task bar shows it anew, and the shell shows what
// the active window asks for (see shell/shell_windows.h).
void TaskBarTitleChanged();
// The task bar's window (null before the display starts).
HWND TaskBarWindow();

}  // namespace platform::window
