// A window's own vertical scroll bar. It stands at the window's right edge while the style has
// WS_VSCROLL, is drawn by the layer whenever the window's pixels there need it, and works with the
// stylus as the scroll-bar control does, except that it reports to the window itself, with
// WM_VSCROLL and a NULL lParam. SetScrollInfo shows the bar (sets WS_VSCROLL) once its range has
// something to scroll and hides it once it has not, unless SIF_DISABLENOSCROLL asks to keep it
// (drawn disabled). The horizontal values are kept for the program but have no bar.
#pragma once

#include "window/window.h"

#include <platform/controls.h>

namespace platform::window {

// SetScrollInfo and GetScrollInfo for SB_VERT and SB_HORZ (see platform/controls.h); false and 0
// when `hwnd` is no window.
int SetWindowScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
bool GetWindowScrollInfo(HWND hwnd, int bar, SCROLLINFO& info);

// The window's style gained or lost WS_VSCROLL, and its client area changed with it: the window
// is painted anew and gets WM_SIZE with its new client size.
void ScrollBarShownOrHidden(HWND hwnd);

// The window's bar is drawn again before the next WM_PAINT is handed out.
void DrawScrollBarSoon(Window* window);
// Draws the bars that wait for it; the queue calls it before it looks for a window to paint.
void DrawPendingScrollBars();

// The stylus went down on the window's bar at `point` (client coordinates): the part there is
// held, with the capture, until the stylus is lifted, sending WM_VSCROLL as the scroll-bar control
// does (DefWindowProcW runs it for WM_NCLBUTTONDOWN with HTVSCROLL).
void TrackScrollBar(HWND hwnd, POINT point);

}  // namespace platform::window
