// AccountSummaryScreen: the home screen (screen 0). Every account with its current balance in
// the account list, grouped and subtotalled, with a Total row; a tab strip on top ("Account
// Summary" and the "Actions" menu), one below the list to the category and transaction lists,
// and the header buttons New, Bar Graph, Pie Graph and Info. From here the user creates, edits,
// deletes and reconciles accounts, starts a transfer and opens a register.
#pragma once

#include "screens/accounts/AccountListGrid.h"
#include "screens/accounts/TabbedScreen.h"

class AccountSummaryScreen : public TabbedScreen {
public:
    AccountSummaryScreen();
    ~AccountSummaryScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;

    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    // The account actions; they act on the display state's current account (0: none, -1: none
    // selected). New opens the editor on a new account; Edit, Delete and Transfer need an
    // account and do nothing without one. Transfer starts a new transfer from the account,
    // except on the transfer screen (from its account picker), where the transfer being typed
    // takes the account as its From account.
    void NewAccount();
    void EditAccount();
    void DeleteAccount();
    void TransferFromAccount();

    AccountListGrid* GetAccountList() const { return grid_; }

private:
    // The "Actions" menu: the sort order and the account actions.
    void TrackActionsMenu();

    int checkedSortItem_ = 3;
    AccountListGrid* grid_ = nullptr;
};
