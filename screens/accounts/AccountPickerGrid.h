// AccountPickerGrid: the list of the account picker pop-up: one row per account with its icon,
// name and type, optionally after the all-accounts entry. A tap chooses an account and ends the
// pop-up; tap and hold offers the home screen's account actions.
#pragma once

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class AccountPickerGrid : public CeGridView {
public:
    // The styles; the all-accounts entry included; frame window 9 of the screen manager as the
    // scroll bar; the first tap on a row activates it.
    AccountPickerGrid();
    ~AccountPickerGrid() override;

    void SetIncludeAll(bool include) { includeAll_ = include; }
    bool GetIncludeAll() const { return includeAll_; }
    // The chosen account: its object id, -1 the all-accounts entry, 0 none.
    void SetSelectedAccount(DWORD id) { selectedAccount_ = id; }
    DWORD GetSelectedAccount() const { return selectedAccount_; }

    // Selects the chosen account and shows it as the last visible row (a chosen account not in
    // the list leaves the selection and the scroll position); places the scroll bar and fills.
    void Layout(bool repaint = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's account becomes the chosen one and the pop-up ends with its position.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // Ends the pop-up by the program and offers the hold menu (popup menu 23): New, and on a
    // row with an account Edit, Delete and Transfer; the held account becomes the current one
    // and, once the pop-up has ended, the home screen's action runs on it.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

    int VisibleRecords() const;

private:
    bool includeAll_ = true;
    DWORD selectedAccount_ = 0;
    CeTextStyle frameStyle_;
    CeTextStyle nameStyle_;
    CeTextStyle typeStyle_;
    CeTextStyle iconStyle_;
    CeTextStyle selectedNameStyle_;
    CeTextStyle selectedTypeStyle_;
};
