// ExchangeRateGrid: the list of the exchange rates screen. Each row is one rate: amount A of
// currency A is worth amount B of currency B. The rows are a working copy of the data
// manager's rates; the two currencies are chosen with the currency picker (a pair that already
// exists, or of one currency with itself, is refused on an existing row), the amounts typed.
#pragma once

#include "screens/lists/WorkingCopyGrid.h"

#include <data/CurrencyTable.h>

class ExchangeRateGrid : public WorkingCopyGrid {
public:
    ExchangeRateGrid();

    // The working copy := the data manager's rates.
    void LoadRates();
    // Refuses, with a message, a row that has both currencies but an amount not above 0.
    // Otherwise stores the rows with both currencies in place of the stored rates (a row
    // naming a currency that is gone is dropped like one without a currency) and recomputes
    // the totals; a failed write is reported and leaves the stored rates as they were. False
    // after a message.
    bool SaveRates();

    int RecordCount() const override { return rates_.GetCount(); }
    ExchangeRateTable& Rates() { return rates_; }

protected:
    UINT HeaderText(int column) const override;
    CeString CellText(int record, int column) override;
    void Pick(int record, int column, CeElement* arrow, CeElement* text) override;
    void SetAmount(int record, int column, double value) override;
    const wchar_t* AmountFormat() const override { return L"%0.4f"; }
    void RemoveRecord(int record) override { rates_.RemoveAt(record); }
    void RemoveRecords() override { rates_.Clear(); }

private:
    ExchangeRateTable rates_;
    ExchangeRateRecord scratch_;
};
