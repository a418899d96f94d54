#include "ipc/peer_server.h"

#include "ipc/instance_lock.h"
#include "ipc/peer_protocol.h"
#include "ipc/peer_socket.h"

#include "core/device_folder.h"
#include "display/display.h"
#include "window/window.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/queue.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::ipc {

namespace {

// How long a peer may take to send its request once connected.
constexpr auto kRequestTime = std::chrono::seconds(1);
// Connections whose requests are not whole yet; past this the oldest is dropped, so that a crowd
// of silent ones cannot keep a new one out.
constexpr std::size_t kMostWaiting = 64;

struct PublishedWindow {
    std::uint64_t handle;
    std::wstring className;
    std::wstring title;
};

struct PendingRequest {
    int fd;
    Request request;
};

// What the main thread shares with the thread that accepts peers. Its descriptors are closed
// with it, once both have let go of it: the main thread may still signal the stop while the
// thread ends, and a descriptor closed early could by then name another file.
struct Channel {
    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() {
        for (int fd : {listenFd, stopFd})
            if (fd >= 0) ::close(fd);
    }

    std::filesystem::path path;
    int listenFd = -1;
    int stopFd = -1;  // an eventfd: written when the channel closes

    std::mutex lock;
    std::vector<PublishedWindow> windows;  // written by the main thread only, under the lock
    std::deque<PendingRequest> inbox;
};

std::shared_ptr<Channel> g_channel;
pid_t g_channelOwner = 0;

bool Matches(const PublishedWindow& w, const Request& request) {
    return (!request.className || core::NamesEqual(w.className, *request.className)) &&
           (!request.title || core::NamesEqual(w.title, *request.title));
}

Reply FindPublished(Channel& channel, const Request& request) {
    std::lock_guard guard(channel.lock);
    for (const auto& w : channel.windows)
        if (Matches(w, request)) return Reply{ERROR_SUCCESS, 0, w.handle};
    return Reply{ERROR_SUCCESS, 0, 0};
}

void Answer(int fd, const Reply& reply) {
    WriteReply(fd, reply);
    ::close(fd);
}

// A connection whose request is still coming.
struct Arriving {
    int fd;
    std::string bytes;
    std::chrono::steady_clock::time_point deadline;
};

// A whole request: a Find is answered at once from the published windows, every other request
// goes to the main thread, which alone may touch windows.
void Take(Channel& channel, int fd, Request request) {
    if (request.kind == RequestKind::Find) {
        Answer(fd, FindPublished(channel, request));
        return;
    }
    {
        std::lock_guard guard(channel.lock);
        channel.inbox.push_back({fd, std::move(request)});
    }
    display::Wake();
}

// Reads what arrived on the connection; false when it is done with (answered, handed on or
// closed).
bool Receive(Channel& channel, Arriving& connection) {
    if (ReceiveAvailable(connection.fd, connection.bytes) == ReadResult::Closed) {
        ::close(connection.fd);
        return false;
    }
    Request request;
    switch (DecodeRequest(connection.bytes, &request)) {
        case ReadResult::Incomplete:
            return true;
        case ReadResult::Ok:
            Take(channel, connection.fd, std::move(request));
            return false;
        default:
            Answer(connection.fd, Reply{ERROR_INVALID_PARAMETER, 0, 0});
            return false;
    }
}

// The accepting thread. Every connection is read as its bytes come, beside the others, so that
// one that sends nothing holds up no other; it is closed when its time is up.
void Accept(std::shared_ptr<Channel> channel) {
    std::vector<Arriving> arriving;
    std::vector<pollfd> waiting;
    for (;;) {
        waiting.assign({{channel->listenFd, POLLIN, 0}, {channel->stopFd, POLLIN, 0}});
        for (const Arriving& connection : arriving) waiting.push_back({connection.fd, POLLIN, 0});
        int timeout = -1;  // the first connection's time is up first: they come in order
        if (!arriving.empty()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(arriving.front().deadline -
                                                                     std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        }
        if (::poll(waiting.data(), waiting.size(), timeout) < 0 && errno != EINTR) break;
        if (waiting[1].revents) break;

        std::vector<Arriving> still;
        const auto after = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < arriving.size(); ++i) {
            Arriving& connection = arriving[i];
            if (waiting[i + 2].revents && !Receive(*channel, connection)) continue;
            if (after >= connection.deadline) {
                ::close(connection.fd);
                continue;
            }
            still.push_back(std::move(connection));
        }
        arriving = std::move(still);

        if (!(waiting[0].revents & POLLIN)) continue;
        int fd = ::accept4(channel->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (!PeerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        if (arriving.size() >= kMostWaiting) {
            ::close(arriving.front().fd);  // the oldest: it had the longest to say something
            arriving.erase(arriving.begin());
        }
        arriving.push_back({fd, {}, after + kRequestTime});
    }
    for (Arriving& connection : arriving) ::close(connection.fd);
}

void CloseChannel() {
    ReleaseInstanceLock();
    std::shared_ptr<Channel> channel = std::move(g_channel);
    if (!channel) return;
    display::SetOutsideInputPossible(false);
    if (g_channelOwner != ::getpid()) return;  // a forked child: the channel is its parent's
    ::unlink(channel->path.c_str());
    std::uint64_t one = 1;
    if (::write(channel->stopFd, &one, sizeof one) < 0) { /* the thread ends all the same at exit */ }
    std::lock_guard guard(channel->lock);
    for (auto& pending : channel->inbox) ::close(pending.fd);
    channel->inbox.clear();
}

// Opens the channel with the windows it publishes from its first answer on.
bool OpenChannel(std::vector<PublishedWindow> windows) {
    static bool hooked = [] {
        core::OnDeviceFolderChange(CloseChannel);
        std::atexit(CloseChannel);
        return true;
    }();
    (void)hooked;
    auto channel = std::make_shared<Channel>();
    channel->listenFd = OpenListener();
    if (channel->listenFd < 0) return false;
    channel->path = ChannelPathOf(::getpid());
    channel->stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (channel->stopFd < 0) {
        ::unlink(channel->path.c_str());
        return false;
    }
    channel->windows = std::move(windows);
    g_channel = channel;
    g_channelOwner = ::getpid();
    std::thread(Accept, std::move(channel)).detach();
    display::SetOutsideInputPossible(true);
    return true;
}

bool IsPublished(const window::Window* w) { return !w->windowClass->system; }

// The top-level windows of the program's own classes, front to back.
std::vector<PublishedWindow> WindowsToPublish() {
    std::vector<PublishedWindow> windows;
    for (const window::Window* w : window::Desktop().children)
        if (IsPublished(w)) windows.push_back({reinterpret_cast<std::uint64_t>(w->handle), w->windowClass->name, w->text});
    return windows;
}

// Brings the published windows up to date, opening the channel when the program has its first
// top-level window. False while the channel is not open.
bool RefreshPublished() {
    if (g_channel && g_channelOwner != ::getpid()) CloseChannel();
    if (!g_channel) {
        // A channel never answers before it knows its windows: a start would take a running
        // first instance for one without the window it looks for.
        std::vector<PublishedWindow> windows = WindowsToPublish();
        return !windows.empty() && OpenChannel(std::move(windows));
    }
    const auto& tops = window::Desktop().children;
    std::vector<PublishedWindow>& published = g_channel->windows;
    std::size_t i = 0;
    bool same = true;
    for (const window::Window* w : tops) {
        if (!IsPublished(w)) continue;
        auto handle = reinterpret_cast<std::uint64_t>(w->handle);
        same = same && i < published.size() && published[i].handle == handle && published[i].title == w->text &&
               published[i].className == w->windowClass->name;
        ++i;
    }
    if (same && i == published.size()) return true;
    std::vector<PublishedWindow> now = WindowsToPublish();
    std::lock_guard guard(g_channel->lock);
    published = std::move(now);
    return true;
}

// The window a peer's request names: only a top-level window that the channel publishes.
HWND PublishedWindowOf(const Request& request) {
    auto hwnd = reinterpret_cast<HWND>(request.window);
    window::Window* w = window::Lookup(hwnd);
    return w && w->IsTopLevel() && IsPublished(w) ? hwnd : nullptr;
}

Reply Handle(const Request& request) {
    HWND hwnd = PublishedWindowOf(request);
    if (!hwnd) return Reply{ERROR_INVALID_WINDOW_HANDLE, 0, 0};
    if (request.kind == RequestKind::Foreground) {
        // The device screen comes to the front even when the window cannot be activated now
        // (a modal dialog of this process has disabled it).
        BOOL activated = SetForegroundWindow(hwnd);
        display::RaiseScreen();
        return activated ? Reply{ERROR_SUCCESS, TRUE, 0} : Reply{ERROR_ACCESS_DENIED, FALSE, 0};
    }
    return Reply{ERROR_SUCCESS, SendMessageW(hwnd, request.message, request.wParam, request.lParam), 0};
}

bool TakePending(PendingRequest* out) {
    if (!g_channel) return false;
    std::lock_guard guard(g_channel->lock);
    if (g_channel->inbox.empty()) return false;
    *out = std::move(g_channel->inbox.front());
    g_channel->inbox.pop_front();
    return true;
}

}  // namespace

void PublishWindows() {
    // The first instance is the first while it has windows: once its last one is gone (it is
    // ending), the next start may become the first. (The layer's own windows, the task bar,
    // publish nothing and count for nothing.)
    if (RefreshPublished() && g_channel->windows.empty()) ReleaseInstanceLock();
}

void ServePeers() {
    RefreshPublished();
    PendingRequest pending;
    while (TakePending(&pending)) Answer(pending.fd, Handle(pending.request));
}

}  // namespace platform::ipc
