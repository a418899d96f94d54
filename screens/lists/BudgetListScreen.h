// BudgetListScreen (screen 32, "Budget List"): every budget with its name and period, in the
// order budgets were created; where budgets are created, opened and deleted. BudgetListGrid is
// its list: the row of the display state's current budget is highlighted and in view, and the
// menu-bar Edit and Delete and the hold menu act on it.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class BudgetListGrid : public CeGridView {
public:
    BudgetListGrid();

    DWORD GetCurrentId() const { return currentId_; }
    void SetCurrentId(DWORD id) { currentId_ = id; }

    // The list from its top, scrolled so that the current budget's row is shown and selected
    // (the grid's current id follows it); the scroll bar placed; the rows filled.
    void Layout(bool repaint = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's budget becomes the current one (none for an empty row).
    void OnSelectionChanged() override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // New, Edit and Delete; Edit and Delete grayed unless the hold is on a budget's row.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    int VisibleRecords() const;

    DWORD currentId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles nameStyles_;
    ListRowStyles dateStyles_;
};

class BudgetListScreen : public CeScreen, public CeInputTarget {
public:
    BudgetListScreen() = default;
    ~BudgetListScreen() override;

    // Opens the editor on a new budget.
    static void NewBudget();
    // Opens the editor on the budget (nothing for 0).
    static void EditBudget(DWORD id);
    // Deletes the budget and its rows after a question; a failed delete is reported. Nothing
    // for 0 or a budget no longer in the table.
    static void DeleteBudget(DWORD id);

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnClose() override;
    void OnCommand32836() override;
    void OnNew() override { NewBudget(); }
    void OnDelete() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM, int, int, CeElement*, int) override { return false; }
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    BudgetListGrid* Grid() const { return grid_; }

private:
    CeCompositeElement* title_ = nullptr;
    BudgetListGrid* grid_ = nullptr;
    CeCompositeElement* bottom_ = nullptr;
    BYTE activated_ = 0;
    CeTextStyle titleText_;
    CeTextStyle stripStyle_;
    CeTextStyle bottomText_;
};
