// The default window procedure.
#include "window/task_bar.h"
#include "window/window.h"
#include "window/window_scroll_bar.h"

#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>

using namespace platform::window;

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Lookup(hwnd);
    // An unknown handle and any message not handled here both give 0.
    if (!window) return 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint are paired with nothing drawn between them.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = window->windowClass->description.hbrBackground;
            // Without a class brush it returns 0, meaning the background was not erased; after
            // filling it returns 1.
            if (!brush) return 0;
            RECT client = window->ClientRect();
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            return 1;
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == HTVSCROLL) {
                // The coordinates are screen coordinates, read as signed shorts so that negative
                // values survive, then turned into client coordinates.
                POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
                ScreenToClient(hwnd, &point);
                TrackScrollBar(hwnd, point);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SETTEXT:
            // A null lParam clears the text. The task bar is told only when this window is the
            // active one.
            window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            if (hwnd == GetActiveWindow()) TaskBarTitleChanged();
            return TRUE;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<LPWSTR>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam is the buffer size in characters, including the terminator. With 5 and the
            // text "Hello world", 4 characters are copied and 4 is returned.
            std::size_t count = std::min(window->text.size(), static_cast<std::size_t>(wParam) - 1);
            window->text.copy(buffer, count);
            buffer[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_ACTIVATE:
            // Any activation other than WA_INACTIVE gives the focus to the window itself.
            if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
            return 0;
        default:
            return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure gives 0.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
