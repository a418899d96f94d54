/*
 * Shows the budget headers table as a three-column list (name, first date, last date), one row per
 * record starting at topRecord. Layout checks the display state's current budget id against the
 * table and clears it when it is not found. It then places the scroll bar and fills the rows. A
 * selection change writes the selected budget back as the current one. The hold menu calls the
 * list screen's static New, Edit and Delete with the grid's current id.
 */
#include "screens/lists/BudgetListGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/BudgetListScreen.h"
#include "screens/lists/RecordSelection.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

BudgetListGrid::BudgetListGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignCenter, kShapeOutline);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    nameStyles_.Build(RGB(0, 0, 192), kAlignLeft, kSideRight);
    dateStyles_.Build(RGB(0, 0, 255), kAlignRight, kSideRight);
    // Selected date cells keep the blue text instead of the selected style's own color.
    for (int parity : {0, 1}) dateStyles_.selected_[parity].textColor = RGB(0, 0, 255);
    style = &gridStyle_;
    // The scroll bar is borrowed and is taken again on every Layout.
    vScrollBar = BorrowedScrollBar(3);
}

void BudgetListGrid::Layout(bool repaint) {
    vScrollBar = BorrowedScrollBar(3);
    const int visible = VisibleRecords(*this);
    const int count = g_DataManager.budgetHeaders.GetCount();
    // The current budget is the one Edit and Delete act on: it is shown highlighted.
    const DWORD current = g_DisplayState.GetCurrentBudgetId();
    // With no current id the count passed is 0, so nothing is searched and currentId_ ends as 0.
    // Otherwise the id is kept only if SelectRecordWithId finds the budget (index >= 0).
    currentId_ = SelectRecordWithId(*this, current ? count : 0, current,
                                    [](int i) { return g_DataManager.budgetHeaders.GetAt(i); }) >= 0
                     ? current
                     : 0;
    // A current id that is no longer in the table is cleared in the display state too.
    if (!currentId_) g_DisplayState.SetCurrentBudgetId(0);
    PlaceListScrollBar(*this, vScrollBar, count, visible, count, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

void BudgetListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const UINT texts[3] = {32912, 32913, 32914};
    // Header texts are set only when the grid has a header row, and for at most three columns.
    for (int column = 0; headerRows > 0 && column < 3 && column < columns; ++column) {
        CeElement* cell = GetCell(0, column);
        cell->style = &headerStyle_;
        cell->text = LoadLocalizedString(texts[column]);
    }
    SetListener(this);
}

void BudgetListGrid::FillRows() {
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        // Rows past the last budget get no record, so their cells are emptied and disabled.
        const BudgetHeaderRecord* budget = g_DataManager.budgetHeaders.GetAt(topRecord + r - headerRows);
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetCell(r, column);
            cell->enabled = budget ? enabled : 0;
            cell->text.Empty();
        }
        if (budget) {
            GetCell(r, 0)->text = budget->name;
            GetCell(r, 1)->text = g_AppContext.FormatShortDate(budget->fromDate);
            GetCell(r, 2)->text = g_AppContext.FormatShortDate(budget->toDate);
        }
        StyleRow(r);
    }
}

void BudgetListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow || columns < 3) return;
    // The stripe follows topRecord plus the row, so the stripes move with the records when
    // scrolling.
    const int parity = topRecord + row;
    for (int column = 0; column < 3; ++column) {
        CeElement* cell = GetCell(row, column);
        const bool selected = cell->enabled && IsSelectedRow(row);
        // Only the enabled last-date column uses the date styles. The first-date column and empty
        // rows use the name styles.
        cell->style = cell->enabled && column == 2 ? dateStyles_.For(parity, selected) : nameStyles_.For(parity, selected);
    }
}

void BudgetListGrid::OnSelectionChanged() {
    // A selection of -1 or past the end finds no budget, and the current id becomes 0.
    const BudgetHeaderRecord* budget = g_DataManager.budgetHeaders.GetAt(selectedRecord);
    currentId_ = budget ? budget->objectId : 0;
    g_DisplayState.SetCurrentBudgetId(currentId_);
}

bool BudgetListGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    // A tap on an element with no record (hitRecord -1) changes nothing.
    if (element && element->hitRecord == -1) return true;
    OnSelectionChanged();
    return true;
}

bool BudgetListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // Only a budget's row has enabled cells: a hold elsewhere hits none and selects nothing.
    const bool onBudget = element && element->hitColumn >= 0 && element->hitRecord >= 0;
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(21);
    // On a budget's row New, Edit and Delete are enabled; elsewhere only New is, with Edit and
    // Delete grayed. The results 1 to 3 are handled below.
    const UINT chosen = onBudget ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                 : TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3});
    if (chosen == 1) {
        BudgetListScreen::NewBudget();
    } else if (chosen == 2) {
        BudgetListScreen::EditBudget(currentId_);
    } else if (chosen == 3) {
        BudgetListScreen::DeleteBudget(currentId_);
        // The list is laid out again after a delete so that the list and its current row follow
        // the table.
        Layout(true);
    }
    return true;
}
