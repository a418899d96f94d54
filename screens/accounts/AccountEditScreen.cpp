/*
 * Runs the first page of the account editor: a tab strip on top, the AccountEditForm with the
 * account's fields, and a balances panel below, each placed in one of three element panels.
 * CreateControls must run first, since it builds the three elements that OnShow lays out from the
 * work-area size and Activate places and fills. A pen tap counts only when pen down and pen up
 * land on the same child; it then opens an in-place editor, the type menu, a picker, the calendar
 * or a file dialog, and the choice is handed to the form. accountId_ holds the edited account,
 * with 0 meaning a new one; it drives the title, Delete, Transactions and the info page.
 */
#include "screens/accounts/AccountEditScreen.h"

#include "screens/accounts/AccountInfoScreen.h"
#include "screens/accounts/AmountText.h"
#include "screens/accounts/CalendarPopup.h"
#include "screens/accounts/EntryDeletion.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListScreenParts.h"

#include <screens/lists/PickerPopups.h>

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

constexpr int kTypeMenu = 1;
constexpr int kButtonFrame = 10;

// Does nothing when there is no shared in-place editor; the numeric mode is set before the edit
// begins so the field opens in that mode.
void BeginEdit(CeElement* field, bool numeric) {
    CeInPlaceEdit* editor = CeInPlaceEdit::GetShared();
    if (!editor) return;
    editor->SetNumeric(numeric);
    editor->BeginEdit(field);
}

// Null when there is no main frame, so the panels are placed without an owner window.
HWND MainWindow() { return g_MainFrame ? g_MainFrame->GetHandle() : nullptr; }

}  // namespace

// The derived styles copy a base style only after its fields are set: the bold title is the title
// in font 5, balances copies the form style, and the info tab is the title centred with a
// left-side border.
AccountEditScreen::AccountEditScreen() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    titleStyle_.font = fonts.GetFont(1);
    titleStyle_.alignment = kAlignLeft;
    titleStyle_.textColor = 0x000000;
    titleStyle_.opaque = 0;
    titleStyle_.shape = kShapeFill;
    boldTitleStyle_ = titleStyle_;
    boldTitleStyle_.font = fonts.GetFont(5);
    formStyle_.font = fonts.GetFont(0);
    formStyle_.alignment = kAlignCenter;
    formStyle_.opaque = 0;
    formStyle_.fillBounds = 0;
    formStyle_.fillColor = 0xFFFFFF;
    formStyle_.borderColor = 0x000000;
    formStyle_.shape = kShapeOutline;
    balancesStyle_ = formStyle_;
    infoTabStyle_ = titleStyle_;
    infoTabStyle_.alignment = kAlignCenter;
    infoTabStyle_.shape = kSideLeft;
    infoTabStyle_.borderColor = 0xA0B0C0;
}

// The screen owns the three elements made in CreateControls.
AccountEditScreen::~AccountEditScreen() {
    delete strip_;
    delete form_;
    delete balances_;
}

void AccountEditScreen::CreateControls() {
    const LONG s = LayoutScale();
    // The slots are zeroed here and filled in OnShow; each later use checks for a null panel.
    panels = new CeElementPanel*[3]{};
    panelCount = 3;
    strip_ = new CeCompositeElement;
    BuildEditorStrip(*strip_, &boldTitleStyle_);
    // Child 0 of the strip becomes the info tab, 128 to 232 units across; OnPenUp opens the info
    // page when HitTest returns 0.
    CeElement* tab = strip_->GetChild(0);
    tab->bounds.Set(128 * s, 0, 232 * s, 18 * s);
    tab->frameRect = tab->bounds;
    tab->frameRect.top += s;
    tab->textRect = tab->bounds;
    tab->style = &infoTabStyle_;
    tab->text = LoadLocalizedString(kTextAdditionalInfo);
    strip_->SetListener(this);
    form_ = new AccountEditForm;
    form_->SetListener(this);
    form_->style = &formStyle_;
    balances_ = new AccountBalancesPanel;
    balances_->style = &balancesStyle_;
    elements = new CeElement*[3]{strip_, form_, balances_};
    elementCount = 3;
    // Fetches the panels and builds the form's children at once, so Activate finds everything
    // ready.
    OnShow(true);
}

