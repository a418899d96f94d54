// What instances say to each other over a channel: one request and one reply per connection.
// The other side is outside input: every field is checked before it is used.
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ipc {

enum class RequestKind : std::uint16_t {
    Find = 1,        // a top-level window by class name and text
    Send = 2,        // a message to a window, answered with the handler's result
    Foreground = 3,  // activate a window and raise the device screen
};

struct Request {
    RequestKind kind = RequestKind::Find;
    std::uint64_t window = 0;  // the other process's handle (Send, Foreground)
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::optional<std::wstring> className;  // Find: none matches any
    std::optional<std::wstring> title;
};

struct Reply {
    DWORD error = 0;  // ERROR_SUCCESS, or what the caller's last error becomes
    std::int64_t result = 0;
    std::uint64_t window = 0;  // Find: the window found, 0 for none
};

// The longest class name or text a request may carry.
inline constexpr std::size_t kMaxNameLength = 256;

// On the wire. Both ends run on one host, so the records travel in its own byte order.
inline constexpr std::uint32_t kRequestMagic = 0x51524F50;  // "PORQ"
inline constexpr std::uint32_t kReplyMagic = 0x50524F50;    // "PORP"
inline constexpr std::uint16_t kHasClass = 1;
inline constexpr std::uint16_t kHasTitle = 2;

struct RequestHeader {
    std::uint32_t magic;
    std::uint16_t kind;
    std::uint16_t flags;  // kHasClass, kHasTitle
    std::uint64_t window;
    std::uint64_t wParam;
    std::int64_t lParam;
    std::uint32_t message;
    std::uint32_t classLength;  // characters (wchar_t) of the class name after the header, then the title's
    std::uint32_t titleLength;
    std::uint32_t reserved;
};

struct ReplyRecord {
    std::uint32_t magic;
    std::uint32_t error;
    std::int64_t result;
    std::uint64_t window;
};

// WM_NULL and the program's own messages [WM_USER, 0xBFFF]: those whose parameters are plain
// integers, the only ones that may cross between processes.
bool MessageCrosses(UINT message);

enum class ReadResult { Ok, Malformed, TimedOut, Closed, Incomplete };

// Writes and reads one request or reply on a connected socket. Reading waits at most
// `timeoutMs` milliseconds of real time for the whole of it; a request that breaks the format
// (unknown kind, names too long, a message that may not cross) is Malformed.
bool WriteRequest(int fd, const Request& request);
ReadResult ReadRequest(int fd, Request* request, int timeoutMs);
// The request at the start of the bytes received so far: Ok once it is whole (bytes after it are
// ignored), Malformed as soon as its header breaks the format, Incomplete before.
ReadResult DecodeRequest(std::string_view bytes, Request* request);
// Appends to `bytes` what the socket holds now, without waiting: Ok when it gave at least one
// byte, Incomplete when it had none yet, Closed when the other end has closed or failed.
ReadResult ReceiveAvailable(int fd, std::string& bytes);
bool WriteReply(int fd, const Reply& reply);
ReadResult ReadReply(int fd, Reply* reply, int timeoutMs);

}  // namespace platform::ipc
