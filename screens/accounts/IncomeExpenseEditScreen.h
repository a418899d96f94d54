// IncomeExpenseEditScreen: the screen on which the user enters a new income or expense, edits
// or deletes a stored one, or keeps a template (screen 11). A tab strip with the title and the
// Split, Memo and Misc tabs above the transaction form; taps on the form's fields open the
// pickers, the calendar, the calculator, the Status and Ref menus or the in-place editor, and
// Save stores the entry and goes back.
//
// The activation code says why the screen is entered: 4 and 8 a new income or expense, 6 and 10
// a new income or expense template, 2 a template edited, 0 the display state's current
// transaction edited (0: a new entry, of the kind the screen showed), 1 the return from one of
// its pages (the form kept, the split rows' total taken over), and 0x8000 the return from an
// editor pushed over it (the form kept; the Category field emptied when the entry asked for the
// category editor). The screen manager's header tells what every activation may change.
#pragma once

#include "screens/accounts/EntryEditScreen.h"
#include "screens/accounts/TransactionForm.h"

class IncomeExpenseEditScreen : public EntryEditScreen {
public:
    IncomeExpenseEditScreen();
    ~IncomeExpenseEditScreen() override;

    // Panels 5 (the strip) and 9 (the form); then OnShow(true).
    void CreateControls() override;
    // Lays the form out for the work area (made anew with `flag`); shown again (flag false), the
    // pop-ups the form opened are closed.
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnCancel() override;
    // A new, empty entry in place of the one shown; the title stays.
    void OnNew() override;
    // Checks and stores the entry; stored, the screen goes back.
    void OnSave() override;
    // After a Yes, the stored entry is deleted and the screen goes back.
    void OnDelete() override;
    // Duplicate: the display state's current transaction copied into the entry being edited,
    // which keeps its own identity; its date and recurrence are the source's, so that stored
    // it goes on in the source's recurrence.
    void OnCopyFromPast() override;

    // A new template on the account (none for 0 or all accounts), with its currency and wallet
    // and the Ref "DEP".
    void PrepareTemplate(CEOID account);
    // The title for a kind: an income, expense or template, new or edited.
    void SetTitle(LONG kind);
    // The entry differs from what is stored (a copy filled in by another screen).
    void MarkModified() { modified_ = 1; }
    LONG GetTemplateMode() const { return templateFlag_; }

    TransactionForm& GetForm() { return form_; }
    PageTabStrip& GetTabs() { return tabs_; }

private:
    // An activation that enters the screen afresh: the display state's current transaction
    // loaded (0: a new entry), its kind, title and template mode taken from `code`.
    void LoadEntry(int code);
    // The return from the split page: its rows' total, as the page shows them, becomes the
    // amount.
    void TakeOverSplitRows();
    // The split page takes the entry's rows, to show them in the sense they were entered in.
    void LoadSplitPage();
    void ActOnField(int child) override;
    void OnTabTapped(int tab) override;

    BYTE modified_ = 0;
    TransactionForm form_;
};
