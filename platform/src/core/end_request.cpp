#include "core/end_request.h"

#include <atomic>

namespace platform::core {

namespace {

// Written by a signal handler, which may run on any thread.
std::atomic<bool> g_pending{false};
std::atomic<bool> g_requested{false};

static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool NoteEndRequest() { return !g_pending.exchange(true); }

bool TakeEndRequest() {
    if (!g_pending.load()) return false;
    // Marked first, so that EndRequested holds throughout.
    g_requested = true;
    return g_pending.exchange(false);
}

bool EndRequested() { return g_requested || g_pending; }

void ForgetEndRequests() {
    g_pending = false;
    g_requested = false;
}

}  // namespace platform::core
