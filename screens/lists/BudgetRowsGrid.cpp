/*
 * Edits a budget's rows in a grid where each record takes two lines. The first line holds planned
 * income, category, currency, planned expense and the alert check; the second holds the income and
 * expense actually booked in the header form's period. Rows live in a working copy loaded from the
 * all-rows table by the budget's stored id. Taps on first lines open the calculator or a picker,
 * or toggle the alert. A tap on the empty record after the last row builds a new row in scratch_
 * and appends it. CheckRows validates the copy, and SaveRows replaces the stored rows with it.
 */
#include "screens/lists/BudgetRowsGrid.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/CalculatorPopup.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/lists/BudgetHeaderForm.h"
#include "screens/lists/CategoryListGrid.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeScreen.h>

#include <platform/dialog.h>

#include <cmath>
#include <vector>

namespace {

// The column order of every grid line; the two arrow columns open the pickers.
enum Column { kDeposit = 0, kCategory = 1, kCategoryArrow = 2, kCurrency = 3, kCurrencyArrow = 4, kExpense = 5, kAlert = 6 };

constexpr COLORREF kGreen = RGB(192, 255, 192);
constexpr COLORREF kPastGrey = RGB(208, 208, 208);
constexpr COLORREF kPastGreen = RGB(160, 191, 160);
constexpr COLORREF kBlue = RGB(64, 128, 255);

// Every style of the grid starts from this one: font 0, black text, the whole cell filled, no
// lines, left-aligned. Pictures show through (the shape is not filled).
CeTextStyle BaseStyle(COLORREF background, COLORREF text, LONG lines, LONG alignment) {
    // Text and disabled text share one color, so disabled cells look the same as enabled ones.
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.backgroundColor = background;
    style.fillColor = background;
    style.fillBounds = 1;
    style.opaque = 0;
    style.borderColor = 0;
    style.textColor = text;
    style.disabledTextColor = text;
    style.shape = lines;
    style.alignment = alignment;
    return style;
}

}  // namespace

BudgetRowsGrid::BudgetRowsGrid() {
    gridStyle_ = BaseStyle(RGB(255, 255, 255), 0, kShapeOutlineWide, kAlignCenter);
    // Only the grid's own style paints opaquely.
    gridStyle_.opaque = 1;
    plainStyle_ = BaseStyle(0, 0, kShapeFill, kAlignLeft);
    plainStyle_.fillBounds = 0;
    headerStyle_ = BaseStyle(kPastGrey, 0, kShapeFill, kAlignCenter);
    headerRuledStyle_ = BaseStyle(kPastGrey, 0, kSideRight, kAlignCenter);
    selectedAmount_ = BaseStyle(kBlue, RGB(255, 255, 255), kSideTop | kSideRight | kSideBottom, kAlignRight);
    selectedName_ = BaseStyle(kBlue, RGB(255, 255, 255), kSideTop | kSideRight | kSideBottom, kAlignLeft);
    // The selected alert cell is white on white, so only the check picture shows.
    selectedAlert_ = BaseStyle(RGB(255, 255, 255), RGB(255, 255, 255), kSideTop | kSideRight | kSideBottom, kAlignRight);
    // Index 1: odd grid rows (first lines), index 0: even ones.
    amount_[1] = BaseStyle(RGB(255, 255, 255), 0, kSideTop | kSideRight, kAlignRight);
    amount_[0] = BaseStyle(kGreen, 0, kSideRight, kAlignRight);
    name_[1] = BaseStyle(RGB(255, 255, 255), 0, kSideTop | kSideBottom, kAlignLeft);
    name_[0] = BaseStyle(kGreen, 0, kShapeFill, kAlignLeft);
    pastAmount_[1] = BaseStyle(kPastGrey, 0, kSideTop | kSideRight, kAlignRight);
    pastAmount_[0] = BaseStyle(kPastGreen, 0, kSideRight, kAlignRight);
    pastName_[1] = BaseStyle(kPastGrey, 0, kSideTop, kAlignLeft);
    pastName_[0] = BaseStyle(kPastGreen, 0, kShapeFill, kAlignLeft);
    style = &gridStyle_;
    activateOnFirstTap = 1;
    vScrollBar = BorrowedScrollBar(4);
}

BudgetRowsGrid::~BudgetRowsGrid() = default;

void BudgetRowsGrid::LoadRows(DWORD budgetStoredId) {
    // The copy is rebuilt from scratch, and rows of other budgets in the shared table are skipped.
    rows_.Clear();
    AllBudgetRowsTable& all = g_DataManager.budgetRows;
    for (int i = 0; i < all.GetCount(); ++i)
        if (all.GetAt(i)->budgetId == budgetStoredId) rows_.Add(*all.GetAt(i));
}

