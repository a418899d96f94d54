#include "ipc/instance_lock.h"

#include "ipc/peer_socket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform::ipc {

namespace {

constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kRetryEvery = std::chrono::milliseconds(5);

int g_lockFd = -1;
pid_t g_holder = 0;  // the process that took the lock: a child forked meanwhile does not hold it

}  // namespace

void ClaimInstanceLock() {
    if (g_lockFd >= 0 && g_holder == ::getpid()) return;
    if (g_lockFd >= 0) ::close(g_lockFd);  // inherited through fork: the parent keeps its lock
    g_lockFd = -1;
    int fd = ::open((ChannelFolder() / "first-instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    g_lockFd = fd;
    g_holder = ::getpid();
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0) return;
    if (g_holder == ::getpid()) ::flock(g_lockFd, LOCK_UN);
    ::close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform::ipc
