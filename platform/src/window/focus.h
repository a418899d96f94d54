// Focus and activation as the rest of the window manager changes them.
#pragma once

#include "window/window.h"

namespace platform::window {

// Makes the top-level `window` (null: none) the active window: WM_ACTIVATE(WA_INACTIVE) to the
// old one; the focus leaves it; the new one is raised and gets WM_ACTIVATE(WA_ACTIVE).
void Activate(Window* window);
// A top-level window was shown with activation.
void ActivateShown(Window* window);
// The window was hidden: the focus goes to its parent when it had it, and another top-level
// window is activated when it was the active one.
void AfterHide(HWND hwnd);
// The window and its descendants are about to be destroyed: activation moves to another window;
// the focus and the capture are dropped without messages when they are inside.
void ForgetWindow(HWND hwnd);

}  // namespace platform::window
