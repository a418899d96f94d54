// TransactionListGrid: the one-line transaction list: category icon, date, payee or category,
// and amount. The transaction list screen shows it for its Payee, Category and Templates views,
// the entry screens as their list of earlier transactions. In template pick mode a tapped
// template becomes a new entry at once.
#pragma once

#include "screens/accounts/TransactionGrid.h"

#include <framework/CeTextStyle.h>

class TransactionListGrid : public TransactionGrid {
public:
    TransactionListGrid();

    // Sets the grid up as wide as the work area less 8 units: `visibleRows` rows of four columns, one
    // header row; the second column takes what the others leave of `workWidth` pixels.
    void SetUpRows(int visibleRows, int workWidth);
    // kPayeeColumn: the second column shows the payee, kCategoryColumn: the category or
    // [transfer account]; other modes leave the column's texts and header as they are.
    static constexpr int kPayeeColumn = 0;
    static constexpr int kCategoryColumn = 1;
    void SetSecondColumn(int mode);
    int GetSecondColumn() const { return secondColumn_; }
    void SetTemplatePickMode(bool pick) { templatePick_ = pick; }
    bool GetTemplatePickMode() const { return templatePick_; }
    // Whether each row shows its amount in its account's currency, as the register's balance and
    // a plain QIF file count it (TransactionRecord::AccountAmount), instead of in the entry's own
    // currency: the receiving side of a transfer between two currencies, or an entry made in
    // another currency than its account's, then shows what its account gains or loses.
    void ShowAmountsInAccountCurrency(bool inAccountCurrency) { amountsInAccountCurrency_ = inAccountCurrency; }

    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected entry becomes the current transaction; in template pick mode a tap that
    // selects it makes a new entry from it (a selection by the program or a hold never does).
    void OnSelectionChanged() override;
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

protected:
    int ColumnToSortField(int column) const override;

private:
    enum Style : int {
        kFrame, kHeaderLeft, kSecondHeader, kHeaderRight, kAmountEven, kAmountOdd, kNegativeEven, kNegativeOdd,
        kTextEven, kTextOdd, kIcon, kSelectedIcon, kSelectedTextEven, kSelectedTextOdd, kSelectedAmountEven,
        kSelectedAmountOdd, kSelectedNegativeEven, kSelectedNegativeOdd, kStyleCount
    };

    int secondColumn_ = 0;
    bool templatePick_ = false;
    bool amountsInAccountCurrency_ = false;
    // Set during a pen down: a template selected then is picked once the pen down ends, unless
    // it turned into a hold.
    bool tapping_ = false;
    bool pickPending_ = false;
    bool held_ = false;
    CeTextStyle styles_[kStyleCount];
};
