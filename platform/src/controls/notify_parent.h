// How a control reports to its parent, the one it has now (see platform/controls.h).
#pragma once

#include <platform/queue.h>
#include <platform/window.h>

namespace platform::controls {

// Sends WM_COMMAND(MAKEWPARAM(the control's id, code), the control) to its parent; nothing
// without a parent.
inline void NotifyParent(HWND control, WORD code) {
    if (HWND parent = GetParent(control)) {
        auto id = static_cast<WORD>(GetWindowLongPtrW(control, GWL_ID));
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
    }
}

}  // namespace platform::controls
