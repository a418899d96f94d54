// Test control of the room on the device's storage: a small file system that fills. While a
// limit is set, the store files (the object store, volume files) may grow by that many bytes in
// all; a write that would grow one further fails as it does on a full disk, and the store call
// that made it fails with ERROR_DISK_FULL. Writes within a file's present size, and the shared
// memory beside a write-ahead log, take no room. The files opened after the first call of either
// function are counted; a test that needs the object store counted calls one before it chooses
// its device folder.
#pragma once

#include <cstdint>

namespace platform::test {

// The store files may grow by `bytes` in all from now on.
void LimitDeviceSpace(std::uint64_t bytes);
// Room without limit again.
void UnlimitDeviceSpace();

}  // namespace platform::test
