#include "screens/accounts/AccountSummaryScreen.h"

#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeScrollBar.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

constexpr UINT kTitleText = 32998;
constexpr UINT kActionsText = 32999;
constexpr UINT kAccountsTabText = 33000;
constexpr UINT kCategoriesTabText = 33001;
constexpr UINT kTransactionsTabText = 33002;

constexpr int kActionsMenu = 0;
constexpr int kAccountEditScreen = 2;
constexpr int kCategoryListScreen = 4;
constexpr int kRegisterScreen = 10;
constexpr int kTransferEditScreen = 16;
constexpr int kPieChartScreen = 21;
constexpr int kBarChartScreen = 23;

constexpr int kButtonNew = 1;
constexpr int kButtonInfo = 5;
constexpr int kButtonBarGraph = 8;
constexpr int kButtonPieGraph = 9;

constexpr UINT kSortByName = 1;
constexpr UINT kSortByGroupItem = 3;
constexpr UINT kEditItem = 5;
constexpr UINT kDeleteItem = 6;
constexpr UINT kTransferItem = 8;

bool IsRealAccount(DWORD id) { return id != 0 && id != kAllAccountsId; }

ScreenManager& Screens() { return g_AppContext.GetScreenManager(); }

// Places the panel (hidden) at (x, y) layout units, the element's size, behind the background
// window in z-order, and gives it the element.
void PutIntoPanel(CeElementPanel* panel, CeElement* element, LONG x, LONG y) {
    if (!panel) return;
    panel->RemoveAllElements();
    panel->AddElement(element);
    SetWindowPos(panel->GetHandle(), g_BackgroundWindow, x, y, element->bounds.Width(), element->bounds.Height(),
                 SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

}  // namespace

AccountSummaryScreen::AccountSummaryScreen() {
    titleStyle_.font = g_AppContext.GetFontSet().GetFont(1);
    titleStyle_.textColor = 0x000000;
    titleStyle_.alignment = kAlignLeft;
    titleStyle_.opaque = 0;
    titleStyle_.shape = kShapeFill;
    boldTabStyle_ = titleStyle_;
    boldTabStyle_.font = g_AppContext.GetFontSet().GetFont(5);
    rightStyle_ = titleStyle_;
    rightStyle_.alignment = kAlignRight;
    stripStyle_ = titleStyle_;
    barStyle_ = titleStyle_;
}

AccountSummaryScreen::~AccountSummaryScreen() {
    delete grid_;
    delete topStrip_;
    delete bottomStrip_;
    delete headerBar_;
}

void AccountSummaryScreen::BuildStrip(CeCompositeElement& strip, const wchar_t* picture, int children) {
    const LONG s = LayoutScale();
    strip.bounds.Set(0, 0, 232 * s, 18 * s);
    strip.textRect = strip.bounds;
    strip.sourceRect = strip.bounds;
    strip.imageName = picture;
    strip.style = &stripStyle_;
    strip.SetChildCount(children);
    strip.SetListener(this);
}

void AccountSummaryScreen::CreateControls() {
    const LONG s = LayoutScale();
    // The account items of the "Actions" menu follow the current account from now on.
    g_DisplayState.SetSelectionMenus(Screens().GetPopupMenu(kActionsMenu), Screens().GetPopupMenu(2));
    grid_ = new AccountListGrid;
    topStrip_ = new CeCompositeElement;
    BuildStrip(*topStrip_, L"topbar.gif", 2);
    bottomStrip_ = new CeCompositeElement;
    BuildStrip(*bottomStrip_, L"bottominfobar.gif", 3);
    struct Child {
        CeCompositeElement* strip;
        int index;
        LONG left, right, insetLeft, insetRight;
        CeTextStyle* style;
        UINT text;
    };
    const Child children[] = {
        {topStrip_, 0, 0, 168, 8, 4, &titleStyle_, kTitleText},
        {topStrip_, 1, 168, 232, 4, 20, &rightStyle_, kActionsText},
        {bottomStrip_, 0, 0, 77, 8, 4, &boldTabStyle_, kAccountsTabText},
        {bottomStrip_, 1, 77, 154, 8, 4, &titleStyle_, kCategoriesTabText},
        {bottomStrip_, 2, 154, 232, 8, 4, &titleStyle_, kTransactionsTabText},
    };
    for (const Child& c : children) {
        CeElement* child = c.strip->GetChild(c.index);
        child->bounds.Set(c.left * s, 0, c.right * s, 18 * s);
        child->frameRect = child->bounds;
        child->textRect = child->bounds;
        child->textRect.InflateRect(-c.insetLeft * s, -s, -c.insetRight * s, -s);
        child->style = c.style;
        child->text = LoadLocalizedString(c.text);
        child->SetListener(this);
    }
    headerBar_ = new HeaderButtonBar;
    headerBar_->style = &barStyle_;
    headerBar_->SetListener(this);
    elements = new CeElement*[4]{topStrip_, grid_, headerBar_, bottomStrip_};
    elementCount = 4;
    panels = new CeElementPanel*[4]{};
    panelCount = 4;
    OnShow(true);
}

void AccountSummaryScreen::OnShow(bool flag) {
    const int panelIds[4] = {5, 9, 6, 8};
    for (int i = 0; i < 4; ++i) panels[i] = Screens().GetElementPanel(panelIds[i]);
    CeScreen::OnShow(flag);
    const LONG s = LayoutScale();
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    const int visibleRows = (H - 126 * s) / (12 * s);
    grid_->bounds.Set(0, 0, W - 8 * s, visibleRows * 12 * s + 5 * s);
    grid_->frameRect = grid_->bounds;
    grid_->textRect = grid_->bounds;
    grid_->textRect.InflateRect(-s, -s, -s, -s);
    grid_->SetUpRows(visibleRows, W);

    headerBar_->bounds.Set(0, 0, W - 8 * s, 30 * s);
    headerBar_->frameRect = headerBar_->textRect = headerBar_->bounds;
    headerBar_->style = &barStyle_;
    headerBar_->CreateButtons(0, flag);
    headerBar_->PlaceButton(0, kButtonNew, true);
    headerBar_->PlaceButton(1, kButtonBarGraph, true);
    headerBar_->PlaceButton(2, kButtonPieGraph, true);
    headerBar_->PlaceButton(6, kButtonInfo, true);
    if (panels[2])
        SetWindowPos(panels[2]->GetHandle(), g_BackgroundWindow, 4 * s,
                     5 * s + topStrip_->bounds.Height() + bottomStrip_->bounds.Height() + grid_->bounds.Height(),
                     headerBar_->bounds.Width(), headerBar_->bounds.Height(), SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (!flag && shown_) {
        shown_ = 0;
        grid_->topRecord = 0;
        Screens().RefreshCurrentScreen(1, false);
    }
}

void AccountSummaryScreen::Activate(bool active, int) {
    const LONG s = LayoutScale();
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (panels[1]) panels[1]->RemoveAllElements();
    if (active) {
        const LONG top = topStrip_->bounds.Height();
        const LONG bottom = bottomStrip_->bounds.Height();
        const LONG list = grid_->bounds.Height();
        const LONG gap = g_WorkAreaHeight <= g_WorkAreaWidth ? 3 : 1;
        PutIntoPanel(panels[0], topStrip_, popupX + 4 * s, popupY + 3 * s);
        PutIntoPanel(panels[3], bottomStrip_, popupX + 4 * s, popupY + 3 * s + top + list);
        PutIntoPanel(panels[2], headerBar_, popupX + 4 * s, popupY + (gap + 3) * s + top + bottom + list);
        headerBar_->sourceRect = headerBar_->bounds;
        headerBar_->sourceRect.OffsetRect(4 * s, g_WorkAreaHeight - 86 * s);
        PutIntoPanel(panels[1], grid_, popupX + 4 * s, popupY + 3 * s + top);
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        if (grid_->vScrollBar && grid_->vScrollBar->GetHandle()) ShowWindow(grid_->vScrollBar->GetHandle(), SW_HIDE);
        for (int i : {1, 0, 3, 2})
            if (panels[i]) panels[i]->RemoveAllElements();
    }
    shown_ = 1;
    if (g_MainFrame) {
        g_MainFrame->ShowEditMenu(false);
        g_MainFrame->ShowNewMenuButton(active);
        g_MainFrame->ShowGoToMenuButton(active);
        g_MainFrame->ShowSecondSpacerButton(active);
        g_MainFrame->ShowHelpButton(active);
        g_MainFrame->ShowMainMenuButton(true);
        g_MainFrame->ShowSpacerButton(false);
        g_MainFrame->UpdateTemplateMenuItems();
        SHDoneButton(g_MainFrame->GetHandle(), 2);
    }
}

bool AccountSummaryScreen::OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) {
    if (element == topStrip_ || element == bottomStrip_) {
        penDownTab_ = static_cast<CeCompositeElement*>(element)->HitTest(x, y);
        return penDownTab_ >= 0;
    }
    if (element == headerBar_) {
        penDownButton_ = -1;
        if (headerBar_->OnPenDown(keyFlags, x, y, element)) penDownButton_ = headerBar_->GetPressedButton();
        return true;
    }
    return false;
}

bool AccountSummaryScreen::OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) {
    if (element == bottomStrip_) {
        const int tab = bottomStrip_->HitTest(x, y);
        if (tab == 1) Screens().ShowScreen(kCategoryListScreen, ScreenManager::kPush, 0, true);
        if (tab == 2) Screens().ShowScreen(kRegisterScreen, ScreenManager::kPush, 0, true);
    } else if (element == topStrip_) {
        const int tab = topStrip_->HitTest(x, y);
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
    penDownTab_ = -1;
    penDownButton_ = -1;
    return true;
}

void AccountSummaryScreen::TrackActionsMenu() {
    HMENU menu = Screens().GetPopupMenu(kActionsMenu);
    if (!menu) return;
    RECT anchor = topStrip_->GetChild(1)->bounds;
    topStrip_->MapFromPanel(anchor, false);
    anchor_ = anchor;
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                           anchor_.right, anchor_.bottom, g_BackgroundWindow, nullptr));
    if (chosen >= kSortByName && chosen <= kSortByGroupItem && static_cast<int>(chosen) != checkedSortItem_) {
        CheckMenuItem(menu, static_cast<UINT>(checkedSortItem_), MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, chosen, MF_BYCOMMAND | MF_CHECKED);
        checkedSortItem_ = static_cast<int>(chosen);
        g_DisplayState.accountOrder = static_cast<LONG>(chosen) - 1;
        grid_->Layout(true);
    }
    if (chosen == kEditItem) EditAccount();
    if (chosen == kDeleteItem) DeleteAccount();
    if (chosen == kTransferItem) TransferFromAccount();
}

void AccountSummaryScreen::NewAccount() {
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
    g_DataManager.DeleteAccount(account, true);
    g_DisplayState.SetCurrentAccountId(0);
    Screens().RefreshCurrentScreen(0, false);
}

void AccountSummaryScreen::TransferFromAccount() {
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    if (!IsRealAccount(account)) return;
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(kTransferEditScreen, ScreenManager::kPush, 0, true);
}
