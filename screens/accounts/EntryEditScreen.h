// EntryEditScreen: what the income or expense and the transfer entry screens share: the tab
// strip above the framed form, the list of similar transactions below it, the template mode, a
// tap on a form field, and the common steps of Close, Delete and Duplicate. Each screen keeps
// its own form and says what a tap on one of its fields does.
#pragma once

#include "screens/accounts/EntryState.h"
#include "screens/accounts/PageTabStrip.h"
#include "screens/accounts/SimilarTransactions.h"

#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class EntryEditScreen : public CeScreen, public CeInputTarget {
public:
    ~EntryEditScreen() override;

    void Layout() override {}
    void OnOk() override { OnSave(); }
    void OnClose() override;
    // Info: the details of the entry selected in the similar-transactions list.
    void OnCommand32853() override { similar_.list.ShowSelectedDetails(); }

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // A tap on the strip opens its tab's page; on the form, the field the pen went down on, if
    // it is the same, is acted on.
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // While a template is edited, a template tapped in the list starts a new entry from it.
    void SetTemplateMode(LONG flag) {
        templateFlag_ = flag;
        similar_.list.SetTemplatePickMode(flag != 0);
    }
    const CeString& GetTitle() const { return title_; }
    TransactionListGrid& GetSimilarList() { return similar_.list; }

protected:
    // `form` is the derived screen's own form; only its address is kept here.
    explicit EntryEditScreen(CeCompositeElement& form);

    // The four panels and the strip, form, list caption and list as the screen's elements; the
    // screen listens to the form.
    void CreateEntryElements();
    // Lays the list (its caption, its rows) and the framed form (`formRows` unscaled pixels high,
    // across the work area) out (made anew with `flag`). Shown again (flag false), the pop-ups
    // the form opened are closed.
    void ShowEntry(bool flag, UINT listCaption, int listRows, int formRows);
    // An activation's start: the account picker without "all accounts"; strip, form and list
    // placed from the screen's corner.
    void PlaceEntry();
    // An activation's end; leaving, the entry `edited` becomes the current transaction, the
    // shared values of the entry (memo, recurrence, split rows) are set aside and the panels
    // are emptied.
    void EndEntryActivation(bool active, CEOID edited);
    // On an activation with `code` that keeps what the screen shows: back from an editor, the
    // entry's shared values are those set aside when it was left (an entry screen pushed over
    // it used them for its own entry); the similar entry the list still has selected becomes
    // the current transaction again, so that its refill selects it again.
    void KeepEntry(int code);
    // What a tap on a form child does (the pen went down and up on it).
    virtual void ActOnField(int child) = 0;
    // What a tap on tab `tab` of the strip does (0 the title, -1 none).
    virtual void OnTabTapped(int tab) = 0;
    // Lists the entries of `account` (the current account for none) that pass `tests`, of the
    // template kind; Delete, Duplicate and Info follow the rows the list shows.
    void RefillSimilar(CEOID account, DWORD tests);
    // After a beep and a Yes, the stored entry is deleted and the screen goes back; false when
    // nothing is stored or the user says No.
    bool DeleteStoredEntry(CEOID stored);
    // Duplicate's checks: the display state's current transaction is another stored one and
    // the user agrees to copy it over the entry `edited`.
    bool ConfirmCopyFromPast(CEOID edited);

    LONG templateFlag_ = 0;
    int penDownField_ = -1;
    CeString title_;
    CeTextStyle frameStyle_;
    PageTabStrip tabs_;
    SimilarTransactions similar_;

private:
    CeCompositeElement& entryForm_;
    EntryStateCopy setAside_;
};
