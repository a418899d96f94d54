// The window text calls, which go through the window's procedure.
#include <platform/queue.h>
#include <platform/window.h>

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    // The buffer is emptied first, so it holds an empty string if the procedure writes nothing.
    if (!buffer || maxCount <= 0) return 0;
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// The length comes from the window's procedure, like the text itself.
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
