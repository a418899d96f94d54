/*
 * Implements an open database's position as a state (First, Record, Gap, End) plus the record's
 * oid and key, resolved against the table's OrderIndex on each use. The saved position and the
 * order's stamp let a walk skip looking the record up while the order is unchanged. GapFor and
 * Apply bracket a deletion: the gap's key is read while the record still exists and applied only
 * after the deletion succeeds. HandleAccess finds a handle, holds its volume's lock for one call
 * and gives the handle's table and stored state.
 */
#include "propdb/database_handle.h"

#include <platform/errors.h>

namespace platform::propdb {

DatabaseHandle::DatabaseHandle(std::shared_ptr<Volume> volume, CEOID db, CEPROPID sortProp, DWORD flags)
    : volume_(std::move(volume)), db_(db), sortProp_(sortProp), flags_(flags) {
    // Registering the database here is what makes CeDeleteDatabaseEx and sort-order changes refuse
    // while the handle is open.
    volume_->AddHandle(db_);
}

DatabaseHandle::~DatabaseHandle() {
    // The handle is unregistered under the volume lock, so a HasHandles check sees it either
    // before or after.
    std::lock_guard guard(volume_->Lock());
    volume_->RemoveHandle(db_);
}

DatabaseHandle::Place DatabaseHandle::Locate(const TableCache& table, const OrderIndex& index) const {
    switch (state_) {
    case State::First:
        // A fresh handle is on record 0 when the order has any record, else at the end gap.
        return {index.Size() > 0, 0};
    case State::Record:
        // With an unchanged stamp the saved position is still right. Otherwise the record is found
        // again by its current key, which may have changed since it was last seen.
        if (stamp_ == index.Stamp()) return {true, position_};
        if (const std::string* data = table.Find(oid_)) return {true, index.LowerBound(table.KeyOf(*data, sortProp_), oid_)};
        return {false, index.LowerBound(key_, oid_)};  // deleted through another handle
    case State::Gap:
        return {false, index.LowerBound(key_, oid_)};
    case State::End:
        break;
    }
    // End is the gap after the last record, at position Size().
    return {false, index.Size()};
}

CEOID DatabaseHandle::CurrentRecord(TableCache& table, const std::string** data) const {
    CEOID oid = 0;
    if (state_ == State::Record) {
        const OrderIndex& index = table.Index(sortProp_);
        // The same stamp shortcut as in Locate; otherwise the oid is checked against the table
        // below.
        if (stamp_ == index.Stamp()) {
            if (data) *data = index.At(position_).data;
            return oid_;
        }
        oid = oid_;
    } else if (state_ == State::First) {
        const OrderIndex& index = table.Index(sortProp_);
        if (index.Size() > 0) oid = index.At(0).oid;
    }
    // A record deleted through another handle yields 0 and a null data.
    const std::string* found = oid ? table.Find(oid) : nullptr;
    if (data) *data = found;
    return found ? oid : 0;
}

bool DatabaseHandle::OnDeletedRecord(const TableCache& table) const {
    return state_ == State::Gap || (state_ == State::Record && !table.Find(oid_));
}

CEOID DatabaseHandle::MoveTo(const OrderIndex& index, std::size_t position) {
    const OrderIndex::Entry& entry = index.At(position);
    state_ = State::Record;
    oid_ = entry.oid;
    // The key is kept so the gap can be placed if the record is later deleted elsewhere.
    key_ = entry.key;
    position_ = position;
    stamp_ = index.Stamp();
    return oid_;
}

void DatabaseHandle::MoveToEnd() {
    state_ = State::End;
    oid_ = 0;
    key_ = SortKey{};
}

DatabaseHandle::Gap DatabaseHandle::GapFor(TableCache& table, CEOID oid) const {
    Gap gap;
    if (CurrentRecord(table) != oid) return gap;
    gap.applies = true;
    // Find cannot be null here: CurrentRecord returned oid only because the table still held it.
    gap.key = table.KeyOf(*table.Find(oid), sortProp_);
    return gap;
}

void DatabaseHandle::Apply(const Gap& gap, CEOID oid) {
    if (!gap.applies) return;
    state_ = State::Gap;
    oid_ = oid;
    key_ = gap.key;
}

HandleAccess::HandleAccess(HANDLE handle) {
    auto* found = core::FindHandleAs<DatabaseHandle>(handle);
    if (!found) return;
    volume_ = found->GetVolume();
    // The lock is taken before checking Alive, so an unmount cannot come between the check and the
    // call.
    guard_ = std::unique_lock(volume_->Lock());
    if (!volume_->Alive()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return;
    }
    handle_ = found;
}

DWORD HandleAccess::Stored() const {
    volume_->Refresh();
    DatabaseInfo info;
    DWORD error = volume_->Store().GetDatabase(handle_->Database(), info);
    // A deleted database reads as a stale handle rather than a missing file.
    return error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_HANDLE : error;
}

TableCache* HandleAccess::Table() const {
    DWORD error = 0;
    TableCache* table = volume_->Table(handle_->Database(), error);
    // The last error is set only when loading fails.
    if (!table) SetLastError(error);
    return table;
}

}  // namespace platform::propdb
