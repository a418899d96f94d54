/*
 * Edits one account through a form of eight label/field pairs, an icon and three drop-arrow
 * buttons. The form is one column in portrait and two in landscape. Load copies the record into
 * the working copy account_ and its four bank texts into the global AccountBankTexts. The Select
 * and Set methods change fields from pickers, and Store checks the fields before writing. Store
 * writes the account inside BulkWriteScope and, when the balance date or balance was changed, can
 * add an opening or adjustment transaction. After that it marks the account's earlier transactions
 * reconciled. BalanceUpTo gives the sum both shown and compared. SetChildCount with create must
 * run before Load fills any field.
 */
#include "screens/accounts/AccountEditForm.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/IconBuffer.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <foundation/StringUtils.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/window.h>

#include <cmath>
#include <type_traits>

// Load fills these and Store copies them back into the record, taking them from here rather than
// from account_. Whatever they hold when Store runs is what gets saved.
AccountBankTextBuffers AccountBankTexts = {};

namespace {

// String ids of the eight labels, one per label/field pair in child order.
constexpr UINT kLabelTexts[8] = {32879, 32881, 32880, 32882, 32883, 33345, 33346, 33093};
constexpr int kTypeMenu = 1;
// The last QIF type index Load tries. Store refuses an account whose type is this one's name.
constexpr int kUnknownType = 9;
constexpr int kButtonFrame = 10;
constexpr UINT kDropArrowImage = 157;
constexpr UINT kDropArrowImageVga = 168;
// Dates are counted in hours, so one day is 24.
constexpr DWORD kHoursPerDay = 24;

bool Landscape() { return g_WorkAreaWidth > g_WorkAreaHeight; }

// The field's text cut to the record's room.
void CopyField(wchar_t* target, size_t room, const CeString& text) { CopyTextN(target, room, text.GetText(), -1); }

}  // namespace

// Sums AccountAmount over stored (objectId ≠ 0), non-template transactions of the account dated
// before the end of the given day. For example, date 1000 gives end 1024, so a transaction at 1023
// counts and one at 1024 does not. count is optional and receives the number summed.
double BalanceUpTo(CEOID accountId, DWORD date, int* count) {
    const TransactionList& list = g_DataManager.transactions;
    const DWORD end = date + kHoursPerDay;
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TransactionRecord& t = *list.GetAt(i);
        // Templates are no bookings: they move no balance.
        if (t.objectId == 0 || t.templateKind != 0 || t.accountObjectId != accountId || t.date >= end) continue;
        sum += t.AccountAmount();
        ++n;
    }
    if (count) *count = n;
    return sum;
}

// At s = 1, a field rect of 100..200 × 4..20 gives bounds 104..196 × 5..19, a frame of 104..196 ×
// 4..20 and text 106..194 × 5..19. The label fills its rect exactly.
void PlaceLabelledField(CeElement& label, CeElement& field, const CeRect& labelRect, const CeRect& fieldRect) {
    const LONG s = LayoutScale();
    label.bounds = label.frameRect = label.textRect = labelRect;
    field.bounds = fieldRect;
    field.bounds.InflateRect(-4 * s, -s, -4 * s, -s);
    field.frameRect = fieldRect;
    field.frameRect.InflateRect(-4 * s, 0, -4 * s, 0);
    field.textRect = field.frameRect;
    field.textRect.InflateRect(-2 * s, -s, -2 * s, -s);
}

// A strip 232 × 18 units with an image background, its text 8 units in from each side, and two
// children for the caller to place.
void BuildEditorStrip(CeCompositeElement& strip, CeTextStyle* style) {
    const LONG s = LayoutScale();
    strip.bounds.Set(0, 0, 232 * s, 18 * s);
    strip.textRect = strip.bounds;
    strip.textRect.InflateRect(-8 * s, 0, -8 * s, 0);
    strip.frameRect = strip.bounds;
    strip.sourceRect = strip.bounds;
    strip.imageName = L"topinfobar.gif";
    strip.style = style;
    strip.SetChildCount(2);
}

