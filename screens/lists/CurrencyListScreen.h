// CurrencyListScreen: the list of currencies, where currencies are created, opened for editing
// and deleted. Its three currency operations are free of any screen instance: the hold menus
// of the currency lists and the currency picker, the menu bar and the New menu call them.
#pragma once

#include "screens/lists/CurrencyListGrid.h"
#include "screens/lists/RecordListScreen.h"

class CurrencyListScreen : public RecordListScreen {
public:
    CurrencyListScreen() : RecordListScreen(33308) {}

    // No current currency, then the currency edit screen pushed (code 1, flag 1).
    static void NewCurrency();
    // The currency becomes current and the edit screen is pushed; nothing more for 0.
    static void EditCurrency(DWORD id);
    // False for 0, an unknown id and the home currency (refused with 33363). A currency in use
    // goes to the replacement screen; an unused one is deleted after a Yes (a failed delete is
    // reported) and the screen shown refreshed, keeping an editing screen's input. True
    // otherwise.
    static bool DeleteCurrency(DWORD id);

    CurrencyListGrid* Grid() const { return static_cast<CurrencyListGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override { return new CurrencyListGrid; }
    std::vector<int> ColumnWidths() const override;
    DWORD CurrentId() const override;
    void NewRecord() override { NewCurrency(); }
    void EditRecord(DWORD id) override { EditCurrency(id); }
    void DeleteRecord(DWORD id) override { DeleteCurrency(id); }
};
