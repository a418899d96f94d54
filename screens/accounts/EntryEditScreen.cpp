/*
 * Implements the steps that the income and expense and the transfer entry screens share.
 * CreateEntryElements must run first, because it allocates the four-slot panel array that
 * ShowEntry, PlaceEntry and EndEntryActivation reuse. The strip, form, caption and list sit in the
 * same slot order in both the panel and element arrays. The display state's current transaction
 * ties the steps together: leaving, keeping and deleting set it, and ConfirmCopyFromPast reads it
 * as the source to copy. The form's pen-down field is remembered between OnPenDown and OnPenUp, so
 * that only a tap that starts and ends on one field acts.
 */
#include "screens/accounts/EntryEditScreen.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/EntryDeletion.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeTextStyle.h>

#include <platform/dialog.h>
#include <platform/input.h>

namespace {

// The strip, form, list caption and list panels, taken afresh: a relayout makes them anew.
void TakeEntryPanels(CeElementPanel** panels) {
    // The slots match the order of the elements array in CreateEntryElements, and PlaceEntry
    // relies on that order; the array must already hold four slots.
    panels[0] = Screens().GetElementPanel(5);
    panels[1] = Screens().GetElementPanel(9);
    panels[2] = Screens().GetElementPanel(6);
    panels[3] = Screens().GetElementPanel(10);
}

}  // namespace

// The frame style is set up here but only attached to the form in ShowEntry.
EntryEditScreen::EntryEditScreen(CeCompositeElement& form) : entryForm_(form) {
    frameStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    frameStyle_.alignment = kAlignCenter;
    frameStyle_.opaque = 0;
    frameStyle_.fillBounds = 0;
    frameStyle_.fillColor = 0xFFFFFF;
    frameStyle_.borderColor = 0x000000;
    frameStyle_.shape = kShapeOutline;
}

EntryEditScreen::~EntryEditScreen() = default;

void EntryEditScreen::CreateEntryElements() {
    // ShowEntry refills this same array on every showing, so it is allocated once here.
    panels = new CeElementPanel*[4];
    TakeEntryPanels(panels);
    panelCount = 4;
    // Element i belongs in panel i: slot 0 holds the strip, 1 the form, 2 the caption and 3 the
    // list.
    elements = new CeElement*[4]{&tabs_, &entryForm_, &similar_.caption, &similar_.list};
    elementCount = 4;
    entryForm_.SetListener(this);
}

void EntryEditScreen::ShowEntry(bool flag, UINT listCaption, int listRows, int formRows) {
    TakeEntryPanels(panels);
    // Any in-place edit is ended before the base shows the screen and the form is laid out anew.
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
    similar_.Layout(listCaption, listRows);
    const int s = LayoutScale();
    entryForm_.style = &frameStyle_;
    // The form spans the work area less 8 units. For example, with s = 2 and a work area 480 wide,
    // it is 464 wide and formRows * 2 high.
    entryForm_.bounds = CeRect(0, 0, g_WorkAreaWidth - 8 * s, formRows * s);
    entryForm_.frameRect = entryForm_.bounds;
    entryForm_.textRect = entryForm_.bounds;
    // The text rectangle is 1 unit inside on every side; PlaceFormCells measures its cells from
    // this rectangle's corner.
    entryForm_.textRect.InflateRect(-s, -s, -s, -s);
    entryForm_.SetChildCount(0, flag);
    if (!flag) EndEntryPopups();
}

void EntryEditScreen::PlaceEntry() {
    // The cast yields null when the registered screen is not an account picker, and the step is
    // then skipped.
    if (auto* accounts = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen)))
        accounts->SetIncludeAllAccounts(false);
    const int s = LayoutScale();
    PlaceInPanel(panels[0], tabs_, popupX + 4 * s, popupY + 3 * s);
    // The form sits directly under the strip. The list comes 2 units below the form, so with s =
    // 1, popupY = 0, a strip 18 high and a form 100 high, the form starts at y 21 and the list at
    // y 123.
    PlaceInPanel(panels[1], entryForm_, popupX + 4 * s, popupY + 3 * s + tabs_.bounds.Height());
    // The form shows the part of the background picture it lies over.
    if (panels[1]) {
        RECT window{};
        // This reads the panel's window rectangle after the form was placed into it.
        GetWindowRect(panels[1]->GetHandle(), &window);
        entryForm_.sourceRect = window;
    }
    similar_.Place(panels[2], panels[3], popupX + 4 * s,
                   popupY + 5 * s + tabs_.bounds.Height() + entryForm_.bounds.Height());
}