// Every style starts with a black border and white fill. field copies label, plain and iconBox
// copy field, and framed copies label, so each copy must follow the setup of its source.
AccountEditForm::AccountEditForm() {
    for (CeTextStyle& s : styles_) {
        s.borderColor = 0x000000;
        s.fillColor = 0xFFFFFF;
    }
    CeFontSet& fonts = g_AppContext.GetFontSet();
    CeTextStyle& form = styles_[kFormStyle];
    form.font = fonts.GetFont(5);
    form.opaque = 0;
    form.alignment = kAlignCenter;
    CeTextStyle& label = styles_[kLabelStyle];
    label.font = fonts.GetFont(4);
    label.textColor = 0x000000;
    label.opaque = 0;
    label.alignment = kAlignRight;
    CeTextStyle& field = styles_[kFieldStyle];
    field = label;
    field.font = fonts.GetFont(0);
    field.textColor = 0xC00000;
    field.opaque = 1;
    field.alignment = kAlignLeft;
    field.shape = kShapeOutline;
    field.backgroundColor = 0xFFFFFF;
    CeTextStyle& plain = styles_[kPlainStyle];
    plain = field;
    plain.opaque = 0;
    plain.shape = kShapeFill;
    CeTextStyle& iconBox = styles_[kIconBoxStyle];
    iconBox = field;
    iconBox.opaque = 0;
    iconBox.alignment = kAlignCenter;
    CeTextStyle& framed = styles_[kFramedRightStyle];
    framed = label;
    framed.opaque = 1;
    framed.shape = kShapeOutline;
    framed.backgroundColor = 0xFFFFFF;
    style = &form;
}

// The count argument is ignored. With create, the children are made and the label texts loaded;
// without it, the existing children are only placed again. Pair k is children 2k (label) and 2k+1
// (field).
void AccountEditForm::SetChildCount(int, bool create) {
    if (create) CeCompositeElement::SetChildCount(kChildCount);
    const LONG s = LayoutScale();
    const bool landscape = Landscape();
    // Labels are 45 units wide in landscape and 72 in portrait, and each field runs from its label
    // to textRect.right.
    CeRect label(textRect.left, textRect.top, textRect.left + (landscape ? 45 : 72) * s, textRect.top + 16 * s);
    CeRect field(label.right, textRect.top, textRect.right, textRect.top + 16 * s);
    label.OffsetRect(0, 4 * s);
    field.OffsetRect(0, 4 * s);
    for (int k = 0; k < 8; ++k) {
        CeElement* l = GetChild(2 * k);
        CeElement* f = GetChild(2 * k + 1);
        PlaceLabelledField(*l, *f, label, field);
        l->style = &styles_[kLabelStyle];
        if (create) l->text = LoadLocalizedString(kLabelTexts[k]);
        f->style = &styles_[kFieldStyle];
        f->SetListener(GetListener());
        // Type, currency and wallet fields are cut 16 units short to leave room for their arrow
        // buttons.
        if (2 * k + 1 == kType || 2 * k + 1 == kCurrency || 2 * k + 1 == kWallet) {
            f->bounds.right -= 16 * s;
            f->frameRect.right -= 16 * s;
            f->textRect.right -= 16 * s;
        }
        // In portrait, each pair is 17 units below the last. In landscape, an even pair sends the
        // next one 180 units right with its label left edge moved 34 units further left. An odd
        // pair sends the next one 180 units back and 20 down, with the label left edge moved 30
        // units right.
        if (!landscape) {
            label.OffsetRect(0, 17 * s);
            field.OffsetRect(0, 17 * s);
        } else if (k % 2 == 0) {
            label.OffsetRect(180 * s, 0);
            field.OffsetRect(180 * s, 0);
            label.left -= 34 * s;
        } else {
            label.left += 30 * s;
            label.OffsetRect(-180 * s, 20 * s);
            field.OffsetRect(-180 * s, 20 * s);
        }
    }
    // The icon is a 12 × 12-unit box just right of the child before kIcon, aligned to its top.
    CeElement* iconLabel = GetChild(kIcon - 1);
    CeElement* icon = GetChild(kIcon);
    const LONG left = iconLabel->bounds.right + 4 * s;
    icon->bounds.Set(left, iconLabel->bounds.top, left + 12 * s, iconLabel->bounds.top + 12 * s);
    icon->frameRect = icon->textRect = icon->bounds;
    icon->sourceRect.Set(0, 0, 12 * s, 12 * s);
    icon->style = &styles_[kIconBoxStyle];
    GetChild(kBalanceDate)->style = &styles_[kFramedRightStyle];
    GetChild(kBalance)->style = &styles_[kFramedRightStyle];
    const int arrows[3][2] = {{kTypeArrow, kType}, {kCurrencyArrow, kCurrency}, {kWalletArrow, kWallet}};
    const CeBitmap arrow =
        g_AppContext.GetImage(DisplayState::IsVga() ? kDropArrowImageVga : kDropArrowImage, L"droparrow.gif");
    for (const auto& pair : arrows) {
        CeElement* a = GetChild(pair[0]);
        const CeRect& f = GetChild(pair[1])->bounds;
        // Each arrow sits against its field's right edge, 16 units wide and one unit taller than
        // the field at the top and at the bottom.
        a->bounds.Set(f.right, f.top - s, f.right + 16 * s, f.bottom + s);
        a->frameRect = a->textRect = a->bounds;
        a->sourceRect.Set(0, 0, 16 * s, 16 * s);
        a->style = &styles_[kPlainStyle];
        a->bitmap = arrow;
        a->SetListener(GetListener());
    }
    GetChild(kIcon)->SetListener(GetListener());
    // What the account keeps of its name and description.
    GetChild(kName)->textLimit = std::extent_v<decltype(AccountRecord::name)> - 1;
    GetChild(kDescription)->textLimit = std::extent_v<decltype(AccountRecord::description)> - 1;
}

