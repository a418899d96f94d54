/*
 * Implements the category grid over the data manager's category table. Rows are looked up by
 * position within a kind letter, so every fill and every selection search reads the table anew.
 * Layout first scrolls to the selected id, then places the scroll bar for the kind's count and
 * refills the rows, each styled by position and selection. The selection is held as an object id
 * rather than a row, so it outlasts changes of kind and of table contents. Re-taps and holds lead
 * to the balances pop-up, a running picker or CategoryListScreen's static operations.
 */
#include "screens/lists/CategoryListGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/CategoryBalancesPopup.h"
#include "screens/lists/CategoryListScreen.h"
#include "screens/lists/RecordSelection.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/paint.h>

// iconStyle_ is the only style with opaque cleared; the grid's scroll bar is borrowed from the
// screen manager.
CategoryListGrid::CategoryListGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeOutlineWide);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    headerRightStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignRight, kSideRight | kSideBottom);
    nameStyles_.Build(0, kAlignLeft, kSideRight);
    typeStyles_.Build(0, kAlignRight, kSideRight);
    iconStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeFill);
    iconStyle_.opaque = 0;
    style = &gridStyle_;
    vScrollBar = BorrowedScrollBar(5);
}

CategoryListGrid::~CategoryListGrid() = default;

// 4 gives 'I', 8 gives 'E', and any other value gives 'A'.
void CategoryListGrid::SetTypeFilter(DWORD value) {
    typeFilter_ = value;
    kindLetter_ = value == 4 ? 'I' : value == 8 ? 'E' : 'A';
}

CategoryRecord* CategoryListGrid::RecordAt(int index) const {
    return g_DataManager.categories.GetAtOfKind(index, kindLetter_);
}

// A type filter of 4 or 8 overrides the kind letter here but not in RecordAt. The two disagree
// only when SetTypeLetter changed the letter after SetTypeFilter; rows are filled from this one,
// while selection and scrolling use RecordAt.
CategoryRecord* CategoryListGrid::RowRecord(int index) const {
    const WORD kind = typeFilter_ == 4 ? 'I' : typeFilter_ == 8 ? 'E' : kindLetter_;
    return g_DataManager.categories.GetAtOfKind(index, kind);
}

// When SelectRecordWithId returns a negative position, neither the selected id nor the display
// state changes.
void CategoryListGrid::ScrollToSelected(DWORD id) {
    const int count = g_DataManager.categories.GetCountOfKind(kindLetter_);
    if (SelectRecordWithId(*this, count, id, [this](int position) { return RecordAt(position); }) < 0) return;
    selectedCategoryId_ = id;
    g_DisplayState.SetCurrentCategoryId(id);
}

// Scrolling first settles topRecord before the scroll bar is placed from it, with listed - 1 as
// the last position.
void CategoryListGrid::Layout(bool repaint) {
    ScrollToSelected(selectedCategoryId_);
    const int visible = VisibleRecords(*this);
    const int listed = g_DataManager.categories.GetCountOfKind(kindLetter_);
    PlaceListScrollBar(*this, vScrollBar, listed, visible, listed - 1, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

// The base call rebuilds the cells, so the header texts and styles are set again each time; with
// fewer than 3 columns there are no headers. The scroll bar and listener are reattached
// afterwards.
void CategoryListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    if (headerRows > 0 && columns >= 3) {
        const UINT texts[3] = {32915, 32916, 32917};
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetCell(0, column);
            cell->style = column == 2 ? &headerRightStyle_ : &headerStyle_;
            cell->text = LoadLocalizedString(texts[column]);
        }
    }
    vScrollBar = BorrowedScrollBar(5);
    SetListener(this);
}

// In the name column the text starts 2 scaled pixels in plus the record's indent: with s = 2 and
// indent 16 it starts 20 pixels from the cell's left. The type column shows a label only for a
// top-level category (parentId 0).
void CategoryListGrid::FillCell(int row, int column, const CategoryRecord& record) {
    CeElement* cell = GetCell(row, column);
    if (column == 0) {
        LoadIconPicture(cell->bitmap, record.iconData, record.iconSize);
        cell->frameRect = cell->bounds;
    } else if (column == 1) {
        // The indent is the table's pixel count: it does not grow with the display scale.
        const LONG s = g_DisplayState.displayScale;
        cell->textRect = cell->bounds;
        cell->textRect.left += 2 * s + record.indent;
        cell->textRect.right -= 2 * s;
        cell->text = record.leafName;
    } else if (column == 2) {
        cell->text = record.parentId == 0 ? record.GetTypeLabel() : CeString();
    }
}

