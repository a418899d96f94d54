/*
 * Runs the transaction list screen. It builds two grids, the register and the one-line list, plus
 * a top tab strip, a header button bar and a bottom tab strip, and shows one grid at a time in
 * panel 0. Activate picks the view from its activation code, ApplyView rebuilds the filter of that
 * view's grid and returns the grid, and ShowGrid puts it on screen again after a change of
 * account, view or data. Pen ups on the strips and buttons lead to the account picker, the Views
 * menu, other screens or the entry actions. The entry actions hand work to the entry screens
 * through g_DisplayState's current account and transaction.
 */
#include "screens/accounts/TransactionListScreen.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryDeletion.h"
#include "screens/accounts/EntryState.h"
#include "screens/accounts/IncomeExpenseEditScreen.h"
#include "screens/accounts/TransferEditScreen.h"
#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeScrollBar.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

// Set by Activate on every activation except a relayout, and set to 2 after a Views menu choice.
// ApplyView reads its bits 8, 16 and 4 to choose which templates the Templates view lists.
DWORD g_TransactionListCode = 0;

namespace {

// Popup menu ids for Screens().GetPopupMenu: the Views menu, the New menu of the other views, and
// the New menu of the Templates view.
constexpr int kViewsMenu = 4;
constexpr int kNewMenu = 28;
constexpr int kNewTemplateMenu = 29;

// Header button ids. OnShow puts them at bar positions 0 to 4 and 6, leaving position 5 empty, and
// OnPenUp dispatches on them.
constexpr int kButtonNew = 1;
constexpr int kButtonEdit = 2;
constexpr int kButtonDelete = 3;
constexpr int kButtonDuplicate = 4;
constexpr int kButtonInfo = 5;
constexpr int kButtonBack = 6;

// Template-view filters by the bits of the activation code: income, expense, transfer, all.
constexpr DWORD kIncomeTemplates = FilterIncome | FilterNotTransfer | FilterKind | FilterFlags;
constexpr DWORD kExpenseTemplates = FilterExpense | FilterNotTransfer | FilterKind | FilterFlags;
constexpr DWORD kTransferTemplates = FilterIsTransfer | FilterKind | FilterFlags;
// This is the whole test of the Detail, Payee and Category views and of the unfiltered Templates
// view. ApplyView adds FilterAccount to any of these tests when a single account is current.
constexpr DWORD kAllEntries = FilterKind | FilterFlags;

}  // namespace

TransactionListScreen::TransactionListScreen() = default;

// The screen owns only the two grids. Both start as nullptr, so destroying a screen whose
// CreateControls never ran deletes nothing.
TransactionListScreen::~TransactionListScreen() {
    delete list_;
    delete register_;
}

// Allocates four empty panel slots that OnShow fills and creates both grids with this screen as
// their owner. It then builds the strips, restores the saved sort and lists the five elements
// before the first OnShow(true).
void TransactionListScreen::CreateControls() {
    panels = new CeElementPanel*[4]{};
    panelCount = 4;
    register_ = new AccountRegisterGrid;
    list_ = new TransactionListGrid;
    register_->ownerScreen = this;
    list_->ownerScreen = this;
    // On the top strip, tab 0 has no text id because UpdateAccountTab writes the account name into
    // it, and tab 1 opens the Views menu. On the bottom strip, the bold third tab is this screen,
    // and OnPenUp takes no action on it.
    BuildFrame({{0, 168, 8, 4, &titleStyle_, 0}, {168, 232, 4, 20, &rightStyle_, kTextViews}},
               {{0, 77, 8, 4, &titleStyle_, kTextAccountsTab},
                {77, 154, 8, 4, &titleStyle_, kTextCategoriesTab},
                {154, 232, 0, 4, &boldStyle_, kTextTransactionsTab}});
    // The sort order of the last run, when both values are there.
    CeRegKey key(1);
    DWORD field = 0, direction = 0;
    // The sort is replaced only when the key opens and both values read back. A missing value
    // leaves the collection's current order untouched.
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) == 0 && key.QueryDword(L"TLSortField", &field) == 0 &&
        key.QueryDword(L"TLSortMode", &direction) == 0) {
        g_DataManager.transactions.sortField = static_cast<LONG>(field);
        g_DataManager.transactions.sortDirection = static_cast<LONG>(direction);
        g_DataManager.transactions.Sort();
    }
    elements = new CeElement*[5]{register_, list_, topStrip_, headerBar_, bottomStrip_};
    elementCount = 5;
    OnShow(true);
}

