// The room on the device's storage, for tests: an SQLite file system over the host's own that
// counts how far the files grow and refuses a write past the room left, as a full disk does.
// It becomes SQLite's default at the first call of a test control below: the files opened from
// then on are counted.
#include <platform/test/storage.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace {

// The largest value marks "no limit". Take and Give do nothing while the room holds it, so growth
// during that time is never counted.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// The bytes the counted files may still grow by, shared across threads and set by the test
// controls below.
std::atomic<std::uint64_t> room{kUnlimited};

sqlite3_vfs* host = nullptr;  // the file system below
// Filled in once by Register; SQLite uses it as its default VFS from then on.
sqlite3_vfs counting{};

// Takes `bytes` of room; false, nothing taken, when less is left.
bool Take(std::uint64_t bytes) {
    // compare_exchange_weak reloads `left` when another thread has changed the room, so both
    // checks run again on the fresh value. With 100 left, taking 30 leaves 70, while taking 130
    // takes nothing.
    std::uint64_t left = room.load();
    do {
        if (left == kUnlimited) return true;
        if (left < bytes) return false;
    } while (!room.compare_exchange_weak(left, left - bytes));
    return true;
}

// Returns room that was taken earlier, using the same retry loop as Take.
void Give(std::uint64_t bytes) {
    std::uint64_t left = room.load();
    do {
        if (left == kUnlimited) return;
    } while (!room.compare_exchange_weak(left, left + bytes));
}

// A file of ours: the methods below, and the host's file right behind it.
struct CountedFile {
    // SQLite allocates szOsFile bytes for each open file, and Register sets that to this header
    // plus the host's size. The host's file therefore lies directly after `base`, and Real points
    // there.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Valid because `base` is the struct's first member, so the file pointer SQLite hands over is the
// CountedFile's own address.
CountedFile* Of(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file); }

sqlite3_int64 SizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    // A failed size query reads as 0.
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

int Close(sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); }

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buffer, amount, offset);
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = Of(f)->Real();
    // Only the part of a write past the current end is charged. On a 4096-byte file, writing 1024
    // bytes at offset 4096 takes 1024, while rewriting bytes inside the file takes nothing. If the
    // size query fails, the whole end offset counts as growth.
    const sqlite3_int64 growth = offset + amount - SizeOf(real);
    // When too little room is left, the write fails as a full disk does, before the host writes
    // anything.
    if (growth > 0 && !Take(static_cast<std::uint64_t>(growth))) return SQLITE_FULL;
    int rc = real->pMethods->xWrite(real, data, amount, offset);
    // A failed write gives back the room it took.
    if (rc != SQLITE_OK && growth > 0) Give(static_cast<std::uint64_t>(growth));
    return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* real = Of(f)->Real();
    const sqlite3_int64 before = SizeOf(real);
    int rc = real->pMethods->xTruncate(real, size);
    // Only shrinking gives room back; a truncate that lengthens the file is not charged.
    if (rc == SQLITE_OK && before > size) Give(static_cast<std::uint64_t>(before - size));
    return rc;
}

int Sync(sqlite3_file* f, int flags) { return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size); }
int Lock(sqlite3_file* f, int level) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level); }
int Unlock(sqlite3_file* f, int level) { return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
// Growing a file ahead of its writes would take room that no write counted: refused, so that
// SQLite grows it by writing.
int FileControl(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_NOTFOUND;
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag); }
// Pages are not mapped into memory: every change goes through Write.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the shared-memory methods and Fetch and Unfetch are all present.
const sqlite3_io_methods kMethods = {
    3,        Close, Read,      Write,     Truncate, Sync,       FileSize,   Lock,  Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    CountedFile* file = Of(f);
    // Our methods are set only when the host has set its own. SQLite therefore closes the file
    // through Close exactly when the host file needs closing, and a failed open with no methods
    // leaves both null.
    file->base.pMethods = nullptr;
    int rc = host->xOpen(host, name, file->Real(), flags, outFlags);
    if (file->Real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st{};
    // The size is read before the file is removed, and room is given back only when both the stat
    // and the delete succeed.
    const bool known = ::stat(name, &st) == 0;
    int rc = host->xDelete(host, name, syncDir);
    if (rc == SQLITE_OK && known) Give(static_cast<std::uint64_t>(st.st_size));
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return host->xAccess(host, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) { return host->xFullPathname(host, name, size, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return host->xDlOpen(host, name); }
void DlError(sqlite3_vfs*, int size, char* out) { host->xDlError(host, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return host->xDlSym(host, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { host->xDlClose(host, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return host->xRandomness(host, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return host->xSleep(host, micros); }
int CurrentTime(sqlite3_vfs*, double* now) { return host->xCurrentTime(host, now); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return host->xGetLastError(host, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return host->xCurrentTimeInt64(host, now); }

// Made SQLite's default once.
void Register() {
    // Runs once per process. The host is whichever VFS was the default beforehand, looked up after
    // sqlite3_initialize.
    static const bool registered = [] {
    sqlite3_initialize();
    host = sqlite3_vfs_find(nullptr);
    // Version 2 covers the methods set below, up to xCurrentTimeInt64.
    counting.iVersion = 2;
    counting.szOsFile = static_cast<int>(sizeof(CountedFile)) + host->szOsFile;
    counting.mxPathname = host->mxPathname;
    counting.zName = "pursa-device-space";
    counting.xOpen = Open;
    counting.xDelete = Delete;
    counting.xAccess = Access;
    counting.xFullPathname = FullPathname;
    counting.xDlOpen = DlOpen;
    counting.xDlError = DlError;
    counting.xDlSym = DlSym;
    counting.xDlClose = DlClose;
    counting.xRandomness = Randomness;
    counting.xSleep = Sleep;
    counting.xCurrentTime = CurrentTime;
    counting.xGetLastError = GetLastError;
    counting.xCurrentTimeInt64 = CurrentTimeInt64;
    // The second argument, 1, makes this VFS the default for files opened afterwards.
    return sqlite3_vfs_register(&counting, 1) == SQLITE_OK;
    }();
    (void)registered;
}

}  // namespace

namespace platform::test {

void LimitDeviceSpace(std::uint64_t bytes) {
    Register();
    // The room is set outright, not reduced by the files' present sizes. After
    // LimitDeviceSpace(4096), a write that extends a file by 5000 bytes fails with SQLITE_FULL,
    // however large the files already are.
    room = bytes;
}

void UnlimitDeviceSpace() {
    Register();
    // Back at the sentinel, writes are no longer charged and no room is given back.
    room = kUnlimited;
}

}  // namespace platform::test
