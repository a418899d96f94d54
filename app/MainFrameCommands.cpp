// The main frame's command dispatch: the menu bar's commands, the keys that scroll the lists,
// the buttons and menus the screens switch, and the template commands.
#include <app/MainFrame.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <data/DataManager.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>
#include <framework/DeviceMetrics.h>

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/window.h>

#include <cwchar>

namespace {

// Menu-bar buttons and menu items.
constexpr UINT kNewMenuButton = 32808, kEditButton = 32826, kProgramMenuButton = 32771;
// The Edit menu's items, which UpdateEditMenu grays and enables by these names; EditHookOf matches
// the same values as literals.
constexpr UINT kCut = 32829, kCopy = 32830, kPaste = 32831, kUndo = 32832, kSelectAll = 32834, kClear = 32835;
constexpr UINT kExpenseFromTemplate = 32874, kIncomeFromTemplate = 32876, kTransferFromTemplate = 32879;
constexpr UINT kImportOldData = 32909;


// Null when the screen manager has no screen for the current id; every caller here checks before
// using it.
CeScreen* Current() { return Screens().GetScreen(Screens().GetCurrentScreenId()); }

// Items are addressed by command id unless by is MF_BYPOSITION, which UpdateTemplateMenuItems
// passes to reach a popup's item by index.
void Enable(HMENU menu, UINT item, bool enable, UINT by = MF_BYCOMMAND) {
    EnableMenuItem(menu, item, by | (enable ? MF_ENABLED : MF_GRAYED));
}

// Pushes the screen on top of the current one with kPush, handing it code, which is 0 unless
// given.
void Push(int screen, int code = 0) { Screens().ShowScreen(screen, ScreenManager::kPush, code, true); }

// Unicode or ANSI text both count as pasteable; callers open the clipboard around this check.
bool ClipboardHasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT); }

// The hook of the current screen that a command calls; null for a command that reaches none.
using Hook = void (CeScreen::*)();
// IDOK and 32821 both reach OnOk. This table is consulted first in OnCommand, so an id listed here
// never reaches the later tables or the switch.
Hook HookOf(UINT command) {
    switch (command) {
        case IDOK:
        case 32821: return &CeScreen::OnOk;
        case 32822: return &CeScreen::OnCancel;
        case 32823: return &CeScreen::OnNew;
        case 32836: return &CeScreen::OnCommand32836;
        case 32837: return &CeScreen::OnSave;
        case 32838: return &CeScreen::OnClose;
        case 32839: return &CeScreen::OnCommand32839;
        case 32840: return &CeScreen::OnCommand32840;
        case 32841: return &CeScreen::OnCommand32841;
        case 32842: return &CeScreen::OnCommand32842;
        case 32843: return &CeScreen::OnCommand32843;
        case 32844: return &CeScreen::OnCommand32844;
        case 32845: return &CeScreen::OnCommand32845;
        case 32846: return &CeScreen::OnCommand32846;
        case 32848: return &CeScreen::OnCommand32848;
        case 32850: return &CeScreen::OnDelete;
        case 32851: return &CeScreen::OnCopyFromPast;
        case 32852: return &CeScreen::OnBrowse;
        case 32853: return &CeScreen::OnCommand32853;
        case 32855: return &CeScreen::OnCommand32855;
        case 32856: return &CeScreen::OnCommand32856;
        case 32896: return &CeScreen::OnHelp;
        default: return nullptr;
    }
}

// The Edit menu's commands: the current screen's edit operation, then the menu brought up to
// date.
using EditHook = LRESULT (CeScreen::*)();
// 32833 maps to CanUndo, whose result OnCommand discards like every other result here.
EditHook EditHookOf(UINT command) {
    switch (command) {
        case 32829: return &CeScreen::Cut;
        case 32830: return &CeScreen::Copy;
        case 32831: return &CeScreen::Paste;
        case 32832: return &CeScreen::Undo;
        case 32833: return &CeScreen::CanUndo;
        case 32834: return &CeScreen::SelectAll;
        case 32835: return &CeScreen::Clear;
        default: return nullptr;
    }
}

