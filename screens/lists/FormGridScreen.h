// FormGridScreen: the base of the editing screens of this folder that show a form under the
// title strip and a grid under the form (the budget and the category edit screens). It builds
// the three controls once, borrows element panels 5, the form's and the grid's of the screen
// manager, and keeps what the user typed over a relayout (the screen manager's protocol).
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class FormGridScreen : public CeScreen, public CeInputTarget {
public:
    FormGridScreen(UINT titleId, int formPanel, int gridPanel)
        : titleId_(titleId), formPanel_(formPanel), gridPanel_(gridPanel) {}
    ~FormGridScreen() override;

    // The title strip, the form (MakeForm; it listens to this screen), the grid (MakeGrid),
    // then OnShow(true).
    void CreateControls() override;
    void Layout() override {}
    void OnOk() override { OnSave(); }

    // A pen-down on the form ends the edit and remembers the child under the stylus, for the
    // pen-up to tap; elsewhere it is not handled.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

protected:
    virtual CeCompositeElement* MakeForm() = 0;
    // Made after the form.
    virtual CeGridView* MakeGrid() = 0;

    // Panels 0 to 2 := element panels 5, the form's and the grid's; ends the shared edit, then
    // the base OnShow.
    void BorrowPanels(bool flag);
    // The last step of OnShow: shown again (flag 0), the list goes to its top.
    void ListFromTopWhenShownAgain(bool flag);
    // The title strip at (4, 3) units, the form under it.
    void PlaceTitleAndForm();
    void EmptyPanels();

    CeCompositeElement* title_ = nullptr;
    CeCompositeElement* form_ = nullptr;
    CeGridView* grid_ = nullptr;
    CeTextStyle titleText_;
    int pressedChild_ = -1;

private:
    UINT titleId_;
    int formPanel_;
    int gridPanel_;
    CeTextStyle stripStyle_;
};
