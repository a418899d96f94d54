/*
 * Builds the home screen's frame around an account list grid and lays out the list, its scroll
 * bar, the header buttons and both tab strips each time the screen is shown or activated. OnShow
 * fetches the four element panels that Activate places the frame and grid into, so CreateControls
 * calls it before any activation. Pen-ups on the tab strips, the header bar and the Actions menu
 * lead to the other screens or to the account actions. Those actions work on the display state's
 * current account.
 */
#include "screens/accounts/AccountSummaryScreen.h"

#include "screens/accounts/EntryDeletion.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/accounts/TransferEditScreen.h"
#include "screens/lists/ListScreenParts.h"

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

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

// Index of the Actions menu among the screen manager's popup menus.
constexpr int kActionsMenu = 0;

// Header bar button ids, compared with GetPressedButton.
constexpr int kButtonNew = 1;
constexpr int kButtonInfo = 5;
constexpr int kButtonBarGraph = 8;
constexpr int kButtonPieGraph = 9;

// Actions menu item ids. Items 1 to 3 are the sort orders, and the rest are account actions.
constexpr UINT kSortByName = 1;
constexpr UINT kSortByGroupItem = 3;
constexpr UINT kEditItem = 5;
constexpr UINT kDeleteItem = 6;
constexpr UINT kTransferItem = 8;

}  // namespace

AccountSummaryScreen::AccountSummaryScreen() = default;

// The grid created in CreateControls is owned and deleted here.
AccountSummaryScreen::~AccountSummaryScreen() { delete grid_; }

void AccountSummaryScreen::CreateControls() {
    grid_ = new AccountListGrid;
    BuildFrame({{0, 168, 8, 4, &titleStyle_, kTextAccountSummaryTitle}, {168, 232, 4, 20, &rightStyle_, kTextActions}},
               {{0, 77, 8, 4, &boldStyle_, kTextAccountsTab},
                {77, 154, 8, 4, &titleStyle_, kTextCategoriesTab},
                {154, 232, 8, 4, &titleStyle_, kTextTransactionsTab}});
    // The element order is top strip, list, header bar, bottom strip. The panel slots start empty
    // and are filled by OnShow.
    elements = new CeElement*[4]{topStrip_, grid_, headerBar_, bottomStrip_};
    elementCount = 4;
    panels = new CeElementPanel*[4]{};
    panelCount = 4;
    OnShow(true);
}

void AccountSummaryScreen::OnShow(bool flag) {
    // panels[0] to panels[3] come from screen manager panels 5, 9, 6 and 8. panels[1] holds the
    // grid, and the others hold the frame.
    const int panelIds[4] = {5, 9, 6, 8};
    for (int i = 0; i < 4; ++i) panels[i] = Screens().GetElementPanel(panelIds[i]);
    CeScreen::OnShow(flag);
    const LONG s = LayoutScale();
    // Visible rows are the work area height less 126 units, divided by 12 units per row. At scale
    // 1 and height 294 that is 168 / 12 = 14 rows.
    grid_->SetUpRows((g_WorkAreaHeight - 126 * s) / (12 * s), g_WorkAreaWidth);

    LayOutHeaderBar(flag, {{0, kButtonNew}, {1, kButtonBarGraph}, {2, kButtonPieGraph}, {6, kButtonInfo}}, panels[2],
                    grid_->bounds.Height());
    // Hiding the screen scrolls the list back to the top for its next showing.
    if (!flag) grid_->topRecord = 0;
}

void AccountSummaryScreen::Activate(bool active, int) {
    const LONG s = LayoutScale();
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (panels[1]) panels[1]->RemoveAllElements();
    if (active) {
        PlaceFrame(panels[0], panels[3], panels[2], grid_->bounds.Height());
        // The grid is placed just below the top strip, inside the pop-up's origin offset by 4 and
        // 3 units.
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + 3 * s + topStrip_->bounds.Height());
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        HideListScrollBar(*grid_);
        // On deactivation every panel is emptied, the grid's panel first.
        for (int i : {1, 0, 3, 2})
            if (panels[i]) panels[i]->RemoveAllElements();
    }
    ShowListMenuBar(active);
}

