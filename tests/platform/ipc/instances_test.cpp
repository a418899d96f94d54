// Two or more real processes on one device folder: finding each other's windows, handing over
// requests, and deciding which one is the first instance.
#include "peer_process.h"

#include "ipc/peer_protocol.h"
#include "ipc/peer_socket.h"

#include <platform/platform.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/instances.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kClass[] = L"PeerTest";
constexpr wchar_t kTitle[] = L"Peer";
constexpr UINT kQuit = WM_USER + 1;
constexpr UINT kNested = WM_USER + 2;  // runs a loop of its own until kLeave arrives
constexpr UINT kLeave = WM_USER + 3;

const PeerReport* g_report = nullptr;
bool g_leave = false;

std::wstring TitleOf(HWND hwnd) {
    wchar_t text[64];
    GetWindowTextW(hwnd, text, 64);
    return text;
}

// The window of a peer: reports what it is given; WM_USER answers wParam + 1000.
LRESULT PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) g_report->Line("activate " + platform::ToUtf8(TitleOf(hwnd)));
            return 0;
        case WM_USER:
            g_report->Line("user " + std::to_string(wParam) + " " + std::to_string(lParam));
            return static_cast<LRESULT>(wParam + 1000);
        case kQuit:
            PostQuitMessage(0);
            return 0;
        case kNested: {
            g_report->Line("enter");
            MSG msg;
            while (!g_leave && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
            g_report->Line("leave");
            return 1;
        }
        case kLeave:
            g_leave = true;
            PostMessageW(hwnd, WM_NULL, 0, 0);  // handled inside GetMessageW, it needs a message to end the wait
            g_report->Line("leave request");
            return 2;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void RegisterPeerClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
}

HWND CreatePeerWindow(const wchar_t* title) {
    return CreateWindowExW(0, kClass, title, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
}

// A window of the test process itself: WM_USER answers wParam · 2.
LRESULT EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return static_cast<LRESULT>(wParam * 2);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Peers are forked from the test process and inherit its windows and classes: what a test makes
// in the process itself goes when it ends, or the peers of a later test would find a "PeerTest"
// class with the echo procedure and a window active before theirs.
class InstancesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::wstring& name : echoClasses_) {
            while (HWND window = FindWindowW(name.c_str(), nullptr))
                if (!DestroyWindow(window)) break;
            UnregisterClassW(name.c_str(), nullptr);
        }
    }

    ATOM RegisterEchoClass(const wchar_t* name) {
        echoClasses_.push_back(name);
        WNDCLASSW wc{};
        wc.lpfnWndProc = EchoProc;
        wc.lpszClassName = name;
        return RegisterClassW(&wc);
    }

private:
    std::vector<std::wstring> echoClasses_;
};

int PumpUntilQuit() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
}

// A running instance: its main window, optionally a second window in front of it, then its loop.
int RunFirstInstance(const PeerReport& report, bool withOtherWindow) {
    g_report = &report;
    platform::test::UseRealClock();  // it waits for its peers in real time
    RegisterPeerClass();
    CreatePeerWindow(kTitle);
    if (withOtherWindow) CreatePeerWindow(L"Other");
    report.Line("ready");
    return PumpUntilQuit();
}

// What the program's start does: hand the request over to the running instance, or become it
// when it holds the first-instance lock, or else end.
int StartOrHandOver(const PeerReport& report) {
    g_report = &report;
    platform::test::UseRealClock();
    RegisterPeerClass();
    if (HWND running = FindWindowW(kClass, kTitle)) {
        report.Line("second " + std::to_string(SendMessageW(running, WM_USER, 0x40, 0)));
        return 0;
    }
    if (!platform::IsFirstInstance()) {
        report.Line("no answer");
        return 1;
    }
    CreatePeerWindow(kTitle);
    report.Line("first");
    return PumpUntilQuit();
}

