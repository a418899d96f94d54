// Painting as the message queue sees it.
#pragma once

#include <platform/types.h>

namespace platform::window {

// The first visible window, parents before children and front to back, whose update region is
// not empty (for `filter` only when given); NULL when none needs painting.
HWND NextWindowToPaint(HWND filter);

}  // namespace platform::window
