// AccountBalancesPanel: a read-only table of one account's figures as the data layer computed
// them for the display period: today against the latest transaction date, the balance and the
// number of transactions in the period and over all of them, and the sums of the pending,
// cleared and reconciled transactions. AccountBalancesPopup shows it as a pop-up next to the
// selected account of the home screen; the account editor shows it below its form.
#pragma once

#include <data/AccountList.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class CeElementPanel;

class AccountBalancesPanel : public CeCompositeElement {
public:
    // The cells of the table, by child index.
    enum Cell : int {
        kCurrentDate = 4,
        kEndingDate = 5,
        kCurrentBalance = 7,
        kEndingBalance = 8,
        kCurrentCount = 10,
        kEndingCount = 11,
        kPendingSum = 18,
        kClearedSum = 19,
        kReconciledSum = 20,
        kFrame = 21,
        kCellCount = 22,
    };

    AccountBalancesPanel();

    // Makes the 22 cells from the text rectangle (set the bounds first): six rows of three
    // columns with a separator line above the status sums, and a frame.
    void BuildCells();
    // Fills the cells with the figures of the account of that object id; an id that names no
    // account shows zero amounts in the home currency, counts 0 and no latest date.
    void Load(CEOID accountId);
    // The style the panel draws with when no owner screen gives it one.
    CeTextStyle& PanelStyle() { return panelStyle_; }

private:
    void SetAmount(int cell, double amount, const CeString& suffix);

    AccountRecord account_;
    CeTextStyle panelStyle_;
    CeTextStyle frameStyle_;
    CeTextStyle separatorStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle cellStyle_;
    CeTextStyle amountStyle_;
    CeTextStyle negativeStyle_;
};

class AccountBalancesPopup : public CeScreen {
public:
    // `panel`: the element panel the pop-up is shown in; none takes the screen manager's.
    explicit AccountBalancesPopup(CeElementPanel* panel = nullptr);
    ~AccountBalancesPopup() override;

    void CreateControls() override;
    void Layout() override {}
    // Active: the panel filled for the display state's current account and placed in the
    // pop-up's panel; inactive: the panel emptied and the current account the one saved at
    // activation.
    void Activate(bool active, int code) override;

    AccountBalancesPanel* GetBalancesPanel() const { return balances_; }

private:
    CeElementPanel* panel_;
    AccountBalancesPanel* balances_ = nullptr;
    DWORD savedAccountId_ = 0;
};
