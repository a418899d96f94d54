#include "screens/accounts/EntryDeletion.h"

#include <data/DataManager.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/errors.h>

namespace {

bool Told(bool deleted, UINT textId) {
    // The data layer leaves the reason of a deletion it did not store as the last error.
    if (!deleted) ShowLocalizedMessage(WriteFailureText(GetLastError(), textId), kTextProductName, MB_ICONEXCLAMATION);
    return deleted;
}

}  // namespace

bool DeleteEntryOrTell(CEOID objectId) {
    return Told(g_DataManager.DeleteTransaction(objectId, true, true), kTextEntryNotDeleted);
}

bool DeleteAccountOrTell(CEOID objectId) {
    return Told(g_DataManager.DeleteAccount(objectId, true), kTextAccountNotDeleted);
}
