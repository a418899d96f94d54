/*
 * Drives the transfer entry screen around a TransferForm. Activation either loads the form and
 * sets the template mode and title, or keeps what is shown and fetches the account names again;
 * the tab strip and the list of similar transfers are rebuilt in both cases. ActOnField sends a
 * tap on each form child to a menu, a picker, the calendar, the calculator or the in-place editor.
 * It writes the result back through the form's setters. Save validates and stores through the form
 * before going back, and the Take methods keep From and To from naming the same account.
 */
#include "screens/accounts/TransferEditScreen.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/CalendarPopup.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/CeDateTime.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>

// form_ is constructed after the base, so the reference handed to EntryEditScreen names an object
// not yet built while the base constructor runs. The similar-transfers grid shows payees in its
// second column.
TransferEditScreen::TransferEditScreen() : EntryEditScreen(form_) { similar_.secondColumn = TransactionListGrid::kPayeeColumn; }

TransferEditScreen::~TransferEditScreen() = default;

// The form gets the status and ref menu handles before it is shown, because its setters put check
// marks in them. The title tab starts empty until SetTitle fills it.
void TransferEditScreen::CreateControls() {
    CreateEntryElements();
    form_.SetPopupMenus(Screens().GetPopupMenu(kEntryStatusMenu), Screens().GetPopupMenu(kEntryRefMenu));
    BuildTransferPageTabs(tabs_, 0, CeString(), this);
    OnShow(true);
}

// The form is 162 layout units high when the work area is taller than wide, else 108.
void TransferEditScreen::OnShow(bool flag) {
    ShowEntry(flag, 33028, 260, g_WorkAreaHeight > g_WorkAreaWidth ? 162 : 108);
}

// A nonzero object id in the form's record counts as stored. Together with templateFlag_ that
// picks one of four titles, which also becomes the first tab's text.
void TransferEditScreen::SetTitle() {
    const bool stored = form_.record.objectId != 0;
    title_ = LoadLocalizedString(templateFlag_ ? (stored ? kTextTransferTemplateEdit : kTextNewTransferTemplate)
                                               : (stored ? kTextAccountTransferEdit : kTextNewAccountTransfer));
    if (CeElement* tab = tabs_.GetChild(0)) tab->text = title_;
}

void TransferEditScreen::PrepareTemplate(CEOID account) {
    form_.SetFromAccount(account, true, false);
    form_.UpdateRate();
}

void TransferEditScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (active) {
        PlaceEntry();
        // The activation code decides, through KeepsWhatIsShown, whether the form is loaded afresh
        // or kept.
        const bool keep = ScreenManager::KeepsWhatIsShown(*this, code);
        if (!keep) {
            // Only a transfer is loaded here: an income or expense named by the display state
            // (the entry this screen was started over hands over the one it edits) is no
            // transfer to edit, and a new transfer starts instead.
            const TransactionRecord* current = g_DataManager.transactions.FindById(g_DisplayState.currentTransactionId);
            // An id that finds no record, or finds an income or expense, loads 0 instead: a fresh
            // record dated now.
            form_.Load(current && current->IsTransfer() ? current->objectId : 0);
            // Only the activations that load the form say whether it edits a template.
            SetTemplateMode((code & 2) ? 1 : 0);
            // A new transfer starts from the account shown, with its currency and wallet.
            if (form_.record.objectId == 0 && !templateFlag_) {
                form_.SetFromAccount(g_DisplayState.GetCurrentAccountId(), true, false);
                form_.UpdateRate();
            }
            SetTitle();
        } else {
            KeepEntry(code);
            // The accounts as they now are: one the picker's Edit renamed under its new name,
            // one its Delete took shown as none (a save then asks for it).
            form_.SetFromAccount(form_.GetFromAccount(), false, true);
            form_.SetToAccount(form_.GetToAccount(), false, true);
        }
        BuildTransferPageTabs(tabs_, 0, title_, this);
        // The list is keyed on the From account and limited to transfers. It is refilled on every
        // activation.
        RefillSimilar(form_.GetFromAccount(), FilterIsTransfer | FilterKind);
        EditEntryField(form_.GetChild(kTransferPayee), false);
    }
    EndEntryActivation(active, form_.record.objectId);
}