void TransactionListScreen::OnShow(bool flag) {
    // Panels 9, 5, 6 and 8 become slots 0 to 3. Slot 0 holds the shown grid, slot 2 the header
    // bar, and Activate hands slots 1 to 3 to PlaceFrame.
    const int panelIds[4] = {9, 5, 6, 8};
    for (int i = 0; i < 4; ++i) panels[i] = Screens().GetElementPanel(panelIds[i]);
    CeScreen::OnShow(flag);
    const LONG s = LayoutScale();
    // Counts the rows that fit below 128 scaled units of chrome, at 12 units per row, truncated.
    // With scale 1 and a 268-pixel work area this gives (268 - 128) / 12 = 11 rows. Both grids get
    // the same count, so a change of view keeps the list height.
    const int visibleRows = (g_WorkAreaHeight - 128 * s) / (12 * s);
    register_->SetUpRows(visibleRows, g_WorkAreaWidth);
    list_->SetUpRows(visibleRows, g_WorkAreaWidth);
    LayOutHeaderBar(flag,
                    {{0, kButtonNew}, {1, kButtonEdit}, {2, kButtonDelete}, {3, kButtonDuplicate}, {4, kButtonInfo},
                     {6, kButtonBack}},
                    panels[2], register_->bounds.Height());
    // On hide, both grids return to their first record, so the next showing starts at the top.
    if (!flag) register_->topRecord = list_->topRecord = 0;
}

TransactionGrid* TransactionListScreen::ApplyView() {
    DWORD account = g_DisplayState.GetCurrentAccountId();
    // Id 0 means no current account and is treated like the all-accounts id, both here and in
    // PickAccount's comparison.
    if (account == 0) account = kAllAccountsId;
    const DWORD accountTest = account != kAllAccountsId ? DWORD(FilterAccount) : DWORD(0);
    register_->viewCopy = list_->viewCopy = view_;
    if (view_ == kDetailView) {
        // Reset comes first in each branch because it would clear the fields set after it. Only
        // the returned grid's filter is rebuilt; the other grid keeps its old filter.
        register_->filter.Reset();
        register_->filter.accountObjectId = account;
        register_->filter.flagMask = kShownEntryFlags;
        register_->filter.tests = kAllEntries | accountTest;
        register_->filter.kind = 0;
        return register_;
    }
    TransactionFilter& filter = list_->filter;
    if (view_ == kPayeeView || view_ == kCategoryView) {
        list_->SetSecondColumn(view_ == kPayeeView ? 0 : 1);
        filter.Reset();
        filter.accountObjectId = account;
        filter.flagMask = kShownEntryFlags;
        filter.kind = 0;
        // Tap-and-hold is enabled and template pick mode cleared here. The Templates branch below
        // leaves both as Activate set them.
        list_->tapAndHold = 1;
        list_->SetTemplatePickMode(false);
        filter.tests = kAllEntries | accountTest;
        return list_;
    }
    list_->SetSecondColumn(1);
    filter.Reset();
    filter.accountObjectId = account;
    // Kind 1 selects templates; the other views use kind 0, which excludes them.
    filter.kind = 1;
    list_->ownerScreen = this;
    filter.flagMask = kShownEntryFlags;
    DWORD tests = kAllEntries;
    // The bits are tested in order, 8 income, 16 expense, 4 transfer, so code 24 lists income
    // templates only. Code 2 has none of them and lists every template.
    if (g_TransactionListCode & 8)
        tests = kIncomeTemplates;
    else if (g_TransactionListCode & 16)
        tests = kExpenseTemplates;
    else if (g_TransactionListCode & 4)
        tests = kTransferTemplates;
    filter.tests = tests | accountTest;
    return list_;
}

