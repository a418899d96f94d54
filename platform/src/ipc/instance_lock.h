// The device's first-instance lock (see platform/instances.h): taken by a FindWindowW that found
// no window of another instance while no other process held it, and held until this process
// ends, its last published window goes, or the device folder changes. The kernel lets go of it
// when the process ends however it ends; a forked child does not hold it.
#pragma once

#include <sys/types.h>

namespace platform::ipc {

// Takes the lock unless another process holds it; true when this process holds it now.
bool TryInstanceLock();
// True when this process holds the lock.
bool HoldsInstanceLock();
// The process that holds the lock, 0 when none does (or this process does).
pid_t InstanceLockHolder();
// Lets go of the lock when this process holds it.
void ReleaseInstanceLock();

}  // namespace platform::ipc
