// The pen capture as the rest of the window manager sees it.
#pragma once

#include "window/window.h"

namespace platform::window {

// Drops the capture without a message when `window` or one of its descendants holds it (the
// window is being destroyed).
void DropCaptureWithin(const Window* window);

}  // namespace platform::window