bool BudgetRowsGrid::CheckRows() {
    // A row left incomplete fails at once. Otherwise each row's category and currency ids, where
    // set, must still be found.
    bool complete = !rows_.HasIncompleteRows();
    for (int i = 0; complete && i < rows_.GetCount(); ++i) {
        const BudgetRowRecord& row = *rows_.GetAt(i);
        // A row naming a category or currency deleted since it was picked is no plan.
        if ((row.categoryId && !g_DataManager.categories.FindByStoredId(row.categoryId)) ||
            (row.currencyId && !g_DataManager.currencies.FindByStoredId(row.currencyId)))
            complete = false;
    }
    if (!complete) ShowLocalizedMessage(kTextFillAllBudgetRows, kTextProductName, MB_OK | MB_ICONWARNING);
    return complete;
}

bool BudgetRowsGrid::SaveRows(DWORD budgetStoredId) {
    // A header without a stored id has nothing to write rows under.
    if (budgetStoredId == 0) return false;
    // The old rows are deleted and the copy is written as a whole. The write is tried even after a
    // failed delete, and saved stays false if either step failed.
    bool saved = g_DataManager.DeleteBudgetRowsOfHeader(budgetStoredId);
    // Every row of the copy gets the header's stored id, which new rows do not have yet.
    rows_.SetBudgetId(budgetStoredId);
    saved = g_DataManager.WriteBudgetRows(rows_) && saved;
    // The shared table is sorted again after the new rows went in.
    g_DataManager.budgetRows.Sort();
    return saved;
}

void BudgetRowsGrid::RemoveSelectedRow() {
    rows_.RemoveAt(selectedRecord);
    Layout(true);
}

void BudgetRowsGrid::Layout(bool keep) {
    // Each record takes two lines: with 11 lines and one header line, (11 - 1) / 2 = 5 records
    // fit.
    const int visible = (rows - headerRows) / 2;
    // Layout(false) clears the selection and scrolls to the top without repainting.
    if (!keep) {
        selectedRecord = -1;
        topRecord = 0;
    }
    // One more than the row count, for the empty record a new row is typed into.
    const int records = rows_.GetCount() + 1;
    PlaceListScrollBar(*this, vScrollBar, records, visible, records, topRecord);
    FillRows();
    if (keep) Invalidate(false);
}

void BudgetRowsGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const bool vga = g_DisplayState.IsVga();
    // VGA screens use the other image numbers; the file names are the same.
    dropArrow_ = g_AppContext.GetImage(vga ? 168 : 157, L"droparrow.gif");
    check_ = g_AppContext.GetImage(vga ? 177 : 176, L"check.gif");
    vScrollBar = BorrowedScrollBar(4);
    SetListener(this);
    // Header texts need the header row and all seven columns.
    if (headerRows < 1 || columns < 7) return;
    // The two arrow columns get no header text (0).
    const UINT texts[7] = {32909, 32910, 0, 33360, 0, 33361, 33222};
    for (int column = 0; column < 7; ++column) {
        CeElement* cell = GetCell(0, column);
        // The category and currency headers have no right line, so each runs on into its arrow
        // column.
        cell->style = column == kCategory || column == kCurrency ? &headerStyle_ : &headerRuledStyle_;
        cell->text = texts[column] ? LoadLocalizedString(texts[column]) : CeString();
    }
}

void BudgetRowsGrid::FillRows() {
    if (columns < 7) return;
    // The dates come from the form's fields, not the stored budget, so the actual sums follow a
    // period that was changed but not yet saved.
    const DWORD from = headerForm_ ? static_cast<DWORD>(headerForm_->GetChild(BudgetHeaderForm::kFromField)->value) : 0;
    const DWORD to = headerForm_ ? static_cast<DWORD>(headerForm_->GetChild(BudgetHeaderForm::kToField)->value) : 0;
    // Without both dates the second lines stay empty.
    const bool actual = from != 0 && to != 0;
    // The sums of every shown row in one pass over the transactions.
    std::vector<TransactionList::CategorySums> sums;
    if (actual) {
        const BudgetPeriod period = BudgetPeriodOf(from, to);
        // One request per shown record, in line order. The fill loop below takes the results back
        // in the same order through next.
        for (int r = headerRows; r < rows; r += 2)
            if (const BudgetRowRecord* row = rows_.GetAt(topRecord + (r - headerRows) / 2))
                sums.push_back({row->categoryId, period.first, period.last});
        g_DataManager.transactions.SumForCategories(sums, g_DataManager.allSplits);
    }
    size_t next = 0;
    // r steps over first lines. The record index is topRecord plus half the lines below the
    // header: with one header line, r = 5 shows record topRecord + 2.
    for (int r = headerRows; r < rows; r += 2) {
        const BudgetRowRecord* row = rows_.GetAt(topRecord + (r - headerRows) / 2);
        for (int line = r; line < r + 2 && line < rows; ++line)
            for (int column = 0; column < 7; ++column) {
                CeElement* cell = GetCell(line, column);
                // Lines with no record stay enabled whatever the grid's own state.
                cell->enabled = row ? enabled : 1;
                cell->text.Empty();
                cell->bitmap.Clear();
                cell->frameRect = cell->bounds;
            }
        if (row) {
            GetCell(r, kDeposit)->text = AmountText(row->plannedIncome);
            if (const CategoryRecord* category = g_DataManager.categories.FindByStoredId(row->categoryId))
                GetCell(r, kCategory)->text = category->fullName;
            if (const CurrencyRecord* currency = g_DataManager.currencies.FindByStoredId(row->currencyId))
                GetCell(r, kCurrency)->text = currency->code;
            GetCell(r, kExpense)->text = AmountText(row->plannedExpense);
            if (row->alert) GetCell(r, kAlert)->bitmap = check_;
            // next advances only for records that pushed a request, so it stays in step with sums.
            // The test r + 1 < rows skips a record whose second line is cut off.
            if (actual && r + 1 < rows) {
                const TransactionList::CategorySums& sum = sums[next++];
                // The second line puts what was booked in the period under the planned income and
                // expense above it.
                GetCell(r + 1, kDeposit)->text = AmountText(sum.income);
                // fabs shows the expense sum without its sign.
                GetCell(r + 1, kExpense)->text = AmountText(std::fabs(sum.expense));
            }
        }
        StyleRow(r);
    }
}

