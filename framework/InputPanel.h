// The input panel and the area it leaves free: each routine reads the shell's input-panel
// information first and returns false, changing nothing, when that fails.
#pragma once

#include <platform/types.h>

// Raises (true) or lowers the input panel.
bool SetInputPanelVisible(bool show);
// Moves and sizes the window onto the visible desktop (the work area less a raised panel).
bool FitWindowToVisibleDesktop(HWND window);
// Centres the window, at its size, in the visible desktop, kept inside it where it fits.
bool CenterWindowInVisibleDesktop(HWND window);
