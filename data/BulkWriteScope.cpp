#include <data/BulkWriteScope.h>

#include <data/DataManager.h>

namespace {

// The one data manager has one state of held side effects.
struct HeldEffects {
    int depth = 0;
    bool dirty = false;
    bool balanceCheck = false;
    bool budgetCheck = false;
    bool dropChecks = false;
};

HeldEffects g_held;

bool Hold(bool& noted) {
    if (g_held.depth == 0) return false;
    noted = true;
    return true;
}

}  // namespace

BulkWriteScope::BulkWriteScope(DataManager& manager) : manager_(manager) { ++g_held.depth; }

BulkWriteScope::~BulkWriteScope() {
    if (--g_held.depth > 0) return;
    HeldEffects held = g_held;
    g_held = HeldEffects{};
    if (held.dirty) manager_.MarkDirty();
    if (held.dropChecks) return;
    if (held.balanceCheck) manager_.CheckBalanceAlerts();
    if (held.budgetCheck) manager_.CheckBudgetAlerts();
}

void BulkWriteScope::DropAlertChecks() { g_held.dropChecks = true; }

bool BulkWriteScope::HoldDirty() { return Hold(g_held.dirty); }

bool BulkWriteScope::HoldBalanceCheck() { return Hold(g_held.balanceCheck); }

bool BulkWriteScope::HoldBudgetCheck() { return Hold(g_held.budgetCheck); }
