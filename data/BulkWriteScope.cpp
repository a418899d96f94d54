#include <data/BulkWriteScope.h>

#include <data/DataManager.h>

#include <foundation/DebugLog.h>

#include <platform/bulk_write.h>
#include <platform/errors.h>

#include <memory>

namespace {

// The one data manager has one state of held side effects, and one bulk write on its location.
struct HeldEffects {
    int depth = 0;
    bool dirty = false;
    bool balanceCheck = false;
    bool budgetCheck = false;
    bool dropChecks = false;
    std::unique_ptr<platform::BulkWrite> bulk;
};

HeldEffects g_held;

bool Hold(bool& noted) {
    if (g_held.depth == 0) return false;
    noted = true;
    return true;
}

}  // namespace

BulkWriteScope::BulkWriteScope(DataManager& manager) : manager_(manager) {
    if (g_held.depth++ > 0) return;
    g_held.bulk = std::make_unique<platform::BulkWrite>(manager.GetLiveVolumeId());
    if (!g_held.bulk->ok()) g_held.bulk.reset();
}

BulkWriteScope::BulkWriteScope(DataManager& manager, const platform::BulkWrite&) : manager_(manager) { ++g_held.depth; }

BulkWriteScope::~BulkWriteScope() {
    if (--g_held.depth > 0) return;
    HeldEffects held = std::move(g_held);
    g_held = HeldEffects{};
    if (held.bulk && !held.bulk->Commit()) {
        // The tables show writes that are not stored: they are read again, and nothing of the
        // run is marked or checked.
        DebugLog(L"A run of writes cannot be stored (error %u); the data is as it was before it", GetLastError());
        manager_.Reload(true, false);
        return;
    }
    if (held.dirty) manager_.MarkDirty();
    if (held.dropChecks) return;
    if (held.balanceCheck) manager_.CheckBalanceAlerts();
    if (held.budgetCheck) manager_.CheckBudgetAlerts();
}

void BulkWriteScope::DropAlertChecks() { g_held.dropChecks = true; }

bool BulkWriteScope::HoldDirty() { return Hold(g_held.dirty); }

bool BulkWriteScope::HoldBalanceCheck() { return Hold(g_held.balanceCheck); }

bool BulkWriteScope::HoldBudgetCheck() { return Hold(g_held.budgetCheck); }
