#include <data/BulkWriteScope.h>

#include <data/DataManager.h>

#include <foundation/DebugLog.h>

#include <platform/bulk_write.h>
#include <platform/errors.h>

#include <memory>

namespace {

// The one data manager has one run of writes at a time, and one bulk write on its location.
struct HeldEffects {
    int depth = 0;
    bool dirty = false;
    bool balanceCheck = false;
    bool budgetCheck = false;
    bool dropChecks = false;
    bool spoiled = false;  // a scope inside ended without its Commit
    DWORD refused = 0;     // the error of the first refused write
    std::unique_ptr<platform::BulkWrite> bulk;
};

HeldEffects g_held;
// While the tables are read again after a run that was not stored: the linking of transfers
// that reading does may write, and a run of it that is not stored does not read them once more.
bool g_rereading = false;

bool Hold(bool& noted) {
    if (g_held.depth == 0) return false;
    noted = true;
    return true;
}

}  // namespace

BulkWriteScope::BulkWriteScope(DataManager& manager) : manager_(manager) {
    if (g_held.depth++ > 0) return;
    outermost_ = true;
    g_held.bulk = std::make_unique<platform::BulkWrite>(manager.GetLiveVolumeId());
    // Where another program holds the location's write lock, the bulk write that did not begin
    // is kept for the run: it refuses the run's writes, which would otherwise be stored one by
    // one once the lock goes.
    if (!g_held.bulk->ok() && GetLastError() != ERROR_SHARING_VIOLATION) g_held.bulk.reset();
}

BulkWriteScope::BulkWriteScope(DataManager& manager, const platform::BulkWrite&) : manager_(manager) {
    outermost_ = g_held.depth++ == 0;
}

BulkWriteScope::~BulkWriteScope() {
    if (!outermost_) {
        --g_held.depth;
        if (!committed_) g_held.spoiled = true;
        return;
    }
    if (!committed_) Finish(false);
}

bool BulkWriteScope::Commit() {
    if (!outermost_) {
        committed_ = true;
        return true;
    }
    return !committed_ && Finish(true);
}

DWORD BulkWriteScope::Error() const {
    if (error_ != 0 || committed_) return error_;
    return g_held.refused;
}

bool BulkWriteScope::Finish(bool store) {
    committed_ = true;
    HeldEffects held = std::move(g_held);
    g_held = HeldEffects{};
    DWORD error = held.refused ? held.refused : held.spoiled ? ERROR_CAN_NOT_COMPLETE : 0;
    bool stored = store && error == 0;
    const bool changed = held.bulk && held.bulk->Changed();
    if (stored && held.bulk && held.bulk->ok() && !held.bulk->Commit()) {
        error = GetLastError();
        stored = false;
    }
    if (!stored) {
        held.bulk.reset();  // ends the bulk write without its changes
        if (error) DebugLog(L"A run of writes cannot be stored (error %u); the data is as it was before it", error);
        if (changed && !g_rereading) {
            // The tables show writes that are not stored: they are read again.
            g_rereading = true;
            manager_.Reload(true, false);
            g_rereading = false;
        }
        error_ = error;
        if (error) SetLastError(error);
        return false;
    }
    held.bulk.reset();  // a bulk write held off refuses no more writes
    if (held.dirty) manager_.MarkDirty();
    if (held.dropChecks) return true;
    if (held.balanceCheck) manager_.CheckBalanceAlerts();
    if (held.budgetCheck) manager_.CheckBudgetAlerts();
    return true;
}

bool BulkWriteScope::Store(DataManager& manager, const std::function<bool()>& writes, DWORD* error) {
    BulkWriteScope scope(manager);
    const bool stored = writes() && scope.Commit();
    if (error) *error = stored ? 0 : scope.Error();
    return stored;
}

void BulkWriteScope::DropAlertChecks() { g_held.dropChecks = true; }

bool BulkWriteScope::HoldDirty() { return Hold(g_held.dirty); }

bool BulkWriteScope::HoldBalanceCheck() { return Hold(g_held.balanceCheck); }

bool BulkWriteScope::HoldBudgetCheck() { return Hold(g_held.budgetCheck); }

void BulkWriteScope::NoteRefusedWrite(DWORD error) {
    if (g_held.depth > 0 && g_held.refused == 0) g_held.refused = error ? error : ERROR_CAN_NOT_COMPLETE;
}