// The screens the screens menu and the program menu push.
int PushedScreenOf(UINT command) {
    // -1 means no screen; OnCommand pushes only for a result of 0 or more.
    switch (command) {
        case 32909: return kOldDataImportScreen;
        case 32849: return kOptionsScreen;
        case 32859: return kBudgetListScreen;
        case 32858: return kBalanceAlertsScreen;
        case 32880: return kCurrencyListScreen;
        case 32881: return kExchangeRatesScreen;
        case 32894: return kWalletListScreen;
        case 32800: return kCategoryListScreen;
        case 32801: return kTransactionListScreen;
        case 32803: return kPieChartScreen;
        case 32804: return kBarChartScreen;
        default: return -1;
    }
}

// The screen operations of the New menu.
bool NewMenuOperation(UINT command, ScreenOperation* operation) {
    // operation is written only when true is returned; on false it keeps whatever the caller had.
    switch (command) {
        case 32810: *operation = ScreenOperation::NewAccount; return true;
        case 32812: *operation = ScreenOperation::NewCategory; return true;
        case 32877: *operation = ScreenOperation::NewBudget; return true;
        case 32900: *operation = ScreenOperation::NewWallet; return true;
        case 32901: *operation = ScreenOperation::NewCurrency; return true;
        case 32873: *operation = ScreenOperation::NewExpense; return true;
        case 32875: *operation = ScreenOperation::NewIncome; return true;
        case 32878: *operation = ScreenOperation::NewTransfer; return true;
        default: return false;
    }
}

// The panel of the current screen whose list the up and down keys scroll, or null.
CeElementPanel* ScrolledPanel() {
    // Pairs a screen id with the index of the panel whose list the keys scroll; a screen absent
    // here gets no key scrolling.
    static constexpr struct { int screen, panel; } kLists[] = {
        {kHomeScreen, 1},          {kCategoryListScreen, 1},  {kCategoryEditScreen, 2},
        {kTransactionListScreen, 0}, {kIncomeExpenseEditScreen, 3}, {kBalanceAlertsScreen, 1},
        {kBudgetListScreen, 1},    {kBudgetEditScreen, 2}};
    CeElementPanel* target = nullptr;
    const int current = Screens().GetCurrentScreenId();
    // The loop does not stop at a match, so a screen listed twice would take its last entry.
    for (auto list : kLists) {
        if (list.screen != current) continue;
        if (CeScreen* screen = Screens().GetScreen(current)) target = screen->GetPanel(list.panel);
    }
    // Without a list on the current screen the pickers are not consulted, so an open picker over
    // an unlisted screen gets no key scrolling.
    if (!target) return nullptr;
    // An open account, payee or category picker takes the keys (the last one open wins).
    for (int picker : {kAccountPickerScreen, kPayeePickerScreen, kCategoryPickerScreen}) {
        CeScreen* screen = Screens().GetScreen(picker);
        CeElementPanel* panel = screen ? screen->GetPanel(0) : nullptr;
        if (panel && panel->IsPopupActive()) target = panel;
    }
    return target;
}

}  // namespace