TEST_F(InstancesTest, TwoProcessesHandOverARequest) {
    PeerLines lines;
    PeerProcess first([&] { return RunFirstInstance(lines.Report(), true); });
    ASSERT_EQ(lines.Next(), "activate Peer");
    ASSERT_EQ(lines.Next(), "activate Other");
    ASSERT_EQ(lines.Next(), "ready");

    HWND peer = FindWindowW(L"PEERTEST", L"peer");
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(FindWindowW(kClass, kTitle), peer) << "one window, one handle";
    HWND other = FindWindowW(nullptr, L"Other");
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, peer);
    EXPECT_EQ(FindWindowW(kClass, L"Missing"), nullptr);

    // The order of the hand-over of a new income: to the front, then the request.
    EXPECT_TRUE(SetForegroundWindow(peer));
    EXPECT_EQ(SendMessageW(peer, WM_USER, 4, 0), 1004);
    EXPECT_EQ(SendMessageW(peer, WM_USER, 0x40, -7), 1064);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")), 0) << "a pointer cannot cross";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SendMessageW(peer, kQuit, 0, 0);
    pid_t firstPid = first.Pid();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(lines.Next(), "activate Peer");
    EXPECT_EQ(lines.Next(), "user 4 0");
    EXPECT_EQ(lines.Next(), "user 64 -7");

    // The instance has ended without closing its channel.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(peer, WM_USER, 4, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(FindWindowW(kClass, kTitle), nullptr);
    EXPECT_FALSE(fs::exists(platform::ipc::ChannelPathOf(firstPid))) << "the channel of an ended process is removed";
}

// A request is handled by whatever loop the instance is pumping at the time.
TEST_F(InstancesTest, RequestsReachANestedLoop) {
    PeerLines lines;
    PeerProcess first([&] { return RunFirstInstance(lines.Report(), false); });
    ASSERT_EQ(lines.Next(), "activate Peer");
    ASSERT_EQ(lines.Next(), "ready");
    HWND peer = FindWindowW(kClass, kTitle);
    ASSERT_NE(peer, nullptr);

    LRESULT outer = -1;
    std::thread sender([&] { outer = SendMessageW(peer, kNested, 0, 0); });
    EXPECT_EQ(lines.Next(), "enter");
    EXPECT_EQ(SendMessageW(peer, kLeave, 0, 0), 2);
    sender.join();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(lines.Next(), "leave request");
    EXPECT_EQ(lines.Next(), "leave");
    SendMessageW(peer, kQuit, 0, 0);
    EXPECT_EQ(first.Wait(), 0);
}

// Programs started at the same moment: exactly one becomes the first instance, and every other
// one hands its request over to it.
TEST_F(InstancesTest, OneOfManySimultaneousStartsBecomesTheFirstInstance) {
    constexpr int kStarts = 4;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    PeerLines lines;
    std::vector<std::unique_ptr<PeerProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<PeerProcess>([&] {
            ::close(go[1]);
            char c;
            if (::read(go[0], &c, 1) != 0) return 91;  // waits until the test lets all go at once
            return StartOrHandOver(lines.Report());
        }));
    }
    ::close(go[0]);
    ::close(go[1]);

    int firsts = 0, seconds = 0;
    while (firsts + seconds < kStarts) {
        std::string line = lines.Next();
        ASSERT_NE(line, "(none)") << firsts << " first, " << seconds << " handed over";
        if (line == "first") ++firsts;
        if (line.rfind("second", 0) == 0) {
            EXPECT_EQ(line, "second 1064") << "the request reached the first instance";
            ++seconds;
        }
    }
    EXPECT_EQ(firsts, 1);
    HWND running = FindWindowW(kClass, kTitle);
    ASSERT_NE(running, nullptr);
    SendMessageW(running, kQuit, 0, 0);
    for (auto& start : starts) EXPECT_EQ(start->Wait(), 0);
}