// Borrows the frame window kButtonFrame as a "Clear" button inside the form's panel, placed by
// orientation. Nothing happens without that window, its handle or an owner panel.
void AccountEditForm::Layout(bool) {
    CeWnd* button = g_AppContext.GetScreenManager().GetFrameWindow(kButtonFrame);
    CeElementPanel* panel = GetOwner();
    if (!button || !button->GetHandle() || !panel) return;
    const LONG s = LayoutScale();
    SetParent(button->GetHandle(), panel->GetHandle());
    SetWindowTextW(button->GetHandle(), L"Clear");
    const bool landscape = Landscape();
    MoveWindow(button->GetHandle(), (landscape ? 245 : 100) * s, (landscape ? 65 : 124) * s, 60 * s, 13 * s, TRUE);
    ShowWindow(button->GetHandle(), SW_SHOW);
}

// An id of 0, an unknown id or kAllAccountsId leaves a new account with objectId 0 and empty bank
// texts. account_ is loaded before the child-count check, so the fields are only filled once the
// children exist.
void AccountEditForm::Load(CEOID accountId) {
    account_.Reset();
    account_.objectId = accountId;
    AccountBankTexts = {};
    if (const AccountRecord* found = accountId ? g_DataManager.accounts.FindById(accountId) : nullptr;
        found && accountId != kAllAccountsId) {
        account_.Assign(*found);
        CopyTextN(AccountBankTexts.phone, 30, account_.phone, -1);
        CopyTextN(AccountBankTexts.info, 30, account_.info, -1);
        CopyTextN(AccountBankTexts.address, 30, account_.address, -1);
        CopyTextN(AccountBankTexts.routing, 30, account_.routing, -1);
    } else {
        account_.objectId = 0;
    }
    if (GetChildCount() < kChildCount) return;
    // The object ids are what the pickers open on; the stored account keeps only stored ids.
    const CurrencyRecord* currency =
        account_.currencyId ? g_DataManager.currencies.FindByStoredId(account_.currencyId) : nullptr;
    account_.currencyObjectId = currency ? currency->objectId : 0;
    GetChild(kCurrency)->text = currency ? currency->code : CeString();
    const WalletRecord* wallet =
        account_.walletId ? g_DataManager.wallets.FindByStoredId(account_.walletId) : nullptr;
    account_.walletObjectId = wallet ? wallet->objectId : 0;
    GetChild(kWallet)->text = wallet ? wallet->name : CeString();
    GetChild(kName)->text = account_.name;
    GetChild(kDescription)->text = account_.description;
    // The flags start clear, so Store adjusts only after the user changes the date or balance.
    GetChild(kBalanceDate)->modified = 0;
    GetChild(kBalance)->modified = 0;
    // An account with no balance date shows today, with the sum of its transactions up to today.
    if (account_.balanceDate == 0) account_.balanceDate = TodayInHours();
    // The balance the transactions give up to the date shown, so that saving it unchanged
    // with another date, or changing it, adjusts by exactly what the user asked.
    account_.balance = account_.objectId ? BalanceUpTo(account_.objectId, account_.balanceDate, nullptr) : 0.0;
    CeElement* date = GetChild(kBalanceDate);
    date->text = g_AppContext.FormatShortDate(account_.balanceDate);
    date->value = account_.balanceDate;
    GetChild(kBalance)->text = AmountText(account_.balance);

    // Menu commands 1..10 are unchecked and the type is cleared, then the stored type is matched
    // against QIF names 0..9. SelectType ignores index 0, so a match there leaves the type empty.
    checkedType_ = -1;
    if (HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(kTypeMenu)) {
        for (UINT id = 1; id <= 10; ++id) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    }
    typeText_.Empty();
    GetChild(kType)->text.Empty();
    for (int i = 0; i <= kUnknownType; ++i) {
        if (AccountList::QifTypeName(i).IsEqual(account_.type)) {
            SelectType(i);
            break;
        }
    }
    if (account_.iconSize > 0 && account_.iconData)
        LoadIconPicture(GetChild(kIcon)->bitmap, account_.iconData, account_.iconSize);
    else
        ClearIcon();
}

