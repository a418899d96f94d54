// The device's first-instance lock (see platform/instances.h): held from a FindWindowW that found
// no window until this process publishes its windows, next looks at its queue, or ends.
#pragma once

namespace platform::ipc {

// Takes the lock unless this process holds it, waiting up to 10 seconds for another process to
// let go of it (after that it goes on without it).
void ClaimInstanceLock();
// Lets go of the lock when this process holds it.
void ReleaseInstanceLock();

}  // namespace platform::ipc
