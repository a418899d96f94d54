// CeScreen: the base of every screen. A screen is not a window: it owns the elements it shows
// and borrows element-panel windows from the screen manager, placing its elements into them
// each time it is activated. The screen manager builds every screen once (CreateControls) and
// from then on shows it (OnShow, Activate(true, code), ShowPanels(true, ...)) and leaves it
// (Activate(false, code), ShowPanels(false, ...)); the main frame's command dispatch calls the
// command hooks of the current screen. A pop-up screen (a picker) shows its panel 0 as a modal
// pop-up next to the element it serves, sized by its element 0.
#pragma once

#include "framework/CeRect.h"

#include <platform/types.h>

class CeElement;
class CeElementPanel;

class CeScreen {
public:
    CeScreen() = default;
    CeScreen(const CeScreen&) = delete;
    CeScreen& operator=(const CeScreen&) = delete;
    // Frees both arrays (the derived screen deletes the elements, the screen manager the panels).
    virtual ~CeScreen();

    // Builds the elements and fills the arrays (once).
    virtual void CreateControls() = 0;
    // Places the elements and panels.
    virtual void Layout() = 0;
    // The screen becomes current (true) or is left (false); `code` says why it is entered.
    virtual void Activate(bool active, int code) = 0;
    // Mode 0: shows and repaints every panel whose shown-with-screen flag is set (show true), or
    // hides them all; returns 0. A field being edited stays in front of the panels shown, as
    // does its caret. Mode 1: moves panel 0 to (x, y) above the background window,
    // runs it as a modal pop-up and returns its result. Any other mode (or no panel): 0.
    virtual int ShowPanels(bool show, int x, int y, int mode);

    // OK (IDOK and 32821) and Cancel (32822) of the menu bar; nothing in the base.
    virtual void OnOk();
    virtual void OnCancel();
    // The edit commands on the focused window; 0 and nothing when no window has the focus.
    virtual LRESULT Undo();
    virtual LRESULT CanUndo();
    virtual LRESULT Cut();
    virtual LRESULT Copy();
    virtual LRESULT Paste();
    virtual LRESULT Clear();
    virtual LRESULT SelectAll();
    // The pop-up position next to `element`: below it, or above when the room below is too
    // small; right edges aligned when the element's right edge leaves room, else left edges.
    // Never negative. Nothing for none.
    virtual void PlacePopupNear(CeElement* element);
    // As PlacePopupNear vertically; horizontally right edges aligned, or, when that would be
    // negative, the fallback's left edge when the pop-up fits from there, else 0.
    virtual void PlacePopupNearOr(CeElement* element, CeElement* fallback);

    // The command hooks of the menu bar (nothing in the base unless said).
    virtual void OnCommand32848();
    virtual void OnCommand32845();
    virtual void OnClose();  // 32838
    virtual void OnCommand32846();
    virtual void OnCommand32836();
    virtual void OnNew();   // 32823
    virtual void OnSave();  // 32837
    virtual void OnCommand32844();
    virtual void OnCommand32856();
    // 32896 and the help key: starts the help viewer on the program's help file, and says so
    // when it cannot show it (CeHelpViewer).
    virtual void OnHelp();
    virtual void OnBrowse();  // 32852
    virtual void OnCommand32839();
    virtual void OnCommand32840();
    virtual void OnCommand32841();
    virtual void OnCommand32842();
    virtual void OnCommand32843();
    virtual void OnDelete();  // 32850
    virtual void OnCommand32853();
    virtual void OnCopyFromPast();  // 32851
    virtual void OnCommand32855();

    // Takes the work area into g_WorkAreaWidth and g_WorkAreaHeight and places and shows the
    // background window over it, topmost, with the input-panel button shown, and keeps `flag`.
    // Every override calls the base first.
    virtual void OnShow(bool flag);
    // The flag of the latest OnShow: true when the screen was shown afresh, false when it was
    // shown again over what it holds (the screen manager's protocol tells what that keeps).
    bool IsShownAfresh() const { return shownAfresh_; }
    // The screen manager's button window was released.
    virtual void OnFrameButton();

    // The panel, or none for an index outside 0 .. panel count - 1.
    CeElementPanel* GetPanel(int index) const;

    CeElementPanel** panels = nullptr;  // owned array of borrowed panels
    int panelCount = 0;
    CeElement** elements = nullptr;     // owned array; the derived screen deletes the elements
    int elementCount = 0;
    int popupX = 0;
    int popupY = 0;

private:
    // Element 0's bounds: the pop-up's size.
    CeRect PopupSize() const;

    bool shownAfresh_ = true;
};
