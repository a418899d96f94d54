// A request as another process may send it over the instance channel: the bytes arrive on a
// socket, the decoder reads them, and a request it accepts must keep the limits of the format
// and travel again unchanged.
#include "support/scratch_device.h"

#include "core/device_folder.h"
#include "ipc/peer_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

using platform::ipc::ReadResult;
using platform::ipc::Request;

struct SocketPair {
    SocketPair() { FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0); }
    ~SocketPair() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2];
};

bool SameRequest(const Request& a, const Request& b) {
    return a.kind == b.kind && a.window == b.window && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.className == b.className && a.title == b.title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // More than a request can hold is cut off, so that the bytes fit the socket's buffer.
    if (size > 8192) return 0;
    SocketPair channel;
    if (size) FUZZ_CHECK(::send(channel.fds[0], data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size));
    ::shutdown(channel.fds[0], SHUT_WR);
    Request request;
    ReadResult read = platform::ipc::ReadRequest(channel.fds[1], &request, 1000);
    FUZZ_CHECK(read != ReadResult::TimedOut);  // the peer has said all it will
    if (read != ReadResult::Ok) return 0;
    FUZZ_CHECK(!request.className || request.className->size() <= platform::ipc::kMaxNameLength);
    FUZZ_CHECK(!request.title || request.title->size() <= platform::ipc::kMaxNameLength);
    FUZZ_CHECK(request.kind != platform::ipc::RequestKind::Send || platform::ipc::MessageCrosses(request.message));
    // A Find compares the names with the published windows' as the channel does.
    if (request.className) (void)platform::core::NamesEqual(*request.className, L"CeWnd:Orvik Pursa");
    if (request.title) (void)platform::core::NamesEqual(*request.title, L"Orvik Pursa");

    SocketPair again;
    FUZZ_CHECK(platform::ipc::WriteRequest(again.fds[0], request));
    Request back;
    FUZZ_CHECK(platform::ipc::ReadRequest(again.fds[1], &back, 1000) == ReadResult::Ok);
    FUZZ_CHECK(SameRequest(request, back));
    return 0;
}
