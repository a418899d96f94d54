// The picker pop-ups: small screens that each show one list in a modal pop-up next to the field
// being filled. A caller fetches the host from the screen manager, presets the selection when
// it needs one, then runs it with RunPicker (below). The modal run (ShowPanels(true, x, y, 1))
// ends with the chosen position (0 or more), -1 for a tap outside the pop-up, or
// kPopupEndedByProgram when the program ended it (a hold menu, a relayout, a request of a
// second instance). Only a result of 0 or more is a choice.
#pragma once

#include "screens/lists/CurrencyPickerGrid.h"
#include "screens/lists/PayeeListGrid.h"
#include "screens/lists/WalletListGrid.h"

#include <framework/CeGridView.h>
#include <framework/CeScreen.h>

#include <platform/types.h>

#include <vector>

class CeElement;

// Runs a picker pop-up that the caller has preset (its selection, what it lists): OnShow(true),
// placed next to `cell` (with `fallback`, as CeScreen::PlacePopupNearOr places it),
// Activate(true, 0) and the modal run. Returns the chosen position (0 or more), or -1 when
// nothing was chosen: a tap outside the pop-up and an end by the program
// (kPopupEndedByProgram, -2) are never a choice. A caller acts, and reads the pick from the
// picker, only on a result of 0 or more.
int RunPicker(CeScreen& picker, CeElement* cell, CeElement* fallback = nullptr);

// What the hosts share: one list (control 0, owned) in one borrowed element panel.
class PickerPopup : public CeScreen {
public:
    ~PickerPopup() override;

    // The list made, then OnShow(true).
    void CreateControls() override;
    void Layout() override {}
    // Takes the element panel and sizes the list: wide work areas (width not below height)
    // show 5 rows, others 7, each 12 units high, in a list W - 80 units wide.
    void OnShow(bool flag) override;
    // Active: the list goes into the panel, which takes its size, hidden; then the host's own
    // preparation of the list. Inactive: the panel emptied and the scroll bar hidden.
    void Activate(bool active, int code) override;
    // The base's run; then what the list's hold menu chose, once the pop-up has ended.
    int ShowPanels(bool show, int x, int y, int mode) override;

    CeGridView* List() const { return list_; }

protected:
    explicit PickerPopup(int panelIndex) : panelIndex_(panelIndex) {}
    virtual CeGridView* MakeList() = 0;
    // The column widths in pixels for the list's pixel width without its scroll bar.
    virtual std::vector<int> ColumnWidths(int width) const = 0;
    // Sets the selection and lays the list out when the pop-up is entered.
    virtual void PrepareList() = 0;

    CeGridView* list_ = nullptr;

private:
    int panelIndex_;
};

class PayeePickerPopup : public PickerPopup {
public:
    PayeePickerPopup() : PickerPopup(2) {}
    PayeeListGrid* Grid() const { return static_cast<PayeeListGrid*>(list_); }

protected:
    CeGridView* MakeList() override { return new PayeeListGrid; }
    std::vector<int> ColumnWidths(int width) const override { return {width}; }
    void PrepareList() override;
};

class CurrencyPickerPopup : public PickerPopup {
public:
    CurrencyPickerPopup() : PickerPopup(4) {}
    CurrencyPickerGrid* Grid() const { return static_cast<CurrencyPickerGrid*>(list_); }
    void SetSelectedCurrency(DWORD id) { Grid()->SetSelectedCurrency(id); }
    DWORD GetSelectedCurrency() const { return Grid()->GetSelectedCurrency(); }

protected:
    CeGridView* MakeList() override { return new CurrencyPickerGrid; }
    std::vector<int> ColumnWidths(int width) const override;
    void PrepareList() override;
};

class WalletPickerPopup : public PickerPopup {
public:
    WalletPickerPopup() : PickerPopup(2) {}
    WalletListGrid* Grid() const { return static_cast<WalletListGrid*>(list_); }
    void SetSelectedWallet(DWORD id) { Grid()->SetSelectedWallet(id); }
    DWORD GetSelectedWallet() const { return Grid()->GetSelectedWallet(); }

    // Whether the list begins with the all-wallets entry; the caller sets it before OnShow.
    BYTE includeAll = 1;

protected:
    CeGridView* MakeList() override { return new WalletListGrid; }
    std::vector<int> ColumnWidths(int width) const override { return {width}; }
    void PrepareList() override;
};
