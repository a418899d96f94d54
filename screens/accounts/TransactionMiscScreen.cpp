/*
 * Runs the Misc page of the entry screens, where an entry's recurrence period and mode are chosen.
 * RecurrencePanel lays out a label, a value and a drop arrow for the period, and shows the period
 * and mode texts. It keeps the check marks in popup menus 35 and 36 in step with those texts.
 * TransactionMiscScreen copies the entry's recurrence globals into pending ones when an activation
 * reloads. A tap on the period or mode child opens the matching menu and stores the choice as
 * pending, and Save or a tab tap copies the pending values back to the entry's.
 */
#include "screens/accounts/TransactionMiscScreen.h"

#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/RecurrenceTable.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/menu.h>

namespace {

// Popup menu indices as the screen manager keeps them: one lists the periods, the other the modes.
// SetPeriod, SetMode and TrackMenu all reach the menus through Menu.
constexpr int kPeriodMenu = 35;
constexpr int kModeMenu = 36;

// Looks the menu handle up again on every call; no handle is cached here.
HMENU Menu(int index) { return g_AppContext.GetScreenManager().GetPopupMenu(index); }

}  // namespace

// The styles are built as a chain. Each Assign copies the previous style and then only the
// differing fields are changed, so valueStyle_ must be complete before plainStyle_ and
// rightValueStyle_ copy it.
RecurrencePanel::RecurrencePanel() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    labelStyle_.font = fonts.GetFont(4);
    labelStyle_.textColor = 0x000000;
    labelStyle_.opaque = 0;
    labelStyle_.alignment = kAlignRight;
    valueStyle_.Assign(labelStyle_);
    valueStyle_.font = fonts.GetFont(0);
    valueStyle_.textColor = 0xC00000;
    valueStyle_.opaque = 1;
    valueStyle_.fillColor = 0xFFFFFF;
    valueStyle_.borderColor = 0x000000;
    valueStyle_.alignment = kAlignLeft;
    valueStyle_.shape = kSideLeft | kSideTop | kSideBottom;
    plainStyle_.Assign(valueStyle_);
    plainStyle_.opaque = 0;
    plainStyle_.shape = kShapeFill;
    rightValueStyle_.Assign(valueStyle_);
    rightValueStyle_.alignment = kAlignRight;
}

RecurrencePanel::~RecurrencePanel() = default;

// The count argument is ignored and the panel always has seven children. Without recreate the
// existing children are only laid out again. With fewer than seven children it returns early, so
// no GetChild below goes past the end. Sizes are layout units times the scale: with s of 2 the
// label is 152 pixels wide and runs from 8 to 40 below the text rectangle's top.
void RecurrencePanel::SetChildCount(int, bool recreate) {
    if (recreate) CeCompositeElement::SetChildCount(7, true);
    if (GetChildCount() < 7) return;
    const int s = LayoutScale();
    const int left = textRect.left, top = textRect.top;
    // Children 2 and 3 and the mode's value and arrow are hidden. The mode is carried only as text
    // in its child and through its menu.
    for (int hidden : {2, 3, kModeValue, kModeArrow}) GetChild(hidden)->visible = 0;

    CeElement* label = GetChild(kPeriodLabel);
    label->bounds = CeRect(left, top + 4 * s, left + 76 * s, top + 20 * s);
    label->frameRect = label->bounds;
    label->textRect = label->bounds;
    label->style = &labelStyle_;
    label->text = LoadLocalizedString(kTextRecurPeriod);

    // The value row runs from the label's right edge to 28 units short of the work area's width.
    // The frame is inset from it by 4 units on each side, the text another 2 across and 1 down,
    // and the hit bounds 4 across and 1 down.
    const CeRect row(left + 76 * s, top + 4 * s, left + g_WorkAreaWidth - 28 * s, top + 20 * s);
    CeElement* value = GetChild(kPeriodValue);
    value->frameRect = row;
    value->frameRect.InflateRect(-4 * s, 0, -4 * s, 0);
    value->textRect = value->frameRect;
    value->textRect.InflateRect(-2 * s, -s, -2 * s, -s);
    value->bounds = row;
    value->bounds.InflateRect(-4 * s, -s, -4 * s, -s);
    value->style = &rightValueStyle_;

    CeElement* arrow = GetChild(kPeriodArrow);
    arrow->bounds = CeRect(left + g_WorkAreaWidth - 32 * s, top + 4 * s, left + g_WorkAreaWidth - 16 * s, top + 20 * s);
    arrow->frameRect = arrow->bounds;
    arrow->textRect = arrow->bounds;
    arrow->style = &plainStyle_;
    // The arrow bitmap depends on whether the display is VGA, and its source rectangle is one
    // 16-unit square of that image.
    arrow->bitmap = g_AppContext.GetImage(DisplayState::IsVga() ? 168 : 157, CeFontSet::GetImageName(6));
    arrow->sourceRect = CeRect(0, 0, 16 * s, 16 * s);
}

// With keep true nothing happens. Otherwise the modified mark is cleared and a redraw is asked
// for, without placing the children again.
void RecurrencePanel::Layout(bool keep) {
    if (keep) return;
    modified = 0;
    Invalidate(false);
}

// A period outside kRecurNone to kRecurAnnually is ignored entirely, menu included. The text id is
// an offset from kTextFirstPeriod, and menu commands start at 1. For example, period 0 checks item
// 1 of the kRecurAnnually + 1 items. A missing value child still updates the menu.
void RecurrencePanel::SetPeriod(SHORT period, bool redraw) {
    if (period < kRecurNone || period > kRecurAnnually) return;
    if (CeElement* value = GetChild(kPeriodValue)) {
        value->text = LoadLocalizedString(kTextFirstPeriod + static_cast<UINT>(period));
        if (redraw) value->Invalidate(true);
    }
    CheckOnlyMenuItem(Menu(kPeriodMenu), static_cast<UINT>(period + 1), kRecurAnnually + 1);
}