// The picker's selection is preset to the side's current account. A negative result from
// RunEntryPicker means nothing was chosen, and the side is left untouched.
bool TransferEditScreen::PickAccount(int arrowChild, int valueChild, bool fromSide) {
    auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen));
    if (!picker) return false;
    picker->SetSelectedAccount(fromSide ? form_.GetFromAccount() : form_.GetToAccount());
    if (RunEntryPicker(kAccountPickerScreen, form_, arrowChild, valueChild) < 0) return false;
    if (fromSide)
        TakeFromAccount(picker->GetSelectedAccount());
    else
        TakeToAccount(picker->GetSelectedAccount());
    return true;
}

// One account on both sides would be stored as a single record: money from nowhere. So the
// account a side takes leaves the other side empty, for the user to choose again.
void TransferEditScreen::TakeFromAccount(CEOID account) {
    // Account 0 never counts as a clash, so clearing From leaves To alone. To is emptied without
    // defaults, so its currency and wallet stay on the form.
    if (account != 0 && account == form_.GetToAccount()) form_.SetToAccount(0, false, true);
    // Taking defaults replaces the From currency and wallet with the account's, so the rate is
    // remade afterwards.
    form_.SetFromAccount(account, true, true);
    form_.UpdateRate();
    // Similar transfers follow the From account, so they are refilled whenever From changes.
    RefillSimilar(form_.GetFromAccount(), FilterIsTransfer | FilterKind);
}

void TransferEditScreen::TakeToAccount(CEOID account) {
    // The list only needs refilling when From changed. For example, picking the current From
    // account as To empties From, and the list is then refilled for the empty From.
    const bool fromLeaves = account != 0 && account == form_.GetFromAccount();
    if (fromLeaves) form_.SetFromAccount(0, false, true);
    form_.SetToAccount(account, true, true);
    form_.UpdateRate();
    if (fromLeaves) RefillSimilar(form_.GetFromAccount(), FilterIsTransfer | FilterKind);
}

void TransferEditScreen::ActOnField(int child) {
    // The input panel is lowered for every field except payee and ref, which are typed in place.
    if (child != kTransferPayee && child != kTransferRef) LowerInputPanel();
    TransactionRecord& record = form_.record;
    switch (child) {
        case kTransferStatus:
        case kTransferStatusArrow:
            // A 0 command id (menu dismissed) changes nothing; any other id becomes the new state
            // itself.
            if (const UINT state = TrackEntryMenu(kEntryStatusMenu, *form_.GetChild(kTransferStatusArrow),
                                                  TPM_RIGHTALIGN | TPM_RETURNCMD))
                form_.SetStatus(static_cast<WORD>(state), true);
            break;
        case kTransferRefArrow:
            // The ref command id is passed on unchanged: SetRefType turns 1 into the next cheque
            // number and other ids into ref type text.
            if (const UINT type = TrackEntryMenu(kEntryRefMenu, *form_.GetChild(kTransferRefArrow),
                                                 TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_RETURNCMD))
                form_.SetRefType(type, true);
            break;
        case kTransferPayee:
        case kTransferRef:
            EditEntryField(form_.GetChild(child), false);
            break;
        case kTransferFrom:
        case kTransferFromArrow:
            PickAccount(kTransferFromArrow, kTransferFrom, true);
            break;
        case kTransferTo:
        case kTransferToArrow:
            PickAccount(kTransferToArrow, kTransferTo, false);
            break;
        case kTransferFromCurrency:
        case kTransferFromCurrencyArrow:
        case kTransferToCurrency:
        // Both children of a side open one shared picker, preselected with that side's currency.
        // The chosen index is looked up in the currency list, and the rate is remade because
        // either currency feeds it.
        case kTransferToCurrencyArrow: {
            const bool from = child == kTransferFromCurrency || child == kTransferFromCurrencyArrow;
            auto* picker = dynamic_cast<CurrencyPickerPopup*>(Screens().GetScreen(kCurrencyPickerScreen));
            if (!picker) break;
            picker->SetSelectedCurrency(from ? record.currencyObjectId : record.transferCurrencyObjectId);
            const int chosen = from ? RunEntryPicker(kCurrencyPickerScreen, form_, kTransferFromCurrencyArrow, kTransferFromCurrency)
                                    : RunEntryPicker(kCurrencyPickerScreen, form_, kTransferToCurrencyArrow, kTransferToCurrency);
            if (chosen < 0) break;
            if (from)
                form_.SetFromCurrencyByIndex(chosen);
            else
                form_.SetToCurrencyByIndex(chosen);
            form_.UpdateRate();
            break;
        }
        case kTransferFromWallet:
        case kTransferFromWalletArrow:
        case kTransferToWallet:
        // Wallets are chosen like currencies, but a new wallet leaves the rate alone.
        case kTransferToWalletArrow: {
            const bool from = child == kTransferFromWallet || child == kTransferFromWalletArrow;
            auto* picker = dynamic_cast<WalletPickerPopup*>(Screens().GetScreen(kWalletPickerScreen));
            if (!picker) break;
            picker->includeAll = 0;
            picker->SetSelectedWallet(from ? record.walletObjectId : record.transferWalletObjectId);
            const int chosen = from ? RunEntryPicker(kWalletPickerScreen, form_, kTransferFromWalletArrow, kTransferFromWallet)
                                    : RunEntryPicker(kWalletPickerScreen, form_, kTransferToWalletArrow, kTransferToWallet);
            if (chosen < 0) break;
            if (from)
                form_.SetFromWalletByIndex(chosen);
            else
                form_.SetToWalletByIndex(chosen);
            break;
        }
        // Only a nonnegative picker result applies the grid's selected payee, which sets both the
        // record and the text.
        case kTransferPayeeArrow:
            if (auto* picker = dynamic_cast<PayeePickerPopup*>(Screens().GetScreen(kPayeePickerScreen))) {
                picker->Grid()->SetSelectedPayee(record.payeeObjectId);
                if (RunEntryPicker(kPayeePickerScreen, form_, kTransferPayeeArrow, kTransferPayee) >= 0)
                    form_.SetPayee(picker->Grid()->GetSelectedPayee(), true);
            }
            break;
        case kTransferDate:
            if (auto* calendar = dynamic_cast<CalendarPopup*>(Screens().GetScreen(kCalendarScreen))) {
                // date starts as the record's date and is applied only when ChooseDate returns
                // true.
                if (DWORD date = record.date; calendar->ChooseDate(form_.GetChild(kTransferDate), date))
                    form_.SetDate(date, true);
            }
            break;
        case kTransferAmount:
        case kTransferRate:
            // Amount and rate both go to the calculator; the flag tells it whether the field is
            // the amount.
            CalculateEntryField(form_.GetChild(child), child == kTransferAmount);
            break;
        default:
            break;
    }
}

