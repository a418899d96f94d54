// FrameButtonWnd: the screen manager's one push button (frame window 10), which the screens
// that need a real button (an icon or a file to choose) place and show; its release reaches the
// current screen's OnFrameButton.
#pragma once

#include <framework/CeWnd.h>

class FrameButtonWnd : public CeWnd {
public:
    // The button's own release first, then the current screen's OnFrameButton.
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
};
