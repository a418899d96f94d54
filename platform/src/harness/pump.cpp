// Pumping the queue in tests, and what the window manager can tell a test.
#include "harness/input_script.h"
#include "window/timers.h"
#include "window/visible_region.h"

#include <platform/queue.h>
#include <platform/test/input.h>

#include <cstdio>
#include <cstdlib>

namespace platform::test {

namespace {
// Far more messages than any screen needs to settle: beyond this the queue never empties.
constexpr int kMessageLimit = 200000;
}  // namespace

int PumpUntilIdle() {
    int count = 0;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // it belongs to the program's loop
                return count;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (++count > kMessageLimit) {
                std::fprintf(stderr, "PumpUntilIdle: the queue never empties (last message 0x%04X to %p)\n",
                             msg.message, static_cast<void*>(msg.hwnd));
                std::abort();
            }
        }
        if (!harness::ScriptHasSteps()) return count;
        harness::TakeScriptStep(window::NextTimerDue());
    }
}

HWND WindowAtPoint(int x, int y) {
    window::Window* window = window::WindowAtPoint(POINT{x, y});
    return window ? window->handle : nullptr;
}

}  // namespace platform::test
