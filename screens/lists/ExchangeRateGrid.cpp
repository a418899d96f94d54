/*
 * Edits exchange rates as a working copy in rates_, loaded from and saved to the data manager. Six
 * columns show, for each side, the currency code, a picker arrow and the amount. A pick or an
 * amount entered on the row past the last appends a reset scratch record with only that value set.
 * SaveRates clears currencies no longer in the table, checks the amounts and hands all rows over
 * in place of the stored rates.
 */
#include "screens/lists/ExchangeRateGrid.h"

#include <data/DataManager.h>

#include <app/AppContext.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/errors.h>

namespace {

// A currency that is still in the table, else 0.
DWORD Known(DWORD currency) { return g_DataManager.currencies.FindByStoredId(currency) ? currency : 0; }

}  // namespace

ExchangeRateGrid::ExchangeRateGrid()
    : WorkingCopyGrid({kTextColumn, kArrowColumn, kAmountColumn, kTextColumn, kArrowColumn, kAmountColumn}) {}

void ExchangeRateGrid::LoadRates() {
    rates_.Clear();
    rates_.AppendAll(g_DataManager.exchangeRates);
}

UINT ExchangeRateGrid::HeaderText(int column) const {
    // The arrow columns 1 and 4 have no header text.
    static constexpr UINT kTexts[] = {33325, 0, 33326, 33327, 0, 33328};
    return kTexts[column];
}

CeString ExchangeRateGrid::CellText(int record, int column) {
    const ExchangeRateRecord* rate = rates_.GetAt(record);
    if (!rate) return CeString();
    if (column == 0 || column == 3) {
        const CurrencyRecord* currency =
            g_DataManager.currencies.FindByStoredId(column == 0 ? rate->currencyA : rate->currencyB);
        return currency ? currency->code : CeString();
    }
    CeString number;
    // Amounts get four decimals before FormatAmount; for example, 1.5 becomes "1.5000".
    number.Format(L"%.4f", column == 2 ? rate->amountA : rate->amountB);
    return AppContext::FormatAmount(number, 5);
}

void ExchangeRateGrid::Pick(int record, int column, CeElement* arrow, CeElement* text) {
    const DWORD chosen = PickCurrency(arrow, text);
    if (!chosen) return;
    const bool sideA = column == 1;
    // A record equal to the count is the empty row below the last rate. A new rate is appended
    // there with only the picked side set, and no pair check is made.
    if (record == rates_.GetCount()) {
        scratch_.Reset();
        (sideA ? scratch_.currencyA : scratch_.currencyB) = chosen;
        rates_.Append(scratch_);
        SelectLastRecord();
        return;
    }
    ExchangeRateRecord* rate = rates_.GetAt(record);
    const DWORD a = sideA ? chosen : rate->currencyA;
    const DWORD b = sideA ? rate->currencyB : chosen;
    // The pair check applies only to existing rows; a refused pair leaves both currencies as they
    // were.
    if (rates_.IsPairFree(a, b)) {
        rate->currencyA = a;
        rate->currencyB = b;
    }
    // A refused change is shown as the row stands.
    Layout(true);
}

void ExchangeRateGrid::SetAmount(int record, int column, double value) {
    if (record == rates_.GetCount()) {
        scratch_.Reset();
        (column == 2 ? scratch_.amountA : scratch_.amountB) = value;
        rates_.Append(scratch_);
        // Unlike Pick, which calls SelectLastRecord, this sets the selection directly and does no
        // layout.
        selectedRecord = rates_.GetCount() - 1;
        return;
    }
    if (ExchangeRateRecord* rate = rates_.GetAt(record)) (column == 2 ? rate->amountA : rate->amountB) = value;
}

bool ExchangeRateGrid::SaveRates() {
    EndEditsByProgram();
    ExchangeRateTable stored;
    for (int i = 0; i < rates_.GetCount(); ++i) {
        ExchangeRateRecord rate = *rates_.GetAt(i);
        rate.currencyA = Known(rate.currencyA);
        rate.currencyB = Known(rate.currencyB);
        // Only a row naming two known currencies needs both amounts above 0. For example, amounts
        // 1 and 0 are refused, while a row whose currency is gone passes the check with that
        // currency set to 0.
        if (rate.currencyA && rate.currencyB && !(rate.amountA > 0.0 && rate.amountB > 0.0)) {
            ShowLocalizedMessage(kTextRateAmounts, kTextProductName, MB_ICONEXCLAMATION);
            return false;
        }
        stored.Append(rate);
    }
    if (!g_DataManager.ReplaceExchangeRates(stored)) {
        // The message is built from GetLastError right after the failed replacement.
        ShowLocalizedMessage(WriteFailureText(GetLastError(), kTextNotSaved), kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