void AccountEditScreen::OnShow(bool flag) {
    // panels[0], [1] and [2] receive the strip, the form and the balances panel, in the order
    // Activate places them.
    const int panelIds[3] = {5, 9, 10};
    for (int i = 0; i < 3; ++i) panels[i] = Screens().GetElementPanel(panelIds[i]);
    // Any open edit is closed before the fields get new rectangles.
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
    form_->style = &formStyle_;
    const LONG s = LayoutScale();
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    // Example in landscape with W=320 and s=1: the form is 312 by 86, and its text rect is 130
    // wide, then shrunk by one unit on every side to 128.
    const bool landscape = H < W;
    if (landscape) {
        form_->bounds.Set(0, 0, W - 8 * s, 86 * s);
        form_->textRect.Set(0, 0, W - 190 * s, 86 * s);
    } else {
        form_->bounds.Set(0, 0, W - 8 * s, 145 * s);
        form_->textRect = form_->bounds;
    }
    form_->frameRect = form_->bounds;
    form_->textRect.InflateRect(-s, -s, -s, -s);
    // With flag true the form's children are made anew; otherwise only the layout runs.
    form_->SetChildCount(0, flag);

    // On a square work area the balances panel is empty, and Activate places it at 0,0.
    if (H == W) {
        balances_->bounds.SetRectEmpty();
        balances_->textRect.SetRectEmpty();
    } else if (landscape) {
        // Example in portrait with W=240, H=320 and s=1: bounds are 232 by 102, and the text rect
        // is 224 by 92, moved in by 4,4.
        balances_->bounds.Set(0, 0, W - 8 * s, H - 163 * s);
        balances_->textRect.Set(0, 0, W - 16 * s, H - 172 * s);
    } else {
        balances_->bounds.Set(0, 0, W - 8 * s, H - 218 * s);
        balances_->textRect.Set(0, 0, W - 16 * s, H - 228 * s);
    }
    balances_->textRect.OffsetRect(4 * s, 4 * s);
    balances_->frameRect = balances_->bounds;
    balances_->BuildCells();
    // The balances panel is moved and hidden here; Activate shows it again when it places it.
    if (panels[2])
        SetWindowPos(panels[2]->GetHandle(), nullptr, 4 * s, (H <= W ? 107 : 147) * s, 0, 0,
                     SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOZORDER);
    if (!flag) EndPopups();
}

// Closes each of the four popup screens that exists and has a panel; called when the screen is
// hidden and before a save.
void AccountEditScreen::EndPopups() {
    for (int id : {kCurrencyPickerScreen, kWalletPickerScreen, kCalculatorScreen, kCalendarScreen})
        if (CeScreen* popup = Screens().GetScreen(id))
            if (CeElementPanel* panel = popup->GetPanel(0)) panel->EndPopupByProgram();
}

void AccountEditScreen::UpdateTitle() {
    strip_->text = LoadLocalizedString(accountId_ != 0 ? kTextAccountEdit : kTextNewAccount);
    strip_->Invalidate(false);
}

// The background colour is set when the screen is activated and when it is deactivated; the
// main-frame buttons follow `active`.
void AccountEditScreen::Activate(bool active, int code) {
    const LONG s = LayoutScale();
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (active) {
        const bool landscape = g_WorkAreaHeight < g_WorkAreaWidth;
        PlaceInPanel(panels[0], *strip_, popupX + 4 * s, popupY + 3 * s, MainWindow());
        // The form sits directly below the strip, offset by the strip's height; its sourceRect
        // gets the panel's screen rectangle.
        PlaceInPanel(panels[1], *form_, popupX + 4 * s, popupY + 3 * s + strip_->bounds.Height(), MainWindow());
        if (panels[1]) {
            RECT window{};
            GetWindowRect(panels[1]->GetHandle(), &window);
            form_->sourceRect = window;
        }
        if (g_WorkAreaHeight == g_WorkAreaWidth)
            PlaceInPanel(panels[2], *balances_, 0, 0, MainWindow());
        else
            PlaceInPanel(panels[2], *balances_, popupX + 4 * s, popupY + (landscape ? 107 : 166) * s, MainWindow());
        accountId_ = g_DisplayState.GetCurrentAccountId();
        // "All accounts" is no account, so the editor starts a new one.
        if (accountId_ == kAllAccountsId) accountId_ = 0;
        const bool keep = ScreenManager::KeepsWhatIsShown(*this, code);
        // When the screen manager keeps what is shown, for example back from the info page,
        // nothing is reloaded and the typed values survive.
        if (!keep) {
            balances_->Load(accountId_);
            form_->Load(accountId_);
        }
        UpdateTitle();
        if (g_MainFrame) g_MainFrame->ShowEditMenu(true);
        form_->Layout();
        // The name is edited on entry and back from the info page, not after a relayout.
        if (!keep || code == ScreenManager::kKeepEditorInput)
            BeginEdit(form_->GetChild(AccountEditForm::kName), false);
    } else {
        // On deactivation the edit is closed and the panels are emptied; the elements stay owned
        // by the screen.
        CeInPlaceEdit::EndSharedEdit();
        for (int i : {0, 1, 2})
            if (panels[i]) panels[i]->RemoveAllElements();
        if (CeWnd* button = Screens().GetFrameWindow(kButtonFrame); button && button->GetHandle())
            ShowWindow(button->GetHandle(), SW_HIDE);
    }
    if (g_MainFrame) {
        g_MainFrame->ShowNewItemButton(active);
        g_MainFrame->ShowSaveButton(active);
        g_MainFrame->ShowDeleteButton(active);
        g_MainFrame->ShowTransactionsButton(active);
        g_MainFrame->ShowCancelButton(active);
        g_MainFrame->ShowEditMenu(active);
        g_MainFrame->ShowSpacerButton(active);
        g_MainFrame->ShowSecondSpacerButton(active);
        g_MainFrame->ShowHelpButton(active);
        SHDoneButton(g_MainFrame->GetHandle(), 1);
    }
}