void TransactionListScreen::ShowGrid(TransactionGrid* grid) {
    const LONG s = LayoutScale();
    // Only the register's scroll bar is hidden here, whichever grid is about to be shown.
    HideListScrollBar(*register_);
    // The grid goes into panel 0 just below the top strip, offset 4 by 3 scaled units from the
    // popup origin, the same place Activate uses.
    PlaceInPanel(panels[0], *grid, popupX + 4 * s, popupY + 3 * s + topStrip_->bounds.Height());
    ShowWindow(panels[0]->GetHandle(), SW_SHOW);
    grid->Layout(true);
}

void TransactionListScreen::UpdateAccountTab(bool redraw) {
    CeElement* tab = topStrip_->GetChild(0);
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    // No current account, the all-accounts id, or an id that is no longer found all fall back to
    // the localized all-accounts name.
    const AccountRecord* found = account == 0 || account == kAllAccountsId ? nullptr
                                                                           : g_DataManager.accounts.FindById(account);
    if (found)
        tab->text = found->name;
    else
        tab->text = LoadLocalizedString(kTextAllAccountsName);
    // Activate passes false while it places the whole frame; PickAccount passes true.
    if (redraw) tab->Invalidate(true);
}

void TransactionListScreen::Activate(bool active, int code) {
    const LONG s = LayoutScale();
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    HMENU views = Screens().GetPopupMenu(kViewsMenu);
    // Positions 0 to 5 are all unchecked by position, so no earlier check survives. Then only the
    // current view's item is checked by its command id.
    for (UINT position = 0; views && position <= 5; ++position)
        CheckMenuItem(views, position, MF_BYPOSITION | MF_UNCHECKED);
    // A relayout keeps the view; any other activation chooses it by the code.
    if (!ScreenManager::KeepsWhatIsShown(*this, code)) {
        // Code bit 2 opens the Templates view in pick mode with tap-and-hold off, remembering the
        // view it replaced; any other code returns to that view. From the Payee view, code 2
        // stores 2 in savedView_ and shows view 5, and a later code 0 shows Payee again. The guard
        // keeps a second code-2 activation from storing 5.
        if (code & 2) {
            list_->SetTemplatePickMode(true);
            list_->tapAndHold = 0;
            if (view_ != kTemplatesView) savedView_ = view_;
            view_ = kTemplatesView;
        } else {
            list_->tapAndHold = 1;
            view_ = savedView_;
            list_->SetTemplatePickMode(false);
        }
        // The code is stored only when this activation chooses the view, so ApplyView's template
        // filter follows the code that chose it.
        g_TransactionListCode = static_cast<DWORD>(code);
    }
    if (views) CheckMenuItem(views, static_cast<UINT>(view_), MF_BYCOMMAND | MF_CHECKED);
    TransactionGrid* grid = ApplyView();
    // Activation places the frame, the account name and the grid. Deactivation hides the grid's
    // scroll bar and empties the four panels, panel 1 first.
    if (active) {
        PlaceFrame(panels[1], panels[3], panels[2], register_->bounds.Height());
        UpdateAccountTab(false);
        PlaceInPanel(panels[0], *grid, popupX + 4 * s, popupY + 3 * s + topStrip_->bounds.Height());
        grid->Layout(false);
        // The entry screens take the all-accounts row out of the shared picker; here it is
        // offered again.
        if (auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen)))
            picker->SetIncludeAllAccounts(true);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        HideListScrollBar(*grid);
        for (int i : {1, 0, 2, 3})
            if (panels[i]) panels[i]->RemoveAllElements();
    }
    ShowListMenuBar(active);
}

