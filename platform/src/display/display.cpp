// Starting the display: the framebuffer, the desktop, the system classes, the task bar.
#include "display/display.h"

#include "gdi/screen_dc.h"
#include "gdi/screen_scale.h"
#include "shell/shell_windows.h"
#include "window/end_request.h"
#include "window/system_classes.h"
#include "window/task_bar.h"
#include "window/window.h"

#include <platform/paint.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::display {

namespace {

// Guards replacing the back end against Wake from other threads; the main thread, the only one
// that replaces it, reads it without the lock.
std::mutex g_backendLock;

// The holder itself is never destroyed: the threads that wake the display (for a signal, for a
// peer's request) run until the process is gone and may read it during the exit.
std::unique_ptr<Backend>& CurrentBackend() {
    static auto* backend = new std::unique_ptr<Backend>;
    return *backend;
}

// Puts `next` in place of the running back end under the lock, and destroys the one before
// outside it: a Wake reaches either the one or the other, whole.
void ReplaceBackend(std::unique_ptr<Backend> next) {
    {
        std::lock_guard guard(g_backendLock);
        std::swap(CurrentBackend(), next);
    }
    next.reset();
}

// At the exit the back end goes the same way, so that a Wake then finds none rather than one
// that is gone. (Registered with the first back end: it goes where a static of its own would.)
void EndBackend() { ReplaceBackend(nullptr); }

std::atomic<bool> g_outsideInput{false};

int g_scale = 1;
bool g_headless = true;

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kTaskBarHeight = 26;

}  // namespace

void EnsureStarted() {
    if (!CurrentBackend()) StartDisplay(DisplayOptions{});
}

RECT Screen() { return RECT{0, 0, kScreenWidth * g_scale, kScreenHeight * g_scale}; }

RECT WorkArea() { return RECT{0, kTaskBarHeight * g_scale, kScreenWidth * g_scale, kScreenHeight * g_scale}; }

POINT KeepOnScreen(POINT origin, SIZE size) {
    RECT screen = Screen();
    origin.x = std::clamp<LONG>(origin.x, screen.left, std::max<LONG>(screen.left, screen.right - size.cx));
    origin.y = std::clamp<LONG>(origin.y, screen.top, std::max<LONG>(screen.top, screen.bottom - size.cy));
    return origin;
}

void Poll() {
    if (CurrentBackend()) CurrentBackend()->Poll();
}

void WaitForEvents(std::optional<std::uint32_t> stop, bool limited) {
    EnsureStarted();
    CurrentBackend()->Wait(stop, limited);
}

void SetOutsideInputPossible(bool possible) { g_outsideInput = possible; }

bool OutsideInputPossible() { return g_outsideInput; }

void Wake() {
    std::lock_guard guard(g_backendLock);
    if (CurrentBackend()) CurrentBackend()->Wake();
}

void RaiseScreen() {
    if (CurrentBackend()) CurrentBackend()->Raise();
}

bool HasDesktopClipboard() { return CurrentBackend() && CurrentBackend()->HasDesktopClipboard(); }

void SetDesktopClipboardText(const std::wstring& text) {
    if (HasDesktopClipboard()) CurrentBackend()->SetClipboardText(text);
}

std::wstring DesktopClipboardText() { return HasDesktopClipboard() ? CurrentBackend()->ClipboardText() : std::wstring(); }

}  // namespace platform::display

namespace platform {

using namespace platform::display;

bool StartDisplay(const DisplayOptions& options) {
    if (options.scale != 1 && options.scale != 2) {
        std::fprintf(stderr, "display: scale %d is not 1 or 2\n", options.scale);
        return false;
    }
    // Before the back end: the real window's library leaves a signal alone that has its handler.
    window::ListenForEndRequests();
    std::unique_ptr<Backend> backend =
        options.headless ? CreateHeadlessBackend() : CreateSdlBackend(options.scale, options.zoom);
    if (!backend) return false;
    static const bool endsAtExit = std::atexit(EndBackend) == 0;
    (void)endsAtExit;
    ReplaceBackend(std::move(backend));
    g_scale = options.scale;
    g_headless = options.headless;
    gdi::SetScreenScale(g_scale);
    gdi::InitFramebuffer(kScreenWidth * g_scale, kScreenHeight * g_scale);
    window::SetDesktopSize(kScreenWidth * g_scale, kScreenHeight * g_scale);
    window::RegisterSystemClasses();
    window::PlaceTaskBar();
    shell::PlaceShellWindows();
    InvalidateRect(nullptr, nullptr, TRUE);  // the new framebuffer is blank
    return true;
}

int DisplayScale() { return g_scale; }

bool DisplayIsHeadless() { return g_headless; }

}  // namespace platform