// Every command is marked handled and returns 0, whether or not anything acts on it. The lookups
// run in a fixed order: screen hooks, Edit operations, pushed screens, New menu operations, then
// the remaining switch.
LRESULT MainFrame::OnCommand(WPARAM wParam, LPARAM, bool& handled) {
    handled = true;
    const UINT command = LOWORD(wParam);
    // A hook command with no current screen is still consumed and does nothing.
    if (Hook hook = HookOf(command)) {
        if (CeScreen* screen = Current()) (screen->*hook)();
        return 0;
    }
    if (EditHook hook = EditHookOf(command)) {
        if (CeScreen* screen = Current()) (screen->*hook)();
        // The menu is refreshed even when no screen ran the operation, so its items follow the
        // focus and clipboard after the edit.
        UpdateEditMenu();
        return 0;
    }
    if (const int screen = PushedScreenOf(command); screen >= 0) {
        Push(screen);
        return 0;
    }
    if (ScreenOperation operation; NewMenuOperation(command, &operation)) {
        Screens().RunOperation(operation);
        return 0;
    }
    switch (command) {
        case 32854:
            // The select-all button calls the screen directly rather than through EditHookOf, so
            // the Edit menu is not refreshed here.
            if (CeScreen* screen = Current()) screen->SelectAll();
            break;
        // The expense template command passes code 18, the same code the expense new-entry popup's
        // template choice pushes.
        case 32874: Push(kTransactionListScreen, 18); break;
        case 32876: Push(kTransactionListScreen, 10); break;
        case 32879: Push(kTransactionListScreen, 6); break;
        case 32780: OnResetDatabase(); break;
        case 32789: OnBackup(); break;
        case 32790: OnRestore(); break;
        case 32774: OnImportQif(); break;
        case 32775: OnExportQif(); break;
        case 32857: ShowAbout(); break;
        case 32776: PostQuitMessage(0); break;
        case 32777: Screens().ShowScreen(kHomeScreen, ScreenManager::kPlain, 0, true); break;
        case 32779: OnShowCalculator(); break;
        case 32811: OnNewIncomeMenu(); break;
        case 32864: OnNewExpenseMenu(); break;
        default: break;
    }
    return 0;
}

void MainFrame::OnKeyDown(WPARAM key, UINT lo, UINT hi, bool& handled) {
    // The base class sees every key first; only up and down go on to scroll a list.
    CeWnd::OnKeyDown(key, lo, hi, handled);
    if (key != VK_UP && key != VK_DOWN) return;
    CeElementPanel* target = ScrolledPanel();
    if (!target) return;
    const WPARAM code = key == VK_UP ? SB_LINEUP : SB_LINEDOWN;
    // Frame windows 3 through 9 are the candidate scroll bars; each one that exists and is visible
    // gets its own WM_VSCROLL naming it in lParam, so the panel receives one message per visible
    // bar, queued until this handler returns.
    for (int index = 3; index <= 9; ++index) {
        CeWnd* bar = Screens().GetFrameWindow(index);
        if (bar && IsWindowVisible(bar->GetHandle()))
            PostMessageW(target->GetHandle(), WM_VSCROLL, code, reinterpret_cast<LPARAM>(bar->GetHandle()));
    }
}

// ---- Buttons ----

void MainFrame::ShowButtonOf(UINT command, bool show) {
    // Without the menu bar every request to show or hide a button is ignored.
    if (!g_MainMenuBar) return;
    if (show) g_MainMenuBar->ShowButton(command);
    else g_MainMenuBar->HideButton(command);
}

// Each button shares its command id with OnCommand, so showing it exposes that command; for
// example ShowDeleteButton's 32850 reaches the current screen's OnDelete through HookOf.
void MainFrame::ShowSpacerButton(bool show) { ShowButtonOf(32814, show); }
void MainFrame::ShowSecondSpacerButton(bool show) { ShowButtonOf(32884, show); }
void MainFrame::ShowNewMenuButton(bool show) { ShowButtonOf(kNewMenuButton, show); }
void MainFrame::ShowMainMenuButton(bool show) { ShowButtonOf(kProgramMenuButton, show); }
void MainFrame::ShowGoToMenuButton(bool show) { ShowButtonOf(32797, show); }
void MainFrame::ShowNewItemButton(bool show) { ShowButtonOf(32823, show); }
void MainFrame::ShowEditItemButton(bool show) { ShowButtonOf(32836, show); }
void MainFrame::ShowHelpButton(bool show) { ShowButtonOf(32896, show); }
void MainFrame::ShowDeleteButton(bool show) { ShowButtonOf(32850, show); }
void MainFrame::ShowDeleteAllButton(bool show) { ShowButtonOf(32856, show); }
void MainFrame::ShowTransactionsButton(bool show) { ShowButtonOf(32855, show); }
void MainFrame::ShowDuplicateButton(bool show) { ShowButtonOf(32851, show); }
void MainFrame::ShowInfoButton(bool show) { ShowButtonOf(32853, show); }
void MainFrame::ShowOpenButton(bool show) { ShowButtonOf(32852, show); }
void MainFrame::ShowSelectAllButton(bool show) { ShowButtonOf(32854, show); }
void MainFrame::ShowSaveButton(bool show) { ShowButtonOf(32837, show); }
void MainFrame::ShowIncomeVsExpenseButton(bool show) { ShowButtonOf(32842, show); }
void MainFrame::ShowIncomeVsExpenseTrendButton(bool show) { ShowButtonOf(32841, show); }
void MainFrame::ShowAccountBalanceButton(bool show) { ShowButtonOf(32840, show); }
void MainFrame::ShowNetWorthButton(bool show) { ShowButtonOf(32839, show); }
void MainFrame::ShowPieGraphButton(bool show) { ShowButtonOf(32843, show); }
void MainFrame::ShowCancelButton(bool show) { ShowButtonOf(32838, show); }
void MainFrame::ShowByAccountButton(bool show) { ShowButtonOf(32844, show); }
void MainFrame::ShowByCategoryButton(bool show) { ShowButtonOf(32845, show); }
void MainFrame::ShowByPayeeButton(bool show) { ShowButtonOf(32846, show); }
void MainFrame::ShowBarGraphButton(bool show) { ShowButtonOf(32848, show); }