bool BudgetRowsGrid::IsPastEnd(int row) const { return row + 2 * topRecord > 2 * rows_.GetCount() + 2; }

void BudgetRowsGrid::StyleRow(int row) {
    if (row < headerRows || row >= rows || columns < 7) return;
    // Only the first line of a record shows the selection colors.
    const bool selected = IsSelectedRow(row);
    for (int line = row; line < row + 2 && line < rows; ++line) {
        const bool first = line == row;
        // Lines past the end get the grey styles and no arrow.
        const bool past = IsPastEnd(line);
        // The parity comes from the line number, not the record index.
        const int parity = line & 1;
        for (int column = 0; column < 7; ++column) {
            CeElement* cell = GetCell(line, column);
            CeTextStyle* chosen;
            switch (column) {
            case kCategory:
            case kCurrency:
                chosen = past ? &pastName_[parity] : first && selected ? &selectedName_ : &name_[parity];
                break;
            case kCategoryArrow:
            case kCurrencyArrow:
                chosen = past ? &pastAmount_[parity] : first && (line & 1) ? &plainStyle_ : &amount_[parity];
                cell->bitmap.Clear();
                // The arrow picture goes only on first lines with odd line numbers, as they are
                // with one header line.
                if (!past && first && (line & 1)) cell->bitmap = dropArrow_;
                break;
            case kAlert:
                chosen = past ? &pastAmount_[parity] : first && selected ? &selectedAlert_ : &amount_[parity];
                break;
            default:
                chosen = past ? &pastAmount_[parity] : first && selected ? &selectedAmount_ : &amount_[parity];
                break;
            }
            cell->style = chosen;
        }
    }
}

BudgetRowRecord* BudgetRowsGrid::SelectedRow() { return rows_.GetAt(selectedRecord); }

void BudgetRowsGrid::AppendScratch() {
    // A row the table refuses (a second one without category) is dropped; the selection still
    // goes to the last row.
    rows_.Add(scratch_);
    selectedRecord = rows_.GetCount() - 1;
    Layout(true);
}

bool BudgetRowsGrid::OnActivate(WPARAM, int x, int y, CeElement*) {
    // Every tap first sets the category picker list's type filter to 0.
    if (auto* picker = dynamic_cast<CeScreen*>(g_AppContext.GetScreenManager().GetScreen(kCategoryPickerScreen)))
        if (picker->elementCount > 0)
            if (auto* list = dynamic_cast<CategoryListGrid*>(picker->elements[0])) list->SetTypeFilter(0);
    const int index = HitTest(x, y);
    if (index < 0) return true;
    const int row = index / columns;
    const int column = index % columns;
    // The header row and the second lines take no edits.
    if (row < headerRows || (row - headerRows) % 2 != 0) return true;
    // A selection beyond the empty record after the last row takes no edit.
    if (selectedRecord > rows_.GetCount()) return true;
    // Taps on the category and currency texts do nothing; only their arrow columns open the
    // pickers.
    switch (column) {
    case kDeposit:
    case kExpense: EditAmount(row, column); break;
    case kCategoryArrow: PickCategory(row); break;
    case kCurrencyArrow: PickCurrency(row); break;
    case kAlert: ToggleAlert(row); break;
    default: break;
    }
    return true;
}