// Only indexes 1..9 are taken; the index is also the menu command id. The field shows the data
// manager's display name while typeText_ keeps the QIF name that Store saves. The check mark moves
// from the last type to this one.
void AccountEditForm::SelectType(int index) {
    if (index < 1 || index > kUnknownType) return;
    typeText_ = AccountList::QifTypeName(index);
    CeElement* field = GetChild(kType);
    field->text = g_DataManager.accounts.DisplayTypeForQifType(typeText_.GetText());
    field->Invalidate(false);
    if (HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(kTypeMenu)) {
        if (checkedType_ >= 0) CheckMenuItem(menu, static_cast<UINT>(checkedType_), MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, static_cast<UINT>(index), MF_BYCOMMAND | MF_CHECKED);
    }
    checkedType_ = index;
}

// An index with no currency empties the field but leaves account_'s currency ids as they were.
void AccountEditForm::SelectCurrency(int index) {
    CeElement* field = GetChild(kCurrency);
    if (const CurrencyRecord* currency = g_DataManager.currencies.GetAt(index)) {
        account_.currencyId = currency->storedId;
        account_.currencyObjectId = currency->objectId;
        field->text = currency->code;
    } else {
        field->text.Empty();
    }
    field->Invalidate(false);
}

void AccountEditForm::SelectWallet(int index) {
    CeElement* field = GetChild(kWallet);
    if (const WalletRecord* wallet = g_DataManager.wallets.GetAt(index, false)) {
        account_.walletId = wallet->storedId;
        account_.walletObjectId = wallet->objectId;
        field->text = wallet->name;
    } else {
        field->text.Empty();
    }
    field->Invalidate(false);
}

