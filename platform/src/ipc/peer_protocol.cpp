/*
 * Encodes and decodes the one request and one reply that instances exchange on a connection. A
 * request is a fixed RequestHeader followed by the class name's wide characters and then the
 * title's, whose lengths the header carries. DecodeRequest checks the header before it uses any
 * length, so a reader can hand it a buffer that grows as bytes arrive. ReadRequest grows such a
 * buffer with WaitReadable and ReceiveAvailable until the request is whole or the deadline passes,
 * while a reply is one fixed ReplyRecord read with ReadAll.
 */
#include "ipc/peer_protocol.h"

#include <platform/messages.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::ipc {

namespace {

// MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE; a
// partial send moves on and sends the rest, and any other failure or a zero return gives false.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Waits until `fd` has bytes to read (Ok), the deadline passes (TimedOut) or the wait fails (Closed).
ReadResult WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // The time left is rounded down to milliseconds; once it is negative the deadline has
        // passed, while zero still polls once without waiting.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return ReadResult::TimedOut;
        pollfd waiting{fd, POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        // An interrupted poll starts again with the time left computed anew, so signals do not
        // stretch the deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return ReadResult::Closed;
        return ready == 0 ? ReadResult::TimedOut : ReadResult::Ok;
    }
}

// Reads exactly `size` bytes before `deadline`.
ReadResult ReadAll(int fd, void* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        // Every recv is preceded by a wait on the same deadline, so the whole record, not each
        // piece, must arrive in time; recv returning 0 means the peer closed early.
        if (ReadResult waited = WaitReadable(fd, deadline); waited != ReadResult::Ok) return waited;
        ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ReadResult::Closed;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return ReadResult::Ok;
}

std::chrono::steady_clock::time_point DeadlineIn(int timeoutMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

void Append(std::wstring& out, const std::optional<std::wstring>& text) {
    if (text) out += *text;
}

}  // namespace

// WM_NULL is 0; for example WM_USER crosses, and so does 0xBFFF, but 0xC000 does not.
bool MessageCrosses(UINT message) { return message == WM_NULL || (message >= WM_USER && message <= 0xBFFF); }

bool WriteRequest(int fd, const Request& request) {
    // A name too long is refused before any byte is written, so the reader never gets a header it
    // would call Malformed for its lengths.
    if ((request.className && request.className->size() > kMaxNameLength) ||
        (request.title && request.title->size() > kMaxNameLength))
        return false;
    RequestHeader header{};
    header.magic = kRequestMagic;
    header.kind = static_cast<std::uint16_t>(request.kind);
    // Only the flags tell an absent name from an empty one: both have length 0.
    header.flags = static_cast<std::uint16_t>((request.className ? kHasClass : 0) | (request.title ? kHasTitle : 0));
    header.window = request.window;
    header.message = request.message;
    header.wParam = request.wParam;
    header.lParam = request.lParam;
    header.classLength = request.className ? static_cast<std::uint32_t>(request.className->size()) : 0;
    header.titleLength = request.title ? static_cast<std::uint32_t>(request.title->size()) : 0;
    std::wstring names;
    Append(names, request.className);
    Append(names, request.title);
    // With no names the second write has zero bytes and succeeds at once.
    return WriteAll(fd, &header, sizeof header) && WriteAll(fd, names.data(), names.size() * sizeof(wchar_t));
}

ReadResult DecodeRequest(std::string_view bytes, Request* request) {
    RequestHeader header{};
    // The header is copied out with memcpy because the string's bytes need not be aligned for it.
    if (bytes.size() < sizeof header) return ReadResult::Incomplete;
    std::memcpy(&header, bytes.data(), sizeof header);
    auto kind = static_cast<RequestKind>(header.kind);
    bool knownKind = kind == RequestKind::Find || kind == RequestKind::Send || kind == RequestKind::Foreground;
    if (header.magic != kRequestMagic || !knownKind || header.classLength > kMaxNameLength ||
        header.titleLength > kMaxNameLength || (header.flags & ~(kHasClass | kHasTitle)) != 0 ||
        (!(header.flags & kHasClass) && header.classLength) || (!(header.flags & kHasTitle) && header.titleLength) ||
        (kind == RequestKind::Send && !MessageCrosses(header.message)))
        return ReadResult::Malformed;
    // The lengths were checked above, so this is at most 512 characters' worth of bytes.
    const std::size_t nameBytes = (header.classLength + header.titleLength) * sizeof(wchar_t);
    // The subtraction cannot wrap: the buffer holds at least a header here.
    if (bytes.size() - sizeof header < nameBytes) return ReadResult::Incomplete;
    std::wstring names(header.classLength + header.titleLength, L'\0');
    std::memcpy(names.data(), bytes.data() + sizeof header, nameBytes);
    *request = Request{};
    request->kind = kind;
    request->window = header.window;
    request->message = header.message;
    request->wParam = static_cast<WPARAM>(header.wParam);
    request->lParam = static_cast<LPARAM>(header.lParam);
    // Example: classLength 3 and titleLength 5 give the class names[0, 3) and the title names[3,
    // 8).
    if (header.flags & kHasClass) request->className = names.substr(0, header.classLength);
    if (header.flags & kHasTitle) request->title = names.substr(header.classLength, header.titleLength);
    return ReadResult::Ok;
}

ReadResult ReceiveAvailable(int fd, std::string& bytes) {
    char chunk[512];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // errno is only looked at when recv failed; 0 bytes means the other end closed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::Incomplete;
        if (n <= 0) return ReadResult::Closed;
        bytes.append(chunk, static_cast<std::size_t>(n));
        return ReadResult::Ok;
    }
}

ReadResult ReadRequest(int fd, Request* request, int timeoutMs) {
    auto deadline = DeadlineIn(timeoutMs);
    std::string bytes;
    for (;;) {
        // Decoding is tried first, even on the empty buffer, which is Incomplete; bytes after a
        // whole request are dropped on return.
        if (ReadResult decoded = DecodeRequest(bytes, request); decoded != ReadResult::Incomplete) return decoded;
        if (ReadResult waited = WaitReadable(fd, deadline); waited != ReadResult::Ok) return waited;
        // An Incomplete receive, a wake-up with nothing to read, just loops back to waiting.
        if (ReceiveAvailable(fd, bytes) == ReadResult::Closed) return ReadResult::Closed;
    }
}

bool WriteReply(int fd, const Reply& reply) {
    ReplyRecord record{kReplyMagic, reply.error, reply.result, reply.window};
    return WriteAll(fd, &record, sizeof record);
}

ReadResult ReadReply(int fd, Reply* reply, int timeoutMs) {
    ReplyRecord record{};
    // A reply has no variable part, so reading exactly one record is enough.
    if (ReadResult r = ReadAll(fd, &record, sizeof record, DeadlineIn(timeoutMs)); r != ReadResult::Ok) return r;
    if (record.magic != kReplyMagic) return ReadResult::Malformed;
    *reply = Reply{record.error, record.result, record.window};
    return ReadResult::Ok;
}

}  // namespace platform::ipc
