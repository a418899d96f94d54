// AccountListGrid: the home screen's list of accounts, one row per account with its icon, name
// and current balance in its own currency, grouped by type or group with a header and a
// subtotal row per group (subtotals in the home currency), and a fixed Total row. Tapping an
// account makes it the display state's current account; a second tap opens its register;
// tap-and-hold opens the account actions.
#pragma once

#include <data/AccountList.h>

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <vector>

// One entry of the list.
struct AccountListRow {
    enum Kind : int { kHeader = 0, kAccount = 1, kSubtotal = 2 };
    int kind = kAccount;
    CeString groupText;               // header: the group's name; account: its group key
    double amount = 0.0;              // subtotal: the group's subtotal in the home currency
    AccountRecord* account = nullptr;  // account rows: the account in the data manager's list
};

class AccountListGrid : public CeGridView {
public:
    AccountListGrid();

    // Sets the grid up as wide as the work area less 8 units: `visibleRows` rows of three columns, a
    // header row and the Total row; the name column takes what the icon and balance leave of
    // `workWidth` pixels.
    void SetUpRows(int visibleRows, int workWidth);
    // Rebuilds the entries and fills the rows; with `redraw` the grid is repainted.
    void Layout(bool redraw = false) override;
    // The entries in the display order `order` (0 by name, 1 by type, 2 by group) with the
    // running total; the selection follows the display state's current account. Returns the
    // number of entries.
    int Rebuild(int order);
    // The entry, or none outside 0 .. count - 1.
    const AccountListRow* GetRow(int index) const;
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    void AddRow(const AccountListRow& row) { rows_.push_back(row); }
    // The total of all accounts in the home currency, as the last Rebuild added it up.
    double GetTotal() const { return total_; }

    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // Draws the list; the first paint while a start-up request for a new entry waits releases
    // that request.
    void Draw(HDC dc, int state) override;
    // An account row makes its account the current account; other rows change nothing.
    void OnSelectionChanged() override;
    // A second tap or a double tap on an account opens its register.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // Tap-and-hold: New, Edit, Delete and Transfer money for the held account.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // The balances pop-up of the current account next to its row, or a message asking to
    // select one.
    void ShowBalancesPopup();

private:
    enum Style : int {
        kFrame, kHeaderLeft, kHeaderRight, kFooter, kTotalPositive, kTotalNegative,
        kAmountEven, kAmountOdd, kAmountEvenNegative, kAmountOddNegative, kNameEven, kNameOdd,
        kIcon, kNameSelectedEven, kNameSelectedOdd, kAmountSelectedEven, kAmountSelectedOdd,
        kGroupHeader, kSubtotalLabel, kSubtotalPositive, kSubtotalNegative, kStyleCount
    };

    std::vector<AccountListRow> rows_;
    double total_ = 0.0;
    CeTextStyle styles_[kStyleCount];
};
