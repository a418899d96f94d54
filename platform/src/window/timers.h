// Timers as the message queue sees them.
#pragma once

#include <platform/queue.h>

#include <cstdint>
#include <optional>

namespace platform::window {

// The tick (of core::TickCount) at which the earliest timer falls due; none without timers.
std::optional<std::uint32_t> NextTimerDue();
// The WM_TIMER of the timer that fell due first, for `filter` (NULL: any window) when WM_TIMER
// lies in [min, max]. With `remove` the timer starts its next period now.
bool TakeDueTimer(HWND filter, UINT min, UINT max, bool remove, MSG* out);
// True when a timer of `hwnd` with that id and procedure exists (a WM_TIMER names it).
bool IsTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void KillTimersOf(HWND hwnd);

}  // namespace platform::window
