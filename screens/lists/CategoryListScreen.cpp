/*
 * Implements the category list screen and the static category operations that other screens share.
 * CreateControls builds the title strip, grid, button bar and tab strip as four elements and ends
 * by calling OnShow. Activate places them in four borrowed element panels stacked down from the
 * pop-up origin and loads the grid from the display state's current category and listedKind_. Pen
 * down records the pressed title item or button and pen up acts when the lift matches. The static
 * operations reach the editor through the display state's current id and kind, plus the push code.
 */
#include "screens/lists/CategoryListScreen.h"

#include "screens/lists/CategoryReplacementScreen.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/reports/PieChartScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

// The code reaches CategoryEditScreen::Activate, where bit 0 enables name re-taps and bit 1 loads
// the pending name from the entry form.
void ShowEditor(int code) { Screens().ShowScreen(kCategoryEditScreen, ScreenManager::kPush, code, true); }

}  // namespace

CategoryListScreen::~CategoryListScreen() {
    delete title_;
    delete grid_;
    delete buttons_;
    delete tabs_;
}

// A new category always starts as income ('I'), whatever kind is listed.
void CategoryListScreen::NewCategory() {
    g_DisplayState.SetCurrentCategoryId(0);
    g_DisplayState.categoryKind = 'I';
    ShowEditor(1);
}

void CategoryListScreen::NewCategoryFromEntry() {
    g_DisplayState.SetCurrentCategoryId(0);
    g_DisplayState.categoryKind = 'I';
    ShowEditor(2);
}

// Id 0 means nothing is selected: a message is shown and the editor stays closed.
void CategoryListScreen::EditCategory(WORD kindLetter, DWORD id) {
    if (id == 0) {
        ShowLocalizedMessage(kTextSelectCategoryToEdit, kTextProductName, MB_OK);
        return;
    }
    g_DisplayState.SetCurrentCategoryId(id);
    g_DisplayState.categoryKind = kindLetter;
    ShowEditor(1);
}

