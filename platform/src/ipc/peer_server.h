// This process's side of the channel: it publishes the top-level windows of the program's own
// classes to the other instances and handles their requests (see platform/instances.h).
#pragma once

namespace platform::ipc {

// A top-level window was created or a window destroyed: the channel is opened for the first
// top-level window and the windows that others can find are brought up to date; once the last
// of them is gone, the first-instance lock is let go. (Other changes, a new title, reach the
// others when the program next looks at its queue.)
void PublishWindows();

// Called whenever the program looks at its queue: brings the published windows up to date and
// handles the requests that arrived, each in turn, by sending its message to the window (a
// handler that runs a loop of its own handles the next ones there).
void ServePeers();

}  // namespace platform::ipc
