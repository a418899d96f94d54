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
// The active window or its title changed: the task bar shows it anew.
void TaskBarTitleChanged();

}  // namespace platform::window
