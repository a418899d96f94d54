#include "ipc/instance_lock.h"

#include "ipc/peer_socket.h"

#include "core/device_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform::ipc {

namespace {

// The lock is a record lock on the whole of a file of the channel folder: unlike a lock of the
// open file, the kernel tells who holds it, and a child does not inherit it.
int g_lockFd = -1;
pid_t g_fdOwner = 0;  // the process that opened the descriptor: a child forked meanwhile holds nothing
bool g_held = false;

// The lock file's descriptor of this process, opened when it has none.
int LockFile() {
    static bool hooked = [] {
        core::OnDeviceFolderChange(ReleaseInstanceLock);  // another device, another lock
        return true;
    }();
    (void)hooked;
    if (g_lockFd >= 0 && g_fdOwner != ::getpid()) {
        ::close(g_lockFd);  // inherited: closing it takes nothing from the parent
        g_lockFd = -1;
        g_held = false;
    }
    if (g_lockFd < 0) {
        g_lockFd = ::open((ChannelFolder() / "first-instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        g_fdOwner = ::getpid();
        g_held = false;
    }
    return g_lockFd;
}

struct flock WholeFile(short type) {
    struct flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

}  // namespace

bool TryInstanceLock() {
    int fd = LockFile();
    if (fd < 0) return false;
    if (!g_held) {
        struct flock range = WholeFile(F_WRLCK);
        g_held = ::fcntl(fd, F_SETLK, &range) == 0;
    }
    return g_held;
}

bool HoldsInstanceLock() { return g_held && g_fdOwner == ::getpid(); }

pid_t InstanceLockHolder() {
    int fd = LockFile();
    if (fd < 0 || g_held) return 0;
    struct flock range = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &range) != 0 || range.l_type == F_UNLCK) return 0;
    return range.l_pid;
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0) return;
    // Closing the descriptor lets go of this process's record locks on the file.
    ::close(g_lockFd);
    g_lockFd = -1;
    g_held = false;
}

}  // namespace platform::ipc
