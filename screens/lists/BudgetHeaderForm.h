// BudgetHeaderForm: the upper part of the budget editor: the budget's name (typed in place) and
// the first and last date of its period (chosen in the calendar; the fields' number values
// hold them in hours since 1900, their texts show them). It edits a working copy of the
// display state's current budget and writes it through the data manager.
#pragma once

#include <data/BudgetTables.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class BudgetHeaderForm : public CeCompositeElement {
public:
    static constexpr int kNameField = 1;
    static constexpr int kFromField = 3;
    static constexpr int kToField = 5;

    BudgetHeaderForm();

    // With `create`, six fresh children with the labels' texts; then places them.
    void SetChildCount(int count, bool create = true) override;
    // The display state's current budget into the working copy and the fields; a budget no
    // longer in the table is loaded as a new one. Missing dates become the current hour.
    void LoadBudget();
    // Ends the in-place edit, takes the fields into the working copy and checks them: a name,
    // both dates, the last after the first. False after a message. Writes nothing.
    bool Check();
    // Writes the working copy as the last Check left it: replaces the stored budget, or adds
    // a new one with a fresh stored id; `stored` gets the budget as written (its new object id
    // and its stored id). The working copy stays as it is, so that a save whose run of writes
    // is not stored can be made again. False when the data manager could not write it.
    bool Store(BudgetHeaderRecord& stored) const;
    // Shows the hours as the field's date and keeps them as its number value.
    void SetDateField(int child, DWORD hours);
    const BudgetHeaderRecord& Record() const { return record_; }

private:
    BudgetHeaderRecord record_;
    CeTextStyle labelStyle_;
    CeTextStyle nameStyle_;
    CeTextStyle dateStyle_;
};