// Changing the date marks it modified. The balance follows the new date only while the user has
// not typed a balance, and a new account shows 0.
void AccountEditForm::SetBalanceDate(DWORD date) {
    CeElement* field = GetChild(kBalanceDate);
    CeElement* balance = GetChild(kBalance);
    if (!field || !balance) return;
    field->modified = 1;
    field->value = date;
    field->text = g_AppContext.FormatShortDate(date);
    field->Invalidate(true);
    if (balance->modified) return;
    balance->text = AmountText(account_.objectId ? BalanceUpTo(account_.objectId, date, nullptr) : 0.0);
    balance->Invalidate(true);
}

// On a failed read the message is shown and the picture is not touched.
bool AccountEditForm::LoadIconFile(const wchar_t* path) {
    if (!ReadIconFile(path, account_.iconData, account_.iconSize)) {
        ShowLocalizedMessage(kTextIconNotRead, kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    CeElement* icon = GetChild(kIcon);
    LoadIconPicture(icon->bitmap, account_.iconData, account_.iconSize);
    icon->Invalidate(true);
    return true;
}

void AccountEditForm::ClearIcon() {
    CeElement* icon = GetChild(kIcon);
    if (!icon) return;
    icon->bitmap.Clear();
    icon->Invalidate(false);
}

// The checks run in order and each refusal shows a message and returns false before anything is
// written. Any edit still open is ended first so its text reaches the field.
bool AccountEditForm::Store() {
    CeInPlaceEdit::EndSharedEdit();
    CopyField(account_.name, 128, GetChild(kName)->text);
    CopyField(account_.description, 128, GetChild(kDescription)->text);
    if (account_.name[0] == 0) {
        ShowLocalizedMessage(kTextEnterAccountName, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    // An empty type, or the name of kUnknownType, is refused.
    if (typeText_.IsEmpty() || typeText_.IsEqual(AccountList::QifTypeName(kUnknownType).GetText())) {
        ShowLocalizedMessage(kTextEnterAccountType, kTextProductName, 0);
        return false;
    }
    CopyField(account_.type, 128, typeText_);
    if (account_.currencyId == 0) {
        ShowLocalizedMessage(kTextSelectAccountCurrency, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    if (account_.walletId == 0) {
        ShowLocalizedMessage(kTextSelectAccountWallet, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    // A new account never takes the name of another: adding would hand back that account
    // and let the adjustment below change its balance.
    if (account_.objectId == 0 && g_DataManager.accounts.FindByName(account_.name)) {
        ShowLocalizedMessage(kTextAccountNameTaken, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    const CeElement* date = GetChild(kBalanceDate);
    const CeElement* balance = GetChild(kBalance);
    // Only when the date or balance was changed does the typed balance replace account_'s. A typed
    // amount that ReadTypedAmount refuses stops the save.
    const bool adjust = date->modified || balance->modified;
    if (adjust) {
        double typed = 0.0;
        if (ReadTypedAmount(balance->text, typed) == AmountRead::Refused) return false;
        account_.balance = typed;
        account_.balanceDate = static_cast<DWORD>(date->value);
    }
    CopyTextN(account_.phone, 30, AccountBankTexts.phone, -1);
    CopyTextN(account_.info, 30, AccountBankTexts.info, -1);
    CopyTextN(account_.address, 30, AccountBankTexts.address, -1);
    CopyTextN(account_.routing, 30, AccountBankTexts.routing, -1);
    // The question comes before the first write: no run of writes stands open while the user
    // answers.
    const bool insertAdjustment = adjust && AskBalanceAdjustment();
    // What the writes give the account as typed, taken back when they are not stored.
    const CEOID typedObjectId = account_.objectId;
    const DWORD typedStoredId = account_.storedId;
    DWORD error = 0;
    // BulkWriteScope::Store runs the writes as one unit and reports an error code through `error`
    // when they are not stored.
    const bool stored = BulkWriteScope::Store(g_DataManager, [&] {
        bool written;
        if (account_.objectId != 0) {
            account_.flags |= 8;
            // The data manager takes the icon of the record it writes: keep the form's own.
            AccountRecord copy(account_);
            written = g_DataManager.UpdateAccount(copy, true);
        } else {
            account_.flags |= 32;
            written = g_DataManager.AddAccount(account_, true, true);
        }
        // Any write failing, including the adjustment step, makes the whole unit fail.
        return written && (!adjust || InsertBalanceAdjustment(insertAdjustment));
    }, &error);
    if (!stored) {
        account_.objectId = typedObjectId;
        account_.storedId = typedStoredId;
        ShowLocalizedMessage(WriteFailureText(error, kTextAccountNotSaved), kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    // On success the saved account becomes the current account.
    g_DisplayState.SetCurrentAccountId(account_.objectId);
    return true;
}

// Asks whether to insert a transaction for the difference. A difference under 0.01 needs none. An
// account with no earlier transactions gets one without asking, as its opening balance. For
// example, a sum of 100, a typed 150 and a count of 3 asks, and Yes leads to a +50 adjustment.
bool AccountEditForm::AskBalanceAdjustment() {
    int count = 0;
    const double sum = account_.objectId ? BalanceUpTo(account_.objectId, account_.balanceDate, &count) : 0.0;
    if (std::fabs(sum - account_.balance) < 0.01) return false;
    return count < 1 ||
           ShowLocalizedMessage(kTextAskAdjustment, kTextProductName, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Fails without an object id. With insert, it adds a reconciled transaction of balance − sum on
// the balance date, with the same account on both sides. Its payee is the opening-balance text
// when no earlier transactions exist and the adjustment text otherwise; for example, a typed 200
// with no transactions gives +200.
bool AccountEditForm::InsertBalanceAdjustment(bool insert) {
    if (account_.objectId == 0) return false;
    if (insert) {
        int count = 0;
        const double sum = BalanceUpTo(account_.objectId, account_.balanceDate, &count);
        adjustment_.objectId = 0;
        adjustment_.storedId = 0;
        adjustment_.date = account_.balanceDate;
        adjustment_.amount = account_.balance - sum;
        adjustment_.rate = 1.0;
        adjustment_.accountObjectId = adjustment_.transferAccountObjectId = account_.objectId;
        adjustment_.accountId = adjustment_.transferAccountId = account_.storedId;
        adjustment_.currencyId = adjustment_.transferCurrencyId = account_.currencyId;
        adjustment_.walletId = adjustment_.transferWalletId = account_.walletId;
        adjustment_.payee = LoadLocalizedString(count >= 1 ? kTextBalanceAdjustment : kTextOpeningBalance);
        adjustment_.number = LoadLocalizedString(kTextAdjustmentNumber);
        adjustment_.state = kStateReconciled;
        adjustment_.flags = 32;
        if (!g_DataManager.AddTransaction(adjustment_, false, true)) return false;
    }
    // Whether or not a transaction was inserted, every stored, non-template, unreconciled
    // transaction of the account up to the end of the balance day is marked reconciled. Each is
    // updated both in storage and in the in-memory list.
    const DWORD end = account_.balanceDate + kHoursPerDay;
    TransactionList& list = g_DataManager.transactions;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TransactionRecord& t = *list.GetAt(i);
        if (t.objectId == 0 || t.templateKind != 0 || t.accountObjectId != account_.objectId || t.date >= end ||
            t.state == kStateReconciled)
            continue;
        TransactionRecord changed(t);
        changed.state = kStateReconciled;
        changed.flags |= 8;
        if (!g_DataManager.UpdateTransactionRecord(changed)) return false;
        list.Update(changed, false);
    }
    // The data manager is reloaded once, after all the writes, so the views pick up the new
    // transaction and states.
    g_DataManager.Reload(false, true);
    return true;
}
