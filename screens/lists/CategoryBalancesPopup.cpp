/*
 * Builds and fills the category totals pop-up. CreateControls makes one CategoryBalancesPanel, 218
 * by 88 units times the display scale, and BuildCells lays out its 22 children once. Each Activate
 * puts that panel into shared element panel 2 and fills it with ShowCategory for the id given to
 * SetCategory, so SetCategory has to be called before the pop-up is entered. All cells share one
 * cream fill with brown right and bottom edges, and amount cells switch between a blue and a red
 * style by sign.
 */
#include "screens/lists/CategoryBalancesPopup.h"

#include "screens/accounts/AmountText.h"
#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <foundation/CeDateTime.h>

#include <framework/CeElementPanel.h>

namespace {

constexpr COLORREF kLineBrown = RGB(192, 176, 160);
constexpr COLORREF kCellFill = RGB(255, 255, 240);
constexpr COLORREF kDarkBlue = RGB(0, 0, 64);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A cell draws only its right and bottom sides, so neighbouring cells share one brown line. Its
// text color is also used when disabled, which matters because BuildCells disables every cell.
CeTextStyle CellStyle(COLORREF text, LONG alignment, int font) {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(font);
    style.backgroundColor = kCellFill;
    style.fillColor = kCellFill;
    style.borderColor = kLineBrown;
    style.textColor = text;
    style.disabledTextColor = text;
    style.alignment = alignment;
    style.shape = kSideRight | kSideBottom;
    return style;
}

CeTextStyle FrameStyle(COLORREF line) {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.opaque = 0;
    style.borderColor = line;
    style.textColor = 0;
    style.disabledTextColor = 0;
    style.shape = kShapeOutline;
    return style;
}

}  // namespace

CategoryBalancesPanel::CategoryBalancesPanel() {
    panelStyle_ = FrameStyle(0);
    borderStyle_ = FrameStyle(kLineBrown);
    separatorStyle_ = FrameStyle(kLineBrown);
    cellStyle_ = CellStyle(kDarkBlue, kAlignRight, 0);
    headStyle_ = CellStyle(kDarkBlue, kAlignCenter, 4);
    positiveStyle_ = CellStyle(kDarkBlue, kAlignRight, 0);
    negativeStyle_ = CellStyle(kRed, kAlignRight, 0);
    style = &panelStyle_;
}

// Children 0 to 20 form seven rows of three cells (child = 3 * row + column), and child 21 is the
// border over the whole text area. Row 4 shrinks to a one-unit brown line, and one more unit is
// added before row 5. Column widths are a third, then half of the rest, then whatever remains: a
// width of 217 gives 72, 72 and 73.
void CategoryBalancesPanel::BuildCells() {
    const LONG s = g_DisplayState.displayScale;
    SetChildCount(22);
    CeRect area = textRect;
    area.left += s;
    area.top += s;
    area.bottom -= s;
    const int width = area.Width();
    const int first = width / 3;
    const int second = (width - first) / 2;
    const int edges[4] = {area.left, area.left + first, area.left + first + second, area.right};
    int top = area.top;
    for (int row = 0; row < 7; ++row) {
        if (row == 5) top += s;
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetChild(3 * row + column);
            cell->style = &cellStyle_;
            cell->enabled = 0;
            cell->bounds.Set(edges[column], top, edges[column + 1], top + 14 * s);
            cell->frameRect = cell->bounds;
            cell->textRect = cell->bounds;
            // Column 0 keeps its text flush left, while the value columns get four units of
            // padding on the left; every column gets four on the right.
            cell->textRect.left += column == 0 ? 0 : 4 * s;
            cell->textRect.right -= 4 * s;
            if (row == 4) {
                cell->bounds.bottom = cell->bounds.top + s;
                cell->frameRect = cell->bounds;
                cell->style = &separatorStyle_;
            }
        }
        top += row == 4 ? s : 14 * s;
    }
    // Labels go in column 0 of rows 0 to 3 (children 0, 3, 6 and 9). Headings go over the two
    // value columns (1, 2) and across row 5 (15, 16, 17), above the three amounts of row 6.
    const UINT labels[4] = {33207, 33208, 33209, 33210};
    for (int row = 0; row < 4; ++row) GetChild(3 * row)->text = LoadLocalizedString(labels[row]);
    const std::pair<int, UINT> heads[] = {{1, 32922}, {2, 32923}, {15, 32924}, {16, 32925}, {17, 32926}};
    for (const auto& [child, text] : heads) {
        GetChild(child)->text = LoadLocalizedString(text);
        GetChild(child)->style = &headStyle_;
    }
    CeElement* border = GetChild(21);
    border->bounds = textRect;
    border->frameRect = textRect;
    border->style = &borderStyle_;
    border->enabled = 0;
}

