// Tracking a popup menu, as TrackPopupMenuEx and the menu bar use it.
#pragma once

#include <platform/types.h>

namespace platform::menu {

// Shows `menu` at `point` as the TPM_ alignment flags in `flags` place it and waits until the
// user chooses a command (its id) or dismisses the menu (0). The menu is recorded for tests, and
// a test's answer, when one is waiting, is taken instead of showing it. `owner` gets
// WM_INITMENUPOPUP first (before the menu is recorded, shown or answered) and is recorded.
UINT TrackMenu(HMENU menu, UINT flags, POINT point, HWND owner);

// The class of the windows popup menus are drawn in, among the system classes.
void RegisterPopupMenuClass();

}  // namespace platform::menu
