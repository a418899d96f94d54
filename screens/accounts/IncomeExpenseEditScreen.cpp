/*
 * Runs the income and expense entry screen. Activate decides from the activation code whether to
 * load a fresh entry or keep the form, then rebuilds the tabs, refills the similar-transactions
 * list and ends the activation. Taps on the form reach ActOnField, which dispatches to menus,
 * pickers, the calendar, the calculator, the split page or the in-place editor, and sets modified_
 * when the entry may have changed. The split page's rows come back through the data manager's edit
 * splits when the page returns. Save, Cancel, New, Delete and Duplicate set or clear modified_ and
 * go back or reload through the screen manager.
 */
#include "screens/accounts/IncomeExpenseEditScreen.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/CalendarPopup.h"
#include "screens/accounts/CategoryPickerPopup.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/accounts/SplitScreen.h"
#include "screens/accounts/EntryState.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>

// The base class is handed this screen's form_ by reference, so both work on the same form.
IncomeExpenseEditScreen::IncomeExpenseEditScreen() : EntryEditScreen(form_) {}

IncomeExpenseEditScreen::~IncomeExpenseEditScreen() = default;

void IncomeExpenseEditScreen::CreateControls() {
    CreateEntryElements();
    form_.SetPopupMenus(Screens().GetPopupMenu(kEntryStatusMenu), Screens().GetPopupMenu(kEntryRefMenu));
    // The tabs start with an empty title and no bold Split tab; Activate rebuilds them with the
    // real title.
    BuildEntryPageTabs(tabs_, 0, CeString(), this);
    // A freshly created screen holds no unsaved change.
    modified_ = 0;
    // The first layout makes the form's children anew.
    OnShow(true);
}

void IncomeExpenseEditScreen::OnShow(bool flag) {
    // The form height depends on orientation: 108 when the work area is wider than it is high, 145
    // otherwise.
    ShowEntry(flag, 33035, 244, g_WorkAreaHeight < g_WorkAreaWidth ? 108 : 145);
}

void IncomeExpenseEditScreen::SetTitle(LONG kind) {
    // A nonzero current transaction means a stored entry is being edited, so each kind picks its
    // edited string rather than its new one.
    const bool stored = g_DisplayState.currentTransactionId != 0;
    UINT text = 0;
    // The template flag is tested first, so a template of either side gets a template title. A
    // kind with none of these flags leaves the title as it was.
    if (kind & kEntryKindTemplate)
        text = stored ? 33255 : 33256;
    else if (kind & kEntryKindIncome)
        text = stored ? 33243 : 33244;
    else if (kind & kEntryKindExpense)
        text = stored ? 33245 : 33246;
    if (text == 0) return;
    title_ = LoadLocalizedString(text);
    // The first tab shows the new title at once; later tab rebuilds take title_.
    if (CeElement* tab = tabs_.GetChild(0)) tab->text = title_;
}

void IncomeExpenseEditScreen::PrepareTemplate(CEOID account) {
    form_.SetAccount(account == kAllAccountsId ? 0 : account, true, false);
    form_.SetRefText(CeString(L"DEP"), true);
}

void IncomeExpenseEditScreen::Activate(bool active, int code) {
    // The background colour and the edit menu are set on deactivation as well as on activation.
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(true);
    if (active) {
        // The form is placed before it is loaded or kept.
        PlaceEntry();
        // A return that keeps the form (from a page or from an editor) is told apart from a fresh
        // entry here; only a fresh entry reloads the form.
        const bool keep = ScreenManager::KeepsWhatIsShown(*this, code);
        if (!keep) {
            LoadEntry(code);
        } else if (code == ScreenManager::kKeepEditorInput) {
            // Back from the category editor the entry asked for: the category is to be picked.
            // Back from any other editor, the category typed or picked stays.
            if (g_DisplayState.resumeEntry) {
                // The flag is cleared first, so a later return from an editor leaves the category
                // as typed.
                g_DisplayState.resumeEntry = 0;
                form_.SetChildText(kFormCategory, CeString());
                if (CeElement* category = form_.GetChild(kFormCategory)) category->Invalidate(false);
            }
        } else {
            // Any other kept return is from a page, so the split rows' total becomes the amount.
            TakeOverSplitRows();
        }
        // The Split tab is drawn bold while the entry has split rows.
        BuildEntryPageTabs(tabs_, form_.entry.hasSplits > 0 ? 1 : 0, title_, this);
        // KeepEntry runs only on a kept return, after the tabs show the current split state.
        if (keep) {
            KeepEntry(code);
            // The account as it now is: renamed by the picker's Edit, or gone by its Delete.
            form_.SetAccount(form_.entry.accountObjectId, false, true);
        }
        // The similar list follows the entry's account, filtered by transfer account and by kind.
        RefillSimilar(form_.entry.accountObjectId, FilterTransferAccount | FilterKind);
        // A loaded entry's Duplicate copies the first earlier entry unless the user selects
        // another; a selection made here never starts a new entry from a template.
        if (!keep) similar_.list.SelectRow(similar_.list.headerRows);
        // Each activation puts text-mode editing on the Payee field.
        EditEntryField(form_.GetChild(kFormPayee), false);
    }
    // Ends the activation on both activation and deactivation, with the entry's object id.
    EndEntryActivation(active, form_.entry.objectId);
}

