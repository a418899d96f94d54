// A control's style as its window has it now (set at creation, or changed since).
#pragma once

#include <platform/window.h>

namespace platform::controls {

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

}  // namespace platform::controls