// A tap on the strip is consumed without action. For the form or any element listening to this
// screen, the child under the pen is remembered for OnPenUp.
bool AccountEditScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == strip_) return true;
    if (element == form_ || (element && element->GetListener() == this)) {
        CeInPlaceEdit::EndSharedEdit();
        penDownField_ = form_->HitTest(x, y);
        return true;
    }
    return false;
}

bool AccountEditScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == strip_) {
        if (strip_->HitTest(x, y) == 0) {
            LowerInputPanel();
            // The info page gets the current id, which is 0 for an unsaved account.
            if (auto* info = dynamic_cast<AccountInfoScreen*>(Screens().GetScreen(kAccountInfoScreen)))
                info->accountId = accountId_;
            Screens().ShowScreen(kAccountInfoScreen, ScreenManager::kPlain, 0, true);
        }
    } else {
        const int child = form_->HitTest(x, y);
        // HitTest's negative result never matches because of the child >= 0 test, and dragging off
        // the field cancels the tap.
        if (child >= 0 && child == penDownField_) OnFieldTapped(child);
    }
    if (g_MainFrame) g_MainFrame->UpdateEditMenu();
    // Reset so that a pen up without a matching pen down does nothing.
    penDownField_ = -1;
    return true;
}

// Name and Description open the keyboard editor; every other child lowers the input panel first.
void AccountEditScreen::OnFieldTapped(int child) {
    CeElement* field = form_->GetChild(child);
    switch (child) {
    case AccountEditForm::kName:
    case AccountEditForm::kDescription: BeginEdit(field, false); return;
    case AccountEditForm::kType:
    case AccountEditForm::kTypeArrow: {
        LowerInputPanel();
        HMENU menu = Screens().GetPopupMenu(kTypeMenu);
        if (!menu) return;
        RECT arrow = form_->GetChild(AccountEditForm::kTypeArrow)->frameRect;
        form_->MapFromPanel(arrow, false);
        // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
        // so only a real choice reaches SelectType.
        const int chosen = static_cast<int>(TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                             arrow.right, arrow.bottom, g_BackgroundWindow, nullptr));
        if (chosen > 0) form_->SelectType(chosen);
        return;
    }
    case AccountEditForm::kBalance: CalculateEntryField(field, true); return;
    case AccountEditForm::kCurrency:
    case AccountEditForm::kCurrencyArrow: {
        LowerInputPanel();
        auto* picker = dynamic_cast<CurrencyPickerPopup*>(Screens().GetScreen(kCurrencyPickerScreen));
        if (!picker) return;
        // The picker opens on the account's current currency; only a non-negative table index is
        // passed on.
        picker->SetSelectedCurrency(form_->GetAccount().currencyObjectId);
        const int chosen = RunPicker(*picker, form_->GetChild(AccountEditForm::kCurrencyArrow),
                                     form_->GetChild(AccountEditForm::kCurrency));
        if (chosen >= 0) form_->SelectCurrency(chosen);
        return;
    }
    case AccountEditForm::kWallet:
    case AccountEditForm::kWalletArrow: {
        LowerInputPanel();
        auto* picker = dynamic_cast<WalletPickerPopup*>(Screens().GetScreen(kWalletPickerScreen));
        if (!picker) return;
        picker->includeAll = 0;
        picker->SetSelectedWallet(form_->GetAccount().walletObjectId);
        const int chosen = RunPicker(*picker, form_->GetChild(AccountEditForm::kWalletArrow),
                                     form_->GetChild(AccountEditForm::kWallet));
        if (chosen >= 0) form_->SelectWallet(chosen);
        return;
    }
    case AccountEditForm::kIcon:
        LowerInputPanel();
        ChooseIcon();
        return;
    case AccountEditForm::kBalanceDate: {
        LowerInputPanel();
        auto* calendar = dynamic_cast<CalendarPopup*>(Screens().GetScreen(kCalendarScreen));
        // The calendar starts at the field's date (hours since 1900), or today when the field
        // holds none; the form changes only when ChooseDate reports a choice.
        DWORD date = field->value > 0 ? static_cast<DWORD>(field->value) : TodayInHours();
        if (calendar && calendar->ChooseDate(field, date)) form_->SetBalanceDate(date);
        return;
    }
    default:
        LowerInputPanel();
        return;
    }
}

