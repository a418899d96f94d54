#include "propdb/volumes.h"

#include "core/device_folder.h"
#include "core/store_file.h"

#include <platform/errors.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform::propdb {

namespace {

struct MountTable {
    std::mutex lock;
    std::shared_ptr<Volume> objectStore;
    std::vector<std::shared_ptr<Volume>> mounted;
    DWORD serial = 0;
};

// Closes a volume taken out of the table. The table's lock is not held: a call holds its
// volume's lock while it looks volumes up, so the table's lock is only ever taken inside a
// volume's, never around one.
DWORD CloseDropped(Volume& volume) {
    std::lock_guard guard(volume.Lock());
    return volume.Close();
}

void DropAll(MountTable& t) {
    std::vector<std::shared_ptr<Volume>> dropped;
    {
        std::lock_guard guard(t.lock);
        dropped = std::move(t.mounted);
        t.mounted.clear();
        if (t.objectStore) dropped.push_back(std::move(t.objectStore));
        t.objectStore = nullptr;
    }
    for (auto& volume : dropped) CloseDropped(*volume);
}

// Takes the object store's volume out of the table and closes it: its statements let go of the
// store's connection, and its handles fail from now on. The caller holds the store's lock.
void DropObjectStore(MountTable& t) {
    std::shared_ptr<Volume> dropped;
    {
        std::lock_guard guard(t.lock);
        dropped = std::move(t.objectStore);
        t.objectStore = nullptr;
    }
    if (dropped) CloseDropped(*dropped);
}

MountTable& Mounts() {
    static MountTable& table = []() -> MountTable& {
        static MountTable t;
        core::OnDeviceFolderChange([] { DropAll(t); });
        // The object store is closed at the exit while the table is still there, whatever the
        // order in which the process's static objects go (see CeCloseObjectStore).
        std::atexit([] {
            std::unique_lock busy(core::StoreLock(), std::try_to_lock);
            if (busy) CeCloseObjectStore();
        });
        return t;
    }();
    return table;
}

std::shared_ptr<Volume> FindMounted(MountTable& t, const CEGUID& id) {
    for (const auto& volume : t.mounted)
        if (volume->Id() == id) return volume;
    return nullptr;
}

bool SameFile(const Volume& volume, const struct stat& st) { return volume.device == st.st_dev && volume.inode == st.st_ino; }

}  // namespace

bool IsStoreFileInUse(dev_t device, ino_t inode) {
    struct stat file{};
    file.st_dev = device;
    file.st_ino = inode;
    if (core::IsObjectStoreFile(file)) return true;
    MountTable& t = Mounts();
    std::lock_guard guard(t.lock);
    for (const auto& volume : t.mounted) {
        if (SameFile(*volume, file)) return true;
        for (const char* beside : {"-wal", "-shm"}) {
            struct stat st{};
            if (::stat((volume->file.string() + beside).c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode)
                return true;
        }
    }
    return false;
}

std::shared_ptr<Volume> FindVolume(const CEGUID* id) {
    if (!id) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    MountTable& t = Mounts();
    if (!CHECK_SYSTEMGUID(id)) {
        std::lock_guard guard(t.lock);
        auto volume = FindMounted(t, *id);
        if (!volume) SetLastError(ERROR_INVALID_PARAMETER);
        return volume;
    }
    // The object store's lock is its volume's: taken before the table's, as every call on it
    // takes them.
    std::lock_guard store(core::StoreLock());
    std::lock_guard guard(t.lock);
    if (!t.objectStore) {
        sqlite3* db = core::ObjectStoreWithSchema(VolumeStore::Schema());
        if (!db) return nullptr;
        auto made = std::make_shared<Volume>(*id, db, false, &core::StoreLock());
        if (DWORD error = made->Store().Migrate()) {
            made->Close();
            SetLastError(error);
            return nullptr;
        }
        t.objectStore = std::move(made);
    }
    return t.objectStore;
}

VolumeAccess::VolumeAccess(const CEGUID* id) : volume_(FindVolume(id)) {
    if (!volume_) return;
    guard_ = std::unique_lock(volume_->Lock());
    if (!volume_->Alive()) {  // dropped between the look-up and the lock
        guard_.unlock();
        volume_ = nullptr;
        SetLastError(ERROR_INVALID_PARAMETER);
    }
}

}  // namespace platform::propdb

