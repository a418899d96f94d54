// FindWindowW: this process's top-level windows, then those of the other instances; and who the
// first instance is.
#include "ipc/instance_lock.h"
#include "ipc/peer_windows.h"

#include "core/device_folder.h"
#include "window/window.h"

#include <platform/errors.h>
#include <platform/instances.h>
#include <platform/test/instances.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::window::Window;

constexpr auto kRetryEvery = std::chrono::milliseconds(20);
std::chrono::milliseconds g_longestWait{10000};

bool ClassMatches(const Window* w, LPCWSTR className) {
    if (!className) return true;
    if (IS_INTRESOURCE(className))
        return w->windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    return platform::core::NamesEqual(w->windowClass->name, className);
}

std::optional<std::wstring> Given(LPCWSTR text) { return text ? std::optional<std::wstring>(text) : std::nullopt; }

// A window of another instance. When there is none, this process takes the first-instance lock
// if it is free; while another process holds it without answering (it is starting, runs without
// a window, or hangs), the search goes on until that one answers, lets go or the wait is over.
HWND FindInOtherInstances(const std::optional<std::wstring>& className, const std::optional<std::wstring>& title) {
    namespace ipc = platform::ipc;
    const bool heldBefore = ipc::HoldsInstanceLock();
    const auto giveUp = std::chrono::steady_clock::now() + g_longestWait;
    for (;;) {
        const bool held = ipc::TryInstanceLock();
        std::vector<pid_t> answered;
        if (HWND found = ipc::FindPeerWindow(className, title, &answered)) {
            if (held && !heldBefore) ipc::ReleaseInstanceLock();  // another process is the first instance
            return found;
        }
        if (held) return nullptr;
        const pid_t holder = ipc::InstanceLockHolder();
        if (holder && std::find(answered.begin(), answered.end(), holder) != answered.end())
            return nullptr;  // the first instance runs and has no such window
        if (std::chrono::steady_clock::now() >= giveUp) {
            SetLastError(ERROR_TIMEOUT);
            return nullptr;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

}  // namespace

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    for (const Window* w : platform::window::Desktop().children) {
        if (ClassMatches(w, className) && (!windowName || platform::core::NamesEqual(w->text, windowName)))
            return w->handle;
    }
    // A class atom names a class of this process only.
    if (className && IS_INTRESOURCE(className)) return nullptr;
    return FindInOtherInstances(Given(className), Given(windowName));
}

bool platform::IsFirstInstance() { return platform::ipc::HoldsInstanceLock(); }

void platform::test::SetFirstInstanceWait(std::uint32_t milliseconds) {
    g_longestWait = std::chrono::milliseconds(milliseconds);
}