void EntryEditScreen::EndEntryActivation(bool active, CEOID edited) {
    if (!active) {
        // The current transaction is set before the shared values are taken, and the panels are
        // emptied last.
        g_DisplayState.currentTransactionId = edited;
        setAside_.Take();
        CeInPlaceEdit::EndSharedEdit();
        for (int i = 0; i < panelCount; ++i) EmptyPanel(panels[i]);
    }
    // The second argument holds only while the screen is active and the list has rows.
    ShowEntryButtons(active, active && similar_.ShowsRows());
}

void EntryEditScreen::KeepEntry(int code) {
    // A page hands its changes back in the shared values: only an editor's return restores them.
    if (code == ScreenManager::kKeepEditorInput) setAside_.Restore();
    g_DisplayState.currentTransactionId = similar_.list.GetSelectedId();
}

void EntryEditScreen::OnClose() {
    LowerInputPanel();
    OnCancel();
}

bool EntryEditScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    // A pen-down on the strip is consumed; the tab acts on pen-up.
    if (element == &tabs_) return true;
    if (element == &entryForm_) {
        CeInPlaceEdit::EndSharedEdit();
        // OnPenUp compares the field found here with the field under the pen when it is lifted.
        penDownField_ = entryForm_.HitTest(x, y);
        return true;
    }
    return false;
}

bool EntryEditScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    bool handled = true;
    if (element == &tabs_) {
        OnTabTapped(tabs_.TabAt(x, y));
    } else if (element == &entryForm_) {
        const int child = entryForm_.HitTest(x, y);
        // A pen that goes down on field 3 and up on field 4 acts on nothing; so does a lift
        // outside every child, which gives a value below 0.
        if (child >= 0 && child == penDownField_) ActOnField(child);
    } else {
        handled = false;
    }
    // This is reset on every pen-up, so a later lift with no pen-down on the form never matches.
    penDownField_ = -1;
    return handled;
}

void EntryEditScreen::RefillSimilar(CEOID account, DWORD tests) {
    // An account of 0 falls back to the display state's current account.
    similar_.Refill(this, account ? account : g_DisplayState.GetCurrentAccountId(), tests, templateFlag_);
    ShowEntryButtons(true, similar_.ShowsRows());
}

bool EntryEditScreen::DeleteStoredEntry(CEOID stored) {
    // An entry not stored yet (id 0) is neither asked about nor deleted.
    if (stored == 0) return false;
    MessageBeep(static_cast<UINT>(-1));
    if (ScreenManager::AskStandardQuestion(0) != IDYES) return false;
    // A delete that is not stored leaves the entry on the screen.
    if (!DeleteEntryOrTell(stored)) return false;
    // The deleted record can no longer be the current transaction, so the id is cleared before
    // going back.
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
    return true;
}

bool EntryEditScreen::ConfirmCopyFromPast(CEOID edited) {
    const CEOID source = g_DisplayState.currentTransactionId;
    // Copying needs another stored transaction; none selected, or the edited entry itself, is
    // refused with a message.
    if (source == 0 || source == edited) {
        ShowLocalizedMessage(kTextSelectOtherTransaction, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    MessageBeep(static_cast<UINT>(-1));
    if (ShowLocalizedMessage(kTextCopyFromPastTransaction, kTextProductName, MB_YESNO) != IDYES) return false;
    // The source must still be in the loaded list; if it is not, the answer is false with no
    // further message.
    return g_DataManager.transactions.FindById(source) != nullptr;
}
