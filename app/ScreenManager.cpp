/*
 * Builds and holds, for the whole run, the shared frame windows, element panels, popup menus and
 * screens, then moves between the screens with a history. The screens library fills the factory
 * and operation slots first. CreateScreens needs frame window 1 already set through
 * SetFrameWindow, since the button, scroll bars, editor and panels are made under it. ShowScreen
 * is the one path between screens: the mode and the history pick the target, then the old screen
 * is left and the new one entered in a fixed order. DestroyScreens undoes the build and resets the
 * ids and the history, so CreateScreens can run again.
 */
#include <app/ScreenManager.h>

#include <app/FrameButtonWnd.h>
#include <app/MainFrame.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeScreen.h>
#include <framework/CeScrollBar.h>

#include <foundation/DebugLog.h>

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/window.h>

#include <initializer_list>

// Set by CreateScreens and cleared by DestroyScreens; null when no factory was registered for the
// calculator.
CeScreen* g_CalculatorPopup = nullptr;

namespace {

constexpr UINT kImportQif = 32774, kExportQif = 32775, kProgramMenuButton = 32771;

// One item of a popup menu: its id; the string id of its text (0 with a literal text); the
// popup menu it opens (-1 none); and its built state.
struct MenuItemSpec {
    // For a string item, the command id; for a separator, the id passed to AppendMenuW; not used
    // for a submenu item.
    UINT id;
    UINT textId;
    // Index into menus_ of a menu built earlier in kMenus; when set, id and state are not used.
    int submenu = -1;
    UINT state = 0;  // MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    // When set, this text is used and textId is not loaded.
    const wchar_t* literal = nullptr;
};

struct MenuSpec {
    // The slot in menus_ (0 to 37) that the built menu goes into.
    int index;
    std::initializer_list<MenuItemSpec> items;
};

constexpr UINT kSep = MF_SEPARATOR;

// The popup menus in the order they are built: every submenu before the menu that holds it.
const MenuSpec kMenus[] = {
    {37, {{0, 33415}}},
    {0, {{1, 33094}, {2, 33095}, {3, 33096, -1, MF_CHECKED}, {4, 0, -1, kSep}, {5, 33099, -1, MF_GRAYED},
         {6, 33100, -1, MF_GRAYED}, {7, 0, -1, kSep}, {8, 33102, -1, MF_GRAYED}}},
    {1, {{1, 33065}, {2, 33066}, {3, 33067}, {4, 33068}, {5, 33069}, {6, 33070}, {7, 33071}, {8, 33072}}},
    {2, {{'A', 33103}, {'I', 33104}, {'E', 33105}}},
    {23, {{1, 33106}, {2, 33107}, {3, 33108}, {4, 33109}}},
    {26, {{1, 33257}}},
    {24, {{1, 33110}, {2, 33111}, {3, 33112}}},
    {32, {{1, 33263}, {2, 33264}}},
    {33, {{3, 33263}, {4, 33264}}},
    {34, {{5, 33263}, {6, 33264}}},
    {27, {{0, 33260, 32}, {0, 33261, 33}, {0, 33262, 34}}},
    {29, {{1, 33265}, {2, 33266}, {3, 33267}}},
    {30, {{1, 33265}, {2, 33266}, {3, 33267}}},
    {28, {{0, 33260, 32}, {0, 33261, 33}, {0, 33262, 34}}},
    {25, {{0, 33113, 27}, {7, 33114}, {8, 33115}, {9, 33116}}},
    {31, {{0, 33113, 30}, {7, 33114}, {8, 33115}, {9, 33116}}},
    {20, {{1, 33117}, {2, 33118}}},
    {3, {{1, 33119}, {2, 33120}, {3, 33121}, {4, 33122}}},
    {16, {{1, 33123}, {2, 33124}}},
    {17, {{1, 33403}, {2, 33404}}},
    {4, {{1, 33125, -1, MF_CHECKED}, {2, 33126}, {3, 33127}, {4, 0, -1, kSep}, {5, 33129}}},
    {5, {{1, 33130}, {3, 33132}}},
    {6, {{1, 33133}, {3, 33135}}},
    {7, {{'P', 33136}, {'*', 33137}, {'X', 33138}}},
    {36, {{1, 33227}, {2, 33228}}},
    {18, {{1, 33270}, {2, 33271}, {3, 33272}}},
    {19, {{1, 33424}, {2, 33425}}},
    {35, {{1, 33229}, {2, 33230}, {3, 33231}, {4, 33232}, {5, 33233}, {6, 33234}, {7, 33235}, {8, 33236},
          {9, 33237}, {10, 33238}, {11, 33239}}},
    {8, {{1, 33139, -1, MF_CHECKED}, {2, 33140}, {3, 33141}, {4, 0, -1, kSep}, {5, 33143}, {6, 0, -1, kSep},
         {7, 33145}}},
    {9, {{2, 33147, -1, MF_CHECKED}, {3, 33148}, {4, 0, -1, kSep}, {5, 33150, -1, MF_CHECKED}, {6, 33151}}},
    {10, {{'D', 33152}, {'P', 33153}, {'A', 33154}, {'L', 33155}}},
    {11, {{1, 33156}, {2, 33157}, {3, 33158}, {4, 33159}, {5, 33160}, {6, 33161}, {7, 33162}, {8, 33163}}},
    {12, {{1, 0, -1, 0, L"Include Transfer"}, {2, 0, -1, 0, L"Exclude Transfer"}}},
    {13, {{'D', 33166}, {'W', 33167}, {'M', 33168}, {'Q', 33169}}},
    {14, {{1, 33170}, {2, 0, -1, kSep}, {3, 33172}, {4, 0, -1, kSep}, {5, 33174}, {6, 33175}, {7, 33176},
          {8, 33177}, {9, 33178}, {10, 33179}, {11, 33180}}},
    {15, {{1, 33181}, {2, 33182}, {3, 33183}, {4, 33184}, {5, 33185}}},
    {21, {{1, 33186}, {2, 33187}, {3, 33188}}},
    {22, {{1, 33309}, {2, 33314}, {3, 33315}}},
};

// The order in which the screens are made, by id.
constexpr int kScreenOrder[] = {
    kHomeScreen, kAccountBalancesPopup, kAccountEditScreen, kAccountInfoScreen, kCategoryListScreen,
    kCategoryBalancesPopup, kCategoryEditScreen, kCategoryReplacementScreen, kCurrencyReplacementScreen,
    kWalletReplacementScreen, kTransactionListScreen, kIncomeExpenseEditScreen, kTransactionDetailsScreen,
    kTransferDetailsScreen, kMiscPageScreen, kMemoPageScreen, kTransferEditScreen, kSplitPageScreen,
    kQifImportScreen, kQifExportScreen, kPieChartScreen, kOptionsScreen, kBarChartScreen, kCalendarScreen,
    kCalculatorScreen, kAccountPickerScreen, kCategoryPickerScreen, kWalletPickerScreen,
    kCurrencyPickerScreen, kPayeePickerScreen, kBalanceAlertsScreen, kBudgetListScreen, kBudgetEditScreen,
    kCurrencyListScreen, kCurrencyEditScreen, kExchangeRatesScreen, kWalletListScreen, kWalletEditScreen,
    kOldDataImportScreen,
};

// The range test shared by registration, lookup and navigation; kNoScreen (39) fails it.
constexpr bool IsScreenId(int id) { return id >= 0 && id < ScreenManager::kScreenCount; }

}  // namespace

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager() = default;

