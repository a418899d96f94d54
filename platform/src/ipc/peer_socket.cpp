/*
 * Names, opens and connects the Unix-domain sockets through which instances reach each other: each
 * process listens at "<pid>.sock" in the channel folder under the device folder. OpenListener
 * binds under a temporary name and renames the socket into place only once it is owner-only and
 * listening. ConnectToPeer and the accepting side both check the other end's credentials with
 * PeerIsSameUser, and a failed connect to a process that has ended removes its leftover file.
 * PeerProcesses lists the other instances by those file names.
 */
#include "ipc/peer_socket.h"

#include <platform/host.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace platform::ipc {

namespace {

constexpr const char* kChannelSuffix = ".sock";
// How long connecting may wait when a listener's backlog is full.
constexpr int kConnectSeconds = 2;

// A socket address for `file`. A path longer than the address can hold is reached through an
// open descriptor of its folder ("/proc/self/fd/N/name"), which the address keeps open.
class SocketAddress {
public:
    explicit SocketAddress(const fs::path& file) {
        address_.sun_family = AF_UNIX;
        std::string path = file.string();
        // The path's terminating NUL must fit as well, hence the comparison is >=.
        if (path.size() >= sizeof address_.sun_path) {
            // The folder descriptor is kept in folder_ for the address's lifetime, so the /proc
            // path stays usable during bind or connect; on any failure valid_ stays false.
            folder_ = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(folder_) + "/" + file.filename().string();
            if (path.size() >= sizeof address_.sun_path) return;
        }
        std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
        valid_ = true;
    }
    ~SocketAddress() {
        if (folder_ >= 0) ::close(folder_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return valid_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Length() const { return sizeof address_; }

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Signal 0 only tests that the process exists; EPERM, a process of another user, does not count as
// ended.
bool ProcessHasEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

fs::path ChannelFolder() {
    fs::path folder = DeviceFolder() / "Windows" / "Instances";
    std::error_code ec;
    // Errors are ignored here: a folder that cannot be made shows up as a failing bind or open
    // later.
    fs::create_directories(folder, ec);
    return folder;
}

fs::path ChannelPathOf(pid_t pid) { return ChannelFolder() / (std::to_string(pid) + kChannelSuffix); }

int OpenListener() {
    fs::path final = ChannelPathOf(::getpid());
    fs::path temporary = final;
    // For example 1234.sock becomes 1234.new.
    temporary.replace_extension(".new");
    ::unlink(temporary.c_str());
    SocketAddress address(temporary);
    int fd = NewSocket();
    if (fd < 0) return -1;
    // The socket is made owner-only before it appears under its final name; any failing step
    // closes it and removes the temporary file.
    if (!address.Valid() || ::bind(fd, address.Get(), address.Length()) != 0 ||
        ::chmod(temporary.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::rename(temporary.c_str(), final.c_str()) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

int ConnectToPeer(pid_t pid) {
    fs::path path = ChannelPathOf(pid);
    SocketAddress address(path);
    int fd = NewSocket();
    if (fd < 0) return -1;
    timeval limit{kConnectSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (!address.Valid() || ::connect(fd, address.Get(), address.Length()) != 0) {
        int error = errno;
        ::close(fd);
        // The file is removed only when its process no longer exists, so a live listener keeps its
        // file.
        if ((error == ECONNREFUSED || error == ENOENT) && ProcessHasEnded(pid)) ::unlink(path.c_str());
        return -1;
    }
    pid_t peer = 0;
    // The process at the other end must be the one the file is named after.
    if (!PeerIsSameUser(fd, &peer) || peer != pid) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PeerIsSameUser(int fd, pid_t* pid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The size check makes sure a whole ucred was filled in.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return false;
    if (pid) *pid = credentials.pid;
    return credentials.uid == ::geteuid();
}

std::vector<pid_t> PeerProcesses() {
    std::vector<pid_t> peers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ChannelFolder(), ec)) {
        std::string name = entry.path().filename().string();
        std::string_view suffix(kChannelSuffix);
        // Skips the ".new" files and any name that is only the suffix or lacks it.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        pid_t pid = 0;
        const char* end = name.data() + name.size() - suffix.size();
        auto [last, error] = std::from_chars(name.data(), end, pid);
        // The digits must reach right up to the suffix, so "12a.sock" is skipped, and this
        // process's own channel is left out.
        if (error == std::errc() && last == end && pid > 0 && pid != ::getpid()) peers.push_back(pid);
    }
    return peers;
}

}  // namespace platform::ipc
