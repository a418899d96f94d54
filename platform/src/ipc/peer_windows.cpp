#include "ipc/peer_windows.h"

#include "ipc/peer_protocol.h"
#include "ipc/peer_socket.h"

#include <platform/errors.h>
#include <platform/test/instances.h>

#include <unistd.h>

#include <map>
#include <utility>

namespace platform::ipc {

namespace {

// A Find is answered by the peer's accepting thread, without waiting for its program.
constexpr int kFindMilliseconds = 2000;
std::uint32_t g_replyMilliseconds = 10000;

struct PeerWindow {
    pid_t pid;
    std::uint64_t handle;  // in that process
};

// Handles for peer windows come from a range of their own, far above the handles of this
// process's windows (which start at 0x10000), and are never reused.
constexpr ULONG_PTR kFirstPeerHandle = 0x7E000000;

struct PeerTable {
    std::map<HWND, PeerWindow> byHandle;
    std::map<std::pair<pid_t, std::uint64_t>, HWND> byPeer;
    ULONG_PTR next = kFirstPeerHandle;
};

PeerTable& Table() {
    static PeerTable table;
    return table;
}

HWND HandleFor(pid_t pid, std::uint64_t handle) {
    PeerTable& t = Table();
    auto [it, added] = t.byPeer.try_emplace({pid, handle}, nullptr);
    if (added) {
        it->second = reinterpret_cast<HWND>(t.next);
        t.next += 4;
        t.byHandle[it->second] = PeerWindow{pid, handle};
    }
    return it->second;
}

// One request to `pid` and its reply. An error code (the caller's last error) when there is no
// usable reply.
DWORD Ask(pid_t pid, const Request& request, int timeoutMs, Reply* reply) {
    int fd = ConnectToPeer(pid);
    if (fd < 0) return ERROR_INVALID_WINDOW_HANDLE;
    ReadResult read = ReadResult::Closed;
    if (WriteRequest(fd, request)) read = ReadReply(fd, reply, timeoutMs);
    ::close(fd);
    if (read == ReadResult::TimedOut) return ERROR_TIMEOUT;
    if (read != ReadResult::Ok) return ERROR_INVALID_WINDOW_HANDLE;
    return reply->error;
}

LRESULT Deliver(HWND hwnd, Request request) {
    auto it = Table().byHandle.find(hwnd);
    if (it == Table().byHandle.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    request.window = it->second.handle;
    Reply reply;
    if (DWORD error = Ask(it->second.pid, request, static_cast<int>(g_replyMilliseconds), &reply)) {
        SetLastError(error);
        return 0;
    }
    return static_cast<LRESULT>(reply.result);
}

}  // namespace

HWND FindPeerWindow(const std::optional<std::wstring>& className, const std::optional<std::wstring>& title,
                    std::vector<pid_t>* answered) {
    if ((className && className->size() > kMaxNameLength) || (title && title->size() > kMaxNameLength))
        return nullptr;
    Request request;
    request.kind = RequestKind::Find;
    request.className = className;
    request.title = title;
    for (pid_t pid : PeerProcesses()) {
        Reply reply;
        if (Ask(pid, request, kFindMilliseconds, &reply) != ERROR_SUCCESS) continue;
        if (answered) answered->push_back(pid);
        if (reply.window) return HandleFor(pid, reply.window);
    }
    return nullptr;
}

bool IsPeerWindow(HWND hwnd) { return Table().byHandle.count(hwnd) != 0; }

LRESULT SendToPeerWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!MessageCrosses(message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Request request;
    request.kind = RequestKind::Send;
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    return Deliver(hwnd, request);
}

BOOL RaisePeerWindow(HWND hwnd) {
    Request request;
    request.kind = RequestKind::Foreground;
    return Deliver(hwnd, request) ? TRUE : FALSE;
}

}  // namespace platform::ipc

void platform::test::SetPeerReplyTimeout(std::uint32_t milliseconds) { platform::ipc::g_replyMilliseconds = milliseconds; }
