// The store files' way to a disk that a test may fill (platform/test/store_faults.h): the files
// are opened through an SQLite file system of the layer's that passes every call to the host's,
// but fails the writes while the disk counts as full; and the changing calls of a volume ask
// first whether the test's limit of changes lets them through.
#pragma once

#include <platform/types.h>

#include <cstdint>

namespace platform::core {

// The name of the layer's SQLite file system for the store files, registered on first use.
const char* StoreFileSystem();

// 0 when a change of a record or database may go ahead (and then counted against the test's
// limit), ERROR_DISK_FULL when the limit refuses it.
DWORD RefusedStoreWrite();

// How long a statement that finds a lock held may wait for it in all, of the `milliseconds` it
// would: less while a test shortens the waits.
std::intptr_t StoreWaitLimit(std::intptr_t milliseconds);
// A statement has given up waiting for a lock: runs what the test asked to run then, if any.
void StoreWaitRanOut();

}  // namespace platform::core
