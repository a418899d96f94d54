// SplitScreen: the Split page of the income and expense entry (screen 17). A three-column list
// of the entry's split rows (category, its drop arrow, amount) and a blank row at its end: the
// arrow picks a row's category, the amount is typed with the calculator, the blank row adds a
// row; Delete and Delete All remove rows. Save (or the title tab) hands complete rows to the
// entry; any tab hands them over too, so that the entry's store can check them.
#pragma once

#include "screens/accounts/EntryPage.h"

#include <data/SplitTable.h>

#include <framework/CeBitmap.h>
#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

class SplitRowsGrid : public CeGridView {
public:
    static constexpr int kCategoryColumn = 0;
    static constexpr int kArrowColumn = 1;
    static constexpr int kAmountColumn = 2;

    SplitRowsGrid();
    ~SplitRowsGrid() override;

    // The rows become a copy of the edit split table, stamped with the transaction's stored id.
    // The stored rows carry the entry's sign (`entrySign`, -1 for an expense); the page holds
    // and shows them times that sign, in the sense the user entered them: an expense's rows
    // positive, a refund within it negative.
    void LoadSplits(DWORD transactionId, double entrySign);
    // `target` made a copy of the rows as they are stored: each amount times the entry's sign.
    // The transaction id of `target` stays.
    void CopyStoredRows(SplitTable& target) const;
    SplitTable& Rows() { return rows_; }
    bool IsModified() const { return modified_; }
    void SetModified() { modified_ = true; }

    // With `keep` false: no selection, the top, not modified. Places the scroll bar for the rows
    // and the blank row, then fills.
    void Layout(bool keep = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    void OnSelectionChanged() override {}
    // A tap on a row's arrow picks its category; on its amount runs the calculator; on the
    // blank row either adds a row.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    void PickCategory(int row);
    void CalculateAmount(int row);

    SplitTable rows_;
    double entrySign_ = 1.0;
    bool modified_ = false;
    CeBitmap arrow_;
    SplitRecord scratch_;
    CeTextStyle frameStyle_;
    CeTextStyle arrowStyle_;
    CeTextStyle categoryStyles_[2];
    CeTextStyle amountStyles_[2];
    CeTextStyle spareCategoryStyles_[2];
    CeTextStyle spareStyles_[2];
    CeTextStyle selectedCategoryStyle_;
    CeTextStyle selectedAmountStyle_;
    CeTextStyle headerCategoryStyle_;
    CeTextStyle headerArrowStyle_;
    CeTextStyle headerAmountStyle_;
};

class SplitScreen : public EntryPage {
public:
    SplitScreen();
    ~SplitScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    // Cancel: back to the entry, the rows not handed over.
    void OnClose() override;
    // Complete rows are handed to the entry, which is shown again; incomplete ones are refused.
    void OnSave() override;
    void OnDelete() override;
    // Delete All.
    void OnCommand32856() override;
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    SplitRowsGrid& GetGrid() { return grid_; }

protected:
    CeElement& Body() override { return grid_; }
    int EntryTab() const override { return 1; }

private:
    // The rows, as they are stored, copied into the edit split table and the rows to save.
    void HandOverRows();

    SplitRowsGrid grid_;
};
