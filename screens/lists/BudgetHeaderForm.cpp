/*
 * Builds and runs the budget header form. Three right-aligned labels sit on the even children; the
 * odd children are the name field and two date fields whose number values hold hours. LoadBudget
 * fills a working record from the current budget, Check copies the fields back into it and
 * validates them, and Store writes that record. Check must therefore run before Store for the
 * typed values to be written.
 */
#include "screens/lists/BudgetHeaderForm.h"

#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/CeDateTime.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

namespace {

// The current time in the same hour count that the date fields and records hold.
DWORD CurrentHour() { return g_AppContext.DateToHours(CeDateTime::GetCurrentTime()); }

}  // namespace

BudgetHeaderForm::BudgetHeaderForm() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    labelStyle_.font = fonts.GetFont(4);
    labelStyle_.textColor = labelStyle_.disabledTextColor = 0;
    labelStyle_.opaque = 0;
    labelStyle_.alignment = kAlignRight;
    nameStyle_.font = fonts.GetFont(0);
    nameStyle_.textColor = RGB(0, 0, 192);
    nameStyle_.backgroundColor = nameStyle_.fillColor = RGB(255, 255, 255);
    nameStyle_.borderColor = 0;
    nameStyle_.shape = kShapeOutline;
    // The date fields copy the name field's box and differ only in font, black text and right
    // alignment.
    dateStyle_ = nameStyle_;
    dateStyle_.font = fonts.GetFont(4);
    dateStyle_.textColor = 0;
    dateStyle_.alignment = kAlignRight;
}

void BudgetHeaderForm::SetChildCount(int, bool create) {
    const LONG s = g_DisplayState.displayScale;
    if (create) {
        // The count passed in is ignored: the form always gets six children, a label and a field
        // for the name, the first date and the last date.
        CeCompositeElement::SetChildCount(6, true);
        const UINT labels[3] = {32902, 32903, 32904};
        // Labels go to children 0, 2 and 4, so the fields at 1, 3 and 5 match kNameField,
        // kFromField and kToField.
        for (int k = 0; k < 3; ++k) GetChild(2 * k)->text = LoadLocalizedString(labels[k]);
        if (owner) SetOwner(owner, 0);
    }
    // Rows are 20 scaled pixels apart in landscape and 17 in portrait. With s = 1 in portrait, the
    // last date row starts 4 + 2 * 17 = 38 pixels down.
    const int step = (g_WorkAreaWidth > g_WorkAreaHeight ? 20 : 17) * s;
    for (int k = 0; k < 3; ++k) {
        const int y = textRect.top + 4 * s + k * step;
        CeElement* label = GetChild(2 * k);
        label->style = &labelStyle_;
        // Labels take the left 72 scaled pixels. The field takes the rest of the width, with its
        // frame 4 pixels in on each side and its text 4 more.
        label->bounds.Set(textRect.left, y, textRect.left + 72 * s, y + 16 * s);
        label->textRect = label->bounds;
        label->frameRect = label->bounds;
        CeElement* field = GetChild(2 * k + 1);
        field->style = k == 0 ? &nameStyle_ : &dateStyle_;
        field->bounds.Set(textRect.left + 72 * s, y, textRect.right, y + 16 * s);
        field->frameRect = field->bounds;
        field->frameRect.InflateRect(-4 * s, 0, -4 * s, 0);
        field->textRect = field->frameRect;
        field->textRect.InflateRect(-4 * s, -s, -4 * s, -s);
    }
}

void BudgetHeaderForm::SetDateField(int child, DWORD hours) {
    CeElement* field = GetChild(child);
    field->value = hours;
    field->text = g_AppContext.FormatShortDate(hours);
    field->Invalidate(false);
}

void BudgetHeaderForm::LoadBudget() {
    record_.Reset();
    if (const BudgetHeaderRecord* stored = g_DataManager.budgetHeaders.FindById(g_DisplayState.GetCurrentBudgetId()))
        record_.Assign(*stored);
    GetChild(kNameField)->text = record_.name;
    GetChild(kNameField)->Invalidate(false);
    // A new budget, or one stored without dates, starts both dates at the current hour. Check's
    // last-after-first test then fails until a date is changed.
    if (record_.fromDate == 0) record_.fromDate = CurrentHour();
    if (record_.toDate == 0) record_.toDate = CurrentHour();
    SetDateField(kFromField, record_.fromDate);
    SetDateField(kToField, record_.toDate);
}

bool BudgetHeaderForm::Check() {
    // Ending the edit first takes in the text still being typed into the name field.
    CeInPlaceEdit::EndSharedEdit();
    record_.name = GetChild(kNameField)->text;
    const UINT style = MB_OK | MB_ICONINFORMATION;
    if (record_.name.IsEmpty()) {
        ShowLocalizedMessage(kTextEnterBudgetName, kTextProductName, style);
        return false;
    }
    const DWORD from = static_cast<DWORD>(GetChild(kFromField)->value);
    if (from == 0) {
        ShowLocalizedMessage(kTextEnterFirstDate, kTextProductName, style);
        return false;
    }
    // The working record is filled field by field, so a check that fails later has already taken
    // the earlier fields.
    record_.fromDate = from;
    const DWORD to = static_cast<DWORD>(GetChild(kToField)->value);
    if (to == 0) {
        ShowLocalizedMessage(kTextEnterLastDate, kTextProductName, style);
        return false;
    }
    record_.toDate = to;
    // Equal dates fail too, because the last date must come strictly after the first.
    if (record_.toDate <= record_.fromDate) {
        ShowLocalizedMessage(kTextLastDateBeforeFirst, kTextProductName, style);
        return false;
    }
    return true;
}

bool BudgetHeaderForm::Store(BudgetHeaderRecord& stored) const {
    stored = record_;
    // An objectId of 0 marks a budget not yet in the table, which is added instead of replaced.
    const bool written = stored.objectId ? g_DataManager.SaveBudgetHeader(stored)
                                         : g_DataManager.AddBudgetHeader(stored, true);
    // A write that reports success but leaves no stored id still fails, since the rows are saved
    // under that id.
    return written && stored.storedId != 0;
}
