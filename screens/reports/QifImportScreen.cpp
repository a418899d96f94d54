/*
 * Shows the staged QIF rows, those in the data manager's import rows that carry the staged flag,
 * together with the options form. When no row shows, a hint stands in place of the list. The rows
 * appear either in a register grid or in a line grid, and the view chosen in the actions menu
 * picks one as current_. ImportFile reads a file into staging; AcceptAll and the menu check the
 * form's choices, ask whether to clear the target register, and then accept the rows into the
 * chosen account. Leaving with rows, clearing the list, or changing a format while rows show all
 * empty the staging.
 */
#include "screens/reports/QifImportScreen.h"

#include "screens/reports/ChartScreenParts.h"
#include "screens/reports/DocumentFileDialog.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <data/DataManager.h>

#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeScrollBar.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

// The all-accounts choice: SelectViewList adds no account test for it, and Activate falls back to
// it.
constexpr DWORD kAllAccounts = 0xFFFFFFFFu;

// Returns the pressed button; callers compare it with IDYES and IDNO, and any other value counts
// as neither.
int Message(UINT textId, UINT style) { return ShowLocalizedMessage(textId, kTextProductName, style); }

// A text made of values (a summary, a note) under the product's name.
void ShowText(const CeString& text, UINT style) {
    // Without a main frame the box has no owner window.
    HWND owner = g_MainFrame ? g_MainFrame->GetHandle() : nullptr;
    MessageBoxW(owner, text.GetText(), LoadLocalizedString(kTextProductName).GetText(), MB_OK | style);
}

}  // namespace

QifImportScreen::~QifImportScreen() {
    delete register_;
    delete lines_;
    delete hint_;
    delete form_;
}

// Every panel and element slot starts null. Both grids show the same import rows, so switching
// views changes only how the staged rows are laid out. The register is current until a view is
// chosen, and OnShow(true) then does the first layout.
void QifImportScreen::CreateControls() {
    panelCount = 5;
    panels = new CeElementPanel*[5]{};
    elementCount = 6;
    elements = new CeElement*[6]{};
    form_ = new QifImportOptionsForm;
    BuildStrips(33043, form_);
    hintStyle_ = headerStyle_;
    hintStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    hintStyle_.textColor = 0xFF0000;
    register_ = new AccountRegisterGrid;
    lines_ = new TransactionListGrid;
    for (TransactionGrid* list : {static_cast<TransactionGrid*>(register_), static_cast<TransactionGrid*>(lines_)}) {
        list->SetTransactionList(&g_DataManager.importRows);
        list->ownerScreen = this;
    }
    current_ = register_;
    hint_ = new CeCompositeElement;
    hint_->style = &hintStyle_;
    hint_->SetChildCount(1);
    hint_->GetChild(0)->style = &hintStyle_;
    hint_->GetChild(0)->text = LoadLocalizedString(kTextQifFileHint);
    hint_->SetListener(this);
    elements[0] = register_;
    elements[1] = lines_;
    elements[2] = hint_;
    elements[3] = header_;
    elements[4] = title_;
    elements[5] = form_;
    OnShow(true);
}

void QifImportScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    panels[1] = Screens().GetElementPanel(8);
    ShowStrips(2, 232 * s, W > H ? 59 : 77, flag);
    form_->BuildChildren(0, flag);
    form_->SetListener(this);

    // Worked example with s = 1, W = 240 and H = 320: H > W, so (320 - 174) / 12 gives 12 rows;
    // the register is then 149 high and the line grid 146.
    const int rows = (H - (H > W ? 174 : 150) * s) / (12 * s);
    SizeEditForm(*register_, rows * 12 + 5);
    SizeEditForm(*lines_, rows * 12 + 2);
    register_->SetUpRows(rows, W);
    lines_->SetUpRows(rows, W);

    // The hint stands where the list is only while the list shows no row; otherwise its panel
    // takes no room, so that it covers no row, not even as an empty band.
    if (ShowsRows()) {
        EmptyPanel(panels[1]);
        if (panels[1])
            SetWindowPos(panels[1]->GetHandle(), nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        hint_->bounds.Set(0, 0, 0, 0);
    } else {
        hint_->bounds.Set(0, 0, W - 16 * s, 18 * s);
        hint_->frameRect = hint_->bounds;
        hint_->textRect = hint_->bounds;
        CeElement* text = hint_->GetChild(0);
        text->bounds = hint_->bounds;
        text->textRect.Set(8 * s, s, W - 20 * s, 17 * s);
    }
    // On a plain re-show, both grids scroll back to their first record.
    if (!flag) register_->topRecord = lines_->topRecord = 0;
}

