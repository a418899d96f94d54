/*
 * Lays out and runs the old-data import form: an intro line, a wallet row and a currency row (each
 * with a label, a value field and a drop-down arrow), and two check-box rows, all sized by the
 * display scale. The pickers' choices reach the form through SetWallet and SetCurrency, which keep
 * the record's stored id and object id. Taps reach it through the toggles, which flip a 0/1 flag
 * and redraw its check image. Refresh clears every choice. Save reads the flags and ids to delete
 * the old databases, or to import after its checks. Every method works on children by index, so
 * Layout must have created them first.
 */
#include "screens/reports/OldDataImportForm.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <data/DataManager.h>

#include <framework/CeFontSet.h>

#include <platform/dialog.h>

namespace {

// The result is true only for IDYES. Callers that show an exclamation-only message ignore it.
bool Tell(UINT text, UINT icon) { return ShowLocalizedMessage(text, kTextProductName, icon) == IDYES; }

void GoBack() {
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 1, true);
}

// On a VGA display the large resource is used, so one call serves both display sizes.
CeBitmap Picture(UINT resource, UINT largeResource, int name) {
    return g_AppContext.GetImage(DisplayState::IsVga() ? largeResource : resource, CeFontSet::GetImageName(name));
}

}  // namespace

OldDataImportForm::OldDataImportForm() {
    formStyle_.font = g_AppContext.GetFontSet().GetFont(5);
    formStyle_.shape = kShapeOutline;
    formStyle_.opaque = 0;
    // These styles are copied from the row styles before their own fields are changed, so the
    // shared row styles stay untouched.
    introStyle_ = rows_.label;
    introStyle_.alignment = kAlignLeft;
    checkStyle_ = rows_.value;
    checkStyle_.opaque = 0;
    checkStyle_.shape = kShapeOutline;
    style = &formStyle_;
}

OldDataImportForm::~OldDataImportForm() = default;

void OldDataImportForm::Layout(bool create) {
    // Children are made only when asked for or when there are too few. Otherwise the existing
    // children are only placed again, and their texts are reloaded.
    if (create || GetChildCount() < kChildCount) SetChildCount(kChildCount, true);
    const LONG s = g_DisplayState.displayScale;
    const LONG L = textRect.left;
    const LONG T = textRect.top;
    const LONG W = g_WorkAreaWidth;
    CeElement* intro = GetChild(kIntro);
    intro->style = &introStyle_;
    // The right edge works out to L + W - 3s. For example, with s = 2 the intro spans L+10 to
    // L+W-6 and T+8 to T+40.
    intro->bounds.Set(L + 5 * s, T + 4 * s, L + 5 * s + W - 8 * s, T + 20 * s);
    intro->frameRect = intro->bounds;
    intro->textRect = intro->bounds;
    intro->text = LoadLocalizedString(kTextOldDataOptions);

    const CeBitmap arrow = Picture(157, 168, 6);
    struct Row {
        int label, value, arrow;
        UINT text;
    };
    static constexpr Row kRows[] = {{kWalletLabel, kWalletField, kWalletArrow, 33397},
                                    {kCurrencyLabel, kCurrencyField, kCurrencyArrow, 33398},
                                    {kPerformLabel, kPerformBox, -1, 33400},
                                    {kDeleteLabel, kDeleteBox, -1, 33399}};
    for (int r = 0; r < 4; ++r) {
        const Row& row = kRows[r];
        // Rows start 24s below the top and are 20s apart, and each is 16s high. With s = 1 the
        // four tops are T+24, T+44, T+64 and T+84.
        const LONG top = T + (24 + 20 * r) * s;
        CeElement* label = GetChild(row.label);
        label->style = &rows_.label;
        label->bounds.Set(L, top, L + 108 * s, top + 16 * s);
        label->frameRect = label->bounds;
        label->textRect = label->bounds;
        label->text = LoadLocalizedString(row.text);
        CeElement* value = GetChild(row.value);
        // An arrow index of -1 marks a check-box row. It has no arrow child, and its box is a 16s
        // square starting at L+112s.
        if (row.arrow < 0) {
            // A check box.
            value->style = &checkStyle_;
            value->bounds.Set(L + 112 * s, top, L + 128 * s, top + 16 * s);
            value->frameRect = value->bounds;
            value->textRect = value->bounds;
            continue;
        }
        value->style = &rows_.value;
        // The field runs from L+108s to L+W-28s. Its frame is narrowed by 4 pixels on each side,
        // and that inset is not scaled. Its text is narrowed a further 4 pixels on each side and 1
        // pixel top and bottom.
        value->bounds.Set(L + 108 * s, top, L + 108 * s + W - 136 * s, top + 16 * s);
        value->frameRect = value->bounds;
        value->frameRect.InflateRect(-4, 0, -4, 0);
        value->textRect = value->frameRect;
        value->textRect.InflateRect(-4, -1, -4, -1);
        CeElement* drop = GetChild(row.arrow);
        drop->style = &rows_.arrow;
        // The arrow overlaps the field's last 4s and reaches 12s beyond it, so it is 16s square.
        drop->bounds.Set(value->bounds.right - 4 * s, top, value->bounds.right + 12 * s, top + 16 * s);
        drop->frameRect = drop->bounds;
        drop->textRect = drop->bounds;
        drop->bitmap = arrow;
        drop->sourceRect.Set(0, 0, 16 * s, 16 * s);
    }
    GetChild(9)->visible = 0;
    // The check images are drawn from the flags, so a new layout keeps what was ticked.
    ShowCheck(kPerformBox, performImport, 16);
    ShowCheck(kDeleteBox, deleteOldData, 12);
}

