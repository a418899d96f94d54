// Windows of other instances as this process sees them: handles of their own that the window
// calls recognise, and the requests sent for them (see platform/instances.h).
#pragma once

#include <platform/types.h>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::ipc {

// The first window of another instance that matches (a class or title of none matches any), as
// a handle of this process; NULL when none does. `answered`, when given, receives the processes
// that answered the search.
HWND FindPeerWindow(const std::optional<std::wstring>& className, const std::optional<std::wstring>& title,
                    std::vector<pid_t>* answered = nullptr);

// True when `hwnd` is a handle FindPeerWindow gave.
bool IsPeerWindow(HWND hwnd);

// SendMessageW and SetForegroundWindow for such a handle.
LRESULT SendToPeerWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RaisePeerWindow(HWND hwnd);

}  // namespace platform::ipc
