// BudgetEditScreen (screen 33, "Budget"): creates or changes a budget: the header form with its
// name and period above the rows grid. Save checks everything before it writes anything, then
// writes the header and the rows, goes back and checks the budget alerts. A return with code
// 0x8000 (from a category created meanwhile) keeps what the user entered.
#pragma once

#include "screens/lists/BudgetHeaderForm.h"
#include "screens/lists/BudgetRowsGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class BudgetEditScreen : public CeScreen, public CeInputTarget {
public:
    BudgetEditScreen() = default;
    ~BudgetEditScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    // Back without saving or asking.
    void OnClose() override;
    void OnSave() override;
    // Removes the selected row from the working copy.
    void OnDelete() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    void SetTitle();
    BudgetHeaderForm* Form() const { return form_; }
    BudgetRowsGrid* Grid() const { return grid_; }

private:
    void PickDate(int child);
    // Ends the calendar, the calculator and the category picker as the program.
    void EndPopups();

    CeCompositeElement* title_ = nullptr;
    BudgetHeaderForm* form_ = nullptr;
    BudgetRowsGrid* grid_ = nullptr;
    BYTE content_ = 1;
    int pressedChild_ = -1;
    CeTextStyle titleText_;
    CeTextStyle stripStyle_;
    CeTextStyle formStyle_;
};