void ScreenManager::RegisterScreen(int id, ScreenFactory factory) {
    // An id outside 0 to 38 is dropped without notice.
    if (IsScreenId(id)) factories_[id] = std::move(factory);
}

void ScreenManager::RegisterOperation(ScreenOperation operation, Operation run) {
    operations_[static_cast<int>(operation)] = std::move(run);
}

bool ScreenManager::RunOperation(ScreenOperation operation, DWORD argument) {
    const Operation& run = operations_[static_cast<int>(operation)];
    // False rather than a silent no-op, so the caller can tell that no screen registered the
    // operation.
    if (!run) return false;
    run(argument);
    return true;
}

void ScreenManager::CreateScreens() {
    // The frames, panels and menus come before any factory runs. Each CreateControls runs only
    // after every screen is made, and in id order rather than kScreenOrder.
    CreateFrameWindows();
    CreatePanels();
    CreatePopupMenus();
    for (int id : kScreenOrder) {
        // A slot with no factory stays null, and lookups return null for it.
        if (factories_[id]) screens_[id] = factories_[id]();
    }
    g_CalculatorPopup = screens_[kCalculatorScreen];
    for (CeScreen* screen : screens_)
        if (screen) screen->CreateControls();
}

void ScreenManager::CreateFrameWindows() {
    // Without frame window 1, the controls below are made with no parent.
    CeWnd* background = frames_[1];
    HWND parent = background ? background->GetHandle() : nullptr;

    auto* button = new FrameButtonWnd;
    // Ids follow creation order. On a first build the button gets 1, the scroll bars 2 to 8, the
    // editor 9 and the panels 10 to 27.
    button->Create(L"Button", parent, RECT{10, 10, 100, 100}, nullptr, WS_CHILD, 0, NextControlId());
    frames_[10] = button;
    for (int index = 3; index <= 9; ++index) {
        auto* bar = new CeScrollBar;
        bar->Create(WS_CHILD | SBS_VERT, RECT{0, 0, 1, 1}, background, NextControlId());
        frames_[index] = bar;
    }
    auto* editor = new CeInPlaceEdit;
    editor->Create(WS_CHILD | ES_MULTILINE, RECT{10, 10, 100, 100}, background, NextControlId());
    frames_[2] = editor;
    // Every form edits with this one.
    CeInPlaceEdit::SetShared(editor);
}

