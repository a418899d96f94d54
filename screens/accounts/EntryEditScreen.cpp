#include "screens/accounts/EntryEditScreen.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/EntryScreenLayout.h"
#include "screens/accounts/EntryScreenParts.h"
#include "screens/lists/ListScreenIds.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <platform/dialog.h>
#include <platform/input.h>

namespace {

ScreenManager& Screens() { return g_AppContext.GetScreenManager(); }

}  // namespace

EntryEditScreen::EntryEditScreen(CeCompositeElement& form) : entryForm_(form) { InitEntryFrameStyle(frameStyle_); }

EntryEditScreen::~EntryEditScreen() = default;

void EntryEditScreen::CreateEntryElements() {
    panels = new CeElementPanel*[4];
    TakeEntryPanels(panels);
    panelCount = 4;
    elements = new CeElement*[4]{&tabs_, &entryForm_, &similar_.caption, &similar_.list};
    elementCount = 4;
}

void EntryEditScreen::ShowEntry(bool flag, UINT listCaption, int listRows, int formRows) {
    TakeEntryPanels(panels);
    EndSharedEdit();
    CeScreen::OnShow(flag);
    similar_.Layout(listCaption, listRows);
    SizeEntryForm(entryForm_, frameStyle_, formRows, flag);
    if (!flag && shown_) {
        shown_ = 0;
        EndEntryPopups();
        Screens().RefreshCurrentScreen(1, false);
        return;
    }
    shown_ = flag ? 1 : 0;
}

void EntryEditScreen::PlaceEntry() {
    if (auto* accounts = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen)))
        accounts->SetIncludeAllAccounts(false);
    PlaceEntryElements(panels, tabs_, entryForm_, similar_, popupX, popupY);
}

void EntryEditScreen::EndEntryActivation(bool active, CEOID edited) {
    if (!active) {
        g_DisplayState.currentTransactionId = edited;
        EndSharedEdit();
        for (int i = 0; i < panelCount; ++i) EmptyPanel(panels[i]);
    }
    shown_ = 1;
    ShowEntryButtons(active, active && similar_.GetCount() > 0);
}

void EntryEditScreen::OnClose() {
    LowerInputPanel();
    OnCancel();
}

bool EntryEditScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == &tabs_) return true;
    if (element == &entryForm_) {
        EndSharedEdit();
        penDownField_ = entryForm_.HitTest(x, y);
        return true;
    }
    return false;
}

void EntryEditScreen::OnFormPenUp(int x, int y) {
    const int child = entryForm_.HitTest(x, y);
    if (child >= 0 && child == penDownField_) ActOnField(child);
}

bool EntryEditScreen::DeleteStoredEntry(CEOID stored) {
    if (stored == 0) return false;
    MessageBeep(static_cast<UINT>(-1));
    if (ScreenManager::AskStandardQuestion(0) != IDYES) return false;
    g_DataManager.DeleteTransaction(stored, true, true);
    g_DisplayState.currentTransactionId = 0;
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
    return true;
}

bool EntryEditScreen::ConfirmCopyFromPast(CEOID edited) {
    const CEOID source = g_DisplayState.currentTransactionId;
    if (source == 0 || source == edited) {
        ShowLocalizedMessage(33032, 32884, MB_ICONINFORMATION);
        return false;
    }
    MessageBeep(static_cast<UINT>(-1));
    if (ShowLocalizedMessage(33031, 32884, MB_YESNO) != IDYES) return false;
    return g_DataManager.transactions.FindById(source) != nullptr;
}
