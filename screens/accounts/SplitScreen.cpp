/*
 * Edits the split rows of an entry. SplitRowsGrid holds a copy of the edit splits with the entry's
 * sign applied, and shows one row per split plus a spare blank row for adding. A tap on a row's
 * arrow opens the category picker, and a tap on its amount opens the calculator; both write into
 * rows_, adding a split when the spare row is selected. SplitScreen sizes the grid on each show.
 * On save or on a tab tap, HandOverRows copies the rows, sign undone, into
 * g_DataManager.editSplits and g_SplitsToSave. Save is refused while a row is incomplete.
 */
#include "screens/accounts/SplitScreen.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/CalculatorPopup.h"
#include "screens/accounts/CategoryPickerPopup.h"
#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>

namespace {

// Every row style uses font 0 and a black border; only the fill, text colour, alignment and shape
// differ.
CeTextStyle RowStyle(COLORREF fill, COLORREF text, LONG alignment, LONG shape) {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.fillColor = fill;
    style.textColor = text;
    style.borderColor = 0x000000;
    style.alignment = alignment;
    style.shape = shape;
    return style;
}

// Negating is exact: the rows shown and handed back are the stored ones to the bit.
void TimesSign(SplitTable& rows, double sign) {
    // With a sign of 1 or -1, applying it twice gives back the values it started from.
    for (int i = 0; i < rows.GetCount(); ++i) rows.GetAt(i)->amount *= sign;
}

}  // namespace

SplitRowsGrid::SplitRowsGrid() {
    // The category cell draws its left, top and bottom sides, and the amount cell its right side,
    // so together they box the row.
    constexpr LONG kBox = kSideLeft | kSideTop | kSideBottom;
    frameStyle_ = RowStyle(0xFFFFFF, 0x000000, kAlignCenter, kShapeOutlineWide);
    arrowStyle_ = RowStyle(0xFFFFFF, 0xFF0000, kAlignLeft, kShapeFill);
    arrowStyle_.opaque = 0;
    // Index 0 and 1 are chosen by row parity, so the rows alternate in colour.
    categoryStyles_[0] = RowStyle(0xC0FFC0, 0x000000, kAlignLeft, kBox);
    categoryStyles_[1] = RowStyle(0xFFFFFF, 0x000000, kAlignLeft, kBox);
    amountStyles_[0] = RowStyle(0xC0FFC0, 0x000000, kAlignRight, kSideRight);
    amountStyles_[1] = RowStyle(0xFFFFFF, 0x000000, kAlignRight, kSideRight);
    spareCategoryStyles_[0] = RowStyle(0xA0BFA0, 0x000000, kAlignLeft, kShapeFill);
    spareCategoryStyles_[1] = RowStyle(0xD0D0D0, 0x000000, kAlignLeft, kShapeFill);
    spareStyles_[0] = RowStyle(0xA0BFA0, 0x000000, kAlignRight, kSideRight);
    spareStyles_[1] = RowStyle(0xD0D0D0, 0x000000, kAlignRight, kSideRight);
    selectedCategoryStyle_ = RowStyle(0xFF8040, 0xFFFFFF, kAlignLeft, kBox);
    selectedAmountStyle_ = RowStyle(0xFF8040, 0xFFFFFF, kAlignRight, kSideRight);
    headerCategoryStyle_ = RowStyle(0xD0D0D0, 0x000000, kAlignCenter, kSideBottom);
    headerArrowStyle_ = RowStyle(0xD0D0D0, 0x000000, kAlignCenter, kSideRight | kSideBottom);
    headerAmountStyle_ = headerArrowStyle_;
    style = &frameStyle_;
    activateOnFirstTap = 1;
    vScrollBar = BorrowedScrollBar(4);
    SetListener(this);
}

SplitRowsGrid::~SplitRowsGrid() = default;

void SplitRowsGrid::LoadSplits(DWORD transactionId, double entrySign) {
    // The sign is kept so that CopyStoredRows can undo it.
    entrySign_ = entrySign;
    rows_.AssignFrom(g_DataManager.editSplits);
    rows_.SetTransactionId(transactionId);
    TimesSign(rows_, entrySign_);
}

void SplitRowsGrid::CopyStoredRows(SplitTable& target) const {
    target.AssignFrom(rows_);
    TimesSign(target, entrySign_);
}

void SplitRowsGrid::Layout(bool keep) {
    // The number of records that fit between the header and the footer rows; 0 when rowsPerRecord
    // is 0.
    const int visible = rowsPerRecord > 0 ? (firstFooterRow - headerRows) / rowsPerRecord : 0;
    // Without keep, the selection, scroll position and modified flag start afresh.
    if (!keep) {
        selectedRecord = -1;
        topRecord = 0;
        modified_ = false;
    }
    // One more than the split count, for the spare row: three splits give four records, the last
    // with index 3.
    const int total = rows_.GetCount() + 1;
    PlaceListScrollBar(*this, vScrollBar, total, visible, total - 1, topRecord);
    FillRows();
    if (keep) Invalidate(false);
}

