// EntryPage: what the Split, Memo and Misc pages of the entry screens share. Each page shows
// the page tab strip above one element of its own, knows the title of the entry it serves and
// the entry screen to return to (income and expense, or transfer), and goes to a sibling page
// or back to the entry through the strip. The opener sets the title and the return screen
// before it shows the page with code 0; the page loads its element from the shared entry state
// on every activation but the ones that keep what it shows (a relayout, the screen manager's
// KeepsWhatIsShown).
#pragma once

#include "screens/accounts/PageTabStrip.h"

#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

class EntryPage : public CeScreen, public CeInputTarget {
public:
    ~EntryPage() override;

    void Layout() override {}
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    void SetTitle(const CeString& title) { title_ = title; }
    void SetReturnScreen(int id) { returnScreen_ = id; }
    int GetReturnScreen() const { return returnScreen_; }
    const PageTabStrip& GetTabStrip() const { return tabs_; }

protected:
    // `pageId` is the page's own screen id; `panelIndex` the element panel of its element.
    EntryPage(int pageId, int panelIndex);

    // The page's element, owned by the page (element 1).
    virtual CeElement& Body() = 0;
    // The number of the page's tab while it serves the income and expense entry (1 Split,
    // 2 Memo, 3 Misc).
    virtual int EntryTab() const = 0;

    // Panels and elements: the strip's panel (element panel 5) and the body's; then OnShow(true).
    void CreatePanels();
    // Takes the panels again, ends the in-place edit, the base's OnShow.
    void ShowPanelsAgain(bool flag);
    // Whether an activation with `code` loads the page from the shared entry state.
    bool Reloads(int code) const;
    // Active: the strip for the return screen, both elements placed in their panels under the
    // strip. Inactive: the panels emptied, the in-place edit ended.
    void PlaceOrEmpty(bool active);
    // The tab under a point of the strip, -1 for none.
    int TabAt(int x, int y) const { return tabs_.TabAt(x, y); }
    // Goes where the tab leads: the title tab back to the entry (code 1), another page's tab to
    // that page (its title and return screen set), the own tab and no tab nowhere.
    // False, and nowhere, when the return screen is no entry screen.
    bool GoToTab(int tab);
    // Back to the entry screen with code 1.
    void ReturnToEntry();
    // The menu-bar buttons of a page (Save, Cancel, Help, the program menu and a spacer), shown
    // while active; New Item, Delete, Info and Duplicate hidden; the title bar's OK button.
    void ShowPageButtons(bool active);

    CeString title_;
    int returnScreen_;
    PageTabStrip tabs_;
    // The outline of the page's body: black lines, nothing filled, font 0 centred.
    CeTextStyle bodyStyle_;

private:
    int pageId_;
    int panelIndex_;
};
