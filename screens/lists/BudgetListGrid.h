// BudgetListGrid: the list of the budget list screen: each budget's name and period, in the
// order budgets were created. The row of the display state's current budget is highlighted and
// in view, so the menu-bar Edit and Delete and the hold menu act on a budget the user sees.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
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
    DWORD currentId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles nameStyles_;
    ListRowStyles dateStyles_;
};