// Tab 0, the title, does nothing here. Tabs 1 and 2 open the Memo and Misc pages, each told to
// come back to this screen with the current title.
void TransferEditScreen::OnTabTapped(int tab) {
    if (tab == 1) OpenEntryPage(kMemoPageScreen, kTransferEditScreen, title_);
    if (tab == 2) OpenEntryPage(kMiscPageScreen, kTransferEditScreen, title_);
}

// Started over an entry being edited (from its account picker), the transfer goes back to it
// keeping what is typed there.
void TransferEditScreen::OnSave() {
    // The shared in-place edit is ended first, so text still being typed reaches the form before
    // ValidateAndSave. The template flag is copied to the form before saving. Only a successful
    // save goes back, while EndEntryPopups runs in either case.
    CeInPlaceEdit::EndSharedEdit();
    LowerInputPanel();
    form_.SetTemplateMode(templateFlag_);
    if (form_.ValidateAndSave()) GoBackKeepingEditor(0, true);
    EndEntryPopups();
}

void TransferEditScreen::OnCancel() { GoBackKeepingEditor(0, false); }

// Zeroing the display state's id first means a later reloading activation also starts a new
// transfer rather than the old one.
void TransferEditScreen::OnNew() {
    g_DisplayState.currentTransactionId = 0;
    form_.Load(0);
    SetTitle();
    // Layout calls Load again with the record's id, now that of a new record, and then invalidates
    // the form.
    form_.Layout(false);
}

void TransferEditScreen::OnDelete() {
    DeleteStoredEntry(form_.record.objectId);
}

// The object and stored ids are saved across Load and put back, so the copy keeps the identity of
// the transfer being edited. Everything else comes from the source, memo and recurrence globals
// included. The date becomes the current time converted by DateToHours.
void TransferEditScreen::OnCopyFromPast() {
    if (!ConfirmCopyFromPast(form_.record.objectId)) return;
    const CEOID keptObjectId = form_.record.objectId;
    const DWORD keptStoredId = form_.record.storedId;
    form_.Load(g_DisplayState.currentTransactionId);
    form_.record.objectId = keptObjectId;
    form_.record.storedId = keptStoredId;
    form_.SetDate(g_AppContext.DateToHours(CeDateTime::GetCurrentTime()), true);
}
