// SetTimer and KillTimer: WM_TIMER from the layer's clock.
#include "window/timers.h"

#include "core/clock.h"
#include "window/message_queue.h"
#include "window/raw_input.h"
#include "window/window.h"

#include <platform/errors.h>

#include <algorithm>
#include <vector>

namespace platform::window {

namespace {

// One scheduled timer; `due` is the core::TickCount tick at which it next fires, and a null hwnd
// marks a thread timer.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    std::uint32_t due;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

// Ids for thread timers start at 1 and only grow, so each new one differs from the earlier ones.
UINT_PTR g_nextThreadTimerId = 1;
// Requested periods below this are raised to it, so a period of 0 fires every 10 ticks.
constexpr UINT kMinimumElapse = 10;

// Signed distance on the wrapping tick counter.
std::int32_t Until(std::uint32_t tick) { return static_cast<std::int32_t>(tick - core::TickCount()); }

}  // namespace

std::optional<std::uint32_t> NextTimerDue() {
    std::optional<std::uint32_t> next;
    for (const Timer& t : Timers())
        if (!next || static_cast<std::int32_t>(t.due - *next) < 0) next = t.due;
    return next;
}

bool TakeDueTimer(HWND filter, UINT min, UINT max, bool remove, MSG* out) {
    if (!MessageInRange(WM_TIMER, min, max)) return false;
    Timer* first = nullptr;
    for (Timer& t : Timers()) {
        // Timers not yet due, or of another window when filtered, are skipped. Until works across
        // the wrap: due 5 at tick 0xFFFFFFFE gives 7, not yet due.
        if (Until(t.due) > 0 || (filter && t.hwnd != filter)) continue;
        if (!first || static_cast<std::int32_t>(t.due - first->due) < 0) first = &t;
    }
    if (!first) return false;
    *out = MSG{first->hwnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc), core::TickCount(),
               PenPosition()};
    // Taking the message restarts the period from now rather than from the due tick, so a late
    // timer fires once, not once per missed period; a peek leaves it due.
    if (remove) first->due = core::TickCount() + first->elapse;
    return true;
}

bool IsTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    auto& timers = Timers();
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void KillTimersOf(HWND hwnd) {
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace platform::window

using namespace platform::window;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    // A window timer needs a live window; LookupChecked sets the error.
    if (hwnd && !LookupChecked(hwnd)) return 0;
    elapse = std::max(elapse, kMinimumElapse);
    auto& timers = Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) {
        // A new thread timer ignores the caller's id and gets the next counter value; a window
        // timer keeps the caller's id.
        if (!hwnd) id = g_nextThreadTimerId++;
        timers.push_back(Timer{hwnd, id, elapse, proc, 0});
        it = timers.end() - 1;
    }
    // Setting an existing timer again replaces its period and procedure and restarts its count
    // from now.
    it->elapse = elapse;
    it->proc = proc;
    it->due = platform::core::TickCount() + elapse;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // With a null hwnd this finds a thread timer by the id SetTimer returned.
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timers.erase(it);
    return TRUE;
}
