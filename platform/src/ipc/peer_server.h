// This process's side of the channel: it publishes the top-level windows of the program's own
// classes to the other instances and handles their requests (see platform/instances.h).
#pragma once

namespace platform::ipc {

// A top-level window was created: the channel is opened when it is the first one, the windows
// that others can find are brought up to date, and the first-instance lock is let go.
void PublishWindows();

// Called whenever the program looks at its queue: lets go of the first-instance lock, brings the
// published windows up to date and handles the requests that arrived, each in turn, by sending
// its message to the window (a handler that runs a loop of its own handles the next ones there).
void ServePeers();

}  // namespace platform::ipc
