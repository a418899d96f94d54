// Test control of the store files (the object store and the database volume files): a disk
// that fills, to show what a refused write or a failed commit does to the callers above. Both
// controls end when the device folder changes.
#pragma once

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

}  // namespace platform::test
