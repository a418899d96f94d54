/*
 * Implements the shared working-copy grid. The constructor builds every cell style. ResetCellRects
 * sets the header texts, arrow picture and scroll bar once the owner has sized the grid. Layout
 * places the scroll bar and calls FillRows, which takes cell texts from CellText and has StyleRow
 * pick each cell's style from its column kind, stripe parity, selection and whether the row lies
 * past the end. Taps reach OnActivate, which acts on the selected record through the subclass's
 * Pick or through EditAmount and SetAmount. Each change ends in Layout(true), so the cells are
 * refilled from the copy and OnRowsChanged runs.
 */
#include "screens/lists/WorkingCopyGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <screens/accounts/AmountText.h>
#include <screens/accounts/CalculatorPopup.h>

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeElementPanel.h>

namespace {

constexpr COLORREF kPastGreen = 0xA0BFA0;  // RGB 160, 191, 160

// Every style of this grid draws its border in colour 0, black as a COLORREF.
CeTextStyle Bordered(COLORREF fill, COLORREF text, LONG alignment, LONG sides) {
    CeTextStyle style = MakeListStyle(fill, text, alignment, sides);
    style.borderColor = 0;
    return style;
}

}  // namespace

WorkingCopyGrid::WorkingCopyGrid(std::vector<ColumnKind> kinds) : kinds_(std::move(kinds)) {
    gridStyle_ = Bordered(kRowWhite, 0, kAlignCenter, kShapeOutlineWide);
    headerStyle_ = Bordered(kHeaderGrey, 0, kAlignLeft, kSideBottom);
    headerRightStyle_ = Bordered(kHeaderGrey, 0, kAlignRight, kSideRight | kSideBottom);
    headerArrowStyle_ = Bordered(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    // Index 0 and 1 are the stripe colours by parity; past-end rows use the greyer pair.
    const COLORREF live[2] = {kRowGreen, kRowWhite};
    const COLORREF past[2] = {kPastGreen, kHeaderGrey};
    for (int parity : {0, 1}) {
        liveStyles_[parity] = Bordered(live[parity], 0, kAlignLeft, kSideLeft | kSideTop | kSideBottom);
        liveRightStyles_[parity] = Bordered(live[parity], 0, kAlignRight, kSideRight);
        pastStyles_[parity] = Bordered(past[parity], 0, kAlignLeft, kShapeFill);
        pastRightStyles_[parity] = Bordered(past[parity], 0, kAlignRight, kSideRight);
    }
    selectedStyle_ = Bordered(kRowSelected, kRowWhite, kAlignLeft, kSideLeft | kSideTop | kSideBottom);
    selectedRightStyle_ = Bordered(kRowSelected, kRowWhite, kAlignRight, kSideRight);
    // Live arrow cells draw no background of their own; only the picture set in StyleRow shows.
    arrowStyle_.opaque = 0;
    style = &gridStyle_;
    activateOnFirstTap = 1;
}

void WorkingCopyGrid::Layout(bool keepSelection) {
    if (!keepSelection) {
        selectedRecord = -1;
        topRecord = 0;
    }
    const int count = RecordCount();
    const int visible = VisibleRecords(*this);
    // The total is count + 1 because the new-record row scrolls with the records; for example, 12
    // records with 10 visible rows give 13 positions.
    PlaceListScrollBar(*this, vScrollBar, count + 1, visible, count + 1, topRecord);
    FillRows();
    if (keepSelection) Invalidate(false);
    OnRowsChanged();
}

void WorkingCopyGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const CeString arrowName = g_AppContext.GetFontSet().GetImageName(6);
    // One of two pictures, picked by whether the display is VGA.
    arrowPicture_ = g_AppContext.GetImage(DisplayState::IsVga() ? 168 : 157, arrowName);
    if (headerRows > 0)
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(0, column);
            const ColumnKind kind = kinds_[static_cast<size_t>(column)];
            // Header alignment follows the column: text columns align left, amount columns align
            // right with a right border, and arrow columns align left with a right border.
            cell->style = kind == kTextColumn ? &headerStyle_ : kind == kArrowColumn ? &headerArrowStyle_ : &headerRightStyle_;
            const UINT text = HeaderText(column);
            // A header text id of 0 leaves that header empty.
            cell->text = text ? LoadLocalizedString(text) : CeString();
        }
    vScrollBar = BorrowedScrollBar(4);
    SetListener(this);
}

