// Pen and key input: the queue of what the hardware delivered, turning it into messages,
// GetAsyncKeyState and TranslateMessage.
#include "window/raw_input.h"

#include "core/clock.h"
#include "window/message_queue.h"
#include "window/visible_region.h"
#include "window/window.h"

#include <platform/input.h>
#include <platform/rect.h>
#include <platform/window.h>

#include <bitset>
#include <cstdlib>
#include <deque>

namespace platform::window {

namespace {

// Hardware input, oldest first, kept raw until retrieval decides its target window.
std::deque<RawInput>& Queue() {
    static std::deque<RawInput> queue;
    return queue;
}

// Key and stylus state indexed by virtual-key code, updated when input is posted rather than when
// it is retrieved.
std::bitset<256> g_keysDown;
POINT g_penPosition{0, 0};

// Milliseconds allowed between two taps of a double tap.
constexpr DWORD kDoubleTapTime = 500;

// The last stylus-down retrieved, for telling a double tap.
struct LastDown {
    HWND hwnd = nullptr;
    POINT point{0, 0};
    DWORD time = 0;
    bool valid = false;
} g_lastDown;

// The last key-down retrieved, and the character it types.
struct LastKey {
    HWND hwnd = nullptr;
    BYTE vk = 0;
    wchar_t ch = 0;
} g_lastKey;

bool InputBlocked(const Window* window) {
    // Input is refused when the window or any ancestor below the desktop is disabled.
    for (const Window* w = window; w && !w->IsDesktop(); w = w->parent)
        if (w->style & WS_DISABLED) return true;
    return false;
}

bool IsDoubleTap(const Window* target, const RawInput& input) {
    if (!(target->windowClass->description.style & CS_DBLCLKS) || !g_lastDown.valid) return false;
    // The unsigned tick difference stays correct across a wrap of the tick count.
    if (g_lastDown.hwnd != target->handle || input.time - g_lastDown.time > kDoubleTapTime) return false;
    // The second tap must land within half the double-click size on each axis. For example, at
    // scale 1 SM_CXDOUBLECLK is 4, so the taps may be at most 2 pixels apart.
    return std::abs(input.point.x - g_lastDown.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(input.point.y - g_lastDown.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// The message `input` makes now; false when no window can take it.
bool ToMessage(const RawInput& input, MSG& msg) {
    msg.time = input.time;
    msg.pt = input.point;
    switch (input.kind) {
        case RawInput::Kind::PenDown:
        case RawInput::Kind::PenMove:
        case RawInput::Kind::PenUp: {
            // A window holding the capture gets all pen input wherever it falls; the disabled
            // check and the scroll-bar test below apply only without a capture.
            Window* target = Lookup(GetCapture());
            bool captured = target != nullptr;
            if (!captured) {
                target = WindowAtPoint(input.point);
                if (!target || InputBlocked(target)) return false;
            }
            POINT origin = ClientOrigin(target);
            POINT client{input.point.x - origin.x, input.point.y - origin.y};
            msg.hwnd = target->handle;
            RECT bar = target->ScrollBarRect();
            // A tap on the window's scroll bar becomes a non-client message with HTVSCROLL and
            // screen coordinates in lParam.
            if (!captured && PtInRect(&bar, client)) {
                msg.message = input.kind == RawInput::Kind::PenDown   ? WM_NCLBUTTONDOWN
                              : input.kind == RawInput::Kind::PenMove ? WM_NCMOUSEMOVE
                                                                      : WM_NCLBUTTONUP;
                msg.wParam = HTVSCROLL;
                msg.lParam = MAKELPARAM(input.point.x, input.point.y);
                return true;
            }
            // Client-area messages carry coordinates relative to the target's client origin.
            msg.lParam = MAKELPARAM(client.x, client.y);
            if (input.kind == RawInput::Kind::PenDown) {
                msg.message = IsDoubleTap(target, input) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                msg.wParam = MK_LBUTTON;
            } else if (input.kind == RawInput::Kind::PenMove) {
                msg.message = WM_MOUSEMOVE;
                msg.wParam = MK_LBUTTON;
            } else {
                msg.message = WM_LBUTTONUP;
                msg.wParam = 0;
            }
            return true;
        }
        case RawInput::Kind::KeyDown:
        case RawInput::Kind::KeyUp:
        case RawInput::Kind::Char: {
            // Keys go to the focus window, or to the active window when nothing has the focus.
            Window* target = Lookup(GetFocus());
            if (!target) target = Lookup(GetActiveWindow());
            if (!target || InputBlocked(target)) return false;
            msg.hwnd = target->handle;
            if (input.kind == RawInput::Kind::Char) {
                msg.message = WM_CHAR;
                msg.wParam = input.ch;
                msg.lParam = 1;
            } else {
                bool down = input.kind == RawInput::Kind::KeyDown;
                msg.message = down ? WM_KEYDOWN : WM_KEYUP;
                msg.wParam = input.vk;
                msg.lParam = down ? 1 : static_cast<LPARAM>(0xC0000001u);  // repeat 1; up: previous state, transition
            }
            return true;
        }
    }
    return false;
}

// What retrieving the message changes: double taps, the character of a key.
void Retrieved(const RawInput& input, const MSG& msg) {
    // Called only when a message is removed, so peeking does not count as a tap or a typed key.
    if (msg.message == WM_LBUTTONDOWN) {
        g_lastDown = LastDown{msg.hwnd, input.point, input.time, true};
    } else if (msg.message == WM_LBUTTONDBLCLK) {
        // After a double tap, the next tap is a plain WM_LBUTTONDOWN.
        g_lastDown.valid = false;  // a third tap starts over
    } else if (msg.message == WM_KEYDOWN) {
        g_lastKey = LastKey{msg.hwnd, input.vk, input.ch};
    }
}

}  // namespace

void PostInput(RawInput input) {
    // The time is always set here, replacing any time the caller gave.
    input.time = core::TickCount();
    switch (input.kind) {
        case RawInput::Kind::PenDown:
            g_keysDown.set(VK_LBUTTON);
            g_penPosition = input.point;
            break;
        case RawInput::Kind::PenMove: g_penPosition = input.point; break;
        case RawInput::Kind::PenUp:
            g_keysDown.reset(VK_LBUTTON);
            g_penPosition = input.point;
            break;
        case RawInput::Kind::KeyDown: g_keysDown.set(input.vk); break;
        case RawInput::Kind::KeyUp: g_keysDown.reset(input.vk); break;
        case RawInput::Kind::Char: break;
    }
    Queue().push_back(input);
}

void DropInput() {
    Queue().clear();
    g_keysDown.reset();
    g_lastDown = LastDown{};
    g_lastKey = LastKey{};
}

POINT PenPosition() { return g_penPosition; }

bool TakeInput(HWND filter, UINT min, UINT max, bool remove, MSG* out) {
    auto& queue = Queue();
    // Input is converted again on every fetch, so capture and focus at retrieval time pick the
    // target.
    for (auto it = queue.begin(); it != queue.end();) {
        MSG msg{};
        if (!ToMessage(*it, msg)) {
            // Input that no window can take is discarded, even when only peeking.
            it = queue.erase(it);
            continue;
        }
        if ((!filter || msg.hwnd == filter) && MessageInRange(msg.message, min, max)) {
            *out = msg;
            if (remove) {
                Retrieved(*it, msg);
                queue.erase(it);
            }
            return true;
        }
        // Input for another window or message range stays queued in its place.
        ++it;
    }
    return false;
}

}  // namespace platform::window

using namespace platform::window;

SHORT GetAsyncKeyState(int key) {
    // Codes outside 0–255 report "up". A down key sets only the high bit; nothing reports a key
    // pressed since the last call.
    if (key < 0 || key >= 256) return 0;
    return g_keysDown.test(static_cast<std::size_t>(key)) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    // Only the most recently retrieved WM_KEYDOWN, for the same window and key, that types a
    // character is translated.
    if (msg->hwnd != g_lastKey.hwnd || msg->wParam != g_lastKey.vk || !g_lastKey.ch) return FALSE;
    wchar_t ch = g_lastKey.ch;
    g_lastKey.ch = 0;  // a key types its character once
    // The character is posted, so Fetch returns it before any further hardware input.
    return PostMessageW(msg->hwnd, WM_CHAR, ch, msg->lParam);
}
