// The message queue: GetMessageW, PeekMessageW, PostMessageW, SendMessageW, DispatchMessageW.
#include "window/message_queue.h"

#include "core/clock.h"
#include "display/display.h"
#include "harness/input_script.h"
#include "ipc/peer_server.h"
#include "ipc/peer_windows.h"
#include "window/end_request.h"
#include "window/modal_loop.h"
#include "window/painting.h"
#include "window/raw_input.h"
#include "window/timers.h"
#include "window/window.h"
#include "window/window_scroll_bar.h"

#include <platform/errors.h>
#include <platform/test/input.h>

#include <algorithm>
#include <deque>

namespace platform::window {

namespace {

// Messages from PostMessageW, oldest first. Fetch scans them in order and takes the first one that
// passes the filter, so a filtered call can take a later message ahead of earlier ones that do not
// match.
std::deque<MSG>& Posted() {
    static std::deque<MSG> posted;
    return posted;
}

// WM_QUIT is kept as a flag and a code instead of a queued message. It is retrieved only once no
// posted message matches, and a second PostQuitMessage before retrieval just replaces the code.
bool g_quitPosted = false;
int g_quitCode = 0;

// A null filter matches every window and also messages posted with a null hwnd; a given filter
// matches only that exact handle.
bool Matches(const MSG& msg, HWND filter, UINT min, UINT max) {
    return (!filter || msg.hwnd == filter) && MessageInRange(msg.message, min, max);
}

// True while a procedure runs for a message DispatchMessageW took from the queue.
bool g_inQueuedMessage = false;

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool queued) {
    // A message for a handle that LookupChecked rejects is dropped with the result 0.
    Window* window = LookupChecked(hwnd);
    if (!window) return 0;
    // Restored however the procedure returns, an exception included.
    struct Restore {
        bool outer = g_inQueuedMessage;
        ~Restore() { g_inQueuedMessage = outer; }
    } restore;
    // A message sent from inside a dispatched one sees false, and the outer value comes back when
    // that send returns.
    g_inQueuedMessage = queued;
    return window->proc(hwnd, message, wParam, lParam);
}

// Compares through a signed 32-bit difference so that it still works when the tick count wraps.
// For example, with the tick at 0xFFFFFFF0 and the count at 0x20, the difference is 0x30, which is
// positive, so the tick is reached.
bool Reached(std::uint32_t tick) { return static_cast<std::int32_t>(core::TickCount() - tick) >= 0; }

// The earlier of two optional ticks.
std::optional<std::uint32_t> Earliest(std::optional<std::uint32_t> a, std::optional<std::uint32_t> b) {
    if (!a) return b;
    if (!b) return a;
    // Uses the same wrapping difference, so a tick just past the wrap still counts as later than
    // one just before it.
    return static_cast<std::int32_t>(*a - *b) <= 0 ? a : b;
}

// The next message in retrieval order (see platform/queue.h).
bool Fetch(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    // Peer requests and display events are taken in first, so that whatever they post or queue can
    // be returned by this same fetch.
    ipc::ServePeers();
    display::Poll();
    // A host request to end becomes WM_QUIT with code 0, unless a quit is already waiting.
    if (TakeEndRequest() && !g_quitPosted) PostQuitMessage(0);
    auto& posted = Posted();
    auto it = std::find_if(posted.begin(), posted.end(), [&](const MSG& m) { return Matches(m, filter, min, max); });
    if (it != posted.end()) {
        *out = *it;
        if (remove) posted.erase(it);
        return true;
    }
    // WM_QUIT ignores the window filter and the range, so even a filtered GetMessageW or
    // PeekMessageW returns it.
    if (g_quitPosted) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, core::TickCount(), PenPosition()};
        if (remove) g_quitPosted = false;
        return true;
    }
    if (TakeInput(filter, min, max, remove, out)) return true;
    // WM_PAINT is never removed here, whatever `remove` says. It keeps coming for a window until
    // its update region is emptied, as BeginPaint or ValidateRect do.
    if (MessageInRange(WM_PAINT, min, max)) {
        DrawPendingScrollBars();
        if (HWND hwnd = NextWindowToPaint(filter)) {
            *out = MSG{hwnd, WM_PAINT, 0, 0, core::TickCount(), PenPosition()};
            return true;
        }
    }
    // Timers are asked last, so a due timer is returned only when nothing else is waiting.
    return TakeDueTimer(filter, min, max, remove, out);
}

}  // namespace

bool MessageInRange(UINT message, UINT min, UINT max) {
    // Both bounds are inclusive. (0, 0) passes every message, and a nonzero `min` above `max`
    // passes none.
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

void DropPostedMessagesOf(HWND hwnd) {
    auto& posted = Posted();
    posted.erase(std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
}

bool MessageWaiting() {
    MSG msg;
    // Peeks without removing and without a filter, so nothing in the queue changes (WM_PAINT and
    // timers included).
    return Fetch(&msg, nullptr, 0, 0, false);
}

bool WaitForMessage(std::optional<std::uint32_t> limit, bool modal) {
    for (;;) {
        if (MessageWaiting()) return true;
        if (limit && Reached(*limit)) return false;
        // A modal wait gives up only after a pass found no message, so a message that is already
        // waiting is still handed out when nobody can answer.
        if (modal && NobodyCanAnswer()) return false;
        // Waking at the next due timer keeps timers firing while idle; with neither a limit nor a
        // timer, the wait has no deadline.
        std::optional<std::uint32_t> stop = Earliest(limit, NextTimerDue());
        if (harness::ScriptHasSteps()) {
            harness::TakeScriptStep(stop);
        } else {
            display::WaitForEvents(stop, limit.has_value());
        }
    }
}

}  // namespace platform::window

using namespace platform::window;

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    while (!Fetch(msg, hwnd, min, max, true)) WaitForMessage(std::nullopt);
    return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT removeFlags) {
    // Without PM_REMOVE the message stays where it is, and the next call sees it again.
    return Fetch(msg, hwnd, min, max, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() { return WaitForMessage(std::nullopt) ? TRUE : FALSE; }

bool platform::WaitForAnswer() { return WaitForMessage(std::nullopt, true); }

LRESULT DispatchMessageW(const MSG* msg) {
    // A message with no window is dropped, unless it is a WM_TIMER, which may carry a TIMERPROC in
    // lParam.
    if (!msg || (!msg->hwnd && msg->message != WM_TIMER)) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer that exists is called: a posted WM_TIMER cannot name any code it likes.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (IsTimer(msg->hwnd, msg->wParam, proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, platform::core::TickCount());
        return 0;
    }
    // `queued` true lets test::InQueuedMessage tell a dispatched queued message from a sent one.
    return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handles of a peer process go over IPC and are answered there. Other handles run their
    // procedure here at once, bypassing the queue.
    if (platform::ipc::IsPeerWindow(hwnd)) return platform::ipc::SendToPeerWindow(hwnd, message, wParam, lParam);
    return Deliver(hwnd, message, wParam, lParam, false);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null hwnd posts a message for no window; a handle that is not a live window fails without
    // posting anything.
    if (hwnd && !LookupChecked(hwnd)) return FALSE;
    // The time and pen position are stamped when the message is posted, not when it is retrieved.
    Posted().push_back(MSG{hwnd, message, wParam, lParam, platform::core::TickCount(), PenPosition()});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

bool platform::test::InQueuedMessage() { return g_inQueuedMessage; }

void platform::test::DropPostedMessages() {
    // Clears posted messages, the pending quit and end requests, so a test starts with none of
    // them.
    Posted().clear();
    g_quitPosted = false;
    ForgetEndRequests();
}
