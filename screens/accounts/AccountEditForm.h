// AccountEditForm: the form of the account editor: labelled fields for an account's name,
// description, type, balance date, balance, currency, wallet and icon. It loads an account into
// a working copy, takes the choices the screen's menus and pickers return, validates and writes
// the account through the data manager and, when the user changed the balance or its date,
// inserts a balance adjustment so that the account's transactions up to that date add up to
// the balance entered, marking them reconciled.
//
// The four bank texts (Phone, Info, Routing, Address) are edited on the editor's second page;
// they travel between the pages in AccountBankTexts.
#pragma once

#include <data/AccountList.h>
#include <data/TransactionList.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

// The bank texts of the account being edited, shared by both pages of the editor.
struct AccountBankTextBuffers {
    wchar_t phone[30];
    wchar_t info[30];
    wchar_t routing[30];
    wchar_t address[30];
};
extern AccountBankTextBuffers AccountBankTexts;

class AccountEditForm : public CeCompositeElement {
public:
    // The children by index.
    enum Child : int {
        kName = 1, kDescription = 3, kType = 5, kBalanceDate = 7, kBalance = 9, kCurrency = 11, kWallet = 13,
        kIcon = 15, kTypeArrow = 17, kCurrencyArrow = 18, kWalletArrow = 19, kChildCount = 20
    };

    AccountEditForm();

    // With `create` the 20 children are made anew; the layout runs in every case.
    void SetChildCount(int count, bool create = true) override;
    // Places the editor's Clear button next to the icon box.
    void Layout(bool repaint = false) override;
    // Loads the account of that object id into the working copy and the fields; 0 loads a new,
    // empty account. The balance field shows the account's balance up to the balance date the
    // form shows.
    void Load(CEOID accountId);
    // The choices of the type menu (1 to 8), the currency and the wallet pickers (table
    // indexes). A currency or wallet index the table does not hold empties the field and
    // keeps the account's ids.
    void SelectType(int index);
    void SelectCurrency(int index);
    void SelectWallet(int index);
    // The balance date the user chose: the Balance Date field shows it, marked changed, so that
    // saving adjusts and reconciles at it; a Balance field the user has not changed then shows
    // the balance of the transactions up to that date.
    void SetBalanceDate(DWORD date);
    // The icon from the picture file at that device path; a file that cannot be read whole
    // (or is too large) leaves the icon as it was and tells the user. True when loaded.
    bool LoadIconFile(const wchar_t* path);
    void ClearIcon();
    // Validates and writes the account with its balance adjustment in one commit; false,
    // nothing written, after the message of the first failed check, or after a message when
    // the writes could not be stored (the form then holds the account as it was typed). A new
    // account under the name of an existing one is refused.
    bool Store();
    // Whether the account's transactions up to the balance date need an adjustment to add up
    // to the balance: asked of the user when there are such transactions. Writes nothing.
    bool AskBalanceAdjustment();
    // With `insert` writes that adjustment; then marks every transaction of the account up to
    // the balance date reconciled. False when a write failed.
    bool InsertBalanceAdjustment(bool insert);

    AccountRecord& GetAccount() { return account_; }
    CeTextStyle& FormStyle() { return styles_[kFormStyle]; }

private:
    enum Style : int { kFormStyle, kLabelStyle, kFieldStyle, kPlainStyle, kIconBoxStyle, kFramedRightStyle, kStyleCount };

    AccountRecord account_;
    TransactionRecord adjustment_;
    CeString typeText_;
    int checkedType_ = -1;
    CeTextStyle styles_[kStyleCount];
};

// What both pages of the account editor lay out alike: a label and its field from the label's
// and the field's row rectangles, and the tab strip on top ("topinfobar.gif", two tabs, its own
// text 8 units in from both sides).
void PlaceLabelledField(CeElement& label, CeElement& field, const CeRect& labelRect, const CeRect& fieldRect);
void BuildEditorStrip(CeCompositeElement& strip, CeTextStyle* style);

// The sum of the account amounts of the account's transactions dated before the end of the day
// of `date` (hours since 1900), and their number.
double BalanceUpTo(CEOID accountId, DWORD date, int* count);
