#include "core/store_faults.h"

#include "core/device_folder.h"

#include <platform/errors.h>
#include <platform/test/store_faults.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

namespace platform::core {

namespace {

std::atomic<bool> g_diskFull{false};
std::atomic<int> g_writesLeft{-1};  // negative: no limit
sqlite3_vfs* g_host = nullptr;      // the host's file system, which does the work

// The room left on the device for the store files to grow into; unlimited unless a test sets it.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
std::atomic<std::uint64_t> g_room{kUnlimited};

// Takes `bytes` of room; false, nothing taken, when less is left.
bool TakeRoom(std::uint64_t bytes) {
    std::uint64_t left = g_room.load();
    do {
        if (left == kUnlimited) return true;
        if (left < bytes) return false;
    } while (!g_room.compare_exchange_weak(left, left - bytes));
    return true;
}

void GiveRoom(std::uint64_t bytes) {
    std::uint64_t left = g_room.load();
    do {
        if (left == kUnlimited) return;
    } while (!g_room.compare_exchange_weak(left, left + bytes));
}

// A file of the layer's file system: its own header, then the host file system's file.
struct StoreFile {
    sqlite3_file base;
    sqlite3_file* host;
    const char* name;  // SQLite keeps it until the file is closed
};

sqlite3_vfs* Host() { return g_host; }

sqlite3_file* HostFile(sqlite3_file* file) { return reinterpret_cast<StoreFile*>(file)->host; }

sqlite3_int64 SizeOf(sqlite3_file* host) {
    sqlite3_int64 size = 0;
    return host->pMethods->xFileSize(host, &size) == SQLITE_OK ? size : 0;
}

// A write fails as on a full disk while the disk counts as full, or when it would grow the file
// past the room left.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (g_diskFull) return SQLITE_FULL;
    sqlite3_file* host = HostFile(f);
    const sqlite3_int64 growth = g_room.load() == kUnlimited ? 0 : offset + amount - SizeOf(host);
    if (growth > 0 && !TakeRoom(static_cast<std::uint64_t>(growth))) return SQLITE_FULL;
    const int rc = host->pMethods->xWrite(host, data, amount, offset);
    if (rc != SQLITE_OK && growth > 0) GiveRoom(static_cast<std::uint64_t>(growth));
    return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* host = HostFile(f);
    const sqlite3_int64 before = SizeOf(host);
    const int rc = host->pMethods->xTruncate(host, size);
    if (rc == SQLITE_OK && before > size) GiveRoom(static_cast<std::uint64_t>(before - size));
    return rc;
}

// While the room is limited, growing a file ahead of its writes would take room that no write
// counted: refused, so that SQLite grows it by writing.
int FileControl(sqlite3_file* f, int op, void* arg) {
    if (g_room.load() != kUnlimited && (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE))
        return SQLITE_NOTFOUND;
    return HostFile(f)->pMethods->xFileControl(HostFile(f), op, arg);
}

// The shared memory beside a log takes no room, but where no room is left at all it can be
// neither made nor grown (the host writes a byte into each of its pages): the map fails as the
// host's does on a full disk, its error saying so.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (extend && g_room.load() == 0) {
        struct stat st{};
        const std::string shm = std::string(reinterpret_cast<StoreFile*>(f)->name) + "-shm";
        if (::stat(shm.c_str(), &st) != 0 || st.st_size < static_cast<off_t>(page + 1) * size) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return HostFile(f)->pMethods->xShmMap(HostFile(f), page, size, extend, out);
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st{};
    const bool known = ::stat(name, &st) == 0;
    const int rc = Host()->xDelete(Host(), name, syncDir);
    if (rc == SQLITE_OK && known) GiveRoom(static_cast<std::uint64_t>(st.st_size));
    return rc;
}