void QifImportScreen::SelectViewList() {
    // Views 2 and 3 use the line grid, with second column 0 for view 2 and 1 for view 3. Any other
    // view uses the register.
    current_ = view == 2 || view == 3 ? static_cast<TransactionGrid*>(lines_) : register_;
    if (view == 2 || view == 3) lines_->SetSecondColumn(view == 2 ? 0 : 1);
    TransactionFilter& filter = current_->filter;
    filter.Reset();
    // Only the staged flag is tested, plus the account when a single account is chosen.
    filter.tests = FilterFlags;
    filter.flagMask = kQifStaged;
    if (account != kAllAccounts) {
        filter.tests |= FilterAccount | FilterAccountOrNone;
        filter.accountObjectId = account;
    }
}

void QifImportScreen::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (active) {
        // What a read made for rows that a kill took is dropped at the next visit.
        g_QifEngine.DropLeftovers();
        account = g_DisplayState.GetQifAccountId();
        // A stored 0, or an account that no longer exists, becomes all accounts. It is written
        // back so that later visits agree.
        if (account == 0 || (account != kAllAccounts && !g_DataManager.accounts.FindById(account))) account = kAllAccounts;
        g_DisplayState.SetQifAccountId(account);
        SelectViewList();
        const AccountRecord* record = g_DataManager.accounts.FindById(account);
        header_->GetChild(0)->text = record ? CeString(record->name) : CeString();
        // The hint is placed only while the list is empty, matching OnShow.
        if (!ShowsRows()) PlaceInPanel(panels[1], *hint_, popupX + 8 * s, popupY + 50 * s);
        PlaceStrips(2, *current_, 5 * s + lines_->bounds.Height());
        // Settings load before the layout, so the wallet and currency shown match the display
        // state.
        form_->LoadSettings();
        current_->Layout(false);
        if (auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen))) {
            picker->SetIncludeAllAccounts(true);
            picker->SetSelectedAccount(account);
        }
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        SelectViewList();
        EmptyStrips(*current_);
    }
    if (MainFrame* frame = g_MainFrame) {
        frame->ShowCancelButton(active);
        frame->ShowDeleteButton(active);
        frame->ShowSelectAllButton(active);
        frame->ShowOpenButton(active);
        frame->ShowInfoButton(active);
        frame->ShowHelpButton(active);
        frame->ShowSpacerButton(active);
        // The main menu button shows whether the screen is active or not; the other buttons follow
        // active.
        frame->ShowMainMenuButton(true);
        frame->ShowEditMenu(false);
    }
}

bool QifImportScreen::ShowsRows() const {
    // Layout runs first, so the answer reflects the current filter and the current staging.
    // Callers rely on this after reads and clears.
    current_->Layout(false);
    // The filter passes the emptied entries that accepted and deleted rows leave; they take no row.
    return current_->RecordAt(0) != nullptr;
}

void QifImportScreen::ClearImportList() {
    g_QifEngine.ClearStaging();
    // With no current row, DeleteSelectedRow does nothing until a row is chosen again.
    g_DisplayState.currentTransactionId = 0;
    // A failure keeps them for the next visit.
    g_QifEngine.DropLeftovers();
}