// ---- Menus ----

void MainFrame::ShowEditMenu(bool show) {
    if (!g_MainMenuBar) return;
    // Hiding only removes the button; the item states are left as they were.
    if (!show) {
        g_MainMenuBar->HideButton(kEditButton);
        return;
    }
    g_MainMenuBar->ShowButton(kEditButton);
    // Paste is set from the clipboard here, then UpdateEditMenu sets every item again from the
    // focused control.
    OpenClipboard(hwnd_);
    Enable(g_MainMenuBar->GetSubMenu(kEditButton), kPaste, ClipboardHasText());
    CloseClipboard();
    UpdateEditMenu();
}

void MainFrame::UpdateEditMenu() {
    HWND focus = GetFocus();
    // Zero-filled, so with no focused window the name stays empty, fails the comparison below, and
    // all six items are grayed.
    wchar_t className[256] = {};
    if (focus) GetClassNameW(focus, className, 256);
    if (!g_MainMenuBar) return;
    g_MainMenuBar->ShowButton(kEditButton);
    HMENU menu = g_MainMenuBar->GetSubMenu(kEditButton);
    OpenClipboard(hwnd_);
    // Only a focused control of the standard Edit class enables anything.
    if (std::wcscmp(className, L"Edit") != 0) {
        for (UINT item : {kCut, kCopy, kPaste, kClear, kSelectAll, kUndo}) Enable(menu, item, false);
    } else {
        // Select All is enabled for any focused Edit control, even an empty one.
        Enable(menu, kSelectAll, true);
        Enable(menu, kPaste, ClipboardHasText());
        Enable(menu, kUndo, SendMessageW(focus, EM_CANUNDO, 0, 0) != 0);
        DWORD start = 0, end = 0;
        // EM_GETSEL writes the selection bounds through the pointers; a caret at 5 with nothing
        // selected gives start 5 and end 5, which counts as no selection and grays Cut, Copy and
        // Clear.
        const LRESULT selection =
            SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool none = selection == -1 || start == end;
        for (UINT item : {kCut, kCopy, kClear}) Enable(menu, item, !none);
    }
    CloseClipboard();
}

void MainFrame::OnInitMenuPopup(HMENU menu) {
    // Only the Edit submenu is refreshed when a popup opens; other menus keep the states last set.
    if (g_MainMenuBar && menu && menu == g_MainMenuBar->GetSubMenu(kEditButton)) UpdateEditMenu();
}

