// AccountSummaryScreen: the home screen (screen 0). Every account with its current balance in
// the account list, grouped and subtotalled, with a Total row; a tab strip on top ("Account
// Summary" and the "Actions" menu), one below the list to the category and transaction lists,
// and the header buttons New, Bar Graph, Pie Graph and Info. From here the user creates, edits,
// deletes and reconciles accounts, starts a transfer and opens a register.
#pragma once

#include "screens/accounts/AccountListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class HeaderButtonBar;

class AccountSummaryScreen : public CeScreen, public CeInputTarget {
public:
    AccountSummaryScreen();
    ~AccountSummaryScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // The account actions; they act on the display state's current account (0: none, -1: none
    // selected). New opens the editor on a new account; Edit, Delete and Transfer need an
    // account and do nothing without one.
    void NewAccount();
    void EditAccount();
    void DeleteAccount();
    void TransferFromAccount();

    AccountListGrid* GetAccountList() const { return grid_; }
    HeaderButtonBar* GetHeaderBar() const { return headerBar_; }

private:
    void BuildStrip(CeCompositeElement& strip, const wchar_t* picture, int children);
    // The "Actions" menu: the sort order and the account actions.
    void TrackActionsMenu();

    BYTE shown_ = 0;
    int penDownTab_ = 0;
    int penDownButton_ = 0;
    int checkedSortItem_ = 3;
    CeRect anchor_;
    CeTextStyle titleStyle_;
    CeTextStyle boldTabStyle_;
    CeTextStyle rightStyle_;
    CeTextStyle stripStyle_;
    CeTextStyle barStyle_;
    CeCompositeElement* topStrip_ = nullptr;
    AccountListGrid* grid_ = nullptr;
    HeaderButtonBar* headerBar_ = nullptr;
    CeCompositeElement* bottomStrip_ = nullptr;
};