TEST_F(InstancesTest, AHungInstanceTimesOut) {
    PeerLines lines;
    PeerProcess hung([&] {
        PeerReport report = lines.Report();
        g_report = &report;
        platform::test::UseRealClock();
        RegisterPeerClass();
        CreatePeerWindow(kTitle);
        report.Line("ready");
        ::sleep(10);  // never looks at its queue
        return 0;
    });
    ASSERT_EQ(lines.Next(), "activate Peer");
    ASSERT_EQ(lines.Next(), "ready");
    platform::test::SetPeerReplyTimeout(200);
    HWND peer = FindWindowW(kClass, kTitle);
    ASSERT_NE(peer, nullptr) << "finding needs nothing of the program's loop";
    EXPECT_EQ(SendMessageW(peer, WM_USER, 4, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_FALSE(SetForegroundWindow(peer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
}

// ---- Peers of another user (the test must run as root to be another user) ----------------------

constexpr uid_t kOtherUser = 65534;

bool BecomeOtherUser() { return ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0; }

// Lets other users reach the channel folder (the temporary folders above it are private).
void OpenChannelFolderToAll() {
    fs::path folder = platform::ipc::ChannelFolder();
    for (fs::path p = folder; p != platform::DeviceFolder().parent_path().parent_path(); p = p.parent_path())
        ::chmod(p.c_str(), 0755);
    ::chmod(folder.c_str(), 0777);
}

int ConnectTo(const fs::path& channel) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = channel.string();
    if (path.size() >= sizeof address.sun_path) return -1;
    path.copy(address.sun_path, path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The reply of this process's channel to a request written on a fresh connection.
platform::ipc::ReadResult AskChannel(const fs::path& channel, const platform::ipc::Request& request,
                                     platform::ipc::Reply* reply) {
    int fd = ConnectTo(channel);
    if (fd < 0) return platform::ipc::ReadResult::Closed;
    platform::ipc::WriteRequest(fd, request);
    auto result = platform::ipc::ReadReply(fd, reply, 2000);
    ::close(fd);
    return result;
}

TEST_F(InstancesTest, AChannelAnswersNoPeerOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can be another user";
    RegisterEchoClass(kClass);
    ASSERT_NE(CreatePeerWindow(kTitle), nullptr);
    fs::path channel = platform::ipc::ChannelPathOf(::getpid());
    ASSERT_TRUE(fs::exists(channel));
    OpenChannelFolderToAll();
    ::chmod(channel.c_str(), 0666);

    platform::ipc::Request find;
    find.className = kClass;
    PeerProcess asker([&] {
        platform::ipc::Reply reply;
        if (AskChannel(channel, find, &reply) != platform::ipc::ReadResult::Ok || !reply.window) return 1;
        if (!BecomeOtherUser()) return 3;
        if (ConnectTo(channel) < 0) return 4;  // the file is open to all: only the user check refuses
        if (AskChannel(channel, find, &reply) != platform::ipc::ReadResult::Closed) return 2;
        return 0;
    });
    EXPECT_EQ(asker.Wait(), 0) << "1: no answer to this user, 2: an answer to another user, 3/4: setup";
}

TEST_F(InstancesTest, FindWindowIgnoresAChannelOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can be another user";
    OpenChannelFolderToAll();
    for (uid_t user : {uid_t(0), kOtherUser}) {
        SCOPED_TRACE(user);
        PeerLines lines;
        // A channel that claims to have every window.
        PeerProcess liar([&] {
            if (user != 0 && !BecomeOtherUser()) return 3;
            int fd = platform::ipc::OpenListener();
            if (fd < 0) return 4;
            lines.Report().Line("ready");
            for (;;) {
                int peer = ::accept(fd, nullptr, nullptr);
                platform::ipc::Request request;
                if (platform::ipc::ReadRequest(peer, &request, 1000) == platform::ipc::ReadResult::Ok)
                    platform::ipc::WriteReply(peer, platform::ipc::Reply{0, 0, 0x4242});
                ::close(peer);
            }
        });
        ASSERT_EQ(lines.Next(), "ready");
        EXPECT_EQ(FindWindowW(L"Anything", nullptr) != nullptr, user == 0);
    }
}

// Connections that send nothing, as many as a listener once queued and more, do not keep a second
// start from the running instance.
TEST_F(InstancesTest, SilentConnectionsHoldUpNoSecondStart) {
    PeerLines lines;
    PeerProcess first([&] { return StartOrHandOver(lines.Report()); });
    ASSERT_EQ(lines.Next(), "activate Peer");
    ASSERT_EQ(lines.Next(), "first");
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) silent.push_back(ConnectTo(platform::ipc::ChannelPathOf(first.Pid())));
    EXPECT_EQ(std::count(silent.begin(), silent.end(), -1), 0);

    PeerProcess second([&] { return StartOrHandOver(lines.Report()); });
    EXPECT_EQ(lines.Next(), "user 64 0");
    EXPECT_EQ(lines.Next(), "second 1064");
    EXPECT_EQ(second.Wait(), 0);
    for (int fd : silent) ::close(fd);
    SendMessageW(FindWindowW(kClass, kTitle), kQuit, 0, 0);
    EXPECT_EQ(first.Wait(), 0);
}

// The first-instance lock, not the channel, says who is first: beside a first instance that does
// not answer at all, a second start does not become another one.
TEST_F(InstancesTest, AStartBesideAnInstanceThatDoesNotAnswerDoesNotBecomeTheFirst) {
    PeerLines lines;
    PeerProcess first([&] { return StartOrHandOver(lines.Report()); });
    ASSERT_EQ(lines.Next(), "activate Peer");
    ASSERT_EQ(lines.Next(), "first");
    ASSERT_TRUE(first.Stop());

    PeerProcess second([&] {
        platform::test::SetFirstInstanceWait(500);
        return StartOrHandOver(lines.Report());
    });
    EXPECT_EQ(lines.Next(), "no answer");
    EXPECT_EQ(second.Wait(), 1);
    ::kill(first.Pid(), SIGCONT);

    // Once it answers again, a start hands its request over as ever: it waits for that answer
    // (not for a time the first may need longer on a busy machine to come back).
    PeerProcess third([&] {
        constexpr auto kHang = std::chrono::duration_cast<std::chrono::milliseconds>(kPeerHangLimit).count();
        platform::test::SetFirstInstanceWait(kHang);
        platform::test::SetPeerReplyTimeout(kHang);
        return StartOrHandOver(lines.Report());
    });
    EXPECT_EQ(lines.Next(), "user 64 0");
    EXPECT_EQ(lines.Next(), "second 1064");
    EXPECT_EQ(third.Wait(), 0);
    SendMessageW(FindWindowW(kClass, kTitle), kQuit, 0, 0);
    EXPECT_EQ(first.Wait(), 0);
}

// ---- This process's channel and the windows it publishes --------------------------------------

// Sends a raw request to this process's own channel and looks at the queue until it is answered
// (as the program's loop does, so what it publishes is up to date first).
platform::ipc::Reply Serve(const platform::ipc::Request& request) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    int fd = ConnectTo(platform::ipc::ChannelPathOf(::getpid()));
    EXPECT_GE(fd, 0);
    platform::ipc::WriteRequest(fd, request);
    platform::ipc::Reply reply{0xFFFF, 0, 0};
    for (int i = 0; i < 200; ++i) {
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (platform::ipc::ReadReply(fd, &reply, 10) == platform::ipc::ReadResult::Ok) break;
    }
    ::close(fd);
    return reply;
}

TEST_F(InstancesTest, PeersReachOnlyThePublishedTopLevelWindows) {
    RegisterEchoClass(L"Echo");
    HWND top = CreateWindowExW(0, L"Echo", L"Top", 0, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"Echo", L"Child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND taskBar = platform::test::WindowAtPoint(5, 5);
    ASSERT_NE(taskBar, nullptr);

    struct Case {
        const char* what;
        HWND window;
        DWORD error;
        std::int64_t result;
    } cases[] = {
        {"a top-level window of the program", top, ERROR_SUCCESS, 42},
        {"a child window", child, ERROR_INVALID_WINDOW_HANDLE, 0},
        {"the layer's task bar", taskBar, ERROR_INVALID_WINDOW_HANDLE, 0},
        {"no window", reinterpret_cast<HWND>(0x12345678), ERROR_INVALID_WINDOW_HANDLE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ipc::Request send;
        send.kind = platform::ipc::RequestKind::Send;
        send.window = reinterpret_cast<std::uint64_t>(c.window);
        send.message = WM_USER;
        send.wParam = 21;
        platform::ipc::Reply reply = Serve(send);
        EXPECT_EQ(reply.error, c.error);
        EXPECT_EQ(reply.result, c.result);
    }

    // What Find answers follows the window's text.
    platform::ipc::Request find;
    find.title = L"Renamed";
    EXPECT_EQ(Serve(find).window, 0u);
    SetWindowTextW(top, L"Renamed");
    EXPECT_EQ(Serve(find).window, reinterpret_cast<std::uint64_t>(top));
    DestroyWindow(top);
    EXPECT_EQ(Serve(find).window, 0u);
}

TEST_F(InstancesTest, FindWindowInThisProcess) {
    ATOM alpha = RegisterEchoClass(L"Alpha");
    RegisterEchoClass(L"Beta");
    auto create = [](const wchar_t* cls, const wchar_t* title, DWORD style, HWND parent = nullptr) {
        return CreateWindowExW(0, cls, title, style, 0, 26, 100, 100, parent, nullptr, nullptr, nullptr);
    };
    HWND one = create(L"Alpha", L"One", WS_VISIBLE);
    HWND two = create(L"Alpha", L"Two", 0);
    HWND beta = create(L"Beta", L"One", WS_VISIBLE);
    create(L"Beta", L"Child", WS_CHILD | WS_VISIBLE, one);

    struct Case {
        LPCWSTR className;
        LPCWSTR title;
        HWND expected;
    } cases[] = {
        {L"ALPHA", L"one", one},
        {L"Alpha", L"Two", two},  // hidden windows count
        {L"Alpha", nullptr, two},  // front to back
        {nullptr, L"One", beta},
        {MAKEINTATOM(alpha), L"One", one},
        {L"Beta", L"Child", nullptr},  // only top-level windows
        {L"Gamma", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (IS_INTRESOURCE(c.className) ? "atom" : platform::ToUtf8(c.className ? c.className : L"(any)")));
        EXPECT_EQ(FindWindowW(c.className, c.title), c.expected);
    }
}

}  // namespace
