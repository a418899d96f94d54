// What happens when the handling of a window or dialog message fails: a C++ exception is caught
// by the procedure and reported (the debug log, the crash box "%s at %s had an internal crash.
// Now closing program." under "Software Error", and the quit message); a fatal signal (an
// access fault, a bad instruction, a division by zero) while a message is handled writes the
// log line "Exception " and ends the process at once, as the signal's default would.
#pragma once

#include <platform/types.h>

// Reports an exception from a window procedure: logs "Exception ", then the crash text as a line
// of its own, shows the crash box naming the title of `window`, the object's window ("No Window"
// when the object has none), and the 24-hour local time, and posts the quit message with 0.
void ReportWindowProcFault(HWND window);
// The same for a dialog procedure: logs "Exception" only, then the crash box and the quit.
void ReportDialogProcFault(HWND dialog);

// Marks the handling of one message: while any such guard lives, a fatal signal writes the log
// line before the process ends. The first guard installs the signal handlers.
class FatalSignalGuard {
public:
    FatalSignalGuard();
    ~FatalSignalGuard();
    FatalSignalGuard(const FatalSignalGuard&) = delete;
    FatalSignalGuard& operator=(const FatalSignalGuard&) = delete;
};