void IncomeExpenseEditScreen::LoadEntry(int code) {
    // A fresh entry ends any wait for a category created from an earlier one.
    g_DisplayState.resumeEntry = 0;
    // A fresh entry narrows the category picker: 4 for an income code, 8 for an expense code, 0
    // otherwise. Kept activations leave the filter as it was.
    if (auto* categories = dynamic_cast<CategoryPickerPopup*>(Screens().GetScreen(kCategoryPickerScreen)))
        categories->SetTypeFilter(code & kEntryKindIncome ? 4 : code & kEntryKindExpense ? 8 : 0);
    const CEOID current = g_DisplayState.currentTransactionId;
    // With no current id, or an id the data manager cannot find, there is no stored record.
    const TransactionRecord* stored = current != 0 ? g_DataManager.transactions.FindById(current) : nullptr;
    constexpr LONG kSide = kEntryKindIncome | kEntryKindExpense;
    // A code that names no side (an edit) takes the side of the record it loads; a new entry
    // without one (New on this screen) keeps the side and the title the screen had.
    LONG side = form_.GetEntryKind() & kSide;
    // Example: code 0 editing a stored expense takes the expense side from the record. Code 0 with
    // no record keeps the side the form already had.
    if (code & kSide)
        side = code & kSide;
    else if (stored)
        side = EntryKindOf(*stored);
    // An edit (code 0 with a record) takes its title from the record's side; every other code
    // names the title itself. Code 0 with no record leaves the title, since SetTitle ignores a
    // kind with no flag.
    SetTitle(code == 0 && stored ? side : code);
    modified_ = 0;
    // The edit split rows and the entry record are cleared before loading, so nothing of the
    // previous entry carries over.
    g_DataManager.editSplits.Clear();
    form_.entry.Reset();
    // The code's other flags, such as the template flag, are kept next to the chosen side.
    form_.SetEntryKind((code & ~kSide) | side);
    form_.Load(current);
    // Template mode is on only when the code carries the template flag.
    SetTemplateMode((code & kEntryKindTemplate) ? 1 : 0);
    // A new income or expense starts on the account shown, with its currency and wallet (a
    // template is given its account by the command that starts it).
    if (current == 0 && (code == kEntryKindIncome || code == kEntryKindExpense))
        form_.SetAccount(g_DisplayState.GetCurrentAccountId(), true, false);
}

void IncomeExpenseEditScreen::TakeOverSplitRows() {
    // The number of edit split rows becomes the split count. Zero rows leave the amount and
    // category untouched.
    form_.entry.hasSplits = static_cast<DWORD>(g_DataManager.editSplits.GetCount());
    if (form_.entry.hasSplits > 0) {
        // The rows' sum is multiplied by the entry's sign: if EntrySign gives -1, rows summing 30
        // show an amount of -30.
        form_.SetAmount(form_.EntrySign() * g_DataManager.editSplits.SumAmounts(), false);
        form_.SetCategory(form_.entry.categoryObjectId, false);
    }
}

void IncomeExpenseEditScreen::LoadSplitPage() {
    // The grid loads the rows stored under the entry's stored id, signed by the entry's side.
    // Nothing happens when the split screen is missing.
    if (auto* split = dynamic_cast<SplitScreen*>(Screens().GetScreen(kSplitPageScreen)))
        split->GetGrid().LoadSplits(form_.entry.storedId, form_.EntrySign());
}