bool TransactionListScreen::OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) {
    if (element == bottomStrip_) {
        const int tab = bottomStrip_->HitTest(x, y);
        // Tab 2 is this screen and does nothing.
        if (tab == 0) Screens().ShowScreen(kHomeScreen, ScreenManager::kPush, 0, true);
        if (tab == 1) Screens().ShowScreen(kCategoryListScreen, ScreenManager::kPush, 0, true);
    } else if (element == headerBar_) {
        // The bar handles the release first, so GetPressedButton reports the button under the pen.
        // An action runs only when that button equals penDownButton_, so a press that slides onto
        // another button does nothing.
        headerBar_->OnPenUp(keyFlags, x, y, element, reserved);
        const int button = headerBar_->GetPressedButton();
        if (button >= 0 && button == penDownButton_) {
            switch (button) {
            case kButtonNew: {
                RECT origin{0, 0, 0, 0};
                // Point (0,0) of the bar is mapped to screen coordinates. The New menu is centered
                // and bottom-aligned on that point, so it opens above it.
                headerBar_->MapFromPanel(origin, true);
                ShowNewMenu(origin.left, origin.top);
                break;
            }
            case kButtonEdit: EditSelected(view_); break;
            case kButtonDelete: DeleteSelected(); break;
            case kButtonDuplicate: CopyAndEditSelected(); break;
            case kButtonInfo:
                if (view_ == kPayeeView || view_ == kCategoryView) {
                    list_->SetSecondColumn(view_ == kPayeeView ? 0 : 1);
                    list_->ShowSelectedDetails();
                } else if (view_ == kTemplatesView) {
                    // The template view keeps its category column.
                    list_->ShowSelectedDetails();
                } else {
                    register_->ShowSelectedDetails();
                }
                break;
            case kButtonBack: Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true); break;
            default: break;
            }
        }
    } else if (element == topStrip_) {
        const int tab = topStrip_->HitTest(x, y);
        // The account tab and the Views tab act only when the pen is released on the tab that was
        // pressed.
        if (tab == penDownTab_ && tab == 0) PickAccount();
        if (tab == penDownTab_ && tab == 1) TrackViewsMenu();
    }
    // Every pen up ends the tap and reports itself handled, whatever element it hit.
    EndTap();
    return true;
}

void TransactionListScreen::PickAccount() {
    auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen));
    // Without an account picker screen nothing happens.
    if (!picker) return;
    picker->SetSelectedAccount(g_DisplayState.GetCurrentAccountId());
    // A choice makes the account picked current; a hold ends the picker by the program, with
    // no choice, but has made the held account current for its menu. Either way the list and
    // its title follow the current account, so that they name what the screen's own actions
    // (Views, New, Delete) act on. An action of the hold menu that went to another screen
    // leaves this one to its next activation.
    if (RunPicker(*picker, topStrip_->GetChild(0)) >= 0)
        g_DisplayState.SetCurrentAccountId(picker->GetSelectedAccount());
    // If a hold-menu action has moved to another screen, this one is left alone.
    if (Screens().GetCurrentScreenId() != kTransactionListScreen) return;
    DWORD current = g_DisplayState.GetCurrentAccountId();
    if (current == 0) current = kAllAccountsId;
    // The comparison uses the shown grid's filter, since only that grid was rebuilt last. An
    // unchanged account skips the relayout and the tab redraw.
    const TransactionGrid* shown = view_ == kDetailView ? static_cast<TransactionGrid*>(register_) : list_;
    if (current == shown->filter.accountObjectId) return;
    ShowGrid(ApplyView());
    UpdateAccountTab(true);
}

