#include "screens/lists/BudgetListScreen.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/CategoryScreenIds.h"
#include "screens/lists/CategoryTexts.h"
#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/window.h>

#include <algorithm>

namespace {

ScreenManager& Screens() { return g_AppContext.GetScreenManager(); }

}  // namespace

BudgetListGrid::BudgetListGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignCenter, kShapeOutline);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    nameStyles_.Build(RGB(0, 0, 192), kAlignLeft, kSideRight);
    dateStyles_.Build(RGB(0, 0, 255), kAlignRight, kSideRight);
    for (int parity : {0, 1}) dateStyles_.selected_[parity].textColor = RGB(0, 0, 255);
    style = &gridStyle_;
    vScrollBar = BorrowedScrollBar(3);
}

int BudgetListGrid::VisibleRecords() const {
    return rowsPerRecord > 0 ? (firstFooterRow - headerRows) / rowsPerRecord : 0;
}

void BudgetListGrid::Layout(bool repaint) {
    vScrollBar = BorrowedScrollBar(3);
    topRecord = 0;
    selectedRecord = -1;
    const int visible = VisibleRecords();
    const int count = g_DataManager.budgetHeaders.GetCount();
    // The current budget is the one Edit and Delete act on: it is shown highlighted.
    currentId_ = 0;
    const DWORD current = g_DisplayState.GetCurrentBudgetId();
    for (int i = 0; current && i < count; ++i)
        if (g_DataManager.budgetHeaders.GetAt(i)->objectId == current) {
            selectedRecord = i;
            currentId_ = current;
            topRecord = std::max(0, i - visible + 1);
            break;
        }
    if (!currentId_) g_DisplayState.SetCurrentBudgetId(0);
    PlaceListScrollBar(*this, vScrollBar, count, visible, count, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

void BudgetListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const UINT texts[3] = {32912, 32913, 32914};
    for (int column = 0; headerRows > 0 && column < 3 && column < columns; ++column) {
        CeElement* cell = GetCell(0, column);
        cell->style = &headerStyle_;
        cell->text = LoadLocalizedString(texts[column]);
    }
    SetListener(this);
}

void BudgetListGrid::FillRows() {
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        const BudgetHeaderRecord* budget = g_DataManager.budgetHeaders.GetAt(topRecord + r - headerRows);
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetCell(r, column);
            cell->enabled = budget ? enabled : 0;
            cell->text.Empty();
        }
        if (budget) {
            GetCell(r, 0)->text = budget->name;
            GetCell(r, 1)->text = g_AppContext.FormatShortDate(budget->fromDate);
            GetCell(r, 2)->text = g_AppContext.FormatShortDate(budget->toDate);
        }
        StyleRow(r);
    }
}

void BudgetListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow || columns < 3) return;
    const int parity = topRecord + row;
    for (int column = 0; column < 3; ++column) {
        CeElement* cell = GetCell(row, column);
        const bool selected = cell->enabled && IsSelectedRow(row);
        cell->style = cell->enabled && column == 2 ? dateStyles_.For(parity, selected) : nameStyles_.For(parity, selected);
    }
}

void BudgetListGrid::OnSelectionChanged() {
    const BudgetHeaderRecord* budget = g_DataManager.budgetHeaders.GetAt(selectedRecord);
    currentId_ = budget ? budget->objectId : 0;
    g_DisplayState.SetCurrentBudgetId(currentId_);
}

bool BudgetListGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    if (element && element->hitRecord == -1) return true;
    OnSelectionChanged();
    return true;
}

bool BudgetListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // Only a budget's row has enabled cells: a hold elsewhere hits none and selects nothing.
    const bool onBudget = element && element->hitColumn >= 0 && element->hitRecord >= 0;
    HMENU menu = Screens().GetPopupMenu(21);
    const UINT chosen = onBudget ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                 : TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3});
    if (chosen == 1) {
        BudgetListScreen::NewBudget();
    } else if (chosen == 2) {
        BudgetListScreen::EditBudget(currentId_);
    } else if (chosen == 3) {
        BudgetListScreen::DeleteBudget(currentId_);
        Layout(true);
    }
    return true;
}

