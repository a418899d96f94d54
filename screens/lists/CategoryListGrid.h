// CategoryListGrid: the one list of categories, in tree order (each parent followed by its
// sub-categories, income before expense): the icon, the leaf name indented by its depth and,
// for a top-level category, its type. It serves the category list, the parent chooser of the
// category editor, the replacement screen and the category picker. It keeps the listed kind
// ('A' all, 'I' income, 'E' expense) and the object id of the selected category; every fill
// reads the category table anew.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

struct CategoryRecord;

class CategoryListGrid : public CeGridView {
public:
    // The styles; frame window 5 of the screen manager as the scroll bar.
    CategoryListGrid();
    ~CategoryListGrid() override;

    void SetSelectedCategory(DWORD id) { selectedCategoryId_ = id; }
    // 0 = none.
    DWORD GetSelectedCategory() const { return selectedCategoryId_; }
    // The listed kind only; the type filter keeps its value.
    void SetTypeLetter(WORD letter) { kindLetter_ = letter; }
    WORD GetTypeLetter() const { return kindLetter_; }
    // 0 all, 4 income, 8 expense; the kind letter follows ('A', 'I', 'E').
    void SetTypeFilter(DWORD value);

    // Searches the category among the listed kind: found, it becomes the selection and the
    // display state's current category and is scrolled onto the last visible row when it lies
    // beyond the first page; not found, the list stays at its top with nothing highlighted
    // and the selected id keeps its value.
    void ScrollToSelected(DWORD id);
    // Opens the balances pop-up of the selected category next to its row, or says that no
    // category is selected.
    void ShowBalances();
    // The category at a position of the listed kind, or none.
    CategoryRecord* RecordAt(int index) const;

    // The scroll bar, ScrollToSelected, FillRows; with `repaint` the grid is invalidated.
    void Layout(bool repaint = false) override;
    // The base rectangles, then the header texts and styles, the scroll bar, the listener.
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's category becomes the selected id (kept when the row shows none).
    void OnSelectionChanged() override;
    // A re-tap or double tap: ends a running picker with the row, else opens the balances.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // New, Edit and Delete; Edit and Delete grayed away from a category's row. A running
    // picker is ended by the program first.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    void FillCell(int row, int column, const CategoryRecord& record);
    CategoryRecord* RowRecord(int index) const;

    DWORD typeFilter_ = 0;
    WORD kindLetter_ = 'A';
    DWORD selectedCategoryId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle headerRightStyle_;
    CeTextStyle iconStyle_;
    ListRowStyles nameStyles_;
    ListRowStyles typeStyles_;
};
