// The debug log: entries go to the debugger output and, as lines of 8-bit text (ANSI code
// page, CR LF), to the end of "\HalvornDebugLog.txt" in the device's root folder, which is
// never truncated. The first entry of a run is preceded by a banner line. Nothing is reported:
// an entry the file cannot take is lost (the debugger output still has it).
#pragma once

#include <platform/types.h>

// The file the entries are appended to.
inline constexpr const wchar_t* kDebugLogPath = L"\\HalvornDebugLog.txt";

// Formats the entry by the platform's printf rules (at most 1023 characters are kept), sends
// it and a line feed to the debugger output and appends it as one line to the log file. The
// last error stays as it was, so that a failure can be logged before its error is passed on.
void DebugLog(const wchar_t* format, ...);

// Appends the text as one 8-bit line to the file (created when missing). The first line
// written in a run is preceded by the banner, through DebugLog.
void AppendLogLine(const wchar_t* path, const wchar_t* text);

// Starts a new run of the log: the next entry is preceded by the banner again. The program's
// start is such a start; tests call it to stand for one.
void StartDebugLogRun();
