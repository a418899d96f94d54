// CeInputTarget: the interface through which elements hand their stylus and scroll input to
// their listener. Grids, button bars and keypads carry it as their second base, behind their
// composite element; full screens carry it behind their screen base.
//
// x and y are client coordinates of the element's panel. The results of the pen operations
// and OnActivate / OnContextMenu say whether the input was handled.
#pragma once

#include <platform/types.h>

class CeElement;
class CeScrollBar;

class CeInputTarget {
public:
    CeInputTarget() = default;
    virtual ~CeInputTarget() = default;

    // The target's scroll bars (none unless a subclass set them).
    virtual CeScrollBar* GetVScrollBar() { return vScrollBar; }
    virtual CeScrollBar* GetHScrollBar() { return hScrollBar; }
    // A key for targets that take keys themselves (the calculator's keypad); the framework
    // never calls it.
    virtual bool OnInput3(int keyCode);
    // The stylus went down on the element (true: the target takes it, and gets the lift too),
    // or was lifted after the target took it; true in the base.
    virtual bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element);
    virtual bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved);
    // A double tap, a tap on the selected grid row or on a grid's header row, or the end of
    // an in-place edit of the element.
    virtual bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element);
    // Tap-and-hold, at the menu's screen position.
    virtual bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element);
    // HandleScroll on the axis; false.
    virtual bool OnVScroll(int code, int thumbPosition, HWND bar, CeElement* element);
    virtual bool OnHScroll(int code, int thumbPosition, HWND bar, CeElement* element);
    // Moves the scroll-bar control `bar` by the scroll code (line, page, thumb, top, bottom;
    // never past its range) and calls OnScrolled when the position changed. Nothing without a
    // bar.
    virtual bool HandleScroll(int code, int thumbPosition, HWND bar, CeElement* element, bool vertical);
    // The position of the element's scroll bar changed; nothing in the base.
    virtual void OnScrolled(CeElement* element, bool vertical);

    CeScrollBar* vScrollBar = nullptr;
    CeScrollBar* hScrollBar = nullptr;
};
