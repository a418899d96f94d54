// BudgetRowsGrid: the rows of the budget editor, a working copy of one budget's rows edited in
// place. Each row takes two lines: the plan (Deposit, Category with its picker arrow, Curr.
// with its picker arrow, Expense, Alert) and under it what the category took in and spent
// within the header form's dates. The line pair after the last row starts a new row. Nothing
// reaches the data manager until the screen saves (CheckRows, then SaveRows).
#pragma once

#include <data/BudgetTables.h>

#include <framework/CeBitmap.h>
#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class BudgetHeaderForm;

class BudgetRowsGrid : public CeGridView {
public:
    BudgetRowsGrid();
    ~BudgetRowsGrid() override;

    // The working copy: every row of that budget, in the order of the data manager's table.
    void LoadRows(DWORD budgetStoredId);
    void ClearRows() { rows_.Clear(); }
    // False after "Please fill all budget rows." when a row lacks its category or currency, or
    // names one that is gone. Writes nothing.
    bool CheckRows();
    // Writes the working copy as the rows of that budget (never under stored id 0) and sorts
    // the data manager's table; false when a write failed.
    bool SaveRows(DWORD budgetStoredId);
    // Removes the selected row from the working copy and lays the grid out again.
    void RemoveSelectedRow();
    BudgetRowTable& Rows() { return rows_; }
    void SetHeaderForm(BudgetHeaderForm* form) { headerForm_ = form; }

    // The scroll bar over the rows and the extra one; without `keep`, back to the top with no
    // selection. Refills the rows; with `keep` the grid is repainted.
    void Layout(bool keep = false) override;
    // The base rectangles, the drop-arrow picture, the header texts and styles.
    void ResetCellRects() override;
    // The plans, and the actual sums of every shown row from one pass over the transactions.
    void FillRows() override;
    void StyleRow(int row) override;
    void OnSelectionChanged() override {}
    // A tap on a first line's cell: the calculator on Deposit and Expense, the pickers on the
    // two arrows, the alert flag on Alert.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    void EditAmount(int row, int column);
    void PickCategory(int row);
    void PickCurrency(int row);
    void ToggleAlert(int row);
    // The selected row of the working copy, or none for the new row (and past it).
    BudgetRowRecord* SelectedRow();
    // Appends the scratch row and selects the last row.
    void AppendScratch();
    bool IsPastEnd(int row) const;

    BudgetRowTable rows_;
    BudgetRowRecord scratch_;
    BudgetHeaderForm* headerForm_ = nullptr;
    CeBitmap dropArrow_;
    CeBitmap check_;
    CeTextStyle gridStyle_;
    CeTextStyle plainStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle headerRuledStyle_;
    CeTextStyle selectedAmount_;
    CeTextStyle selectedName_;
    CeTextStyle selectedAlert_;
    CeTextStyle amount_[2];
    CeTextStyle name_[2];
    CeTextStyle pastAmount_[2];
    CeTextStyle pastName_[2];
};
