/*
 * Implements the mechanics shared by the Split, Memo and Misc pages. A page's element list is
 * built in CreatePanels, and ShowPanelsAgain takes the panels afresh on later showings. On each
 * activation, PlaceOrEmpty builds the tab strip for the return screen, then places the strip and
 * the body, or empties both panels. The return screen decides everything tab-related: which strip
 * is built, and which screen id table GoToTab maps a tapped tab through. The return screen and the
 * title reach a sibling page through its setters before it is shown.
 */
#include "screens/accounts/EntryPage.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

EntryPage::EntryPage(int pageId, int panelIndex)
    : returnScreen_(kIncomeExpenseEditScreen), pageId_(pageId), panelIndex_(panelIndex) {
    bodyStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    bodyStyle_.textColor = 0x000000;
    bodyStyle_.opaque = 0;
    bodyStyle_.alignment = kAlignCenter;
    bodyStyle_.shape = kShapeOutline;
    bodyStyle_.borderColor = 0x000000;
}

EntryPage::~EntryPage() = default;

void EntryPage::CreatePanels() {
    // Panel 0 holds the strip and panel 1 the body, in the same order as the elements.
    panels = new CeElementPanel*[2]{Screens().GetElementPanel(5), Screens().GetElementPanel(panelIndex_)};
    panelCount = 2;
    elements = new CeElement*[2]{&tabs_, &Body()};
    elementCount = 2;
    // The page is laid out once, with flag true, as soon as its elements exist.
    OnShow(true);
}

void EntryPage::ShowPanelsAgain(bool flag) {
    panels[0] = Screens().GetElementPanel(5);
    panels[1] = Screens().GetElementPanel(panelIndex_);
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
}

bool EntryPage::Reloads(int code) const { return !ScreenManager::KeepsWhatIsShown(*this, code); }

void EntryPage::PlaceOrEmpty(bool active) {
    if (!active) {
        EmptyPanel(panels[0]);
        EmptyPanel(panels[1]);
        CeInPlaceEdit::EndSharedEdit();
        return;
    }
    // The transfer strip has no Split tab, so the page's tab number drops by one: Memo goes from 2
    // to 1 and Misc from 3 to 2. These match the positions in kTransferPages.
    if (returnScreen_ == kIncomeExpenseEditScreen)
        BuildEntryPageTabs(tabs_, EntryTab(), title_, this);
    else
        BuildTransferPageTabs(tabs_, EntryTab() - 1, title_, this);
    const int s = LayoutScale();
    PlaceInPanel(panels[0], tabs_, popupX + 4 * s, popupY + 3 * s);
    CeElement& body = Body();
    // The strip is placed 3 units below the pop-up top and the body 21 units below it.
    PlaceInPanel(panels[1], body, popupX + 4 * s, popupY + 21 * s);
    // The body shows the part of the background picture it lies over.
    body.sourceRect = CeRect(4 * s, 19 * s, 4 * s + body.bounds.Width(), 19 * s + body.bounds.Height());
}

bool EntryPage::GoToTab(int tab) {
    static constexpr int kEntryPages[] = {kIncomeExpenseEditScreen, kSplitPageScreen, kMemoPageScreen,
                                          kMiscPageScreen};
    static constexpr int kTransferPages[] = {kTransferEditScreen, kMemoPageScreen, kMiscPageScreen};
    int target = -1;
    if (returnScreen_ == kIncomeExpenseEditScreen) {
        if (tab >= 0 && tab < 4) target = kEntryPages[tab];
    } else if (returnScreen_ == kTransferEditScreen) {
        if (tab >= 0 && tab < 3) target = kTransferPages[tab];
    } else {
        return false;
    }
    // A tab outside the table counts as handled, and nothing happens.
    if (target < 0) return true;
    if (tab == 0) {
        // Tab 0 always goes back to the entry, even when the page's own id would match.
        ReturnToEntry();
    } else if (target != pageId_) {
        // The input panel is lowered only when another page is about to be shown.
        LowerInputPanel();
        if (auto* page = dynamic_cast<EntryPage*>(Screens().GetScreen(target))) {
            // The sibling gets the title and return screen before it is shown, because it builds
            // its strip from them when it activates.
            page->SetTitle(title_);
            page->SetReturnScreen(returnScreen_);
        }
        Screens().ShowScreen(target, ScreenManager::kPlain, 0, false);
    }
    return true;
}

void EntryPage::ReturnToEntry() { Screens().ShowScreen(returnScreen_, ScreenManager::kPlain, 1, false); }

void EntryPage::ShowPageButtons(bool active) {
    if (g_MainFrame) {
        g_MainFrame->ShowSaveButton(active);
        g_MainFrame->ShowCancelButton(active);
        g_MainFrame->ShowHelpButton(active);
        g_MainFrame->ShowMainMenuButton(active);
        g_MainFrame->ShowSpacerButton(active);
        // These four buttons are hidden whether the page is active or not.
        for (auto hide : {&MainFrame::ShowNewItemButton, &MainFrame::ShowDeleteButton, &MainFrame::ShowInfoButton,
                          &MainFrame::ShowDuplicateButton})
            (g_MainFrame->*hide)(false);
        // The Done button is shown with 1 in both cases.
        g_MainFrame->ShowDoneButton(1);
    }
}
