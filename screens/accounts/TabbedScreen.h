// TabbedScreen: the frame the list screens (the home screen and the transaction list) share: a
// tab strip on top ("topbar.gif"), one below the list ("bottominfobar.gif") and the header
// button bar, with their styles, their places around the list, the pen-down state of a tap on
// them and the menu bar of a list screen.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <initializer_list>
#include <utility>

class CeElementPanel;
class HeaderButtonBar;

class TabbedScreen : public CeScreen, public CeInputTarget {
public:
    ~TabbedScreen() override;

    // A tap on a strip's tab or on a header button is taken; the lift decides (OnPenUp).
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    HeaderButtonBar* GetHeaderBar() const { return headerBar_; }

protected:
    // A tab of a strip: its left and right edge, the insets of its text, its style and text.
    struct Tab {
        LONG left, right, insetLeft, insetRight;
        CeTextStyle* style;
        UINT text;  // 0: none
    };

    TabbedScreen();
    // Builds both strips with their tabs, and the header bar.
    void BuildFrame(std::initializer_list<Tab> top, std::initializer_list<Tab> bottom);
    // Sizes the header bar, makes its buttons (`flag`: anew) and puts each (slot, button) in
    // place; the bar's panel is moved, hidden, below the list of that height.
    void LayOutHeaderBar(bool flag, std::initializer_list<std::pair<int, int>> buttons, CeElementPanel* panel,
                         LONG listHeight);
    // Puts the strips and the bar into their panels around a list of that height.
    void PlaceFrame(CeElementPanel* top, CeElementPanel* bottom, CeElementPanel* bar, LONG listHeight);
    // The menu bar of a list screen, shown or left.
    static void ShowListMenuBar(bool active);
    // Tracks the menu below the top strip's tab 1 (right edges aligned); the chosen id or 0.
    int TrackTabMenu(HMENU menu);
    // After every lift: no tab and no button pressed.
    void EndTap() { penDownTab_ = penDownButton_ = -1; }

    int penDownTab_ = 0;
    int penDownButton_ = 0;
    CeRect anchor_;
    CeTextStyle titleStyle_;
    CeTextStyle boldStyle_;
    CeTextStyle rightStyle_;
    CeTextStyle stripStyle_;
    CeCompositeElement* topStrip_ = nullptr;
    CeCompositeElement* bottomStrip_ = nullptr;
    HeaderButtonBar* headerBar_ = nullptr;
};
