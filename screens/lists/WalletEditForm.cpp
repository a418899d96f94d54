/*
 * Moves one wallet between the data manager and the form's single name field. LoadWallet fills the
 * working record and the field. StoreWallet reads the field back, refuses an empty name, and
 * writes the record inside a BulkWriteScope, restoring the typed ids when the write fails.
 */
#include "screens/lists/WalletEditForm.h"

#include "screens/lists/ListScreenParts.h"

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

void WalletEditForm::LoadWallet(DWORD id) {
    // The record is reset first, so an id that is not in the table leaves an empty record carrying
    // only that id.
    working_.Reset();
    working_.objectId = id;
    if (const WalletRecord* wallet = g_DataManager.wallets.FindById(id)) {
        working_.storedId = wallet->storedId;
        working_.objectId = wallet->objectId;
        working_.name = wallet->name;
    }
    // Child 1 is row 0's value field, the name.
    if (CeElement* field = GetChild(1)) {
        field->text = working_.name;
        field->Invalidate(false);
    }
}

bool WalletEditForm::StoreWallet() {
    CeInPlaceEdit::EndSharedEdit();
    CeElement* field = GetChild(1);
    // A missing field counts as an empty name and is refused below.
    working_.name = field ? field->text : CeString();
    // The name is trimmed at both ends, so a name of only whitespace is also refused.
    working_.name.TrimLeft();
    working_.name.TrimRight();
    if (working_.name.IsEmpty()) {
        ShowLocalizedMessage(kTextEnterWalletName, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    // A new wallet draws its id and is written in one commit; when that is not stored the form
    // keeps the wallet as it was typed.
    const CEOID typedObjectId = working_.objectId;
    const DWORD typedStoredId = working_.storedId;
    DWORD error = 0;
    const bool stored = BulkWriteScope::Store(g_DataManager, [&] {
        // A non-zero object id rewrites the existing wallet; zero adds a new one.
        return working_.objectId != 0 ? g_DataManager.UpdateWallet(working_, true)
                                      : g_DataManager.AddWallet(working_, true, true);
    }, &error);
    if (!stored) {
        working_.objectId = typedObjectId;
        working_.storedId = typedStoredId;
        // The error code filled in by Store selects the failure text, with the wallet-not-saved
        // text as its fallback.
        ShowLocalizedMessage(WriteFailureText(error, kTextWalletNotSaved), kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    // The working record's object id, as left by the write, becomes the current wallet.
    g_DisplayState.SetCurrentWalletId(working_.objectId);
    return true;
}
