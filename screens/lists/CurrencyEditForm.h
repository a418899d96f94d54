// CurrencyEditForm: the form of the currency edit screen: code, full name and the home mark
// (a check box) of a working currency record that it loads and stores. Exactly one currency
// carries the home mark: storing a home currency takes the mark from the others once the
// currency itself is written, and the last home currency cannot lose its mark.
#pragma once

#include "screens/lists/RecordEditForm.h"

#include <data/CurrencyTable.h>

class CurrencyEditForm : public RecordEditForm {
public:
    void LoadCurrency(DWORD id);
    // Flips the home mark of the working record and its check box.
    void ToggleHome();
    // Refuses an empty code (33321), an empty name (33322) and a currency left without home
    // mark when it is the home currency or there is none (33364), writing nothing. Otherwise
    // writes the currency (rewritten, or added with a fresh stored id), then clears the other
    // home marks when it is the home currency, rereads the currencies and recomputes the
    // totals; on success it becomes the current currency. A failed write is reported and
    // changes nothing else.
    bool StoreCurrency();

    void Load(DWORD id) override { LoadCurrency(id); }
    bool Store() override { return StoreCurrency(); }
    void TapChild(int index) override;
    int Height() const override;

    const CurrencyRecord& Working() const { return working_; }

protected:
    std::vector<UINT> Labels() const override { return {33316, 33317, 33320}; }
    int CheckRow() const override { return 2; }
    int Pitch() const override;

private:
    CurrencyRecord working_;
};