void SplitRowsGrid::ResetCellRects() {
    // The base reset rebuilds the cells. The header texts, the scroll bar and the listener are
    // then set again on the new cells.
    CeGridView::ResetCellRects();
    arrow_ = g_AppContext.GetImage(DisplayState::IsVga() ? 168 : 157, CeFontSet::GetImageName(6));
    if (headerRows > 0 && columns >= 3) {
        GetCell(0, kCategoryColumn)->text = LoadLocalizedString(kTextSplitCategoryHeader);
        GetCell(0, kCategoryColumn)->style = &headerCategoryStyle_;
        GetCell(0, kArrowColumn)->text.Empty();
        GetCell(0, kArrowColumn)->style = &headerArrowStyle_;
        GetCell(0, kAmountColumn)->text = LoadLocalizedString(kTextSplitAmountHeader);
        GetCell(0, kAmountColumn)->style = &headerAmountStyle_;
    }
    vScrollBar = BorrowedScrollBar(4);
    SetListener(this);
}

void SplitRowsGrid::FillRows() {
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        // A record past the end gives no row; its cells are emptied and stay enabled, so the spare
        // row can be tapped.
        const SplitRecord* row = rows_.GetAt(topRecord + r - headerRows);
        CeElement* category = GetCell(r, kCategoryColumn);
        CeElement* amount = GetCell(r, kAmountColumn);
        if (row) {
            const CategoryRecord* named = g_DataManager.categories.FindByStoredId(row->categoryId);
            category->text = named ? named->fullName : CeString();
            amount->text = AmountText(row->amount);
            category->enabled = amount->enabled = enabled;
        } else {
            category->text.Empty();
            amount->text.Empty();
            category->enabled = amount->enabled = 1;
        }
        StyleRow(r);
    }
}

void SplitRowsGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow || columns < 3) return;
    const int record = topRecord + row - headerRows;
    // Parity follows the record rather than the screen row, so the colours stay with the rows as
    // they scroll.
    const int parity = (topRecord + row) % 2;
    CeElement* arrow = GetCell(row, kArrowColumn);
    // Records up to the split count, the spare row included, get the row styles and the arrow;
    // records beyond it are shaded and have no arrow.
    if (record <= rows_.GetCount()) {
        const bool selected = IsSelectedRow(row);
        GetCell(row, kCategoryColumn)->style = selected ? &selectedCategoryStyle_ : &categoryStyles_[parity];
        GetCell(row, kAmountColumn)->style = selected ? &selectedAmountStyle_ : &amountStyles_[parity];
        arrow->style = &arrowStyle_;
        arrow->bitmap = arrow_;
    } else {
        GetCell(row, kCategoryColumn)->style = &spareCategoryStyles_[parity];
        GetCell(row, kAmountColumn)->style = &spareStyles_[parity];
        arrow->style = &spareStyles_[parity];
        arrow->bitmap = CeBitmap();
    }
}

void SplitRowsGrid::PickCategory(int row) {
    auto* picker = dynamic_cast<CategoryPickerPopup*>(Screens().GetScreen(kCategoryPickerScreen));
    if (!picker) return;
    // A negative result from RunPicker ends the pick with nothing changed.
    if (RunPicker(*picker, GetCell(row, kArrowColumn), GetCell(row, kCategoryColumn)) < 0) return;
    const CategoryRecord* category = g_DataManager.categories.FindById(picker->Grid()->GetSelectedCategory());
    // When the picked id names no category, the cell is emptied and the rows stay as they were.
    if (!category) {
        GetCell(row, kCategoryColumn)->text.Empty();
        return;
    }
    const int count = rows_.GetCount();
    // On the spare row, the category becomes a new split numbered count + 1 and is selected. On an
    // existing row, it replaces the category only if no other row uses it.
    if (selectedRecord >= count) {
        scratch_.Reset();
        scratch_.categoryId = category->storedId;
        scratch_.transactionId = rows_.GetTransactionId();
        scratch_.order = static_cast<DWORD>(count + 1);
        rows_.Add(scratch_, true);
        selectedRecord = rows_.GetCount() - 1;
    } else if (rows_.IsCategoryFree(category->storedId)) {
        rows_.GetAt(selectedRecord)->categoryId = category->storedId;
    }
    Layout(true);
}

void SplitRowsGrid::CalculateAmount(int row) {
    auto* calculator = dynamic_cast<CalculatorPopup*>(Screens().GetScreen(kCalculatorScreen));
    if (!calculator) return;
    CeElement* cell = GetCell(row, kAmountColumn);
    // The row takes what the keys last wrote; a run the program ended (the page laid out anew,
    // its cells gone) changes nothing.
    if (!calculator->EditField(cell, CeString(L"%0.2f"), false)) return;
    // The cell holds what the keys wrote; the error mark reads as 0.
    double value = 0.0;
    // A refused amount relays the rows out, bringing back the cell's shown text.
    if (ReadTypedAmount(cell->text, value) == AmountRead::Refused) {
        Layout(true);
        return;
    }
    // On the spare row, the amount becomes a new split and the grid is relaid out for the extra
    // row. Otherwise only the cell repaints.
    if (selectedRecord >= rows_.GetCount()) {
        scratch_.Reset();
        scratch_.amount = value;
        rows_.Add(scratch_, true);
        selectedRecord = rows_.GetCount() - 1;
        Layout(true);
    } else {
        rows_.GetAt(selectedRecord)->amount = value;
        cell->Invalidate(true);
    }
}

