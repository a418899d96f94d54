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

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::ipc {

namespace {

// How long a peer may take to send its request once connected.
constexpr int kRequestMilliseconds = 1000;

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

// The accepting thread: answers a Find at once from the published windows, and hands every
// other request to the main thread, which alone may touch windows.
void Accept(std::shared_ptr<Channel> channel) {
    for (;;) {
        pollfd waiting[2] = {{channel->listenFd, POLLIN, 0}, {channel->stopFd, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0 && errno != EINTR) break;
        if (waiting[1].revents) break;
        if (!(waiting[0].revents & POLLIN)) continue;
        int fd = ::accept4(channel->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (!PeerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        Request request;
        ReadResult read = ReadRequest(fd, &request, kRequestMilliseconds);
        if (read == ReadResult::Malformed) {
            Answer(fd, Reply{ERROR_INVALID_PARAMETER, 0, 0});
        } else if (read != ReadResult::Ok) {
            ::close(fd);
        } else if (request.kind == RequestKind::Find) {
            Answer(fd, FindPublished(*channel, request));
        } else {
            {
                std::lock_guard guard(channel->lock);
                channel->inbox.push_back({fd, std::move(request)});
            }
            display::Wake();
        }
    }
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

bool OpenChannel() {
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
    g_channel = channel;
    g_channelOwner = ::getpid();
    std::thread(Accept, std::move(channel)).detach();
    display::SetOutsideInputPossible(true);
    return true;
}

bool IsPublished(const window::Window* w) { return !w->windowClass->system; }

// Brings the published windows up to date, opening the channel when the program has its first
// top-level window. False while the channel is not open.
bool RefreshPublished() {
    if (g_channel && g_channelOwner != ::getpid()) CloseChannel();
    const auto& tops = window::Desktop().children;
    if (!g_channel) {
        bool any = false;
        for (const window::Window* w : tops) any = any || IsPublished(w);
        if (!any || !OpenChannel()) return false;
    }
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
    std::vector<PublishedWindow> now;
    for (const window::Window* w : tops)
        if (IsPublished(w))
            now.push_back({reinterpret_cast<std::uint64_t>(w->handle), w->windowClass->name, w->text});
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
    // The layer's own windows (the task bar) publish nothing and keep the lock.
    if (RefreshPublished()) ReleaseInstanceLock();
}

void ServePeers() {
    ReleaseInstanceLock();
    RefreshPublished();
    PendingRequest pending;
    while (TakePending(&pending)) Answer(pending.fd, Handle(pending.request));
}

}  // namespace platform::ipc
