// The device screen: 240×320 pixels at scale 1, or 480×640 at scale 2 (every layout measure
// doubled). The top 26·s pixels are the task bar, drawn by the layer (the active window's title
// and the time of the layer's clock); the work area lies below it.
//
// Two back ends show the same framebuffer: a real window on the desktop (the framebuffer at an
// integer zoom; the left mouse button is the stylus; the keyboard gives keys and characters;
// closing the window sends WM_CLOSE to the active window, as the device's close button does), and
// a headless display that needs no window system (tests, screenshots).
#pragma once

namespace platform {

struct DisplayOptions {
    int scale = 1;         // 1 or 2
    bool headless = true;  // false: a real window on the desktop
    int zoom = 0;          // real window only: pixels per device pixel; 0 picks the largest that fits
};

// Starts the display, or restarts it with other options: the framebuffer is created white, the
// task bar is shown. Windows that exist keep their coordinates. Every window call starts a
// headless display at scale 1 when none was started. False (and the display unchanged) when the
// scale is neither 1 nor 2 or the real window cannot be opened; the reason goes to stderr.
bool StartDisplay(const DisplayOptions& options);
// The scale of the running display (1 when none was started yet).
int DisplayScale();
// True when the running display has no real window.
bool DisplayIsHeadless();

}  // namespace platform
