// GetSystemMetrics and SystemParametersInfoW.
#include "display/display.h"

#include <platform/errors.h>
#include <platform/window.h>

int GetSystemMetrics(int index) {
    // The display is started first, since the screen size and scale come from it.
    platform::display::EnsureStarted();
    int s = platform::DisplayScale();
    switch (index) {
        case SM_CXSCREEN: return platform::display::Screen().right;
        case SM_CYSCREEN: return platform::display::Screen().bottom;
        case SM_CXVSCROLL:
        // Values scale with the display; for example, at scale 2 a scroll bar is 26 wide.
        case SM_CYHSCROLL: return 13 * s;
        case SM_CXBORDER:
        case SM_CYBORDER: return s;
        case SM_CYMENU: return 26 * s;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4 * s;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16 * s;
        // Unknown indexes give 0.
        default: return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
    // Only SPI_GETWORKAREA is supported; anything else, or a null `param`, fails with
    // ERROR_INVALID_PARAMETER.
    if (action != SPI_GETWORKAREA || !param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::display::EnsureStarted();
    *static_cast<RECT*>(param) = platform::display::WorkArea();
    return TRUE;
}
