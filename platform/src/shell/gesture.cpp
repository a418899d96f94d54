// SHRecognizeGesture: the tap-and-hold gesture, recognised while the program waits in it.
#include "core/clock.h"
#include "window/message_queue.h"

#include <platform/display.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <cstdlib>

namespace {

// Dispatches what is waiting other than the stylus; false on WM_QUIT (posted again).
bool DispatchOthers() {
    MSG msg;
    for (UINT range : {0u, 1u}) {
        UINT min = range == 0 ? 0 : WM_LBUTTONDBLCLK + 1;
        UINT max = range == 0 ? WM_MOUSEMOVE - 1 : 0xFFFFFFFF;
        while (PeekMessageW(&msg, nullptr, min, max, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || (info->cbSize != 20 && info->cbSize != sizeof(SHRGINFO)) || !(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        return 0;
    int tolerance = SH_TAPANDHOLD_TOLERANCE * platform::DisplayScale();
    POINT down = info->ptDown;
    if (IsWindow(info->hwndClient)) ClientToScreen(info->hwndClient, &down);
    std::uint32_t deadline = platform::core::TickCount() + SH_TAPANDHOLD_MILLISECONDS;
    for (;;) {
        MSG msg;
        // The stylus first: a lift or a move too far ends the wait and stays in the queue.
        while (PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, PM_NOREMOVE)) {
            if (msg.message != WM_MOUSEMOVE) return 0;
            if (std::abs(msg.pt.x - down.x) > tolerance || std::abs(msg.pt.y - down.y) > tolerance) return 0;
            PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);  // a move within it is spent
        }
        if (static_cast<std::int32_t>(platform::core::TickCount() - deadline) >= 0) return GN_CONTEXTMENU;
        if (!DispatchOthers()) return 0;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) platform::window::WaitForMessage(deadline);
    }
}
