// The budget operations of the data manager: adding, replacing and deleting budgets with their
// rows, and the storage routines that delete stored budgets and rows.
//
// A budget's rows are always stored as a whole: the stored rows of the budget are deleted and
// its rows written anew. The notifications of the rows of a budget that is deleted or replaced
// go with them; the rows that stay watched are checked again.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <foundation/DebugLog.h>

#include <vector>

bool FinanceDatabase::DeleteBudgetHeaderRecord(CEOID objectId) { return DeleteOne(kBudgetHeaderDatabase, objectId); }

bool FinanceDatabase::DeleteBudgetRowsOfHeader(DWORD budgetStoredId) {
    CeDatabase& database = DatabaseOf(kBudgetDatabase);
    std::vector<CEOID> rows;
    BudgetRowRecord row;
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
        if (!ReadCurrent(kBudgetDatabase)) continue;
        row.Reset();
        ReadBudgetRowProperties(row);
        if (row.budgetId == budgetStoredId) rows.push_back(oid);
    }
    for (CEOID oid : rows)
        if (!DeleteOne(kBudgetDatabase, oid)) return false;
    return true;
}

namespace {

// Takes down the notifications of the categories of every row of the budget in the table.
void RemoveRowNotifications(DataManager& manager, DWORD budgetStoredId) {
    for (int i = 0; i < manager.budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& row = *manager.budgetRows.GetAt(i);
        if (row.budgetId != budgetStoredId) continue;
        manager.ShowBudgetIncomeAlert(CeString(), 0.0, 0.0, row.categoryId, false);
        manager.ShowBudgetExpenseAlert(CeString(), 0.0, 0.0, row.categoryId, false);
    }
}

}  // namespace

bool DataManager::AddBudgetHeader(BudgetHeaderRecord& budget, bool newId) {
    if (!WriteNewBudgetHeader(budget, newId)) return false;
    budgetHeaders.Add(budget.objectId, budget);
    budgetHeaders.SortByStoredId();
    return true;
}

bool DataManager::SaveBudgetHeader(BudgetHeaderRecord& budget) {
    const BudgetHeaderRecord* stored = budgetHeaders.FindById(budget.objectId);
    if (!stored) return false;
    const CEOID oldObjectId = budget.objectId;
    const DWORD storedId = stored->storedId;
    BulkWriteScope once(*this);
    // The new header is written before the old one goes, so that a failed write loses nothing.
    if (!WriteNewBudgetHeader(budget, false)) {
        budget.objectId = oldObjectId;
        return false;
    }
    RemoveRowNotifications(*this, storedId);
    bool deleted = DeleteBudgetRowsOfHeader(storedId) && DeleteBudgetHeaderRecord(oldObjectId);
    budgetHeaders.Clear();
    budgetRows.Clear();
    LoadBudgetHeaders(budgetHeaders);
    LoadBudgetRows(budgetRows);
    if (deleted && once.Commit()) return true;
    budget.objectId = oldObjectId;
    return false;
}

bool DataManager::AddBudgetRow(const BudgetRowRecord& row) { return WriteNewBudgetRow(row); }

bool DataManager::DeleteBudget(CEOID objectId) {
    const BudgetHeaderRecord* budget = budgetHeaders.FindById(objectId);
    if (!budget) return false;
    const DWORD storedId = budget->storedId;
    bool deleted = false;
    {
        BulkWriteScope once(*this);
        deleted = DeleteBudgetRowsOfHeader(storedId) && DeleteBudgetHeaderRecord(objectId) && once.Commit();
    }
    RemoveRowNotifications(*this, storedId);
    budgetHeaders.Clear();
    budgetRows.Clear();
    LoadBudgetHeaders(budgetHeaders);
    LoadBudgetRows(budgetRows);
    // Another budget's watched row may name one of the categories whose notifications went.
    CheckBudgetAlerts();
    return deleted;
}