void ScreenManager::CreatePanels() {
    HWND background = frames_[1] ? frames_[1]->GetHandle() : nullptr;
    for (int index = 0; index < kPanelCount; ++index) {
        auto* panel = new CeElementPanel;
        // Every panel but the last is made with no window class; the last is a child window of
        // class Button.
        if (index < kPanelCount - 1)
            panel->Create(nullptr, background, RECT{0, 0, 1, 1}, nullptr, WS_VISIBLE, 0, NextControlId());
        else
            panel->Create(L"Button", background, RECT{0, 0, 1, 1}, nullptr, WS_CHILD | WS_VISIBLE, 0, NextControlId());
        panels_[index] = panel;
    }
}

void ScreenManager::CreatePopupMenus() {
    for (const MenuSpec& spec : kMenus) {
        HMENU menu = CreatePopupMenu();
        for (const MenuItemSpec& item : spec.items) {
            if (item.state & MF_SEPARATOR) {
                // A separator takes no text and no state besides MF_SEPARATOR.
                AppendMenuW(menu, MF_SEPARATOR, item.id, nullptr);
                continue;
            }
            CeString text = item.literal ? CeString(item.literal) : LoadLocalizedString(item.textId);
            if (item.submenu >= 0) {
                // The submenu's slot was filled by an earlier spec, which is why kMenus lists a
                // holder after what it holds. For example, menu 25 holds 27, and 27 holds 32 to
                // 34.
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menus_[item.submenu]), text.GetText());
                continue;
            }
            // MF_GRAYED goes straight into the item flags, while MF_CHECKED needs the separate
            // CheckMenuItem call.
            AppendMenuW(menu, MF_STRING | (item.state & MF_GRAYED), item.id, text.GetText());
            if (item.state & MF_CHECKED) CheckMenuItem(menu, item.id, MF_BYCOMMAND | MF_CHECKED);
        }
        menus_[spec.index] = menu;
    }
    // The account items of "Actions" and the category items follow the current selection.
    g_DisplayState.SetSelectionMenus(menus_[0], menus_[2]);
}

void ScreenManager::DestroyScreens() {
    // The id is still kNoScreen (39) before the first ShowScreen, so there is nothing to hide.
    if (currentScreen_ != kNoScreen && screens_[currentScreen_]) {
        // Leaving the screens' panels empty before the panels go.
        screens_[currentScreen_]->ShowPanels(false, 0, 0, 0);
    }
    for (CeScreen*& screen : screens_) {
        delete screen;
        screen = nullptr;
    }
    g_CalculatorPopup = nullptr;
    // Cleared before the editor is deleted below, so the shared pointer never names a deleted
    // editor.
    CeInPlaceEdit::SetShared(nullptr);
    // Slots 2 to 10: the editor, the scroll bars and the button that CreateFrameWindows made.
    for (int index = 2; index < kFrameWindowCount; ++index) delete frames_[index];
    // The main frame and the background window are the main frame's to delete.
    for (CeWnd*& frame : frames_) frame = nullptr;
    for (CeElementPanel*& panel : panels_) {
        delete panel;
        panel = nullptr;
    }
    // Holders before the submenus they hold: the reverse of the building order.
    for (auto spec = std::rbegin(kMenus); spec != std::rend(kMenus); ++spec) {
        // DestroyMenu also destroys the submenus a menu holds, so a handle met later may no longer
        // be a menu. GetMenuItemCount then returns -1, and the handle is skipped.
        if (menus_[spec->index] && GetMenuItemCount(menus_[spec->index]) >= 0) DestroyMenu(menus_[spec->index]);
        menus_[spec->index] = nullptr;
    }
    g_DisplayState.SetSelectionMenus(nullptr, nullptr);
    currentScreen_ = kNoScreen;
    historyPosition_ = -1;
    history_.RemoveAll();
    // Back at 1, so a new build hands out the same ids as the first.
    nextControlId_ = 1;
}

void ScreenManager::SetFrameWindow(int index, CeWnd* window) {
    if (index >= 0 && index < kFrameWindowCount) frames_[index] = window;
}

CeWnd* ScreenManager::GetFrameWindow(int index) const {
    return index >= 0 && index < kFrameWindowCount ? frames_[index] : nullptr;
}

CeElementPanel* ScreenManager::GetElementPanel(int index) const {
    return index >= 0 && index < kPanelCount ? panels_[index] : nullptr;
}