// Zero counts as positive and is drawn in the blue style.
void CategoryBalancesPanel::SetAmount(int child, double amount) {
    CeElement* cell = GetChild(child);
    cell->text = AmountText(amount, g_DataManager.currencies.HomeCurrencySuffix());
    cell->style = amount >= 0 ? &positiveStyle_ : &negativeStyle_;
}

void CategoryBalancesPanel::ShowCategory(DWORD id) {
    // Resetting first means an id missing from the table shows zeros rather than the values of the
    // category shown before.
    shown_.Reset();
    if (const CategoryRecord* category = g_DataManager.categories.FindById(id)) shown_.Assign(*category);
    GetChild(4)->text = g_AppContext.FormatShortDate(g_AppContext.DateToHours(CeDateTime::GetCurrentTime()));
    // Assign does not copy the dates: the latest transaction date is read from the table.
    const CategoryRecord* category = g_DataManager.categories.FindById(id);
    const DWORD latest = category ? category->lastDate : 0;
    // A latest date of 0 leaves the cell empty rather than formatting a zero date.
    GetChild(5)->text = latest >= 1 ? CeString(g_AppContext.FormatShortDate(latest)) : CeString();
    SetAmount(7, shown_.sumInPeriod);
    SetAmount(8, shown_.sumAll);
    GetChild(10)->text.Format(L"%d", static_cast<int>(shown_.countInPeriod));
    GetChild(11)->text.Format(L"%d", static_cast<int>(shown_.countAll));
    SetAmount(18, shown_.periodPending);
    SetAmount(19, shown_.periodCleared);
    SetAmount(20, shown_.periodReconciled);
}

CategoryBalancesPopup::~CategoryBalancesPopup() { delete panel_; }

void CategoryBalancesPopup::CreateControls() {
    const LONG s = g_DisplayState.displayScale;
    panelCount = 1;
    panels = new CeElementPanel*[1]{g_AppContext.GetScreenManager().GetElementPanel(2)};
    elementCount = 1;
    elements = new CeElement*[1]{};
    panel_ = new CategoryBalancesPanel;
    panel_->bounds.Set(0, 0, 218 * s, 88 * s);
    panel_->frameRect = panel_->bounds;
    panel_->textRect = panel_->bounds;
    panel_->textRect.InflateRect(-s, -s, -s, -s);
    panel_->BuildCells();
    elements[0] = panel_;
}

// The element panel is fetched again and emptied both when the pop-up is entered and when it is
// left, so the panel sits there only while the pop-up is active. It is placed 4 units right of and
// 3 units below the pop-up's position, then filled and laid out.
void CategoryBalancesPopup::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    panels[0] = g_AppContext.GetScreenManager().GetElementPanel(2);
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    EmptyPanel(panels[0]);
    if (!active) return;
    PlaceInPanel(panels[0], *panel_, popupX + 4 * s, popupY + 3 * s);
    panel_->ShowCategory(categoryId_);
    panel_->Layout(false);
}