// Row r shows record topRecord + r - headerRows, stepping by rowsPerRecord. Rows past the end of
// the kind are disabled and cleared so no old icon or name remains; filled cells take the grid's
// own enabled flag.
void CategoryListGrid::FillRows() {
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; r += rowsPerRecord) {
        const CategoryRecord* record = RowRecord(topRecord + r - headerRows);
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetCell(r, column);
            if (record) {
                cell->enabled = enabled;
                FillCell(r, column, *record);
            } else {
                cell->enabled = 0;
                cell->bitmap.Clear();
                cell->text.Empty();
            }
        }
        StyleRow(r);
    }
}

// Header and footer rows keep their own styles.
void CategoryListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow || columns < 3) return;
    const bool selected = IsSelectedRow(row);
    GetCell(row, 0)->style = &iconStyle_;
    GetCell(row, 1)->style = nameStyles_.For(topRecord + row, selected);
    GetCell(row, 2)->style = typeStyles_.For(topRecord + row, selected);
}

// A row without a record keeps the previous id.
void CategoryListGrid::OnSelectionChanged() {
    if (const CategoryRecord* record = RecordAt(selectedRecord)) selectedCategoryId_ = record->objectId;
}

// A hit on a row without a record (hitRecord -1) is consumed with no action; without an owner
// screen only the selection is updated.
bool CategoryListGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    if (element && element->hitRecord == -1) return true;
    OnSelectionChanged();
    if (!owner) return true;
    if (owner->IsPopupActive())
        EndPickerWithSelection(*this);
    else
        ShowBalances();
    return true;
}

// The row of the selection is headerRows + (selectedRecord - topRecord) * rowsPerRecord: record 7
// with topRecord 4, one header row and one row per record is row 4. The pop-up is shown, placed by
// that row's name cell, activated, then its panels shown.
void CategoryListGrid::ShowBalances() {
    if (selectedCategoryId_ == 0) {
        ShowLocalizedMessage(kTextSelectCategory, kTextProductName, MB_OK);
        return;
    }
    auto* popup = dynamic_cast<CategoryBalancesPopup*>(g_AppContext.GetScreenManager().GetScreen(kCategoryBalancesPopup));
    if (!popup) return;
    popup->SetCategory(selectedCategoryId_);
    const int row = headerRows + (selectedRecord - topRecord) * rowsPerRecord;
    popup->OnShow(true);
    popup->PlacePopupNear(GetCell(row, 1));
    popup->Activate(true, 0);
    popup->ShowPanels(true, popup->popupX, popup->popupY, 1);
}

bool CategoryListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // Only filled rows have enabled cells: a hold elsewhere hits no cell.
    const bool onCategory = element && element->hitColumn >= 0 && element->hitRecord >= 0;
    EndPickerByProgram(kCategoryPickerScreen);
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(24);
    // Off a category, only New (1) is offered and Edit and Delete (2, 3) are grayed.
    const UINT chosen = onCategory ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                   : TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3});
    // The choice, id and kind are captured by value, so the deferred action uses the selection at
    // the time of the hold.
    const DWORD id = selectedCategoryId_;
    const WORD kind = kindLetter_;
    // In the picker the editor opens once the pop-up has ended, so that it keeps the focus.
    RunWhenPopupEnded(*this, [this, chosen, id, kind] {
        if (chosen == 1) {
            CategoryListScreen::NewCategory();
        } else if (chosen == 2) {
            CategoryListScreen::EditCategory(kind, id);
        } else if (chosen == 3 && CategoryListScreen::DeleteCategory(id)) {
            // After a deletion the selection is cleared and the grid relaid out and repainted.
            selectedCategoryId_ = 0;
            Layout(true);
        }
    });
    return true;
}
