// TransferEditScreen: the screen on which the user enters a new transfer between two accounts,
// edits or deletes a stored one, or keeps a transfer template (screen 16). A tab strip with the
// title and the Memo and Misc tabs above the transfer form; taps on the form's fields open the
// account, currency, wallet and payee pickers, the calendar, the calculator, the Status and Ref
// menus or the in-place editor, and Save stores the pair of records and goes back.
//
// Activation codes: 0 the display state's current transaction loaded when it is a transfer
// (else a new transfer from the current account), 2 the same as a template, 1 the return from a page and 0x8000 from an
// editing screen (the form and the list's selection kept; the screen manager's header tells what
// every activation may change).
#pragma once

#include "screens/accounts/EntryEditScreen.h"
#include "screens/accounts/TransferForm.h"

class TransferEditScreen : public EntryEditScreen {
public:
    TransferEditScreen();
    ~TransferEditScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnCancel() override;
    void OnNew() override;
    void OnSave() override;
    void OnDelete() override;
    // Duplicate: the display state's current transaction copied into the transfer being edited,
    // which keeps its identity and takes today's date; its recurrence is the source's, so that
    // stored it goes on in the source's recurrence.
    void OnCopyFromPast() override;

    // A new transfer template from the account (none for 0 or all accounts).
    void PrepareTemplate(CEOID account);
    // The account becomes the From account of the transfer being edited, as when picked on its
    // From side: its currency and wallet taken, the rate and the list of similar transfers
    // made anew; everything else typed stays. When it was the To account, To is emptied.
    void TakeFromAccount(CEOID account);
    // The title for the transfer the form holds: new or stored, a transfer or a template.
    void SetTitle();
    TransferForm& GetForm() { return form_; }

private:
    void ActOnField(int child) override;
    void OnTabTapped(int tab) override;
    // The account picker for one side; true when an account was chosen.
    bool PickAccount(int arrowChild, int valueChild, bool fromSide);
    // The account becomes the To account, with its currency and wallet, and the rate is made
    // anew. When it was the From account, From is emptied.
    void TakeToAccount(CEOID account);

    TransferForm form_;
};