void TransactionListScreen::TrackViewsMenu() {
    HMENU menu = Screens().GetPopupMenu(kViewsMenu);
    const int chosen = TrackTabMenu(menu);
    // Cancel (0), any value outside 1 to 5, or the current view changes nothing.
    if (chosen < 1 || chosen > 5 || chosen == view_) return;
    // Code 2 has none of bits 4, 8 and 16, so a Templates view chosen here lists every template.
    g_TransactionListCode = 2;
    CheckMenuItem(menu, static_cast<UINT>(view_), MF_BYCOMMAND | MF_UNCHECKED);
    // Setting savedView_ as well makes a later activation without code bit 2 return to this view.
    view_ = savedView_ = chosen;
    CheckMenuItem(menu, static_cast<UINT>(view_), MF_BYCOMMAND | MF_CHECKED);
    ShowGrid(ApplyView());
}

bool TransactionListScreen::HasAccount() const {
    // A count above zero lets the entry actions go on; otherwise the user is told an account is
    // needed.
    if (g_DataManager.accounts.GetCount(false) > 0) return true;
    ShowLocalizedMessage(kTextNeedAnAccount, kTextProductName, 0);
    return false;
}

void TransactionListScreen::ShowNewMenu(int x, int y) {
    if (!HasAccount()) return;
    HMENU menu = Screens().GetPopupMenu(view_ == kTemplatesView ? kNewTemplateMenu : kNewMenu);
    if (!menu) return;
    // With TPM_RETURNCMD the call returns the chosen command id, or 0 when the menu is dismissed.
    const int chosen = static_cast<int>(
        TrackPopupMenuEx(menu, TPM_CENTERALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, x, y, g_BackgroundWindow, nullptr));
    if (chosen <= 0) return;
    // In the Templates menu, 1, 2 and 3 create expense, income and transfer templates through the
    // main frame, skipped when it is absent, and 5 creates a plain transfer. Items 4 and 6
    // reactivate this screen with code 2, the Templates view in pick mode, where a tapped template
    // becomes the new entry.
    if (view_ == kTemplatesView) {
        if (g_MainFrame && chosen == 1) g_MainFrame->NewExpenseTemplate();
        if (g_MainFrame && chosen == 2) g_MainFrame->NewIncomeTemplate();
        if (g_MainFrame && chosen == 3) g_MainFrame->NewTransferTemplate();
        if (chosen == 5) NewTransfer();
        if (chosen == 4 || chosen == 6) Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 2, true);
        return;
    }
    // In the other views, 1 is expense, 3 income and 5 transfer, and 2, 4 and 6 lead to template
    // pick mode as above.
    if (chosen == 1) NewExpense();
    if (chosen == 3) NewIncome();
    if (chosen == 5) NewTransfer();
    if (chosen == 2 || chosen == 4 || chosen == 6) Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 2, true);
}

void TransactionListScreen::NewIncome() { NewIncomeOrExpense(kEntryKindIncome); }

void TransactionListScreen::NewExpense() { NewIncomeOrExpense(kEntryKindExpense); }

void TransactionListScreen::NewTransaction() { NewIncomeOrExpense(0); }

void TransactionListScreen::NewIncomeOrExpense(int code) {
    if (!HasAccount()) return;
    // The account is read before ShowScreen. The cleared transaction id makes the entry screen
    // start on a new, empty entry.
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(kIncomeExpenseEditScreen, ScreenManager::kPush, code, true);
    // The account is set after ShowScreen, so the screen's activation runs first and the current
    // account then fills the form.
    if (auto* screen = dynamic_cast<IncomeExpenseEditScreen*>(Screens().GetScreen(kIncomeExpenseEditScreen)))
        screen->GetForm().SetAccount(account, true, false);
}

void TransactionListScreen::NewTransfer() {
    if (!HasAccount()) return;
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(kTransferEditScreen, ScreenManager::kPush, 0, true);
    // As with income and expense, the current account becomes the transfer's source after the
    // screen has activated.
    if (auto* screen = dynamic_cast<TransferEditScreen*>(Screens().GetScreen(kTransferEditScreen)))
        screen->GetForm().SetFromAccount(account, true, false);
}

