// AccountRegisterGrid: the register of the transaction list screen's "Detail" view. Each
// transaction takes two lines: category icon, date, payee, status mark and amount; then the
// reference number, category or [transfer account], split mark and the account's balance after
// it. The balance is computed in date order whatever order the register is sorted in, and in
// the home currency when all accounts are shown. Tapping a header sorts; tapping the status mark
// of the selected transaction changes its status; a second tap opens its details.
#pragma once

#include "screens/accounts/TransactionGrid.h"

#include <framework/CeTextStyle.h>

#include <vector>

class AccountRegisterGrid : public TransactionGrid {
public:
    AccountRegisterGrid();

    // Sets the grid up as wide as the work area less 8 units: `visibleRows` rows of five columns, two
    // rows per record, one header row; the payee column takes what the others leave of
    // `workWidth` pixels.
    void SetUpRows(int visibleRows, int workWidth);
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // The balance after the record's transaction (see the class comment).
    double BalanceAt(int record) const;

    // A tap on the status mark of the selected transaction opens the status menu.
    bool statusMenu = false;

protected:
    int ColumnToSortField(int column) const override;
    void OnFiltered() override;

private:
    enum Style : int {
        kFrame, kHeaderLeft, kHeaderCentred, kHeaderRight,
        kAmount1, kAmount2, kAmountLast, kNegative1, kNegative2, kNegativeLast,
        kText1, kText2, kTextLast, kIcon, kMark1, kMark2, kMarkLast,
        kSelectedText1, kSelectedText2, kSelectedTextLast, kSelectedMark1, kSelectedMark2, kSelectedMarkLast,
        kSelectedAmount1, kSelectedAmount2, kSelectedAmountLast,
        kSelectedNegative1, kSelectedNegative2, kSelectedNegativeLast, kStyleCount
    };
    // The status menu for the selected transaction at the tapped cell.
    void ShowStatusMenu(CeElement* cell);

    std::vector<double> balances_;  // by record
    CeTextStyle styles_[kStyleCount];
};