bool AccountSummaryScreen::OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) {
    // Tab 0 of the bottom strip is this screen, so only tabs 1 and 2 move away from it.
    if (element == bottomStrip_) {
        const int tab = bottomStrip_->HitTest(x, y);
        if (tab == 1) Screens().ShowScreen(kCategoryListScreen, ScreenManager::kPush, 0, true);
        if (tab == 2) Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 0, true);
    } else if (element == topStrip_) {
        const int tab = topStrip_->HitTest(x, y);
        // The menu opens only if the pen went down on the same tab it came up on. The header
        // buttons below follow the same rule.
        if (tab == 1 && penDownTab_ == 1) TrackActionsMenu();
    } else if (element == headerBar_) {
        headerBar_->OnPenUp(keyFlags, x, y, element, reserved);
        const int button = headerBar_->GetPressedButton();
        if (button >= 0 && button == penDownButton_) {
            if (button == kButtonNew) NewAccount();
            if (button == kButtonInfo) grid_->ShowBalancesPopup();
            if (button == kButtonBarGraph) Screens().ShowScreen(kBarChartScreen, ScreenManager::kPush, 0, true);
            if (button == kButtonPieGraph) Screens().ShowScreen(kPieChartScreen, ScreenManager::kPush, 0, true);
        }
    }
    // The tap ends whatever was hit, including nothing.
    EndTap();
    return true;
}

void AccountSummaryScreen::TrackActionsMenu() {
    HMENU menu = Screens().GetPopupMenu(kActionsMenu);
    const UINT chosen = static_cast<UINT>(TrackTabMenu(menu));
    // Choosing the sort item that is already checked does nothing.
    if (chosen >= kSortByName && chosen <= kSortByGroupItem && static_cast<int>(chosen) != checkedSortItem_) {
        CheckMenuItem(menu, static_cast<UINT>(checkedSortItem_), MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, chosen, MF_BYCOMMAND | MF_CHECKED);
        checkedSortItem_ = static_cast<int>(chosen);
        // The sort order is the item id less 1: item 1 gives order 0 and item 3 gives order 2.
        g_DisplayState.accountOrder = static_cast<LONG>(chosen) - 1;
        grid_->Layout(true);
    }
    if (chosen == kEditItem) EditAccount();
    if (chosen == kDeleteItem) DeleteAccount();
    if (chosen == kTransferItem) TransferFromAccount();
}

void AccountSummaryScreen::NewAccount() {
    // A current account of 0 makes the pushed editor start a new account.
    g_DisplayState.SetCurrentAccountId(0);
    MessageBeep(0xFFFFFFFF);
    Screens().ShowScreen(kAccountEditScreen, ScreenManager::kPush, 1, true);
}

void AccountSummaryScreen::EditAccount() {
    if (!IsRealAccount(g_DisplayState.GetCurrentAccountId())) return;
    MessageBeep(0xFFFFFFFF);
    Screens().ShowScreen(kAccountEditScreen, ScreenManager::kPush, 1, true);
}

void AccountSummaryScreen::DeleteAccount() {
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    if (!IsRealAccount(account)) return;
    MessageBeep(0xFFFFFFFF);
    if (ScreenManager::AskStandardQuestion(1) != IDYES) return;
    // A delete that is not stored keeps the account selected; either way the tables were read
    // again, and the screen shows them anew. Run from an editor's account picker, the editor
    // keeps what is typed into it.
    if (DeleteAccountOrTell(account)) g_DisplayState.SetCurrentAccountId(0);
    RefreshCurrentKeepingEditor();
}

void AccountSummaryScreen::TransferFromAccount() {
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    if (!IsRealAccount(account)) return;
    // Run from the transfer screen's own account picker, a new transfer pushed over the one
    // being typed would take its place and lose it: that transfer is sent from the account
    // instead.
    if (Screens().GetCurrentScreenId() == kTransferEditScreen) {
        if (auto* transfer = dynamic_cast<TransferEditScreen*>(Screens().GetScreen(kTransferEditScreen)))
            transfer->TakeFromAccount(account);
        return;
    }
    // A current transaction of 0 makes the pushed transfer screen start a new transfer.
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(kTransferEditScreen, ScreenManager::kPush, 0, true);
}
