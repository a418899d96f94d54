// Who a host process is, for records that outlive the process that wrote them: its pid, the
// moment it started and the host's boot, so that a pid the host gives to another process later,
// or after a restart, is never taken for it.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::process {

// The identity of the running process `pid`; empty when there is none, or it has ended and
// only waits to be collected.
std::string ProcessIdentity(pid_t pid);

// Whether the process of `identity` (as ProcessIdentity gave it) still runs; false for an empty
// identity.
bool IsRunning(const std::string& identity);

}  // namespace platform::process
