// The windows the program's screens stand on, for tests that draw without starting the program:
// a frame over the work area and the background window covering it (g_BackgroundWindow), at the
// scale the test asks for, with the display state to match, and element panels on them.
#pragma once

#include <framework/CeElementPanel.h>
#include <framework/CeWnd.h>

#include <platform/types.h>

#include <memory>
#include <vector>

class WorkAreaWindows {
public:
    // Restarts the display at scale 1 or 2 with the input panel down, sets the work area and the
    // display state for it, and makes (or moves) the frame and the background window to cover
    // it. Fails the test when the display or a window does not come up.
    void UseScale(int scale);
    // A visible element panel at `screen` (screen coordinates) over the background window,
    // destroyed with the windows.
    CeElementPanel* MakePanel(const RECT& screen);
    // Destroys the panels and, when they stand, the frame and the background window, and clears
    // g_BackgroundWindow.
    void Destroy();

    HWND Background() const { return background_.GetHandle(); }
    // The top of the work area in screen coordinates.
    int WorkTop() const { return workTop_; }
    // Dispatches until the queue and the scripted input are used up.
    static void Pump();

private:
    CeWnd frame_;
    CeWnd background_;
    int workTop_ = 0;
    std::vector<std::unique_ptr<CeElementPanel>> panels_;
};
