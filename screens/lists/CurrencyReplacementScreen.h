// CurrencyReplacementScreen: finishes the deletion of a currency that is still in use: every
// account, budget row, balance alert and transaction side moves to the currency picked in the
// list, the rates of the old currency are dropped and it is deleted; the totals are
// recomputed.
#pragma once

#include "screens/lists/CurrencyListGrid.h"
#include "screens/lists/ReplacementScreen.h"

class CurrencyReplacementScreen : public ReplacementScreen {
public:
    CurrencyReplacementScreen();

    void SetCurrencyToReplace(DWORD id) { SetRecordToReplace(id); }
    CurrencyListGrid* Grid() const { return static_cast<CurrencyListGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override;
    std::vector<int> ColumnWidths() const override;
    DWORD SelectedId() const override { return Grid()->GetSelectedCurrency(); }
    void ClearSelection() override { Grid()->SetSelectedCurrency(0); }
    bool Replace(DWORD oldId, DWORD newId) override;
    void MakeCurrent(DWORD id) override;
};
