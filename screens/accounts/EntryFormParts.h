// What the income and expense form and the transfer form share: placing their children from a
// table of cells, the check marks of the Status and Ref menus, the Ref texts, reading a typed
// amount, the refusal messages, storing the payee and the recurrence of an entry, and a save's
// one commit.
#pragma once

#include <data/BulkWriteScope.h>
#include <data/PayeeTable.h>
#include <data/SplitTable.h>
#include <data/TransactionList.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <platform/types.h>

#include <optional>

// The styles of an entry form: its own (an outline), the labels (bold, right aligned), the
// values (blue on white with side lines), the drop arrows (the picture alone), the numbers
// (right aligned in an outline), and the amounts by their sign (red below 0).
struct EntryFormStyles {
    EntryFormStyles();
    CeTextStyle own;
    CeTextStyle label;
    CeTextStyle value;
    CeTextStyle arrow;
    CeTextStyle number;
    CeTextStyle positive;
    CeTextStyle negative;
    CeTextStyle* BySign(double value) { return value >= 0 ? &positive : &negative; }
};

// One cell of a form's layout table, in layout units from the text rectangle's corner; an x
// below 0 counts from the work area's right edge (-32 is W - 32).
struct FormCell {
    int child;
    int left, top, right, bottom;
};

// How a form's child is drawn: a label with its text, a value (its frame the cell, its bounds 1
// unit inside at the top and the bottom, its text 2 more units inside at the left and the
// right), or a drop arrow.
enum class FormCellKind { Label, Value, Arrow };

// Places the children the cells name within the form's text rectangle.
void PlaceFormCells(CeCompositeElement& form, const FormCell* cells, int count, FormCellKind (*kindOf)(int child));

// Unchecks every item of the menu by position and checks the item with that command id (none
// for 0); nothing without a menu.
void CheckOnlyMenuItem(HMENU menu, UINT commandId, int itemCount);
inline constexpr int kStatusMenuItems = 3;
inline constexpr int kRefMenuItems = 11;

// The Ref text a reference type of the Ref menu writes (3 and 5 to 11); empty for other ids.
CeString RefTypeText(UINT commandId);
// The Ref menu item whose text a stored entry's Ref equals; 0 for none.
UINT RefTypeOfText(const CeString& text);
// The Ref menu's "Check #": the account's highest number plus one.
CeString NextChequeNumber(CEOID accountObjectId);

// At most `length` characters of the text, as a name field of that size keeps it.
CeString CutText(const CeString& text, int length);
// Shows the message under the product's caption; returns false, for the check that refused.
bool RefuseEntry(UINT message, UINT icon);

// Reads the exchange rate a rate field holds, as a typed amount is read: true with a rate above
// 0. Refused with a message, `rate` then unchanged: a text that holds no amount, a rate of 0 (an
// empty field too), and a rate below 0, which would turn the money it converts the other way.
bool ReadEntryRate(const CeString& text, double& rate);
// The rate an entry between two currencies is stored with: the rate read, or 1 when the two are
// one currency, which has nothing to convert whatever the rate field says.
double RateToStore(DWORD currency, DWORD otherCurrency, double rate);

// The payee the entry names by its typed text: found by the name a payee record keeps (the text
// cut to it), or added with that name. An empty text clears the entry's payee.
void StoreEntryPayee(const CeString& typedText, PayeeRecord& scratch, TransactionRecord& entry);
// Writes the entry's recurrence from the shared entry state and gives the entry its id: a new
// series only when the recurrence is switched on; a stored series rewritten when its period or
// mode changed (switched off, it keeps period none and stops).
void StoreEntryRecurrence(TransactionRecord& entry);

// The writes of one save of an entry (its payee, recurrence, transaction with its partner side
// and split rows, and the due recurring transactions it brings) as one commit. Made before the
// save's first write, it keeps what the save changes of the entry as typed: the record, its
// recurrence id and its split rows.
class EntrySave {
public:
    explicit EntrySave(TransactionRecord& entry);

    // With `written` (every write of the save went through) commits them. When they are not
    // stored, nothing of them is, the entry is put back as it was typed, so that it can be saved
    // again, and a message says so (that the storage is full, when it is); false then.
    bool Finish(bool written);

private:
    TransactionRecord& entry_;
    const TransactionRecord typed_;
    const DWORD recurrenceId_;
    SplitTable rows_;
    SplitTable editRows_;
    std::optional<BulkWriteScope> run_;
};
