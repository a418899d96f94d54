// BalanceAlertsScreen: the balance alerts, edited in a BalanceAlertGrid and stored by Save.
#pragma once

#include "screens/lists/BalanceAlertGrid.h"
#include "screens/lists/WorkingCopyScreen.h"

class BalanceAlertsScreen : public WorkingCopyScreen {
public:
    BalanceAlertsScreen() : WorkingCopyScreen(33017, 9) {}

    // The grid is always the one MakeGrid creates, so this downcast of grid_ holds.
    BalanceAlertGrid* Grid() const { return static_cast<BalanceAlertGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override { return new BalanceAlertGrid; }
    std::vector<int> ColumnWidths() const override;
    // Loading the working copy is the grid's own job, and so is saving it; SaveCopy passes on the
    // grid's result.
    void LoadCopy() override { Grid()->LoadAlerts(); }
    void DropRowsOfDeleted() override { Grid()->DropAlertsOfGoneAccounts(); }
    bool SaveCopy() override { return Grid()->SaveAlerts(); }
    // Code 0 is handed back when leaving this screen.
    int BackCode() const override { return 0; }
    void ShowButtons(bool active) override;
};