bool SplitRowsGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    if (!element) return true;
    modified_ = true;
    // Screen row of the tapped record: with headerRows 1, topRecord 2 and hitRecord 3, the row is
    // 2.
    const int row = element->hitRecord < 0 ? 0 : headerRows + element->hitRecord - topRecord;
    // Header taps and a selection past the spare row do nothing, though modified_ is already set.
    if (element->hitRecord < 0 || selectedRecord > rows_.GetCount()) return true;
    if (element->hitColumn == kArrowColumn) PickCategory(row);
    if (element->hitColumn == kAmountColumn) CalculateAmount(row);
    return true;
}

SplitScreen::SplitScreen() : EntryPage(kSplitPageScreen, 9) {}

SplitScreen::~SplitScreen() = default;

void SplitScreen::CreateControls() { CreatePanels(); }

void SplitScreen::OnShow(bool flag) {
    // The list's cells are made anew below: the calculator must not keep one of them.
    if (auto* calculator = dynamic_cast<CalculatorPopup*>(g_CalculatorPopup)) calculator->ReleaseFieldOf(grid_);
    const int s = LayoutScale();
    // Grid rows, header included, that fit the work area: a height of 320 with s = 1 gives (320 -
    // 80) / 16 = 15.
    const int rows = (g_WorkAreaHeight - 80 * s) / (16 * s);
    grid_.bounds = CeRect(0, 0, g_WorkAreaWidth - 8 * s, (16 * rows + 1) * s);
    grid_.frameRect = grid_.bounds;
    grid_.textRect = grid_.bounds;
    grid_.textRect.InflateRect(-s, -s, -s, -s);
    grid_.SetGridSize(rows, 3, 1);
    grid_.SetFixedRows(1, 0);
    grid_.SetFixedColumns(0, 0);
    grid_.SetRowHeight(0, 15 * s);
    for (int row = 1; row < rows; ++row) grid_.SetRowHeight(row, 16 * s);
    grid_.SetColumnWidth(0, g_WorkAreaWidth - 100 * s);
    grid_.SetColumnWidth(1, 16 * s);
    grid_.SetColumnWidth(2, 62 * s);
    // Runs after the sizes are set, so the header cells it fills have their final rects.
    grid_.ResetCellRects();
    ShowPanelsAgain(flag);
}

void SplitScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    PlaceOrEmpty(active);
    if (active) {
        if (panels[1]) ShowWindow(panels[1]->GetHandle(), SW_SHOW);
        // Opened, the list starts at its top with nothing selected; laid out again, it keeps
        // its place and selection.
        grid_.Layout(!Reloads(code));
    } else {
        HideListScrollBar(grid_);
    }
    ShowPageButtons(active);
    if (g_MainFrame) {
        g_MainFrame->ShowDeleteButton(active);
        g_MainFrame->ShowDeleteAllButton(active);
        g_MainFrame->ShowEditMenu(false);
    }
}

void SplitScreen::HandOverRows() {
    grid_.SetModified();
    // editSplits is emptied first, so it ends with exactly the grid's rows, sign undone;
    // g_SplitsToSave also takes the transaction id.
    g_DataManager.editSplits.Clear();
    grid_.CopyStoredRows(g_DataManager.editSplits);
    grid_.CopyStoredRows(g_SplitsToSave);
    g_SplitsToSave.SetTransactionId(grid_.Rows().GetTransactionId());
}

void SplitScreen::OnSave() {
    // While any row is incomplete, the entry is refused and nothing is handed over.
    if (grid_.Rows().HasIncompleteRows()) {
        RefuseEntry(33420, MB_ICONEXCLAMATION);
        return;
    }
    HandOverRows();
    LowerInputPanel();
    ReturnToEntry();
    EndEntryPopups();
}

void SplitScreen::OnClose() {
    // Closing returns without HandOverRows, so editSplits keeps what it held before the page
    // opened.
    LowerInputPanel();
    ReturnToEntry();
}

void SplitScreen::OnDelete() {
    grid_.Rows().RemoveAt(grid_.selectedRecord);
    grid_.Layout(true);
    grid_.SetModified();
}

void SplitScreen::OnCommand32856() {
    // Empties every row, leaving only the spare row.
    grid_.Rows().Clear();
    grid_.Layout(true);
    grid_.SetModified();
}

bool SplitScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    // Claims the pen-down only when it lands on a tab of the strip.
    return element == &tabs_ && TabAt(x, y) >= 0;
}

bool SplitScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element != &tabs_) return false;
    // Rows are handed over before any tab acts. Tab 0, the title, saves; the others open their
    // page.
    HandOverRows();
    const int tab = TabAt(x, y);
    if (tab == 0)
        OnSave();
    else
        GoToTab(tab);
    return true;
}
