// AccountEditScreen: the account editor (screen 2) for a new account (current account 0) or an
// existing one: a tab strip with the title and an "Additional Info" tab, the account edit form
// and below it the balances panel of the account. Taps on the fields start the in-place editor
// or open the type menu, the currency and wallet pickers, the calendar, the calculator or the
// open-file dialog for the icon. The menu-bar commands save, cancel, delete the account, clear
// the editor for a new account and open the account's register.
#pragma once

#include "screens/accounts/AccountBalancesPanel.h"
#include "screens/accounts/AccountEditForm.h"

#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class AccountEditScreen : public CeScreen, public CeInputTarget {
public:
    AccountEditScreen();
    ~AccountEditScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;
    void OnOk() override;
    void OnCancel() override;
    void OnClose() override;
    void OnNew() override;
    void OnSave() override;
    void OnDelete() override;
    // Command 32855: the register of the account being edited.
    void OnCommand32855() override { ShowTransactions(); }
    void ShowTransactions();
    // The Clear button: drops the account's icon after asking.
    void OnFrameButton() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    void UpdateTitle();
    AccountEditForm* GetForm() const { return form_; }
    AccountBalancesPanel* GetBalances() const { return balances_; }
    DWORD GetAccountId() const { return accountId_; }

private:
    // What a tap on a field of the form does.
    void OnFieldTapped(int child);
    void ChooseIcon();
    // Ends the pop-ups this screen runs (pickers, calculator, calendar) as the program's own end.
    void EndPopups();

    AccountEditForm* form_ = nullptr;
    AccountBalancesPanel* balances_ = nullptr;
    CeCompositeElement* strip_ = nullptr;
    CeTextStyle titleStyle_;
    CeTextStyle boldTitleStyle_;
    CeTextStyle formStyle_;
    CeTextStyle balancesStyle_;
    CeTextStyle infoTabStyle_;
    DWORD accountId_ = 0;
    int penDownField_ = -1;
};