HMENU ScreenManager::GetPopupMenu(int index) const {
    return index >= 0 && index < kPopupMenuCount ? menus_[index] : nullptr;
}

CeScreen* ScreenManager::GetScreen(int id) const { return IsScreenId(id) ? screens_[id] : nullptr; }

void ScreenManager::ShowScreen(int id, int mode, int code, bool flag) {
    // Only kBack reads the history, and only when the position names a stored entry.
    const bool fromHistory = mode == kBack && historyPosition_ >= 0 && historyPosition_ < history_.GetSize();
    int target = id;
    if (mode == kReset) target = kHomeScreen;
    // Example: after a push from home to screen 10, position 0 holds 0. kBack then targets 0, and
    // the decrement below brings the position back to -1. With the position at -1, kBack goes
    // home.
    if (mode == kBack) target = fromHistory ? history_.GetAt(historyPosition_) : kHomeScreen;
    // A screen that is not there (not built yet) is not gone to: the current one stays shown
    // and the history as it was, rather than leaving the program without any screen.
    if (!IsScreenId(target) || !screens_[target]) return;

    // kPush, kBack and kSwitch leave the Edit menu button and the QIF items as they were.
    if ((mode == kPlain || mode == kReset) && g_MainFrame) {
        g_MainFrame->ShowEditMenu(false);
        if (g_MainMenuBar) {
            HMENU program = g_MainMenuBar->GetSubMenu(kProgramMenuButton);
            EnableMenuItem(program, kImportQif, MF_BYCOMMAND | MF_ENABLED);
            EnableMenuItem(program, kExportQif, MF_BYCOMMAND | MF_ENABLED);
        }
    }
    if (mode == kReset) historyPosition_ = -1;
    if (mode == kPush) {
        ++historyPosition_;
        // The screen being left is stored, not the target. SetAtGrow grows the array, and entries
        // above the position are overwritten, never removed.
        history_.SetAtGrow(historyPosition_, static_cast<WORD>(currentScreen_));
    }
    if (fromHistory) --historyPosition_;

    // A screen being left or entered shows no screen itself (the protocol in the header). A
    // call that breaks it is still carried out, since a modal loop opened meanwhile may
    // rightly navigate, but it is noted.
    if (showing_ > 0) DebugLog(L"Screen %d shown while screen %d is being shown", target, currentScreen_);
    // Raises showing_ for the rest of the call and lowers it on every way out, so a ShowScreen
    // made from inside OnShow or Activate sees a depth above 0.
    struct Showing {
        int& depth;
        explicit Showing(int& d) : depth(++d) {}
        ~Showing() { --depth; }
    } showing(showing_);
    // When the target is already current, as with RefreshCurrentScreen, the screen is not left
    // first. It runs only OnShow, Activate(true) and ShowPanels again.
    if (IsScreenId(currentScreen_) && currentScreen_ != target && screens_[currentScreen_]) {
        screens_[currentScreen_]->Activate(false, code);
        screens_[currentScreen_]->ShowPanels(false, 0, 0, 0);
    }
    // Set before OnShow, so the entered screen, and any nested call, already sees the target as
    // current.
    currentScreen_ = target;
    CeScreen* screen = screens_[target];
    screen->OnShow(flag);
    screen->Activate(true, code);
    screen->ShowPanels(true, 0, 0, 0);
}

// Before any screen is shown the current id is kNoScreen, which the target check in ShowScreen
// turns into no change at all.
void ScreenManager::RefreshCurrentScreen(int code, bool flag) { ShowScreen(currentScreen_, kPlain, code, flag); }

void ScreenManager::RelayoutCurrentScreen() { ShowScreen(currentScreen_, kPlain, kKeepShown, false); }

bool ScreenManager::KeepsWhatIsShown(const CeScreen& screen, int code) {
    // A screen last shown afresh reloads even with a keeping code, and any other code always
    // reloads.
    return !screen.IsShownAfresh() && (code == kKeepShown || code == kKeepEditorInput);
}

int ScreenManager::GetPreviousScreenId() const {
    // The same range test as the kBack path of ShowScreen, so this names the screen a back
    // navigation would reach.
    if (historyPosition_ >= 0 && historyPosition_ < history_.GetSize()) return history_.GetAt(historyPosition_);
    return kHomeScreen;
}

bool ScreenManager::IsPreviousScreenEditor() const { return ScreenHasRole(GetPreviousScreenId(), kEditsRecord); }

int ScreenManager::AskStandardQuestion(int index) {
    // The five question texts have consecutive string ids, starting at kTextFirstStandardQuestion.
    if (index < 0 || index > 4) return 0;
    return ShowLocalizedMessage(kTextFirstStandardQuestion + index, kTextProductName, MB_YESNO | MB_ICONHAND);
}