// Every call goes to the host file system's file, but for the test's limits above.
const sqlite3_io_methods kFileMethods = {
    3,
    [](sqlite3_file* f) { return HostFile(f)->pMethods->xClose(HostFile(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return HostFile(f)->pMethods->xRead(HostFile(f), data, amount, offset);
    },
    Write,
    Truncate,
    [](sqlite3_file* f, int flags) { return HostFile(f)->pMethods->xSync(HostFile(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return HostFile(f)->pMethods->xFileSize(HostFile(f), size); },
    [](sqlite3_file* f, int lock) { return HostFile(f)->pMethods->xLock(HostFile(f), lock); },
    [](sqlite3_file* f, int lock) { return HostFile(f)->pMethods->xUnlock(HostFile(f), lock); },
    [](sqlite3_file* f, int* out) { return HostFile(f)->pMethods->xCheckReservedLock(HostFile(f), out); },
    FileControl,
    [](sqlite3_file* f) { return HostFile(f)->pMethods->xSectorSize(HostFile(f)); },
    [](sqlite3_file* f) { return HostFile(f)->pMethods->xDeviceCharacteristics(HostFile(f)); },
    ShmMap,
    [](sqlite3_file* f, int offset, int n, int flags) {
        return HostFile(f)->pMethods->xShmLock(HostFile(f), offset, n, flags);
    },
    [](sqlite3_file* f) { HostFile(f)->pMethods->xShmBarrier(HostFile(f)); },
    [](sqlite3_file* f, int deleteFlag) { return HostFile(f)->pMethods->xShmUnmap(HostFile(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return HostFile(f)->pMethods->xFetch(HostFile(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return HostFile(f)->pMethods->xUnfetch(HostFile(f), offset, page);
    },
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* own = reinterpret_cast<StoreFile*>(file);
    own->host = reinterpret_cast<sqlite3_file*>(own + 1);
    own->base.pMethods = nullptr;
    own->name = name ? name : "";
    const int rc = Host()->xOpen(Host(), name, own->host, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open: only a file the host
    // opened gets them.
    if (own->host->pMethods) own->base.pMethods = &kFileMethods;
    return rc;
}

// The test's wait for a lock (negative: the layer's own) and what runs as a wait ends in vain.
// Never destroyed: a statement may wait at the process's exit.
struct ShortWaits {
    std::mutex lock;
    std::intptr_t milliseconds = -1;
    std::function<void()> gaveUp;
};
ShortWaits& Waits() {
    static ShortWaits& waits = *new ShortWaits;
    return waits;
}

sqlite3_vfs* MakeFileSystem() {
    g_host = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(StoreFile)) + g_host->szOsFile;
    vfs.mxPathname = g_host->mxPathname;
    vfs.zName = "pursa-store";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return Host()->xAccess(Host(), name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return Host()->xFullPathname(Host(), name, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return Host()->xDlOpen(Host(), name); };
    vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { Host()->xDlError(Host(), size, out); };
    vfs.xDlSym = [](sqlite3_vfs*, void* module, const char* name) { return Host()->xDlSym(Host(), module, name); };
    vfs.xDlClose = [](sqlite3_vfs*, void* module) { Host()->xDlClose(Host(), module); };
    vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return Host()->xRandomness(Host(), size, out); };
    vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return Host()->xSleep(Host(), microseconds); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Host()->xCurrentTime(Host(), out); };
    vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return Host()->xGetLastError(Host(), size, out); };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return Host()->xCurrentTimeInt64(Host(), out); };
    sqlite3_vfs_register(&vfs, 0);
    // The test's controls hold for one device.
    OnDeviceFolderChange([] {
        g_diskFull = false;
        g_writesLeft = -1;
        std::lock_guard guard(Waits().lock);
        Waits().milliseconds = -1;
        Waits().gaveUp = nullptr;
    });
    return &vfs;
}

}  // namespace

const char* StoreFileSystem() {
    static sqlite3_vfs* vfs = MakeFileSystem();
    return vfs->zName;
}

DWORD RefusedStoreWrite() {
    int left = g_writesLeft.load();
    while (left > 0 && !g_writesLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0 ? ERROR_DISK_FULL : 0;
}

std::intptr_t StoreWaitLimit(std::intptr_t milliseconds) {
    std::lock_guard guard(Waits().lock);
    return Waits().milliseconds < 0 ? milliseconds : std::min(milliseconds, Waits().milliseconds);
}

void StoreWaitRanOut() {
    std::function<void()> gaveUp;
    {
        std::lock_guard guard(Waits().lock);
        gaveUp = Waits().gaveUp;
    }
    if (gaveUp) gaveUp();
}

}  // namespace platform::core

namespace platform::test {

void ShortenStoreWaits(int milliseconds, std::function<void()> gaveUp) {
    core::StoreFileSystem();  // the device folder's change ends it from now on
    std::lock_guard guard(core::Waits().lock);
    core::Waits().milliseconds = milliseconds;
    core::Waits().gaveUp = milliseconds < 0 ? nullptr : std::move(gaveUp);
}

void RefuseStoreWritesAfter(int writes) {
    core::StoreFileSystem();  // the device folder's change ends the limit from now on
    core::g_writesLeft = writes < 0 ? -1 : writes;
}

void SetStoreDiskFull(bool full) {
    core::StoreFileSystem();
    core::g_diskFull = full;
}

void LimitDeviceSpace(std::uint64_t bytes) { core::g_room = bytes; }

void UnlimitDeviceSpace() { core::g_room = core::kUnlimited; }

}  // namespace platform::test