// The checks run in order: no selection, missing record, sub-categories, usage, then the question;
// each refusal returns false so callers keep their selection.
bool CategoryListScreen::DeleteCategory(DWORD id) {
    if (id == 0) {
        ShowLocalizedMessage(kTextSelectCategory, kTextProductName, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CategoryRecord* category = g_DataManager.categories.FindById(id);
    // A category no longer in the table is passed over before the children test.
    if (!category) return false;
    if (!g_DataManager.categories.IsLeaf(id)) {
        g_AppContext.GetLanguageTable().MessageBox(nullptr, kTextCategoryHasChildren, kTextProductName,
                                                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Usage is checked by the record's storedId, while the replacement screen is given the object
    // id. It returns false because nothing was deleted here.
    if (!g_DataManager.IsCategoryUnused(category->storedId)) {
        MessageBeep(0);
        ShowLocalizedMessage(kTextCategoryHasTransactions, kTextProductName, MB_OK | MB_ICONINFORMATION);
        if (auto* replacement = dynamic_cast<CategoryReplacementScreen*>(Screens().GetScreen(kCategoryReplacementScreen)))
            replacement->SetCategoryToDelete(id);
        Screens().ShowScreen(kCategoryReplacementScreen, ScreenManager::kPush, 0, true);
        return false;
    }
    // Any answer but Yes leaves the category in place.
    if (ScreenManager::AskStandardQuestion(3) != IDYES) return false;
    // A failed deletion is reported and counts as not deleted.
    if (!g_DataManager.DeleteCategory(id, 0, true)) {
        ShowLocalizedMessage(kTextCategoryNotDeleted, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// The four panel slots start empty and are filled by OnShow. The bold and right-aligned styles are
// copies of the title style with font 5 or right alignment.
void CategoryListScreen::CreateControls() {
    const LONG s = g_DisplayState.displayScale;
    panelCount = 4;
    panels = new CeElementPanel*[4]{};
    elementCount = 4;
    elements = new CeElement*[4]{};
    titleText_ = MakeTitleTextStyle();
    boldText_ = titleText_;
    boldText_.font = g_AppContext.GetFontSet().GetFont(5);
    rightText_ = titleText_;
    rightText_.alignment = kAlignRight;
    stripStyle_ = titleText_;

    title_ = new CeCompositeElement;
    BuildStrip(*title_, stripStyle_, titleText_, L"topbar.gif", 33022, this);
    title_->imageName = L"topbar.gif";
    title_->SetChildCount(2);
    CeElement* name = title_->GetChild(0);
    name->style = &titleText_;
    // The name covers 0 to 168 and the Types item 168 to 232 in scaled units: with s = 2, pixels
    // 336 to 464 hold the Types item that opens the menu.
    name->bounds.Set(0, 0, 168 * s, 18 * s);
    name->textRect = name->bounds;
    name->textRect.InflateRect(-8 * s, -1 * s, -4 * s, -1 * s);
    name->text = LoadLocalizedString(kTextCategoryList);
    CeElement* types = title_->GetChild(1);
    types->style = &rightText_;
    types->bounds.Set(168 * s, 0, 232 * s, 18 * s);
    types->textRect = types->bounds;
    types->textRect.InflateRect(-4 * s, -1 * s, -20 * s, -1 * s);
    types->text = LoadLocalizedString(kTextCategoryTypes);

    grid_ = new CategoryListGrid;
    grid_->SetTypeFilter(0);

    buttons_ = new HeaderButtonBar;
    buttons_->style = &titleText_;
    buttons_->SetListener(this);

    tabs_ = new CeCompositeElement;
    BuildStrip(*tabs_, stripStyle_, titleText_, L"bottominfobar.gif", 0, this);
    tabs_->SetChildCount(3);
    const UINT tabTexts[3] = {33000, 33001, 33002};
    // Edges of three tabs about 77 units wide. Tab 1 is bold and is the one pen-up ignores.
    const int edges[4] = {0, 77, 154, 232};
    for (int tab = 0; tab < 3; ++tab) {
        CeElement* child = tabs_->GetChild(tab);
        child->style = tab == 1 ? &boldText_ : &titleText_;
        child->bounds.Set(edges[tab] * s, 0, edges[tab + 1] * s, 18 * s);
        child->textRect = child->bounds;
        child->textRect.InflateRect(-8 * s, -1 * s, -4 * s, -1 * s);
        child->text = LoadLocalizedString(tabTexts[tab]);
    }
    elements[0] = title_;
    elements[1] = grid_;
    elements[2] = buttons_;
    elements[3] = tabs_;
    // Called with true so the header buttons are created once here.
    OnShow(true);
}

void CategoryListScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    // Panel slots 0 to 3 take element panels 5, 9, 6 and 8: title, grid, buttons and tabs in
    // Activate's placement.
    panels[0] = Screens().GetElementPanel(5);
    panels[1] = Screens().GetElementPanel(9);
    panels[2] = Screens().GetElementPanel(6);
    panels[3] = Screens().GetElementPanel(8);
    CeScreen::OnShow(flag);
    SizeScreenGrid(*grid_, {12 * s, g_WorkAreaWidth - 96 * s, 62 * s}, 128);
    buttons_->bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, 30 * s);
    buttons_->textRect = buttons_->bounds;
    if (flag) buttons_->CreateButtons(HeaderButtonBar::kChildCount, true);
    // Each pair is a bar slot and a number; the numbers 1, 2, 3, 9, 5 and 6 are those OnButton
    // handles.
    const int placed[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 9}, {4, 5}, {6, 6}};
    for (const auto& slot : placed) buttons_->PlaceButton(slot[0], slot[1], true);
    // Showing again with false returns the list to its top.
    if (!flag) grid_->topRecord = 0;
}

void CategoryListScreen::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    EmptyPanel(panels[1]);
    if (active) {
        HMENU menu = Screens().GetPopupMenu(2);
        // Items are unchecked by position, then listedKind_ is checked by command: the command ids
        // are the kind letters, which OnTypesMenu also relies on.
        for (UINT item = 0; menu && item < 3; ++item) CheckMenuItem(menu, item, MF_BYPOSITION | MF_UNCHECKED);
        if (menu) CheckMenuItem(menu, listedKind_, MF_BYCOMMAND | MF_CHECKED);
        // Stacked from the pop-up origin: title, grid below it, tabs below the grid, buttons below
        // the tabs with a gap of 1 in portrait or 3 in landscape. With s = 1, title 18 and grid
        // 200 high, the grid starts at popupY + 21 and the tabs at popupY + 221.
        const int gridTop = popupY + 3 * s + title_->bounds.Height();
        const int tabsTop = gridTop + grid_->bounds.Height();
        const int gap = g_WorkAreaHeight > g_WorkAreaWidth ? 1 : 3;
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[3], *tabs_, popupX + 4 * s, tabsTop);
        PlaceInPanel(panels[2], *buttons_, popupX + 4 * s, tabsTop + tabs_->bounds.Height() + gap * s);
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, gridTop);
        if (panels[1]) ShowWindow(panels[1]->GetHandle(), SW_SHOW);
        // The grid selects the display state's current category, which the editor sets when it
        // closes.
        grid_->SetSelectedCategory(g_DisplayState.GetCurrentCategoryId());
        grid_->SetTypeLetter(listedKind_);
        grid_->FillRows();
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        // Deactivation hides the scroll bar and empties all four panels.
        HideListScrollBar(*grid_);
        for (int i = 0; i < 4; ++i) EmptyPanel(panels[i]);
    }
    if (g_MainFrame) {
        MainFrame& frame = *g_MainFrame;
        frame.ShowNewMenuButton(active);
        frame.ShowGoToMenuButton(active);
        frame.ShowSecondSpacerButton(active);
        frame.ShowHelpButton(active);
        // The main menu button shows in both states; the others follow activation.
        frame.ShowMainMenuButton(true);
        frame.ShowSpacerButton(false);
        frame.ShowEditMenu(false);
        SHDoneButton(frame.GetHandle(), 2);
    }
}

// Tabs use the strip's hit test, title items a point-in-rectangle search over its children, and
// buttons the bar's own pen-down. Title and tabs claim the press only over an item; a press on the
// bar is always claimed.
bool CategoryListScreen::OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) {
    if (element == tabs_) {
        pressedTitleItem_ = tabs_->HitTest(x, y);
        return pressedTitleItem_ >= 0;
    }
    if (element == title_) {
        pressedTitleItem_ = -1;
        for (int i = 0; i < title_->GetChildCount(); ++i)
            if (title_->GetChild(i)->bounds.PtInRect(x, y)) {
                pressedTitleItem_ = i;
                break;
            }
        return pressedTitleItem_ >= 0;
    }
    if (element == buttons_) {
        pressedButton_ = -1;
        if (buttons_->OnPenDown(keyFlags, x, y, element)) pressedButton_ = buttons_->GetPressedButton();
        return true;
    }
    return false;
}