void BudgetRowsGrid::EditAmount(int row, int column) {
    auto* calculator = dynamic_cast<CalculatorPopup*>(g_CalculatorPopup);
    if (!calculator) return;
    LowerInputPanel();
    // The selected record, and whether it is the empty one, are saved before the calculator runs,
    // because the selection or the copy can change while it is open. The checks below compare them
    // again.
    const bool isNew = selectedRecord == rows_.GetCount();
    const int selected = selectedRecord;
    CeElement* cell = GetCell(row, column);
    // The result key and a tap outside both take the value shown; a run the program ended
    // (a relayout, the hold menu of a picker) changes nothing.
    if (!calculator->EditField(cell, CeString(L"%0.2f"))) return;
    // The calculator's error mark is no amount.
    double amount = 0.0;
    // Only a number is taken; anything else is redrawn with the values the copy holds.
    if (ReadTypedAmount(cell->text, amount) != AmountRead::Number) {
        Layout(true);
        return;
    }
    if (isNew) {
        // If a row was appended meanwhile, the empty record has moved and the amount is dropped.
        if (selected != rows_.GetCount()) return;
        scratch_.Reset();
        (column == kDeposit ? scratch_.plannedIncome : scratch_.plannedExpense) = amount;
        AppendScratch();
        return;
    }
    // The working copy was reloaded meanwhile: the amount has no row to go to.
    BudgetRowRecord* target = rows_.GetAt(selected);
    if (!target || selected != selectedRecord) return;
    (column == kDeposit ? target->plannedIncome : target->plannedExpense) = amount;
    Layout(true);
}

void BudgetRowsGrid::PickCategory(int row) {
    LowerInputPanel();
    CeScreen* picker = g_AppContext.GetScreenManager().GetScreen(kCategoryPickerScreen);
    if (!picker) return;
    const int selected = selectedRecord;
    const bool isNew = selected == rows_.GetCount();
    if (RunPicker(*picker, GetCell(row, kCategory), GetCell(row, kDeposit)) < 0) return;
    auto* list = picker->elementCount > 0 ? dynamic_cast<CategoryListGrid*>(picker->elements[0]) : nullptr;
    const CategoryRecord* category = list ? g_DataManager.categories.FindById(list->GetSelectedCategory()) : nullptr;
    // A category already used by another row is not taken. It is checked with the selected index
    // passed, and nothing is shown when it is refused.
    if (!category || !rows_.IsCategoryFree(category->storedId, selected)) return;
    if (isNew) {
        if (selected != rows_.GetCount()) return;
        scratch_.Reset();
        scratch_.categoryId = category->storedId;
        // A new row's reserved field is one more than the index it will get: with 3 rows it
        // becomes 4.
        scratch_.reserved = static_cast<DWORD>(rows_.GetCount() + 1);
        AppendScratch();
        return;
    }
    BudgetRowRecord* target = rows_.GetAt(selected);
    if (!target) return;
    target->categoryId = category->storedId;
    // Only this cell is redrawn; no Layout is needed, since the row count did not change.
    GetCell(row, kCategory)->text = category->fullName;
    GetCell(row, kCategory)->Invalidate(false);
}

void BudgetRowsGrid::PickCurrency(int row) {
    LowerInputPanel();
    auto* picker = dynamic_cast<CurrencyPickerPopup*>(g_AppContext.GetScreenManager().GetScreen(kCurrencyPickerScreen));
    if (!picker) return;
    const int selected = selectedRecord;
    const bool isNew = selected == rows_.GetCount();
    if (RunPicker(*picker, GetCell(row, kCurrency), GetCell(row, kCategoryArrow)) < 0) return;
    const CurrencyRecord* currency = g_DataManager.currencies.FindById(picker->GetSelectedCurrency());
    if (!currency) return;
    if (isNew) {
        if (selected != rows_.GetCount()) return;
        scratch_.Reset();
        scratch_.currencyId = currency->storedId;
        // As for a new category row, reserved is one more than the current row count.
        scratch_.reserved = static_cast<DWORD>(rows_.GetCount() + 1);
        AppendScratch();
        return;
    }
    BudgetRowRecord* target = rows_.GetAt(selected);
    if (!target) return;
    // The currency is not checked against other rows, unlike the category.
    target->currencyId = currency->storedId;
    GetCell(row, kCurrency)->text = currency->code;
    GetCell(row, kCurrency)->Invalidate(false);
}

void BudgetRowsGrid::ToggleAlert(int) {
    // A tap on the empty record makes a new row with only the alert set.
    if (selectedRecord == rows_.GetCount()) {
        scratch_.Reset();
        scratch_.alert = 1;
        AppendScratch();
        return;
    }
    // If no row is at the selection nothing toggles, but the grid is still laid out again.
    if (BudgetRowRecord* target = SelectedRow()) target->alert = target->alert ? 0 : 1;
    Layout(true);
}
