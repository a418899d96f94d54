/*
 * Edits one currency held as a working copy. LoadCurrency copies the stored record, or a reset one
 * for an unknown id, into the copy and into the code and name children and the check box. A tap on
 * child 5 flips the home mark. StoreCurrency reads the trimmed fields back and validates them. It
 * then writes the record and the home marks in one bulk write before rereading the currencies and
 * the totals.
 */
#include "screens/lists/CurrencyEditForm.h"

#include "screens/lists/ListScreenParts.h"

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

namespace {

// A landscape work area gets a taller form with a wider row pitch.
bool Wide() { return g_WorkAreaWidth > g_WorkAreaHeight; }

CeString FieldText(const CeElement* field) {
    CeString text = field ? field->text : CeString();
    text.TrimLeft();
    text.TrimRight();
    return text;
}

}  // namespace

int CurrencyEditForm::Height() const { return Wide() ? 66 : 60; }

int CurrencyEditForm::Pitch() const { return Wide() ? 20 : 17; }

void CurrencyEditForm::LoadCurrency(DWORD id) {
    working_.Reset();
    working_.objectId = id;
    // An id not in the table keeps the reset record carrying that object id, so StoreCurrency
    // later takes the update path for any nonzero id.
    if (const CurrencyRecord* currency = g_DataManager.currencies.FindById(id)) working_ = *currency;
    if (CeElement* code = GetChild(1)) code->text = working_.code;
    if (CeElement* name = GetChild(3)) name->text = working_.name;
    ShowCheck(working_.home == 1);
}

void CurrencyEditForm::ToggleHome() {
    working_.home = 1 - working_.home;
    ShowCheck(working_.home == 1);
}

void CurrencyEditForm::TapChild(int index) {
    if (index == 5)
        ToggleHome();
    else
        RecordEditForm::TapChild(index);
}

bool CurrencyEditForm::StoreCurrency() {
    CeInPlaceEdit::EndSharedEdit();
    working_.code = FieldText(GetChild(1));
    working_.name = FieldText(GetChild(3));
    if (working_.code.IsEmpty()) {
        ShowLocalizedMessage(kTextEnterCurrencyCode, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    if (working_.name.IsEmpty()) {
        ShowLocalizedMessage(kTextEnterFullCurrencyName, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    // A currency without the mark is refused when no currency holds it, or when it is itself the
    // one holding it. So unchecking the home currency cannot leave the table with none.
    if (working_.home != 1) {
        const CurrencyRecord* home = g_DataManager.currencies.GetHomeCurrency();
        if (!home || home->objectId == working_.objectId) {
            ShowLocalizedMessage(kTextMustSpecifyHomeCurrency, kTextProductName, MB_ICONINFORMATION);
            return false;
        }
    }
    // The currency and the home marks of the others are one commit; when that is not stored the
    // form keeps the currency as it was typed.
    const CEOID typedObjectId = working_.objectId;
    const DWORD typedStoredId = working_.storedId;
    DWORD error = 0;
    const bool stored = BulkWriteScope::Store(g_DataManager, [&] {
        const bool written = working_.objectId != 0 ? g_DataManager.UpdateCurrency(working_, true)
                                                    : g_DataManager.AddCurrency(working_, true, true);
        // Only once this currency carries the mark may the others lose theirs.
        return written && (working_.home != 1 || g_DataManager.SetHomeCurrency(working_.objectId));
    }, &error);
    if (!stored) {
        working_.objectId = typedObjectId;
        working_.storedId = typedStoredId;
        ShowLocalizedMessage(WriteFailureText(error, kTextCurrencyNotSaved), kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    // The currencies are reread after the commit so the table in memory carries the new home
    // marks; then the totals are recomputed before the currency is made current.
    g_DataManager.LoadCurrencies(g_DataManager.currencies, true);
    g_DataManager.Reload(false, false);
    g_DisplayState.SetCurrentCurrencyId(working_.objectId);
    return true;
}
