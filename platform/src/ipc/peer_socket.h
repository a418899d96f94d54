// The channels between instances: one UNIX socket per process in a folder of the device, open
// only to processes of the same host user.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace platform::ipc {

// The folder of the channels, "\Windows\Instances" of the device (created when missing).
std::filesystem::path ChannelFolder();
// The channel of process `pid` in it.
std::filesystem::path ChannelPathOf(pid_t pid);

// Publishes this process's channel and returns its listening socket (close-on-exec), or -1. The
// socket is bound under a temporary name, made private to the user and listening before it is
// renamed into place, so that a channel under its final name always has a listener unless its
// process has ended.
int OpenListener();

// Connects to the channel of `pid`: the socket (close-on-exec), or -1 when there is no listener
// or the process at the other end is not `pid` running as this user. A channel whose process has
// ended is removed.
int ConnectToPeer(pid_t pid);

// True when the process at the other end of connected socket `fd` runs as this user; its pid in
// *pid when asked for.
bool PeerIsSameUser(int fd, pid_t* pid = nullptr);

// The processes that have a channel, this one left out.
std::vector<pid_t> PeerProcesses();

}  // namespace platform::ipc
