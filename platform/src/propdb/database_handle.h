// An open database: the kernel object behind the HANDLE of CeOpenDatabaseEx, with the order it
// was opened on and its position in that order.
//
// The position is kept as the record it is on, not as a number, so that it follows the record
// through changes made elsewhere in the order. When the current record is deleted the position
// becomes the gap where it stood: the next record is one step forward, the previous one step
// back. Past the last record is the gap at the end.
#pragma once

#include "core/handles.h"
#include "propdb/volume.h"

#include <memory>
#include <mutex>

namespace platform::propdb {

class DatabaseHandle : public core::KernelObject {
public:
    DatabaseHandle(std::shared_ptr<Volume> volume, CEOID db, CEPROPID sortProp, DWORD flags);
    ~DatabaseHandle() override;

    const std::shared_ptr<Volume>& GetVolume() const { return volume_; }
    CEOID Database() const { return db_; }
    CEPROPID SortProperty() const { return sortProp_; }
    DWORD Flags() const { return flags_; }

    // Where the position is in `index` (the handle's order of `table`).
    struct Place {
        bool onRecord;       // on the record at `position`
        std::size_t position;  // else: the gap before `position` (Size() is past the last)
    };
    Place Locate(const TableCache& table, const OrderIndex& index) const;

    // The current record's object id, and its stored form into `data` when asked; 0 (data
    // null) when the position is on no record.
    CEOID CurrentRecord(TableCache& table, const std::string** data = nullptr) const;
    // True when the position is the gap left by a deleted record.
    bool OnDeletedRecord(const TableCache& table) const;

    // The record at `position` becomes current; returns its object id.
    CEOID MoveTo(const OrderIndex& index, std::size_t position);
    void MoveToEnd();

    // To be called before `oid` is deleted: when it is the current record, the position
    // becomes the gap it leaves. Returns what to apply once the deletion has succeeded.
    struct Gap {
        bool applies = false;
        SortKey key;
    };
    Gap GapFor(TableCache& table, CEOID oid) const;
    void Apply(const Gap& gap, CEOID oid);

private:
    enum class State { First, Record, Gap, End };

    std::shared_ptr<Volume> volume_;
    CEOID db_;
    CEPROPID sortProp_;
    DWORD flags_;
    State state_ = State::First;
    CEOID oid_ = 0;
    SortKey key_;  // the current record's key when last seen, or the gap's key
    // Where the current record stood in its order when it became current, and the order's
    // stamp then: while the stamp holds, a walk need not look for the record again.
    std::size_t position_ = 0;
    std::uint64_t stamp_ = 0;
};

// A database handle found and its volume locked for the length of one call; last error
// ERROR_INVALID_HANDLE when the handle is no open database (or its volume is gone).
class HandleAccess {
public:
    explicit HandleAccess(HANDLE handle);
    explicit operator bool() const { return handle_ != nullptr; }
    DatabaseHandle& operator*() const { return *handle_; }
    DatabaseHandle* operator->() const { return handle_; }
    Volume& GetVolume() const { return *volume_; }

    // The handle's database, loaded when needed; null with the last error set.
    TableCache* Table() const;
    // Refreshes the volume and looks the handle's database up in the file: 0 while it is
    // stored, ERROR_INVALID_HANDLE once it was deleted, else the error of reading the file.
    DWORD Stored() const;

private:
    DatabaseHandle* handle_ = nullptr;
    std::shared_ptr<Volume> volume_;
    std::unique_lock<std::recursive_mutex> guard_;
};

}  // namespace platform::propdb
