// The records instances exchange: what a reader accepts, and what it refuses from a peer that
// does not keep to the format.
#include "ipc/peer_protocol.h"

#include <platform/messages.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using platform::ipc::ReadResult;
using platform::ipc::Request;
using platform::ipc::RequestHeader;
using platform::ipc::RequestKind;

// A connected pair of stream sockets; the tests write on fds[0] and read on fds[1], and because
// the pair carries data both ways, replies travel back from fds[1] to fds[0].
struct SocketPair {
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
    ~SocketPair() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    // Closing the writing end makes the reader meet end of stream, which is how the tests tell a
    // request cut short (Closed) from one still pending (TimedOut).
    void CloseWriter() {
        ::close(fds[0]);
        fds[0] = -1;
    }
    int fds[2] = {-1, -1};
};

TEST(PeerProtocolTest, RequestsAndRepliesCrossWhole) {
    SocketPair pair;
    Request sent;
    sent.kind = RequestKind::Send;
    sent.window = 0x10004;
    sent.message = WM_USER;
    sent.wParam = 0x20;
    sent.lParam = -5;
    sent.className = L"CeWnd:Orvik Pursa";
    sent.title = L"";  // an empty title is a title, not "any"
    ASSERT_TRUE(platform::ipc::WriteRequest(pair.fds[0], sent));
    Request read;
    ASSERT_EQ(platform::ipc::ReadRequest(pair.fds[1], &read, 100), ReadResult::Ok);
    EXPECT_EQ(read.kind, sent.kind);
    EXPECT_EQ(read.window, sent.window);
    EXPECT_EQ(read.message, sent.message);
    EXPECT_EQ(read.wParam, sent.wParam);
    EXPECT_EQ(read.lParam, sent.lParam);
    EXPECT_EQ(read.className, sent.className);
    EXPECT_EQ(read.title, sent.title);

    // A default Request carries neither class name nor title, and the read must give both back as
    // absent, unlike the empty title sent above.
    Request any;
    ASSERT_TRUE(platform::ipc::WriteRequest(pair.fds[0], any));
    ASSERT_EQ(platform::ipc::ReadRequest(pair.fds[1], &read, 100), ReadResult::Ok);
    EXPECT_FALSE(read.className.has_value());
    EXPECT_FALSE(read.title.has_value());

    // Reply is filled in the order error, result, window, as the checks below read it back.
    ASSERT_TRUE(platform::ipc::WriteReply(pair.fds[1], platform::ipc::Reply{1400, -3, 0x10008}));
    platform::ipc::Reply reply;
    ASSERT_EQ(platform::ipc::ReadReply(pair.fds[0], &reply, 100), ReadResult::Ok);
    EXPECT_EQ(reply.error, 1400u);
    EXPECT_EQ(reply.result, -3);
    EXPECT_EQ(reply.window, 0x10008u);
}

// A header that passes every check: zeroed, then given the magic, the Send kind and a message,
// with no flags and zero name lengths, so no name bytes follow it.
RequestHeader ValidSend(UINT message) {
    RequestHeader h{};
    h.magic = platform::ipc::kRequestMagic;
    h.kind = static_cast<std::uint16_t>(RequestKind::Send);
    h.message = message;
    return h;
}

// Messages from WM_USER up to 0xBFFF, and WM_NULL, are accepted; one below or above that range,
// and WM_SETTEXT, are refused, as are a wrong magic, kind, flag or name length.
TEST(PeerProtocolTest, MalformedRequestsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(RequestHeader&)> change;
        ReadResult expected;
    } cases[] = {
        {"as sent", [](RequestHeader&) {}, ReadResult::Ok},
        {"WM_NULL", [](RequestHeader& h) { h.message = WM_NULL; }, ReadResult::Ok},
        {"the last message of the program's range", [](RequestHeader& h) { h.message = 0xBFFF; }, ReadResult::Ok},
        {"another magic", [](RequestHeader& h) { h.magic ^= 1; }, ReadResult::Malformed},
        {"an unknown kind", [](RequestHeader& h) { h.kind = 9; }, ReadResult::Malformed},
        {"unknown flags", [](RequestHeader& h) { h.flags = 4; }, ReadResult::Malformed},
        {"WM_SETTEXT, which carries a pointer", [](RequestHeader& h) { h.message = WM_SETTEXT; }, ReadResult::Malformed},
        {"below the program's range", [](RequestHeader& h) { h.message = WM_USER - 1; }, ReadResult::Malformed},
        {"above the program's range", [](RequestHeader& h) { h.message = 0xC000; }, ReadResult::Malformed},
        {"a class name longer than any",
         [](RequestHeader& h) {
             // Only the header is ever written, so Malformed here shows the length is refused from
             // the header alone; a reader that went on to read the name would report Closed
             // instead.
             h.flags = platform::ipc::kHasClass;
             h.classLength = 0x7FFFFFFF;
         },
         ReadResult::Malformed},
        {"a title length without a title", [](RequestHeader& h) { h.titleLength = 3; }, ReadResult::Malformed},
        {"names announced but never sent",
         [](RequestHeader& h) {
             // This header is acceptable, so the reader goes on for ten bytes of title, finds the
             // stream closed and reports Closed rather than Malformed.
             h.flags = platform::ipc::kHasTitle;
             h.titleLength = 10;
         },
         ReadResult::Closed},
    };
    // Each case gets a fresh pair, writes only the header and then closes the writer, so the
    // header alone decides the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocketPair pair;
        RequestHeader header = ValidSend(WM_USER);
        c.change(header);
        ASSERT_EQ(::write(pair.fds[0], &header, sizeof header), static_cast<ssize_t>(sizeof header));
        pair.CloseWriter();
        Request read;
        EXPECT_EQ(platform::ipc::ReadRequest(pair.fds[1], &read, 100), c.expected);
    }
}

TEST(PeerProtocolTest, AShortOrSlowRequestEndsTheRead) {
    RequestHeader header = ValidSend(WM_USER);
    {
        SocketPair pair;
        // Ten bytes are less than a whole header; with the writer closed the read ends as Closed.
        ASSERT_EQ(::write(pair.fds[0], &header, 10), 10);
        pair.CloseWriter();
        Request read;
        EXPECT_EQ(platform::ipc::ReadRequest(pair.fds[1], &read, 100), ReadResult::Closed);
    }
    {
        SocketPair pair;
        ASSERT_EQ(::write(pair.fds[0], &header, 10), 10);  // and then nothing
        Request read;
        // The writer stays open, so the read waits for the rest of the header until the shorter
        // limit runs out and reports TimedOut.
        EXPECT_EQ(platform::ipc::ReadRequest(pair.fds[1], &read, 50), ReadResult::TimedOut);
    }
}

}  // namespace