using namespace platform;
using namespace platform::propdb;

BOOL CeMountDBVol(PCEGUID pceguid, LPCWSTR lpszDBVol, DWORD dwFlags) {
    if (!pceguid || !lpszDBVol || (dwFlags != OPEN_EXISTING && dwFlags != OPEN_ALWAYS && dwFlags != CREATE_NEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        // The object store's file exists before the path is looked at, so that it is known under
        // whatever name the path gives it.
        std::lock_guard store(core::StoreLock());
        core::ObjectStore();
    }
    core::ResolvedPath path = core::ResolveDevicePath(lpszDBVol);
    DWORD error = path.error;
    if (!error && path.isDirectory) error = ERROR_ACCESS_DENIED;
    if (!error && path.exists && dwFlags == CREATE_NEW) error = ERROR_FILE_EXISTS;
    if (!error && !path.exists && dwFlags == OPEN_EXISTING) error = ERROR_FILE_NOT_FOUND;
    if (error) {
        SetLastError(error);
        return FALSE;
    }

    MountTable& t = Mounts();
    std::lock_guard guard(t.lock);
    struct stat st{};
    if (path.exists && ::stat(path.host.c_str(), &st) == 0) {
        // Mounted as a volume, the object store would stand on both sides of a copy: a backup
        // into it empties the live databases before it reads them.
        if (core::IsObjectStoreFile(st)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        for (const auto& volume : t.mounted)
            if (SameFile(*volume, st)) {
                ++volume->mounts;
                *pceguid = volume->Id();
                return TRUE;
            }
    }
    sqlite3* db = nullptr;
    if ((error = core::OpenStoreFile(path.host, dwFlags != OPEN_EXISTING, &db))) {
        SetLastError(error);
        return FALSE;
    }
    CEGUID id{++t.serial, static_cast<DWORD>(::getpid()), 0x4F505644 /* "OPVD" */, 0};
    auto volume = std::make_shared<Volume>(id, db, true, nullptr);
    if (::stat(path.host.c_str(), &st) != 0) error = ERROR_CANTOPEN;
    if (!error) error = volume->Store().Prepare();
    if (error) {
        volume->Close();
        SetLastError(error);
        return FALSE;
    }
    volume->file = path.host;
    volume->device = st.st_dev;
    volume->inode = st.st_ino;
    volume->mounts = 1;
    t.mounted.push_back(volume);
    *pceguid = id;
    return TRUE;
}

BOOL CeIsDBVol(LPCWSTR lpszDBVol) {
    if (!lpszDBVol) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    core::ResolvedPath path = core::ResolveDevicePath(lpszDBVol);
    DWORD error = path.error;
    struct stat st{};
    if (!error && !path.exists) error = ERROR_FILE_NOT_FOUND;
    if (!error && path.isDirectory) error = ERROR_ACCESS_DENIED;
    if (!error && ::stat(path.host.c_str(), &st) != 0) error = ERROR_ACCESS_DENIED;
    if (!error && core::IsObjectStoreFile(st)) error = ERROR_SHARING_VIOLATION;
    if (!error && st.st_size == 0) error = ERROR_BAD_FORMAT;
    // One of ours that its header shows damaged is a volume still: the mount says the damage.
    if (!error && (error = core::CheckStoreHeader(path.host)) == ERROR_FILE_CORRUPT) error = 0;
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CeUnmountDBVol(const CEGUID* pceguid) {
    MountTable& t = Mounts();
    std::shared_ptr<Volume> volume;
    {
        std::lock_guard guard(t.lock);
        volume = pceguid && !CHECK_SYSTEMGUID(pceguid) ? FindMounted(t, *pceguid) : nullptr;
        if (!volume) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (--volume->mounts > 0) return TRUE;
        std::erase(t.mounted, volume);
    }
    if (DWORD error = CloseDropped(*volume)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CeCloseObjectStore() {
    std::lock_guard store(core::StoreLock());
    DropObjectStore(Mounts());
    if (DWORD error = core::CloseObjectStore()) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CeObjectStoreFoundEmpty(BOOL forget) { return core::ObjectStoreFoundEmpty(forget != FALSE) ? TRUE : FALSE; }