void WorkingCopyGrid::FillRows() {
    // kinds_ is indexed by column, so nothing is filled until the grid has been given exactly one
    // column per kind.
    if (columns != static_cast<int>(kinds_.size())) return;
    const int count = RecordCount();
    for (int row = headerRows; row < firstFooterRow; ++row) {
        // For example, with topRecord 5 and one header row, grid row 3 shows record 7.
        const int record = topRecord + row - headerRows;
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(row, column);
            cell->enabled = enabled;
            // Arrow cells never get text; their picture comes from StyleRow.
            const bool shown = record < count && kinds_[static_cast<size_t>(column)] != kArrowColumn;
            cell->text = shown ? CellText(record, column) : CeString();
        }
        StyleRow(row);
    }
}

void WorkingCopyGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    // Parity follows the record, so the stripes move with the records when scrolling. With
    // topRecord 2, row 1 shows record 2 with parity (2+1)%2 = 1, the same parity it has at row 3
    // when the list is at its top.
    const int parity = (topRecord + row) % 2;
    // With 3 records, rows 1–3 hold records, row 4 is the new-record row, and rows from 5 on are
    // past the end.
    const bool past = IsPastEnd(row);
    const bool selected = IsSelectedRow(row);
    for (int column = 0; column < columns; ++column) {
        CeElement* cell = GetCell(row, column);
        switch (kinds_[static_cast<size_t>(column)]) {
        case kTextColumn:
            cell->style = past ? &pastStyles_[parity] : selected ? &selectedStyle_ : &liveStyles_[parity];
            break;
        case kArrowColumn:
            cell->style = past ? &pastRightStyles_[parity] : &arrowStyle_;
            // Past-end rows lose the arrow picture, so only record rows and the new-record row
            // offer a picker.
            cell->bitmap = past ? CeBitmap() : arrowPicture_;
            break;
        case kAmountColumn:
            cell->style = past ? &pastRightStyles_[parity] : selected ? &selectedRightStyle_ : &liveRightStyles_[parity];
            break;
        }
    }
}

bool WorkingCopyGrid::OnActivate(WPARAM, int x, int y, CeElement*) {
    const int hit = HitTest(x, y);
    // Taps outside any cell are swallowed (true), as are taps when the grid has no columns.
    if (hit < 0 || columns <= 0) return true;
    const int row = hit / columns, column = hit % columns;
    const int count = RecordCount();
    // The record acted on is the selection, not one derived from the tapped row. A selection equal
    // to the count is the new-record row and is accepted.
    if (row < headerRows || selectedRecord < 0 || selectedRecord > count) return true;
    CeElement* cell = GetChild(hit);
    switch (kinds_[static_cast<size_t>(column)]) {
    case kArrowColumn:
        LowerInputPanel();
        // The text cell passed is the one directly left of the arrow, so an arrow column needs a
        // column before it.
        Pick(selectedRecord, column, cell, GetCell(row, column - 1));
        break;
    case kAmountColumn:
        EditAmount(cell, selectedRecord, column);
        break;
    case kTextColumn:
        break;
    }
    return true;
}

void WorkingCopyGrid::EditAmount(CeElement* cell, int record, int column) {
    auto* calculator = dynamic_cast<CalculatorPopup*>(g_CalculatorPopup);
    if (!calculator) return;
    LowerInputPanel();
    // Ended by the program: the cell may be gone with a relayout, and nothing changes.
    if (!calculator->EditField(cell, AmountFormat())) return;
    double value = 0.0;
    // The relayout runs even when the text is no number, so the cell shows the copy's value again
    // instead of what was typed.
    if (ReadTypedAmount(cell->text, value) == AmountRead::Number) SetAmount(record, column, value);
    Layout(true);
}

void WorkingCopyGrid::RemoveSelected() {
    // selectedRecord equal to the count is the new-record row, which has nothing to remove.
    if (selectedRecord < 0 || selectedRecord >= RecordCount()) return;
    RemoveRecord(selectedRecord);
    Layout(true);
}

void WorkingCopyGrid::RemoveAll() {
    RemoveRecords();
    Layout(true);
}

void WorkingCopyGrid::EndEditsByProgram() {
    EndPickerByProgram(kCurrencyPickerScreen);
    EndPickerByProgram(kCalculatorScreen);
}

void WorkingCopyGrid::SelectLastRecord() {
    // On an empty copy this sets -1, which means no selection.
    selectedRecord = RecordCount() - 1;
    Layout(true);
}

DWORD WorkingCopyGrid::PickCurrency(CeElement* arrow, CeElement* text) {
    auto* picker = dynamic_cast<CurrencyPickerPopup*>(g_AppContext.GetScreenManager().GetScreen(kCurrencyPickerScreen));
    if (!picker) return 0;
    if (RunPicker(*picker, arrow, text) < 0) return 0;
    const CurrencyRecord* currency = g_DataManager.currencies.FindById(picker->GetSelectedCurrency());
    // The picker's list id is turned into the currency's stored id; a currency no longer found
    // gives 0, the same as a cancelled run.
    return currency ? currency->storedId : 0;
}