void AccountEditScreen::ChooseIcon() {
    wchar_t path[256] = {};
    OPENFILENAMEW record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = g_BackgroundWindow;
    record.lpstrFilter = L"Image files (*.BMP, *.GIF)\0*.BMP;*.GIF\0";
    record.lpstrFile = path;
    // nMaxFile matches the 256-character path buffer. The filter is description and pattern pairs
    // ended by a double null.
    record.nMaxFile = 256;
    record.lpstrInitialDir = L"\\";
    record.Flags = 0x1006;
    record.lpstrDefExt = L"UQIF";
    // On cancel the icon stays as it was; LoadIconFile reports its own failures.
    if (OpenFileDialog(&record)) form_->LoadIconFile(path);
}

void AccountEditScreen::OnSave() {
    LowerInputPanel();
    EndPopups();
    // Store shows its own message on failure, and the screen stays with the typed values.
    if (!form_->Store()) return;
    accountId_ = 0;
    GoBackKeepingEditor(0, true);
}

void AccountEditScreen::OnOk() { OnSave(); }

// Opened from an entry's account picker, the editor goes back to the entry keeping what is typed
// there, as Save does.
void AccountEditScreen::OnCancel() { GoBackKeepingEditor(0, false); }

// Clears the account before leaving, the same way Cancel goes back.
void AccountEditScreen::OnClose() {
    accountId_ = 0;
    LowerInputPanel();
    OnCancel();
}

void AccountEditScreen::OnNew() {
    // The editor now shows a new account: Delete and Transactions act on that, not on the
    // account shown before.
    accountId_ = 0;
    g_DisplayState.SetCurrentAccountId(0);
    form_->Load(0);
    form_->Invalidate(false);
    balances_->Load(0);
    balances_->Invalidate(false);
    UpdateTitle();
}

void AccountEditScreen::OnDelete() {
    // An unsaved account has nothing to delete. Only a Yes to standard question 1 goes on.
    if (accountId_ == 0) return;
    MessageBeep(0xFFFFFFFF);
    if (ScreenManager::AskStandardQuestion(1) != IDYES) return;
    // A delete that is not stored keeps the account selected; either way the tables were read
    // again, and the screen shows them anew.
    if (DeleteAccountOrTell(accountId_)) g_DisplayState.SetCurrentAccountId(0);
    Screens().RefreshCurrentScreen(0, false);
}

void AccountEditScreen::ShowTransactions() {
    // An unsaved account has no transactions to list. Otherwise it becomes the current account and
    // the list is pushed, so Back returns here.
    if (accountId_ == 0) {
        ShowLocalizedMessage(kTextSaveAccountFirst, kTextProductName, MB_ICONINFORMATION);
        return;
    }
    LowerInputPanel();
    g_DisplayState.SetCurrentAccountId(accountId_);
    Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 0, true);
}

void AccountEditScreen::OnFrameButton() {
    AccountRecord& account = form_->GetAccount();
    // Acts only when the working copy holds icon data; on Yes, the account's icon is freed before
    // the form's icon is cleared.
    if (account.iconSize == 0 || !account.iconData) return;
    if (ShowLocalizedMessage(kTextDeleteIcon, kTextProductName, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    account.FreeIcon();
    form_->ClearIcon();
}
