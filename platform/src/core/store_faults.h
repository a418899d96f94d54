// The store files' way to a disk that a test may fill (platform/test/store_faults.h): the files
// are opened through an SQLite file system of the layer's that passes every call to the host's,
// but fails the writes while the disk counts as full; and the changing calls of a volume ask
// first whether the test's limit of changes lets them through.
#pragma once

#include <platform/types.h>

namespace platform::core {

// The name of the layer's SQLite file system for the store files, registered on first use.
const char* StoreFileSystem();

// 0 when a change of a record or database may go ahead (and then counted against the test's
// limit), ERROR_DISK_FULL when the limit refuses it.
DWORD RefusedStoreWrite();

}  // namespace platform::core
