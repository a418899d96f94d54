// The display as the rest of the layer sees it, and the interface of its two back ends.
#pragma once

#include <platform/display.h>
#include <platform/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::display {

// A way of showing the framebuffer and of getting the user's input.
class Backend {
public:
    virtual ~Backend() = default;
    // Turns what the user did since the last call into input for the queue; never waits.
    virtual void Poll() = 0;
    // Shows the framebuffer as it is now and waits until the user does something or the tick
    // `stop` comes (none: no limit). `limited` tells that the waiter itself stops at `stop`
    // (rather than at a timer only).
    virtual void Wait(std::optional<std::uint32_t> stop, bool limited) = 0;
    // Ends a Wait in progress, or the next one, at once; called from another thread.
    virtual void Wake() = 0;
    // Brings the device screen in front of the desktop's other windows.
    virtual void Raise() {}
    // The desktop's clipboard, for a back end that has one: whether it has, and its text.
    virtual bool HasDesktopClipboard() const { return false; }
    virtual void SetClipboardText(const std::wstring&) {}
    virtual std::wstring ClipboardText() { return {}; }
};

// The real window; null (with the reason on stderr) when it cannot be opened.
std::unique_ptr<Backend> CreateSdlBackend(int scale, int zoom);
std::unique_ptr<Backend> CreateHeadlessBackend();

// Starts the default display (headless, scale 1) unless one runs.
void EnsureStarted();
// The whole device screen, (0, 0, 240·s, 320·s), and the work area below the task bar,
// (0, 26·s, 240·s, 320·s).
RECT Screen();
RECT WorkArea();
// `origin` moved as little as it takes for a window of `size` there to lie on the screen (at
// the screen's left or top edge when it is wider or higher than the screen).
POINT KeepOnScreen(POINT origin, SIZE size);
// The running back end's Poll and Wait (nothing before the display starts).
void Poll();
void WaitForEvents(std::optional<std::uint32_t> stop, bool limited);
// The running back end's clipboard calls (a headless display has no desktop clipboard).
bool HasDesktopClipboard();
void SetDesktopClipboardText(const std::wstring& text);
std::wstring DesktopClipboardText();

// Input from other processes (see platform/instances.h): while it is possible, a headless
// display with the real clock waits for it rather than giving up when nothing else can come.
void SetOutsideInputPossible(bool possible);
bool OutsideInputPossible();
// Ends the running back end's wait; safe from any thread, also while the process exits (once
// the exit has destroyed the back end, it does nothing).
void Wake();
// The running back end's Raise.
void RaiseScreen();

}  // namespace platform::display
