/*
 * Gathers helpers that the entry forms call while they are laid out and saved. Styles and cell
 * tables place a form's children. The Ref table maps menu commands to the texts they write and to
 * the texts a stored Ref is matched against. A save runs in one order: an EntrySave is made before
 * the first write, which snapshots the entry, the shared recurrence id and both split tables and
 * opens one bulk write. StoreEntryPayee, StoreEntryRecurrence and the other writes follow inside
 * it. Finish then either commits all of them or puts the snapshot back.
 */
#include "screens/accounts/EntryFormParts.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryState.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/menu.h>

namespace {

// The Ref menu: command ids, the texts they write, and the texts a stored Ref is matched
// against for its check mark.
struct RefType {
    // The menu command id, which RefTypeText looks up.
    UINT command;
    // The string id of the text the command writes.
    UINT text;
    // The string id that RefTypeOfText compares a stored Ref with.
    UINT matched;
};
// Command 4 has no row, so RefTypeText gives it an empty text. Both lookups return the first row
// that matches.
constexpr RefType kRefTypes[] = {{3, 32959, 33192}, {5, 32960, 33194},  {6, 32961, 33195},  {7, 32962, 33196},
                                 {8, 32963, 33197}, {9, 32964, 33198}, {10, 32965, 33199}, {11, 32966, 33200}};

}  // namespace

// Each style is built from the one before it: value from label, arrow and number from value,
// positive and negative from number. Each Assign comes after its source's fields are set, so the
// blocks must stay in this order.
EntryFormStyles::EntryFormStyles() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    own.font = fonts.GetFont(5);
    own.opaque = 0;
    own.fillColor = 0xFFFFFF;
    own.borderColor = 0x000000;
    own.shape = kShapeOutline;

    label.font = fonts.GetFont(4);
    label.textColor = 0x000000;
    label.opaque = 0;
    label.fillColor = 0xFFFFFF;
    label.backgroundColor = 0xFFFFFF;
    label.borderColor = 0x000000;
    label.fillBounds = 0;
    label.alignment = kAlignRight;
    label.shape = kShapeFill;

    value.Assign(label);
    value.font = fonts.GetFont(0);
    value.textColor = 0xC00000;
    value.opaque = 1;
    value.alignment = kAlignLeft;
    value.shape = kSideLeft | kSideTop | kSideBottom;

    arrow.Assign(value);
    arrow.opaque = 0;
    arrow.shape = kShapeFill;

    number.Assign(value);
    number.alignment = kAlignRight;
    number.shape = kShapeOutline;
    positive.Assign(number);
    negative.Assign(number);
    // The negative style differs from the positive one only in its text colour.
    negative.textColor = 0x0000FF;
}

void PlaceFormCells(CeCompositeElement& form, const FormCell* cells, int count, FormCellKind (*kindOf)(int child)) {
    const int s = LayoutScale();
    const int x0 = form.textRect.left, y0 = form.textRect.top;
    // Negative x counts back from the right edge. The work area width is not scaled, only x is:
    // with x0 = 10, W = 480 and s = 2, x = -32 gives 426 and x = 20 gives 50.
    auto edge = [&](int x) { return x < 0 ? x0 + g_WorkAreaWidth + x * s : x0 + x * s; };
    for (int i = 0; i < count; ++i) {
        const FormCell& cell = cells[i];
        CeElement* child = form.GetChild(cell.child);
        // A cell that names a child the form lacks is skipped.
        if (!child) continue;
        const CeRect frame(edge(cell.left), y0 + cell.top * s, edge(cell.right), y0 + cell.bottom * s);
        child->frameRect = frame;
        child->bounds = frame;
        child->textRect = frame;
        if (kindOf(cell.child) == FormCellKind::Value) {
            // For a frame from 40 to 60 with s = 2, the bounds run from 42 to 58.
            child->bounds.top += s;
            child->bounds.bottom -= s;
            child->textRect = child->bounds;
            child->textRect.left += 2 * s;
            child->textRect.right -= 2 * s;
        }
    }
}

void CheckOnlyMenuItem(HMENU menu, UINT commandId, int itemCount) {
    if (!menu) return;
    // The loop unchecks by position and the single check is made by command id, so the item count
    // must cover the whole menu.
    for (int i = 0; i < itemCount; ++i) CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
    if (commandId != 0) CheckMenuItem(menu, commandId, MF_BYCOMMAND | MF_CHECKED);
}

CeString RefTypeText(UINT commandId) {
    for (const RefType& type : kRefTypes)
        if (type.command == commandId) return LoadLocalizedString(type.text);
    return CeString();
}

