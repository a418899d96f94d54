// CategoryBalancesPopup (screen 5): a small pop-up with the totals of one category from the data
// manager's last totals computation: today's date and its latest transaction's, its balance in
// the current period and over all, the counts of its transactions, and its pending, cleared and
// reconciled sums in the period. CategoryBalancesPanel is its one element: seven rows of three
// cells and a border; amounts below zero are red.
#pragma once

#include <data/CategoryTable.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CategoryBalancesPanel : public CeCompositeElement {
public:
    CategoryBalancesPanel();

    // The 22 children, placed in the panel's inner area, with their fixed texts.
    void BuildCells();
    // Copies the category (an all-zero panel for one not in the table) and fills the values.
    void ShowCategory(DWORD id);

private:
    void SetAmount(int child, double amount);

    CategoryRecord shown_;
    CeTextStyle panelStyle_;
    CeTextStyle borderStyle_;
    CeTextStyle separatorStyle_;
    CeTextStyle cellStyle_;
    CeTextStyle headStyle_;
    CeTextStyle positiveStyle_;
    CeTextStyle negativeStyle_;
};

class CategoryBalancesPopup : public CeScreen {
public:
    ~CategoryBalancesPopup() override;

    void SetCategory(DWORD id) { categoryId_ = id; }
    CategoryBalancesPanel* Panel() const { return panel_; }

    void CreateControls() override;
    void Layout() override {}
    // Entered: the panel goes into element panel 2 at the pop-up's position, filled for the
    // category; left: the element panel is emptied.
    void Activate(bool active, int code) override;

private:
    CategoryBalancesPanel* panel_ = nullptr;
    DWORD categoryId_ = 0;
};
