// GetWindowLongW / SetWindowLongW and their pointer-sized forms.
#include "window/window.h"
#include "window/window_scroll_bar.h"

#include <platform/errors.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <cstring>

using namespace platform::window;

namespace {

// Reads or writes a window long of `size` bytes (4 or pointer-sized). `update` is null for a read.
bool Access(HWND hwnd, int index, std::size_t size, const LONG_PTR* update, LONG_PTR& previous) {
    Window* window = LookupChecked(hwnd);
    if (!window) return false;
    bool narrow = size == sizeof(LONG);
    switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            DWORD& word = index == GWL_STYLE ? window->style : window->exStyle;
            // Styles are read as 32 bits and sign extended, so a style with the top bit set reads
            // as negative through the pointer-sized form too.
            previous = static_cast<LONG>(word);
            if (update) word = static_cast<DWORD>(*update);
            return true;
        }
        case GWL_ID:
        case GWL_USERDATA: {
            LONG_PTR& field = index == GWL_ID ? window->id : window->userData;
            // The 32-bit form returns only the low 32 bits of the stored value, and its write
            // stores the LONG sign extended.
            previous = narrow ? static_cast<LONG>(field) : field;
            if (update) field = *update;
            return true;
        }
        case GWL_WNDPROC:
            // A procedure cut to 32 bits could not be called, and a window needs one.
            if (narrow || (update && !*update)) break;
            previous = reinterpret_cast<LONG_PTR>(window->proc);
            if (update) window->proc = reinterpret_cast<WNDPROC>(*update);
            return true;
        case GWL_HINSTANCE:
            // The instance handle is pointer-sized, so the 32-bit form refuses it with
            // ERROR_INVALID_INDEX.
            if (narrow) break;
            previous = reinterpret_cast<LONG_PTR>(window->instance);
            if (update) window->instance = reinterpret_cast<HINSTANCE>(*update);
            return true;
        default:
            // The extra bytes must hold the whole value: with 8 extra bytes, index 4 works for the
            // 32-bit form and index 5 fails.
            if (index < 0 || static_cast<std::size_t>(index) + size > window->extra.size()) break;
            BYTE* bytes = window->extra.data() + index;
            if (narrow) {
                LONG value;
                // Copied bytewise because the extra bytes need not be aligned for a LONG.
                std::memcpy(&value, bytes, sizeof value);
                previous = value;
                // A read writes the unchanged value back.
                value = update ? static_cast<LONG>(*update) : value;
                std::memcpy(bytes, &value, sizeof value);
            } else {
                std::memcpy(&previous, bytes, sizeof previous);
                if (update) std::memcpy(bytes, update, sizeof *update);
            }
            return true;
    }
    // Only a null procedure gets ERROR_INVALID_PARAMETER; every other refusal is reported as a bad
    // index.
    SetLastError(index == GWL_WNDPROC && update && !*update ? ERROR_INVALID_PARAMETER : ERROR_INVALID_INDEX);
    return false;
}

// Access for a write; a style that gains or loses WS_VSCROLL shows or hides the scroll bar, and
// the client area changes with it. A changed style is then told to the window.
bool Write(HWND hwnd, int index, std::size_t size, LONG_PTR value, LONG_PTR& previous) {
    if (!Access(hwnd, index, size, &value, previous)) return false;
    // Only style writes have side effects.
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return true;
    STYLESTRUCT change{static_cast<DWORD>(previous), static_cast<DWORD>(value)};
    // Writing the same style again sends no WM_STYLECHANGED.
    if (change.styleOld == change.styleNew) return true;
    // The scroll bar is shown or hidden before the window hears of the change.
    if (index == GWL_STYLE && ((change.styleOld ^ change.styleNew) & WS_VSCROLL)) ScrollBarShownOrHidden(hwnd);
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return true;
}

}  // namespace

LONG GetWindowLongW(HWND hwnd, int index) {
    LONG_PTR value = 0;
    // Clearing the last error first lets a caller tell a stored 0, which leaves it at 0, from a
    // failure, which sets it.
    SetLastError(0);
    return Access(hwnd, index, sizeof(LONG), nullptr, value) ? static_cast<LONG>(value) : 0;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    LONG_PTR previous = 0;
    SetLastError(0);
    // Returns the previous value, or 0 when the write failed.
    return Write(hwnd, index, sizeof(LONG), value, previous) ? static_cast<LONG>(previous) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    LONG_PTR value = 0;
    SetLastError(0);
    return Access(hwnd, index, sizeof(LONG_PTR), nullptr, value) ? value : 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR previous = 0;
    SetLastError(0);
    return Write(hwnd, index, sizeof(LONG_PTR), value, previous) ? previous : 0;
}
