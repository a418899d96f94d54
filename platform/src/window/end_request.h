// The host's request that the program end: SIGTERM (the desktop session ends, the host shuts
// down), SIGINT (control-C in a terminal) and SIGHUP (its terminal is gone). The device knows no
// signals; the request reaches the program as the quit message, which ends every modal loop (a
// message box, a dialog, a menu, an element panel's pop-up) and then the main loop, so the
// program ends through its own end: whatever write is under way finishes or is rolled back as
// its own code says, a wait for another process's lock ends at once, and the files are closed.
// A second signal before the program has taken the first ends the process at once, as the
// signal does by default.
#pragma once

#include "core/end_request.h"

namespace platform::window {

// Starts listening for the request, once for the process; a signal the process was started to
// ignore stays ignored. A request wakes the display's wait, so that the queue sees it at once
// in whatever loop it is pumped.
void ListenForEndRequests();
// The requests themselves (core/end_request.h): the queue takes each as WM_QUIT (code 0) unless a
// quit message waits already; from the first on, nothing modal waits for an answer any more.
using core::EndRequested;
using core::ForgetEndRequests;
using core::TakeEndRequest;

}  // namespace platform::window