UINT RefTypeOfText(const CeString& text) {
    for (const RefType& type : kRefTypes)
        if (text.IsEqual(LoadLocalizedString(type.matched).GetText())) return type.command;
    return 0;
}

CeString NextChequeNumber(CEOID accountObjectId) {
    // This is written in base 10; a highest number of 1041 gives "1042".
    return CeString(g_DataManager.transactions.HighestChequeNumber(accountObjectId) + 1, 10);
}

CeString CutText(const CeString& text, int length) {
    // A length at or above the text's own length returns the text unchanged.
    return text.GetLength() > length ? CeString(text.GetText(), length) : text;
}

bool RefuseEntry(UINT message, UINT icon) {
    ShowLocalizedMessage(message, kTextProductName, icon);
    return false;
}

bool ReadEntryRate(const CeString& text, double& rate) {
    double read = 0;
    // A refused read returns false here with no message of this function's own, and `rate` stays
    // unchanged.
    if (ReadTypedAmount(text, read) == AmountRead::Refused) return false;
    // Zero is checked before the sign, so an empty field gets the zero message.
    if (read == 0) return RefuseEntry(33375, MB_ICONEXCLAMATION);
    if (read < 0) return RefuseEntry(kTextRateNotPositive, MB_ICONEXCLAMATION);
    rate = read;
    return true;
}

double RateToStore(DWORD currency, DWORD otherCurrency, double rate) { return currency == otherCurrency ? 1.0 : rate; }

void StoreEntryPayee(const CeString& typedText, PayeeRecord& scratch, TransactionRecord& entry) {
    // The name is cut before the lookup, so the lookup and the stored name both use the length a
    // payee record keeps.
    const CeString name = CutText(typedText, kMaxPayeeName);
    if (name.IsEmpty()) {
        entry.payee.Empty();
        entry.payeeObjectId = 0;
        return;
    }
    const PayeeRecord* payee = g_DataManager.payees.FindByName(name.GetText());
    if (!payee) {
        scratch.Reset();
        scratch.SetName(name.GetText());
        g_DataManager.AddPayee(scratch, true);
        // If adding fails, this lookup finds nothing. The entry then keeps the typed name with
        // payee id 0.
        payee = g_DataManager.payees.FindByName(name.GetText());
    }
    entry.payee = name;
    entry.payeeObjectId = payee ? payee->objectId : 0;
}

void StoreEntryRecurrence(TransactionRecord& entry) {
    // A recurrence id of 0 means there is no stored series, and nothing is looked up.
    RecurrenceRecord* stored = g_RecurrenceId ? g_DataManager.recurrences.FindByRecurrenceId(g_RecurrenceId) : nullptr;
    if (stored) {
        if (stored->period != g_RecurPeriod || stored->mode != g_RecurMode) {
            // The rewrite starts from a fresh record holding only the stored object id, the series
            // id and the new period and mode.
            RecurrenceRecord r;
            r.objectId = stored->objectId;
            r.recurrenceId = g_RecurrenceId;
            r.period = g_RecurPeriod;
            r.mode = g_RecurMode;
            g_DataManager.SaveRecurrence(r);
        }
    } else if (g_RecurPeriod != kRecurNone) {
        RecurrenceRecord r;
        r.period = g_RecurPeriod;
        r.mode = g_RecurMode;
        // The new series id is read from `r` after AddRecurrence; a failed add leaves the entry
        // with no series.
        g_RecurrenceId = g_DataManager.AddRecurrence(r, 0, true) ? r.recurrenceId : 0;
    } else {
        g_RecurrenceId = 0;
    }
    entry.recurrenceId = g_RecurrenceId;
}

EntrySave::EntrySave(TransactionRecord& entry)
    : entry_(entry), typed_(entry), recurrenceId_(g_RecurrenceId) {
    rows_.AssignFrom(g_SplitsToSave);
    editRows_.AssignFrom(g_DataManager.editSplits);
    // The bulk write is opened last, after every value it might change has been copied.
    run_.emplace(g_DataManager);
}

bool EntrySave::Finish(bool written) {
    // Commit is tried only when every write went through; otherwise the error of the open run is
    // reported.
    if (written && run_->Commit()) return true;
    const DWORD error = run_->Error();
    run_.reset();  // nothing of the save is stored, and the tables show what is
    // The shared state is restored only after the run is dropped.
    entry_ = typed_;
    g_RecurrenceId = recurrenceId_;
    g_SplitsToSave.AssignFrom(rows_);
    g_DataManager.editSplits.AssignFrom(editRows_);
    return RefuseEntry(WriteFailureText(error, kTextEntryNotSaved), MB_ICONEXCLAMATION);
}
