/*
 * Runs modal loops on the shared queue and disables the windows behind them. RunModalLoop waits
 * through platform::WaitForAnswer, which stops early only when no message is waiting and
 * NobodyCanAnswer holds. It hands each message to the filter, or else translates and dispatches
 * it. ModalDisabler records only the windows it actually disabled, and Restore re-enables those
 * that still exist. Windows marked as the device's own are kept out when no owner is given.
 */
#include "window/modal_loop.h"

#include "harness/input_script.h"
#include "window/end_request.h"
#include "window/window.h"

#include <platform/display.h>
#include <platform/utf16.h>
#include <platform/window.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace platform::window {

namespace {

std::unordered_set<HWND>& DeviceWindows() {
    static std::unordered_set<HWND> windows;
    return windows;
}

}  // namespace

bool NobodyCanAnswer() { return (DisplayIsHeadless() && !harness::ScriptHasSteps()) || EndRequested(); }

ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
    while (!done()) {
        if (!WaitForAnswer()) return ModalEnd::kUnanswered;
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // GetMessageW has already removed the quit, so it is posted again with the same code
            // for the enclosing loops to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return ModalEnd::kQuit;
        }
        if (filter && filter(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return ModalEnd::kDone;
}

ModalDisabler::ModalDisabler(HWND owner) {
    std::vector<HWND> targets;
    if (owner) {
        Window* top = TopLevelOf(Lookup(owner));
        // An owner that is not a known window leaves nothing disabled and Owner() null.
        if (!top) return;
        owner_ = top->handle;
        targets.push_back(owner_);
    } else {
        for (Window* top : Desktop().children)
            if (!IsDeviceWindow(top->handle)) targets.push_back(top->handle);
    }
    for (HWND hwnd : targets) {
        Window* window = Lookup(hwnd);
        // Windows that were already disabled are not recorded, so Restore leaves them disabled.
        if (window && !(window->style & WS_DISABLED)) {
            EnableWindow(hwnd, FALSE);
            disabled_.push_back(hwnd);
        }
    }
}

void ModalDisabler::Restore() {
    for (HWND hwnd : disabled_)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    // Clearing the list makes later calls, including the destructor's, do nothing.
    disabled_.clear();
}

void MarkDeviceWindow(HWND hwnd) { DeviceWindows().insert(hwnd); }

bool IsDeviceWindow(HWND hwnd) { return DeviceWindows().count(hwnd) != 0; }

}  // namespace platform::window

void platform::SayUnanswered(const std::wstring& what, const wchar_t* answer) {
    std::wstring line = what;
    // With no answer, only `what` is printed.
    if (answer) line += std::wstring(L" [") + answer + L": no one can answer]";
    std::fprintf(stderr, "%s\n", ToUtf8(line).c_str());
}
