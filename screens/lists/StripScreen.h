// StripScreen: the base of the full screens of this folder that show one list between a title
// strip and a bottom strip (the record lists, the replacement screens and the working-copy
// screens). It builds the three controls once, borrows element panels 5, the list's panel and 8
// of the screen manager, and places the controls into them.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class StripScreen : public CeScreen, public CeInputTarget {
public:
    StripScreen(UINT titleId, int gridPanel) : titleId_(titleId), gridPanel_(gridPanel) {}
    ~StripScreen() override;

    // The list (MakeGrid), the two strips, then OnShow(true).
    void CreateControls() override;
    void Layout() override {}

protected:
    virtual CeGridView* MakeGrid() = 0;
    // Panels 0 to 2 := element panels 5, the list's and 8; then the base OnShow.
    void BorrowPanels(bool flag);
    // The title strip at (4, 3) units, the list `gridTop` units down, the bottom strip under
    // the list; all hidden until the screen manager shows the panels.
    void PlaceControls(int gridTop);
    void EmptyPanels();

    CeGridView* grid_ = nullptr;
    CeCompositeElement* title_ = nullptr;
    CeCompositeElement* bottom_ = nullptr;

private:
    UINT titleId_;
    int gridPanel_;
    CeTextStyle titleText_;
    CeTextStyle titleStrip_;
    CeTextStyle bottomText_;
    CeTextStyle bottomStrip_;
};