BudgetListScreen::~BudgetListScreen() {
    delete title_;
    delete grid_;
    delete bottom_;
}

void BudgetListScreen::NewBudget() {
    g_DisplayState.SetCurrentBudgetId(0);
    Screens().ShowScreen(kBudgetEditScreen, ScreenManager::kPush, 1, true);
}

void BudgetListScreen::EditBudget(DWORD id) {
    g_DisplayState.SetCurrentBudgetId(id);
    if (g_DisplayState.GetCurrentBudgetId() != 0) Screens().ShowScreen(kBudgetEditScreen, ScreenManager::kPush, 1, true);
}

void BudgetListScreen::DeleteBudget(DWORD id) {
    if (id == 0 || !g_DataManager.budgetHeaders.FindById(id)) return;
    if (ScreenManager::AskStandardQuestion(4) != IDYES) return;
    if (!g_DataManager.DeleteBudget(id)) ShowLocalizedMessage(kTextBudgetNotDeleted, 32884, MB_OK | MB_ICONEXCLAMATION);
    // A failed delete rereads the tables too: the list shows what is stored.
    if (!g_DataManager.budgetHeaders.FindById(id)) g_DisplayState.SetCurrentBudgetId(0);
    Screens().RefreshCurrentScreen(0, false);
}

void BudgetListScreen::CreateControls() {
    panelCount = 3;
    panels = new CeElementPanel*[3]{};
    elementCount = 3;
    elements = new CeElement*[3]{};
    titleText_ = MakeTitleTextStyle();
    stripStyle_ = titleText_;
    bottomText_ = titleText_;
    grid_ = new BudgetListGrid;
    title_ = new CeCompositeElement;
    BuildStrip(*title_, stripStyle_, titleText_, L"topinfobar.gif", 33021, this);
    bottom_ = new CeCompositeElement;
    BuildStrip(*bottom_, stripStyle_, bottomText_, L"bottominfobar.gif", 0, this);
    elements[0] = title_;
    elements[1] = grid_;
    elements[2] = bottom_;
    OnShow(true);
}

void BudgetListScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    panels[0] = Screens().GetElementPanel(5);
    panels[1] = Screens().GetElementPanel(9);
    panels[2] = Screens().GetElementPanel(8);
    CeScreen::OnShow(flag);
    SizeScreenGrid(*grid_, {g_WorkAreaWidth - 122 * s, 50 * s, 50 * s});
    if (!flag && activated_) {
        activated_ = 0;
        grid_->topRecord = 0;
        Screens().RefreshCurrentScreen(1, false);
    }
}

void BudgetListScreen::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    EmptyPanel(panels[1]);
    if (active) {
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[2], *bottom_, popupX + 4 * s, popupY + 21 * s + grid_->bounds.Height());
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + 3 * s + title_->bounds.Height());
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        HideListScrollBar(*grid_);
        for (int i : {2, 0, 1}) EmptyPanel(panels[i]);
    }
    activated_ = 1;
    ShowListScreenButtons(active);
}

void BudgetListScreen::OnClose() {
    LowerInputPanel();
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
}

void BudgetListScreen::OnCommand32836() {
    if (g_DisplayState.GetCurrentBudgetId()) EditBudget(g_DisplayState.GetCurrentBudgetId());
}

void BudgetListScreen::OnDelete() {
    if (g_DisplayState.GetCurrentBudgetId()) DeleteBudget(g_DisplayState.GetCurrentBudgetId());
}

bool BudgetListScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    auto* strip = element == title_ || element == bottom_ ? static_cast<CeCompositeElement*>(element) : nullptr;
    return strip && strip->HitTest(x, y) >= 0;
}
