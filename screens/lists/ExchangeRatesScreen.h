// ExchangeRatesScreen: the exchange rates between the currencies, edited in an
// ExchangeRateGrid and stored by Save.
#pragma once

#include "screens/lists/ExchangeRateGrid.h"
#include "screens/lists/WorkingCopyScreen.h"

class ExchangeRatesScreen : public WorkingCopyScreen {
public:
    ExchangeRatesScreen() : WorkingCopyScreen(33331, 13) {}

    ExchangeRateGrid* Grid() const { return static_cast<ExchangeRateGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override { return new ExchangeRateGrid; }
    std::vector<int> ColumnWidths() const override;
    void LoadCopy() override { Grid()->LoadRates(); }
    bool SaveCopy() override { return Grid()->SaveRates(); }
    int BackCode() const override { return 1; }
    void ShowButtons(bool active) override;
};