void MainFrame::UpdateTemplateMenuItems() {
    // A missing menu bar skips only the New menu; the screens' popup menus are still updated.
    HMENU newMenu = g_MainMenuBar ? g_MainMenuBar->GetSubMenu(kNewMenuButton) : nullptr;
    const TransactionList& list = g_DataManager.transactions;
    const struct {
        bool exists;
        UINT item;
        int popup;
    } kinds[] = {{list.HasExpenseTemplate(), kExpenseFromTemplate, 32},
                 {list.HasIncomeTemplate(), kIncomeFromTemplate, 33},
                 {list.HasTransferTemplate(), kTransferFromTemplate, 34}};
    for (const auto& kind : kinds) {
        if (newMenu) Enable(newMenu, kind.item, kind.exists);
        // The second item by position of popups 32, 33 and 34 follows the same template check as
        // the matching New menu item.
        if (HMENU popup = Screens().GetPopupMenu(kind.popup)) Enable(popup, 1, kind.exists, MF_BYPOSITION);
    }
}

void MainFrame::UpdateImportOldDataItem() {
    if (!g_MainMenuBar) return;
    // The item changes only when this is called; the data manager is asked afresh each time.
    Enable(g_MainMenuBar->GetSubMenu(kProgramMenuButton), kImportOldData, g_DataManager.HasOldDataToImport(false));
}

// ---- Templates ----

void MainFrame::StartTemplate(int screen, int code, ScreenOperation prepare) {
    // An account id of -1, as a DWORD, is replaced by 0 before it reaches the prepare operation.
    DWORD account = g_DisplayState.GetCurrentAccountId();
    if (account == static_cast<DWORD>(-1)) account = 0;
    // The current transaction id is cleared before both the push and the prepare operation run.
    g_DisplayState.currentTransactionId = 0;
    Push(screen, code);
    // The prepare operation runs after the push, with the account id as its argument.
    Screens().RunOperation(prepare, account);
}

void MainFrame::NewExpenseTemplate() { StartTemplate(kIncomeExpenseEditScreen, 10, ScreenOperation::PrepareExpenseTemplate); }
void MainFrame::NewIncomeTemplate() { StartTemplate(kIncomeExpenseEditScreen, 6, ScreenOperation::PrepareIncomeTemplate); }
void MainFrame::NewTransferTemplate() { StartTemplate(kTransferEditScreen, 2, ScreenOperation::PrepareTransferTemplate); }

void MainFrame::OnShowCalculator() {
    CeScreen* calculator = Screens().GetScreen(kCalculatorScreen);
    if (!calculator) return;
    // Offsets of 30 and 60 pixels at 96 dpi are scaled to the device and rounded to nearest by the
    // + 48: at 120 dpi the x offset is (3600 + 48) / 96 = 38.
    const DeviceMetrics& metrics = InitDeviceMetrics();
    calculator->Activate(true, 0);
    calculator->ShowPanels(true, (metrics.horizontalDpi * 30 + 48) / 96, (metrics.verticalDpi * 60 + 48) / 96, 1);
}

namespace {

// Popup menu 20 at the bottom left, above the menu bar: 1 the new entry, 2 its templates.
void TrackNewEntryMenu(HWND owner, ScreenOperation newEntry, int templateCode) {
    // Popup menu 20 serves both new-entry buttons; only the operation and template code differ.
    HMENU menu = Screens().GetPopupMenu(20);
    if (!menu) return;
    // The menu's bottom edge sits at the top of the menu bar: the work-area height minus one menu
    // bar height, centred on x 0.
    const int y = g_WorkAreaHeight - GetSystemMetrics(SM_CYMENU);
    // TPM_RETURNCMD makes the call return the chosen item's id instead of posting WM_COMMAND; a
    // dismissed menu gives 0 and nothing runs.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_BOTTOMALIGN | TPM_CENTERALIGN | TPM_RETURNCMD, 0, y, owner, nullptr));
    if (chosen == 1) Screens().RunOperation(newEntry);
    else if (chosen == 2) Push(kTransactionListScreen, templateCode);
}

}  // namespace

// The income popup's template choice pushes the transaction list with code 2.
void MainFrame::OnNewIncomeMenu() { TrackNewEntryMenu(hwnd_, ScreenOperation::NewIncome, 2); }
void MainFrame::OnNewExpenseMenu() { TrackNewEntryMenu(hwnd_, ScreenOperation::NewExpense, 18); }
