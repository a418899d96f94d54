// CeBackgroundWnd: the main frame's child window that covers the whole work area behind every
// element panel and paints the application's background picture, or the background colour when
// there is none. It is the parent of the element panels, the scroll bars and the in-place
// editor, and the reference window of the input-panel and full-screen calls.
#pragma once

#include "framework/CeWnd.h"

// The one background window, kept by the main frame when it creates it.
extern HWND g_BackgroundWindow;

class CeBackgroundWnd : public CeWnd {
public:
    CeBackgroundWnd() = default;

    // Takes WS_BORDER out of the style of a creation record; true.
    virtual bool PreCreate(CREATESTRUCTW& create);

    // The whole window: the default paint first (validating), then the background picture at
    // (0, 0) at its natural size, or the work area filled with the application's background
    // colour when there is no picture.
    void OnPaint(bool& handled) override;
    // A lifted stylus does nothing here.
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
};