void TransactionListScreen::EditSelected(int view) {
    const DWORD current = g_DisplayState.currentTransactionId;
    // With nothing selected, an information message appears and the screen stays.
    if (current == 0) {
        ShowLocalizedMessage(kTextSelectToEdit, kTextProductName, MB_ICONINFORMATION);
        return;
    }
    const TransactionRecord* entry = g_DataManager.transactions.FindById(current);
    // A transfer opens the transfer screen; any other entry, or an id no longer found, opens the
    // income and expense screen. The Templates view passes code 2, the other views 0.
    const int screen = entry && entry->IsTransfer() ? kTransferEditScreen : kIncomeExpenseEditScreen;
    Screens().ShowScreen(screen, ScreenManager::kPush, view == kTemplatesView ? 2 : 0, true);
}

void TransactionListScreen::CopyAndEditSelected() {
    const DWORD current = g_DisplayState.currentTransactionId;
    if (current == 0) {
        ShowLocalizedMessage(kTextSelectToCopy, kTextProductName, 0);
        return;
    }
    // The beep comes before the lookup. A template's copy stays a template, and an id that is no
    // longer found ends the action after the beep.
    MessageBeep(0xFFFFFFFF);
    const TransactionRecord* entry = g_DataManager.transactions.FindById(current);
    if (!entry) return;
    NewFromRecord(*entry, entry->templateKind != 0);
}

void TransactionListScreen::NewFromRecord(const TransactionRecord& record, bool asTemplate) {
    // The screen's activation reloads the collection's records: work on a copy of the source.
    const TransactionRecord source = record;
    const int code = asTemplate ? 2 : 0;
    const DWORD now = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
    // The screen's activation loaded the source, recurrence included: the copy goes on in the
    // source's recurrence and is stored as a new entry.
    if (source.IsTransfer()) {
        auto* screen = dynamic_cast<TransferEditScreen*>(Screens().GetScreen(kTransferEditScreen));
        Screens().ShowScreen(kTransferEditScreen, ScreenManager::kPush, code, true);
        if (!screen) return;
        TransferForm& form = screen->GetForm();
        CopyTransactionRecord(form.record, source);
        // Zeroed ids make saving store a new entry instead of changing the source. The date
        // becomes the current time in hours.
        form.record.objectId = 0;
        form.record.storedId = 0;
        form.SetDate(now, true);
        g_DisplayState.currentTransactionId = 0;
        screen->SetTitle();
        return;
    }
    auto* screen = dynamic_cast<IncomeExpenseEditScreen*>(Screens().GetScreen(kIncomeExpenseEditScreen));
    Screens().ShowScreen(kIncomeExpenseEditScreen, ScreenManager::kPush, code, true);
    if (!screen) return;
    TransactionForm& form = screen->GetForm();
    CopyTransactionRecord(form.entry, source);
    form.entry.objectId = 0;
    form.entry.storedId = 0;
    // The split editor is detached from the source's id. The form is marked modified so the copy
    // counts as unsaved.
    g_DataManager.editSplits.SetTransactionId(0);
    form.SetDate(now, true);
    screen->MarkModified();
    // With no current transaction, the new entry has no id of its own yet. The title names a
    // template or the source's own kind.
    g_DisplayState.currentTransactionId = 0;
    screen->SetTitle(asTemplate ? kEntryKindTemplate : EntryKindOf(source));
}

void TransactionListScreen::DeleteSelected() {
    const DWORD current = g_DisplayState.currentTransactionId;
    // Unlike Edit and Duplicate, an empty selection returns without a message.
    if (current == 0) return;
    MessageBeep(0xFFFFFFFF);
    if (ScreenManager::AskStandardQuestion(0) != IDYES) return;
    // The delete sorts the list and recomputes the totals itself: nothing is read again. A
    // delete that is not stored keeps the entry selected.
    if (DeleteEntryOrTell(current)) g_DisplayState.currentTransactionId = 0;
    // The view is applied and shown again whether or not the delete was stored.
    ShowGrid(ApplyView());
}