void QifImportScreen::OnClose() {
    if (ShowsRows()) {
        MessageBeep(0);
        // Only Yes leaves: No, or a message the program ended, stays with the rows.
        if (Message(kTextLeaveWithStagedRows, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
        ClearImportList();
    }
    // Rows deleted one by one leave what was made for them too.
    g_QifEngine.DropLeftovers();
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
}

void QifImportScreen::ImportFile() {
    // The buffer holds 256 characters and starts with the name the dialog proposes.
    wchar_t path[256] = L"UQIF";
    OPENFILENAMEW dialog = MakeDocumentFileDialog(path, kQifFileFilter, L"UQIF");
    if (!OpenFileDialog(&dialog)) return;
    const QifReadResult read = g_QifEngine.ReadFile(path, kQifStaged, true);
    // Asked to end meanwhile: the program ends as its Exit does, nothing of the file kept.
    if (read.error == QifError::Ended) return;
    // The summary tells what was read, created and left out, or which line refused the file.
    ShowText(read.Describe(), read.Ok() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    if (!read.Ok()) return;
    // The staged rows are reloaded and laid out before the relayout, so that ShowsRows sees them.
    g_DataManager.Reload(true, false);
    current_->Layout(false);
    // The list takes the hint's place.
    Screens().RelayoutCurrentScreen();
}

void QifImportScreen::DeleteSelectedRow() {
    const DWORD row = g_DisplayState.currentTransactionId;
    // 0 means no row is selected.
    if (row == 0) return;
    MessageBeep(0);
    if (ScreenManager::AskStandardQuestion(0) != IDYES) return;
    g_QifEngine.DeleteStagedRow(row);
    g_DisplayState.currentTransactionId = 0;
    Screens().RefreshCurrentScreen(0, false);
}

void QifImportScreen::ShowSelectedDetails() {
    // The same view-to-column mapping as in SelectViewList, set again before the details are
    // shown.
    if (current_ == lines_) lines_->SetSecondColumn(view == 2 ? 0 : 1);
    current_->ShowSelectedDetails();
}

void QifImportScreen::AcceptAll() {
    // Stops on a refusal, a cancelled question or a failed write.
    if (!ImportAll(account)) return;
    // Accepted rows leave emptied entries, so only live rows count. When none remain, the screen
    // clears staging and goes back.
    if (g_DataManager.importRows.CountLive() == 0) {
        Message(kTextAllAccepted, MB_ICONINFORMATION);
        ClearImportList();
        Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
        return;
    }
    current_->Layout(true);
}

// Returns the text id of the first reason the accept cannot run, or 0 when it is ready.
UINT QifImportScreen::CheckImportAccounts(DWORD target) const {
    const QifImportChoice choice{form_->walletStoredId, form_->walletObjectId, form_->currencyStoredId,
                                 form_->currencyObjectId};
    switch (g_QifEngine.CheckAccept(target, choice)) {
    case QifAcceptCheck::NoAccount: return kTextSelectImportAccount;
    case QifAcceptCheck::NoWallet: return kTextSpecifyImportWallet;
    case QifAcceptCheck::NoCurrency: return kTextSpecifyImportCurrency;
    case QifAcceptCheck::NothingToImport: return kTextNothingToImport;
    case QifAcceptCheck::Ready: break;
    }
    return 0;
}

// Yes clears: the range is computed first, then the changed-rows question is asked. No means
// nothing is cleared. Any other answer, such as a closed box, cancels with false. Worked example:
// Yes and then No gives All; Yes and then Yes gives KeepChanged.
bool QifImportScreen::ClearRegisterFirst(DWORD target, QifClearMode& mode) {
    const int clear = Message(kTextClearRegisterFirst, MB_YESNO | MB_ICONEXCLAMATION);
    if (clear == IDNO) {
        mode = QifClearMode::None;
        return true;
    }
    if (clear != IDYES) return false;
    g_QifEngine.ComputeImportRange(target, importFirst, importLast);
    mode = QifClearMode::All;
    if (!g_QifEngine.HasChangedInRange(target)) return true;
    const int keep = Message(kTextModifiedNotExported, MB_YESNO);
    if (keep != IDYES && keep != IDNO) return false;
    if (keep == IDYES) mode = QifClearMode::KeepChanged;
    return true;
}

bool QifImportScreen::ImportInto(DWORD target, QifClearMode mode) {
    const QifImportChoice choice{form_->walletStoredId, form_->walletObjectId, form_->currencyStoredId,
                                 form_->currencyObjectId};
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(target, choice, mode);
    if (!accepted.ok) {
        // A run ended by a request to quit shows no failure message.
        if (!accepted.ended) Message(WriteFailureText(accepted.error, kTextImportNotStored), MB_ICONEXCLAMATION);
        return false;
    }
    // Notes from the accept, if any, are shown before the data is reloaded.
    if (const CeString notes = accepted.Notes(); !notes.IsEmpty()) ShowText(notes, MB_ICONINFORMATION);
    g_DataManager.Reload(false, false);
    return true;
}

bool QifImportScreen::ImportAll(DWORD target) {
    if (const UINT stop = CheckImportAccounts(target)) {
        // The missing-account message uses a plain OK box; the other refusals use an information
        // icon.
        Message(stop, stop == kTextSelectImportAccount ? MB_OK : MB_ICONINFORMATION);
        return false;
    }
    QifClearMode mode = QifClearMode::None;
    if (!ClearRegisterFirst(target, mode)) return false;
    return ImportInto(target, mode);
}

void QifImportScreen::OnActionsMenu() {
    HMENU menu = Screens().GetPopupMenu(8);
    if (!menu) return;
    const int chosen = TrackActionsMenu(menu);
    // Items 1 to 3 are views and act only when they differ from the current one; 5 accepts all
    // rows; 7 clears the list.
    if (chosen >= 1 && chosen <= 3 && chosen != view) {
        TickView(menu, chosen);
        EmptyPanel(panels[0]);
        SelectViewList();
        const LONG s = g_DisplayState.displayScale;
        PlaceInPanel(panels[0], *current_, popupX + 4 * s, popupY + 21 * s);
        current_->Layout(true);
        Screens().RefreshCurrentScreen(0, false);
    } else if (chosen == 5) {
        MessageBeep(0);
        ImportAll(account);
        Screens().RefreshCurrentScreen(0, false);
    } else if (chosen == 7) {
        ClearImportList();
        // The list is now empty, so its scroll bar is hidden.
        if (current_->vScrollBar) ShowWindow(current_->vScrollBar->GetHandle(), SW_HIDE);
        Screens().RefreshCurrentScreen(0, false);
    }
}

bool QifImportScreen::MayChangeFormat(int chosen, int current) {
    // With rows staged under the old format, the user is asked to clear them first; No keeps the
    // old format.
    if (chosen == current || !ShowsRows()) return true;
    if (Message(kTextClearImportList, MB_YESNO) != IDYES) return false;
    ClearImportList();
    SelectViewList();
    current_->Layout(true);
    return true;
}

void QifImportScreen::ChooseFormat(bool number) {
    const int arrow = number ? QifImportOptionsForm::kNumberArrow : QifImportOptionsForm::kDateArrow;
    const int chosen = static_cast<int>(TrackChartMenu(number ? 19 : 18, *form_->GetChild(arrow), TPM_RIGHTALIGN));
    // 0 means the menu was dismissed.
    if (chosen == 0) return;
    if (!MayChangeFormat(chosen, number ? form_->numberFormat : form_->dateFormat)) return;
    if (number)
        form_->SetNumberFormat(chosen);
    else
        form_->SetDateFormat(chosen);
    // Runs after the Set call, because StoreFormats reads the shown values.
    form_->StoreFormats();
}

void QifImportScreen::RunFormPicker(bool currency) {
    CeScreen* picker = Screens().GetScreen(currency ? kCurrencyPickerScreen : kWalletPickerScreen);
    if (!picker) return;
    if (auto* currencies = dynamic_cast<CurrencyPickerPopup*>(picker))
        currencies->SetSelectedCurrency(form_->currencyObjectId);
    // The wallet picker is shown without its all-wallets entry, which is the index
    // SetWalletByIndex expects.
    if (auto* wallets = dynamic_cast<WalletPickerPopup*>(picker)) wallets->includeAll = 0;
    LowerInputPanel();
    const int chosen = RunPicker(
        *picker, form_->GetChild(currency ? QifImportOptionsForm::kCurrencyArrow : QifImportOptionsForm::kWalletArrow),
        form_->GetChild(currency ? QifImportOptionsForm::kCurrencyValue : QifImportOptionsForm::kWalletValue));
    // A negative result means the picker was cancelled and the choice stays.
    if (chosen < 0) return;
    if (currency)
        form_->SetCurrencyByIndex(chosen);
    else
        form_->SetWalletByIndex(chosen);
}

void QifImportScreen::OnFormTap(int child) {
    // Taps on a value and on its arrow do the same thing; labels and other children are ignored.
    switch (child) {
    case QifImportOptionsForm::kCurrencyValue:
    case QifImportOptionsForm::kCurrencyArrow: RunFormPicker(true); break;
    case QifImportOptionsForm::kWalletValue:
    case QifImportOptionsForm::kWalletArrow: RunFormPicker(false); break;
    case QifImportOptionsForm::kDateValue:
    case QifImportOptionsForm::kDateArrow: ChooseFormat(false); break;
    case QifImportOptionsForm::kNumberValue:
    case QifImportOptionsForm::kNumberArrow: ChooseFormat(true); break;
    default: break;
    }
}
