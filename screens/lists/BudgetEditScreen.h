// BudgetEditScreen (screen 33, "Budget"): creates or changes a budget: the header form with its
// name and period above the rows grid. Save checks everything before it writes anything, then
// writes the header and the rows, goes back and checks the budget alerts. A return with code
// 0x8000 (from a category created meanwhile) keeps what the user entered.
#pragma once

#include "screens/lists/BudgetHeaderForm.h"
#include "screens/lists/BudgetRowsGrid.h"
#include "screens/lists/FormGridScreen.h"

#include <framework/CeTextStyle.h>

#include <platform/types.h>

class BudgetEditScreen : public FormGridScreen {
public:
    BudgetEditScreen() : FormGridScreen(33019, 11, 12) {}

    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    // Back without saving or asking.
    void OnClose() override;
    void OnSave() override;
    // Removes the selected row from the working copy.
    void OnDelete() override;

    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    void SetTitle();
    BudgetHeaderForm* Form() const { return static_cast<BudgetHeaderForm*>(form_); }
    BudgetRowsGrid* Grid() const { return static_cast<BudgetRowsGrid*>(grid_); }

protected:
    CeCompositeElement* MakeForm() override;
    // The rows grid reads the period from the header form.
    CeGridView* MakeGrid() override;

private:
    void PickDate(int child);
    // Ends the calendar, the calculator and the category picker as the program.
    void EndPopups();

    CeTextStyle formStyle_;
};
