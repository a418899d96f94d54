// FindWindowW: this process's top-level windows, then those of the other instances.
#include "ipc/instance_lock.h"
#include "ipc/peer_windows.h"

#include "core/device_folder.h"
#include "window/window.h"

#include <platform/instances.h>

#include <optional>
#include <string>

namespace {

using platform::window::Window;

bool ClassMatches(const Window* w, LPCWSTR className) {
    if (!className) return true;
    if (IS_INTRESOURCE(className))
        return w->windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    return platform::core::NamesEqual(w->windowClass->name, className);
}

std::optional<std::wstring> Given(LPCWSTR text) { return text ? std::optional<std::wstring>(text) : std::nullopt; }

}  // namespace

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    for (const Window* w : platform::window::Desktop().children) {
        if (ClassMatches(w, className) && (!windowName || platform::core::NamesEqual(w->text, windowName)))
            return w->handle;
    }
    // A class atom names a class of this process only.
    if (className && IS_INTRESOURCE(className)) return nullptr;
    platform::ipc::ClaimInstanceLock();
    HWND found = platform::ipc::FindPeerWindow(Given(className), Given(windowName));
    if (found) platform::ipc::ReleaseInstanceLock();  // another process is the first instance
    return found;
}
