// The caret as the controls that draw it see it.
#pragma once

#include <platform/types.h>

namespace platform::controls {

// The caret's rectangle in `hwnd`'s client coordinates when `hwnd` owns it and it is shown.
bool CaretShownIn(HWND hwnd, RECT* rect);

}  // namespace platform::controls
