// BudgetListScreen (screen 32, "Budget List"): every budget with its name and period; where
// budgets are created, opened and deleted. Its three operations are free: the list's hold menu,
// the menu bar and the New menu's "Budget" call them.
#pragma once

#include "screens/lists/BudgetListGrid.h"
#include "screens/lists/RecordListScreen.h"

#include <platform/types.h>

class BudgetListScreen : public RecordListScreen {
public:
    BudgetListScreen() : RecordListScreen(33021) {}

    // Opens the editor on a new budget.
    static void NewBudget();
    // Opens the editor on the budget (nothing for 0).
    static void EditBudget(DWORD id);
    // Deletes the budget and its rows after a question; a failed delete is reported. Nothing
    // for 0 or a budget no longer in the table.
    static void DeleteBudget(DWORD id);

    BudgetListGrid* Grid() const { return static_cast<BudgetListGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override { return new BudgetListGrid; }
    std::vector<int> ColumnWidths() const override;
    DWORD CurrentId() const override;
    void NewRecord() override { NewBudget(); }
    void EditRecord(DWORD id) override { EditBudget(id); }
    void DeleteRecord(DWORD id) override { DeleteBudget(id); }
};
