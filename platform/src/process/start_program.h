// Starting a device program as a host process, or recording the start when a test asks so.
#pragma once

#include <platform/types.h>

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::process {

// Starts `application` (a device path, see process.h) with `commandLine` as its one argument (none
// when empty). 0 and the child's pid in *pid (0 when the start was only recorded), or the error.
DWORD StartProgram(const std::wstring& application, const std::wstring& commandLine, pid_t* pid);
// The exit code the process of a recorded start has ended with (see test/process.h).
DWORD RecordedExitCode();

// Starts the host program `file` (looked up on PATH when it holds no '/') with the argument
// vector `args` (args[0] first), in the program folder and on this device; never through a shell.
// 0 and the child's pid in *pid, or the error.
DWORD SpawnHost(const std::string& file, const std::vector<std::string>& args, pid_t* pid);

}  // namespace platform::process