void IncomeExpenseEditScreen::ActOnField(int child) {
    TransactionRecord& entry = form_.entry;
    switch (child) {
        case kFormStatus:
        case kFormStatusButton:
            LowerInputPanel();
            // With TPM_RETURNCMD the menu returns the chosen command rather than posting it; 0
            // (dismissed) changes nothing.
            if (const UINT state = TrackEntryMenu(kEntryStatusMenu, *form_.GetChild(kFormStatusButton),
                                                  TPM_RIGHTALIGN | TPM_RETURNCMD))
            {
                form_.SetStatus(static_cast<WORD>(state), true);
                modified_ = 1;
            }
            break;
        case kFormRefButton:
            LowerInputPanel();
            // The Ref button marks the entry modified even when its menu is dismissed.
            modified_ = 1;
            if (const UINT type = TrackEntryMenu(kEntryRefMenu, *form_.GetChild(kFormRefButton),
                                                 TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_RETURNCMD))
                form_.SetRefType(type, true);
            break;
        case kFormRef:
        case kFormPayee:
        case kFormCategory:
            // Typed fields are marked modified as soon as editing starts.
            modified_ = 1;
            EditEntryField(form_.GetChild(child), false);
            break;
        case kFormCurrency:
        case kFormCurrencyButton:
            LowerInputPanel();
            if (auto* picker = dynamic_cast<CurrencyPickerPopup*>(Screens().GetScreen(kCurrencyPickerScreen)))
                picker->SetSelectedCurrency(entry.currencyObjectId);
            if (const int chosen = RunEntryPicker(kCurrencyPickerScreen, form_, kFormCurrencyButton, kFormCurrency); chosen >= 0) {
                form_.SetCurrencyByIndex(chosen);
                // A new currency recalculates the rate.
                form_.UpdateRate(true);
                modified_ = 1;
            }
            break;
        case kFormWallet:
        case kFormWalletButton:
            LowerInputPanel();
            if (auto* picker = dynamic_cast<WalletPickerPopup*>(Screens().GetScreen(kWalletPickerScreen))) {
                // The wallet picker leaves out its entry for all wallets when it picks for an
                // entry.
                picker->includeAll = 0;
                picker->SetSelectedWallet(entry.walletObjectId);
            }
            if (const int chosen = RunEntryPicker(kWalletPickerScreen, form_, kFormWalletButton, kFormWallet); chosen >= 0) {
                form_.SetWalletByIndex(chosen);
                modified_ = 1;
            }
            break;
        case kFormAmount:
        case kFormRate:
            LowerInputPanel();
            modified_ = 1;
            // A split entry's amount is the total of its rows, which its page edits; its rate
            // is the entry's own.
            if (entry.hasSplits && child == kFormAmount) {
                LoadSplitPage();
                OpenEntryPage(kSplitPageScreen, kIncomeExpenseEditScreen, title_);
            } else {
                CalculateEntryField(form_.GetChild(child), child == kFormAmount);
            }
            break;
        case kFormDate:
            LowerInputPanel();
            if (auto* calendar = dynamic_cast<CalendarPopup*>(Screens().GetScreen(kCalendarScreen))) {
                // The calendar works on a copy of the date; the form changes only when a date is
                // chosen.
                if (DWORD date = entry.date; calendar->ChooseDate(form_.GetChild(kFormDate), date)) {
                    form_.SetDate(date, true);
                    modified_ = 1;
                }
            }
            break;
        case kFormAccount:
        case kFormAccountButton:
            LowerInputPanel();
            if (auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen))) {
                picker->SetSelectedAccount(entry.accountObjectId);
                if (RunEntryPicker(kAccountPickerScreen, form_, kFormAccountButton, kFormAccount) >= 0) {
                    // The account is read from the picker's selection, not from the returned
                    // position.
                    form_.SetAccount(picker->GetSelectedAccount(), true, true);
                    form_.UpdateRate(true);
                    modified_ = 1;
                    // A new account refills the similar list for that account.
                    RefillSimilar(form_.entry.accountObjectId, FilterTransferAccount | FilterKind);
                }
            }
            break;
        case kFormCategoryButton:
            LowerInputPanel();
            // For a split entry the Category button opens the split page instead of the category
            // picker.
            if (entry.hasSplits) {
                LoadSplitPage();
                Screens().ShowScreen(kSplitPageScreen, ScreenManager::kPush, 0, true);
            } else if (auto* picker = dynamic_cast<CategoryPickerPopup*>(Screens().GetScreen(kCategoryPickerScreen))) {
                CategoryListGrid* grid = picker->Grid();
                // The picker lists the kinds the activation chose (income, expense or all).
                grid->SetSelectedCategory(entry.categoryObjectId);
                if (RunEntryPicker(kCategoryPickerScreen, form_, kFormCategoryButton, kFormCategory) >= 0) {
                    // The category is read from the grid's selection after the picker returns a
                    // position.
                    form_.SetCategory(grid->GetSelectedCategory(), true);
                    modified_ = 1;
                }
            }
            break;
        case kFormPayeeButton:
            LowerInputPanel();
            if (auto* picker = dynamic_cast<PayeePickerPopup*>(Screens().GetScreen(kPayeePickerScreen))) {
                picker->Grid()->SetSelectedPayee(entry.payeeObjectId);
                if (RunEntryPicker(kPayeePickerScreen, form_, kFormPayeeButton, kFormPayee) >= 0) {
                    form_.SetPayee(picker->Grid()->GetSelectedPayee(), true);
                    modified_ = 1;
                    // Templates and entries alike.
                    RefillSimilar(form_.entry.accountObjectId, FilterTransferAccount);
                }
            }
            break;
        default:
            // Any other child only lowers the input panel.
            LowerInputPanel();
            break;
    }
}