// Both press memories are cleared on every lift, so each action needs a fresh press.
bool CategoryListScreen::OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) {
    bool handled = false;
    if (element == tabs_) {
        // The tab under the lift decides, wherever the stylus went down.
        const int tab = tabs_->HitTest(x, y);
        if (tab == 0) Screens().ShowScreen(kHomeScreen, ScreenManager::kPush, 0, true);
        if (tab == 2) Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 0, true);
    } else if (element == title_) {
        handled = true;
        // The Types menu opens only when both press and lift fall on the Types item.
        if (pressedTitleItem_ == 1 && title_->GetChild(1)->bounds.PtInRect(x, y)) OnTypesMenu();
    } else if (element == buttons_) {
        handled = true;
        const int pressed = pressedButton_;
        // A button acts only when the bar still reports the same button pressed at the lift.
        if (buttons_->OnPenUp(keyFlags, x, y, element, reserved) && buttons_->GetPressedButton() == pressed)
            OnButton(pressed);
    }
    pressedTitleItem_ = -1;
    pressedButton_ = -1;
    return handled;
}

void CategoryListScreen::OnTypesMenu() {
    HMENU menu = Screens().GetPopupMenu(2);
    if (!menu) return;
    RECT anchor = title_->GetChild(1)->bounds;
    title_->MapFromPanel(anchor, true);
    HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_RETURNCMD, anchor.right, anchor.bottom, owner, nullptr));
    // Dismissal (0) or choosing the kind already listed changes nothing.
    if (chosen < 1 || chosen == grid_->GetTypeLetter()) return;
    CheckMenuItem(menu, listedKind_, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, chosen, MF_BYCOMMAND | MF_CHECKED);
    listedKind_ = static_cast<WORD>(chosen);
    grid_->SetTypeLetter(listedKind_);
    grid_->Layout(true);
}

void CategoryListScreen::OnButton(int button) {
    switch (button) {
    case 1: NewCategory(); break;
    case 2: EditCategory(grid_->GetTypeLetter(), grid_->GetSelectedCategory()); break;
    case 3:
        // A successful deletion clears the selection and relays out the grid.
        if (DeleteCategory(grid_->GetSelectedCategory())) {
            grid_->SetSelectedCategory(0);
            grid_->Layout(true);
        }
        break;
    case 5: grid_->ShowBalances(); break;
    case 6: Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true); break;
    case 9:
        // The pie of the categories: grouped by category, whatever the pie showed last.
        if (auto* pie = dynamic_cast<PieChartScreen*>(Screens().GetScreen(kPieChartScreen))) pie->grouping = kByCategory;
        Screens().ShowScreen(kPieChartScreen, ScreenManager::kPush, 0, true);
        break;
    default: break;
    }
}