// A nonzero `on` shows the check image, cut to `size` times the display scale. Zero clears both
// the bitmap and its source rectangle.
void OldDataImportForm::ShowCheck(int child, DWORD on, LONG size) {
    CeElement* box = GetChild(child);
    const LONG s = g_DisplayState.displayScale;
    box->bitmap = on ? Picture(176, 177, 9) : CeBitmap();
    box->sourceRect = on ? CeRect(0, 0, size * s, size * s) : CeRect();
    box->Invalidate(false);
}

void OldDataImportForm::SetWallet(int index) {
    CeElement* field = GetChild(kWalletField);
    if (const WalletRecord* wallet = g_DataManager.wallets.GetAt(index, false)) {
        walletId = wallet->storedId;
        walletObjectId = wallet->objectId;
        field->text = wallet->name;
    } else {
        field->text = CeString();
    }
    field->Invalidate(false);
}

void OldDataImportForm::SetCurrency(int index) {
    CeElement* field = GetChild(kCurrencyField);
    if (const CurrencyRecord* currency = g_DataManager.currencies.GetAt(index)) {
        currencyId = currency->storedId;
        currencyObjectId = currency->objectId;
        field->text = currency->code;
    } else {
        field->text = CeString();
    }
    field->Invalidate(false);
}

void OldDataImportForm::TogglePerformImport() {
    // `1 - x` flips between 0 and 1, which are the only values this file stores in the flag.
    performImport = 1 - performImport;
    ShowCheck(kPerformBox, performImport, 16);
}

void OldDataImportForm::ToggleDeleteOldData() {
    deleteOldData = 1 - deleteOldData;
    ShowCheck(kDeleteBox, deleteOldData, 12);
}

void OldDataImportForm::Refresh() {
    performImport = 0;
    deleteOldData = 0;
    // With the ids zeroed, Save refuses an import until both pickers have been used again.
    walletId = currencyId = 0;
    walletObjectId = currencyObjectId = 0;
    GetChild(kWalletField)->text = CeString();
    GetChild(kCurrencyField)->text = CeString();
    ShowCheck(kPerformBox, 0, 16);
    ShowCheck(kDeleteBox, 0, 12);
}

bool OldDataImportForm::Save() {
    // Without an import, Save deletes both kinds of old databases only when the delete box is
    // ticked. Either way it goes back and returns true.
    if (!performImport) {
        if (deleteOldData) {
            g_DataManager.DeleteVersion1Databases();
            g_DataManager.DeleteVersion20Databases();
        }
        GoBack();
        return true;
    }
    // A choice counts only when both its stored id and its object id are nonzero.
    if (!walletId || !walletObjectId) {
        Tell(kTextOldDataNeedsWallet, MB_ICONEXCLAMATION);
        return false;
    }
    if (!currencyId || !currencyObjectId) {
        Tell(kTextOldDataNeedsCurrency, MB_ICONEXCLAMATION);
        return false;
    }
    // The import replaces the accounts and transactions there are now: only when the user says so.
    const bool current = g_DataManager.accounts.GetCount(false) > 0 || g_DataManager.transactions.GetCount() > 0;
    if (current && !Tell(kTextOldDataReplacesCurrent, MB_YESNO | MB_ICONQUESTION)) return false;
    DWORD error = 0;
    if (!g_DataManager.ImportOldData(walletId, walletObjectId, currencyId, currencyObjectId, deleteOldData != 0,
                                     &error)) {
        // A failure with an error code shows a message built from that code, falling back to the
        // not-imported text. A failure with error 0 means nothing was found to import.
        Tell(error ? WriteFailureText(error, kTextOldDataNotImported) : kTextNoOldData, MB_ICONEXCLAMATION);
        return false;
    }
    GoBack();
    return true;
}
