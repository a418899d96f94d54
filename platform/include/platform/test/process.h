// Test control of the programs the layer starts: instead of starting them, the layer can record
// what would have been started, so tests check it without running anything.
#pragma once

#include <platform/types.h>

#include <string>
#include <vector>

namespace platform::test {

struct StartedProcess {
    std::wstring application;  // the device path as given
    std::wstring commandLine;
};

// While on, CreateProcessW, ShellExecuteExW and due notifications record the program and its
// command line and succeed without starting anything (the process handle they give has ended
// with the exit code SetRecordedExitCode gave, 0 unless set). Turning it on empties the record;
// turning it on or off sets that exit code back to 0. The help viewer ("peghelp.exe") is always recorded
// so while the display is headless (there is no desktop to show the help on).
void RecordStartedProcesses(bool on);
// The exit code the processes of the starts recorded from now on end with: a help viewer that
// found no way to show the help ends with a non-zero code, as the desktop's opener does.
void SetRecordedExitCode(DWORD code);

// What was recorded, oldest first.
std::vector<StartedProcess> StartedProcesses();
// Forgets what was recorded.
void ClearStartedProcesses();

}  // namespace platform::test
