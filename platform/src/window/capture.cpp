// SetCapture, ReleaseCapture, GetCapture.
#include "window/capture.h"

#include <platform/input.h>
#include <platform/queue.h>

namespace platform::window {

namespace {
// May name a window that has since been freed, so each reader checks it with Lookup first.
HWND g_capture = nullptr;
}

// Used on destruction. It clears the capture without sending WM_CAPTURECHANGED to the holder.
void DropCaptureWithin(const Window* window) {
    Window* holder = Lookup(g_capture);
    if (holder && IsSelfOrAncestor(window, holder)) g_capture = nullptr;
}

}  // namespace platform::window

using namespace platform::window;

HWND SetCapture(HWND hwnd) {
    // A null handle releases the capture but still returns the previous holder.
    if (!hwnd) {
        HWND previous = g_capture;
        ReleaseCapture();
        return previous;
    }
    if (!LookupChecked(hwnd)) return nullptr;
    HWND previous = g_capture;
    if (previous == hwnd) return previous;
    // The new holder is stored before the old one is told, so its handler already sees the new
    // capture.
    g_capture = hwnd;
    if (Lookup(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = g_capture;
    g_capture = nullptr;
    if (Lookup(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// A stale handle reads as no capture.
HWND GetCapture() { return Lookup(g_capture) ? g_capture : nullptr; }
