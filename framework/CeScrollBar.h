// CeScrollBar: a framework window over the system's scroll-bar control. The grids borrow these
// bars as the vertical scroll bars of their lists: a grid moves the bar into its panel, sizes it
// and sets its range and position; the bar's scroll messages reach the panel and through it the
// grid. Every message reaches the control itself (no handler is overridden).
#pragma once

#include "framework/CeWnd.h"

#include <platform/controls.h>

class CeScrollBar : public CeWnd {
public:
    CeScrollBar() = default;
    // Destroys the control.
    ~CeScrollBar() override;

    // Creates a "SCROLLBAR" child (superclassed) of `parent`'s window.
    bool Create(DWORD style, const RECT& rect, CeWnd* parent, UINT controlId);
    // The control's position; 0 without a window.
    int GetPos() const { return GetScrollPos(SB_CTL); }
    // SetScrollInfo on the control; returns the new position.
    int SetScrollInfo(const SCROLLINFO& info, bool redraw);
};
