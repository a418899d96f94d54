// The volumes this process can reach: the object store and the mounted volume files. All of
// them are dropped when the device folder changes.
#pragma once

#include "propdb/volume.h"

#include <memory>
#include <mutex>

namespace platform::propdb {

// The volume an id names: the object store for the all-zero id (opened on first use), else a
// mounted volume. Null, with the last error set (ERROR_INVALID_PARAMETER for an id that names
// no volume), when there is none.
std::shared_ptr<Volume> FindVolume(const CEGUID* id);

// True when the host file (by device and inode) is one the stores have in use: the object
// store's file or a mounted volume's, or the log or index SQLite keeps beside one.
bool IsStoreFileInUse(dev_t device, ino_t inode);

// A volume found by id and locked for the length of one call.
class VolumeAccess {
public:
    explicit VolumeAccess(const CEGUID* id);
    explicit operator bool() const { return volume_ != nullptr; }
    Volume* operator->() const { return volume_.get(); }
    const std::shared_ptr<Volume>& Get() const { return volume_; }

private:
    std::shared_ptr<Volume> volume_;
    std::unique_lock<std::recursive_mutex> guard_;
};

}  // namespace platform::propdb
