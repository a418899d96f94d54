// Test control of the store files (the object store and the database volume files): a disk
// that fills, to show what a refused write or a failed commit does to the callers above, and
// another program's lock that goes after a while. Each control ends when the device folder
// changes, but for the room left on the device.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::test {

// From now on the stores take `writes` more changes of records and databases; every change
// after them is refused with ERROR_DISK_FULL and changes nothing, as when a file cannot grow.
// A negative count lifts the limit.
void RefuseStoreWritesAfter(int writes);

// While on, no byte of a store file can be written, as on a full disk: every commit fails with
// ERROR_DISK_FULL and stores nothing of its transaction, and so does a lone change, which is a
// commit of its own. Changes inside an open bulk write are still taken (they wait in memory)
// until it commits.
void SetStoreDiskFull(bool full);

// A small device that fills: from now on the store files (the object store, volume files and
// their copies) may grow by `bytes` in all; a write that would grow one further fails as on a
// full disk, and the store call that made it fails with ERROR_DISK_FULL. Writes within a file's
// present size, and the shared memory beside a write-ahead log, take no room; but with no room
// left at all (0) that shared memory can be neither made nor grown, as on a full device, so
// that a file whose log is not open yet cannot be opened, not even to be read. A file deleted
// or cut shorter gives its room back. Unlike the controls above, the limit outlives a change of
// the device folder.
void LimitDeviceSpace(std::uint64_t bytes);
// Room without limit again.
void UnlimitDeviceSpace();

// From now on a statement on a store file that finds the lock it needs held by another
// connection waits for it at most `milliseconds` in all (the layer waits ten seconds), and as
// it gives up runs `gaveUp` (when given), before it fails as busy: there a test lets the other
// program's lock go, as a lock that goes a while after the program stopped waiting for it, and
// counts the waits spent. `gaveUp` runs inside the statement: it may not use the stores itself.
// A negative wait gives back the layer's own.
void ShortenStoreWaits(int milliseconds, std::function<void()> gaveUp = {});

}  // namespace platform::test