// Same scheme for the two modes: mode 1 shows text kTextFirstMode + 1 and checks item 2 of 2.
void RecurrencePanel::SetMode(SHORT mode, bool redraw) {
    if (mode < 0 || mode > 1) return;
    if (CeElement* value = GetChild(kModeValue)) {
        value->text = LoadLocalizedString(kTextFirstMode + static_cast<UINT>(mode));
        if (redraw) value->Invalidate(true);
    }
    CheckOnlyMenuItem(Menu(kModeMenu), static_cast<UINT>(mode + 1), 2);
}

TransactionMiscScreen::TransactionMiscScreen() : EntryPage(kMiscPageScreen, 9) {}

TransactionMiscScreen::~TransactionMiscScreen() = default;

void TransactionMiscScreen::CreateControls() { CreatePanels(); }

// The panel is the work area's width less 8 units. It is 25 units high when the work area is at
// least as tall as it is wide, else 28. With flag true, SetChildCount recreates the children
// before the panel is shown again.
void TransactionMiscScreen::OnShow(bool flag) {
    const int s = LayoutScale();
    panel_.style = &bodyStyle_;
    panel_.bounds = CeRect(0, 0, g_WorkAreaWidth - 8 * s, (g_WorkAreaHeight >= g_WorkAreaWidth ? 25 : 28) * s);
    panel_.frameRect = panel_.bounds;
    panel_.textRect = panel_.bounds;
    panel_.textRect.InflateRect(-s, -s, -s, -s);
    panel_.SetChildCount(0, flag);
    panel_.SetListener(this);
    ShowPanelsAgain(flag);
}

// PlaceOrEmpty runs on deactivation too. Only an active call whose code Reloads accepts copies the
// entry's mode and period into the pending pair and redraws them; any other activation keeps the
// pending choice.
void TransactionMiscScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    PlaceOrEmpty(active);
    if (active && Reloads(code)) {
        g_PendingRecurMode = g_RecurMode;
        g_PendingRecurPeriod = g_RecurPeriod;
        panel_.SetPeriod(g_RecurPeriod, true);
        panel_.SetMode(g_RecurMode, true);
    }
    ShowPageButtons(active);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
}

// Static, because both the pending and the entry's recurrence values are globals.
void TransactionMiscScreen::Commit() {
    g_RecurMode = g_PendingRecurMode;
    g_RecurPeriod = g_PendingRecurPeriod;
}

void TransactionMiscScreen::OnSave() {
    Commit();
    ReturnToEntry();
}

void TransactionMiscScreen::OnCancel() { ReturnToEntry(); }

// A press on the panel first ends any in-place edit and then records the child under the pen.
// OnPenUp acts only if the release lands on that same child. Presses on the tabs are consumed here
// and acted on at release.
bool TransactionMiscScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == &tabs_) return true;
    if (element == &panel_) {
        CeInPlaceEdit::EndSharedEdit();
        pressedChild_ = panel_.HitTest(x, y);
        return true;
    }
    return false;
}

// The arrow's frame is mapped out of panel coordinates, and the menu hangs right-aligned from its
// bottom-right corner. With TPM_RETURNCMD the call returns the chosen command id, or 0 when
// dismissed, instead of posting it.
UINT TransactionMiscScreen::TrackMenu(int menu, int arrowChild) {
    RECT anchor = panel_.GetChild(arrowChild)->frameRect;
    panel_.GetChild(arrowChild)->MapFromPanel(anchor, false);
    return static_cast<UINT>(TrackPopupMenuEx(Menu(menu), TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, anchor.right,
                                              anchor.bottom, g_BackgroundWindow, nullptr));
}

// A tab tap commits the pending choice before leaving, so moving between pages keeps it. On the
// panel, a command id minus one becomes the pending value: command 3 gives period 2. pressedChild_
// is reset on every release, so a stale press never matches a later one.
bool TransactionMiscScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    bool handled = false;
    if (element == &tabs_) {
        Commit();
        handled = GoToTab(TabAt(x, y));
    } else if (element == &panel_) {
        const int child = panel_.HitTest(x, y);
        if (child == pressedChild_ && (child == RecurrencePanel::kPeriodValue || child == RecurrencePanel::kPeriodArrow)) {
            if (const UINT chosen = TrackMenu(kPeriodMenu, RecurrencePanel::kPeriodArrow); chosen > 0) {
                g_PendingRecurPeriod = static_cast<SHORT>(chosen - 1);
                panel_.SetPeriod(g_PendingRecurPeriod, true);
            }
        } else if (child == pressedChild_ &&
                   (child == RecurrencePanel::kModeValue || child == RecurrencePanel::kModeArrow)) {
            if (const UINT chosen = TrackMenu(kModeMenu, RecurrencePanel::kModeArrow); chosen > 0) {
                g_PendingRecurMode = static_cast<SHORT>(chosen - 1);
                panel_.SetMode(g_PendingRecurMode, true);
            }
        }
        handled = true;
    }
    pressedChild_ = -1;
    return handled;
}

// A nonzero current transaction id picks the edit title; 0 picks the new one.
void TransactionMiscScreen::SetTabTitleFromCurrent() {
    tabs_.text = LoadLocalizedString(g_DisplayState.currentTransactionId ? kTextTransactionEdit : kTextNewTransaction);
}
