// The host's request that the program end (SIGTERM, SIGINT, SIGHUP; see platform/queue.h), as
// the process holds it: the window layer's signal handler notes it, the message queue takes it
// as the quit message, and a store file's wait for another process's lock ends at it
// (core/store_file.h, WaitWhileBusy).
#pragma once

namespace platform::core {

// Notes a request; false when one was noted already and not yet taken. Safe in a signal
// handler: it touches a lock-free atomic only.
bool NoteEndRequest();
// True once for each request noted: the caller answers it (the queue posts the quit message).
bool TakeEndRequest();
// True from the first request on, taken or not.
bool EndRequested();
// Forgets the requests, as if none had come (a test that ended its program so starts another).
void ForgetEndRequests();

}  // namespace platform::core