void IncomeExpenseEditScreen::OnTabTapped(int tab) {
    // The split page works on the entry's rows, whichever page opens next.
    LoadSplitPage();
    switch (tab) {
        // Tab 0 is the entry itself, so tapping it opens nothing.
        case 1: OpenEntryPage(kSplitPageScreen, kIncomeExpenseEditScreen, title_); break;
        case 2: OpenEntryPage(kMemoPageScreen, kIncomeExpenseEditScreen, title_); break;
        case 3: OpenEntryPage(kMiscPageScreen, kIncomeExpenseEditScreen, title_); break;
        default: break;
    }
}

void IncomeExpenseEditScreen::OnSave() {
    // A field still being typed is committed before validation.
    CeInPlaceEdit::EndSharedEdit();
    // The form takes the screen's template flag just before it saves.
    form_.SetTemplateMode(templateFlag_);
    // The form schedules the recurrence wakeup once, with the entry stored.
    if (form_.ValidateAndSave()) {
        // A failed validation leaves the screen up and modified_ unchanged; the pop-ups close
        // either way.
        modified_ = 0;
        Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
    }
    EndEntryPopups();
    LowerInputPanel();
}

void IncomeExpenseEditScreen::OnCancel() {
    modified_ = 0;
    // Cancel goes back without storing anything.
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, false);
}

void IncomeExpenseEditScreen::OnNew() {
    modified_ = 0;
    // A zero current id makes the refresh with code 0 load a new entry of the side the form
    // already had.
    g_DisplayState.currentTransactionId = 0;
    Screens().RefreshCurrentScreen(0, false);
}

void IncomeExpenseEditScreen::OnDelete() {
    // modified_ clears only when the deletion went through.
    if (DeleteStoredEntry(form_.entry.objectId)) modified_ = 0;
}

void IncomeExpenseEditScreen::OnCopyFromPast() {
    if (!ConfirmCopyFromPast(form_.entry.objectId)) return;
    // The form's identity is saved before the refresh loads the source entry over it.
    const CEOID keptObjectId = form_.entry.objectId;
    const DWORD keptStoredId = form_.entry.storedId;
    // Code 0 loads the display state's current transaction (the source) into the form, which also
    // clears modified_.
    Screens().RefreshCurrentScreen(0, false);
    modified_ = 1;
    // The saved object and stored ids are put back, so storing writes this entry rather than the
    // source.
    form_.entry.objectId = keptObjectId;
    form_.entry.storedId = keptStoredId;
    // The edit split rows are re-keyed to this entry's stored id.
    g_DataManager.editSplits.SetTransactionId(keptStoredId);
}
