// Starting a device program as a host process, or recording the start when a test asks so.
#pragma once

#include <platform/types.h>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::process {

// Starts `application` (a device path, see process.h) with `commandLine` as its one argument (none
// when empty). 0 and the child's pid in *pid (0 when the start was only recorded), or the error.
// With `beforeRun`, a host program's process runs nothing until `beforeRun` has returned 0 for it,
// and ends unrun when it fails (its error is returned) or this process ends first. `hostFile`,
// when given, receives the host file the program was looked for as (empty when the path names
// none in the program folder), found or not.
DWORD StartProgram(const std::wstring& application, const std::wstring& commandLine, pid_t* pid,
                   const std::function<DWORD(pid_t)>& beforeRun = {}, std::filesystem::path* hostFile = nullptr);
// The exit code the process of a recorded start has ended with (see test/process.h).
DWORD RecordedExitCode();

// Starts the host program `file` (looked up on PATH when it holds no '/') with the argument
// vector `args` (args[0] first), in the program folder and on this device; never through a shell.
// 0 and the child's pid in *pid, or the error. `beforeRun` as above; a held start must name its
// file with a '/' (ERROR_INVALID_PARAMETER otherwise). A process that starts one lets no SIGCHLD
// setting of its parent's keep it from seeing how its children end.
DWORD SpawnHost(const std::string& file, const std::vector<std::string>& args, pid_t* pid,
                const std::function<DWORD(pid_t)>& beforeRun = {});

}  // namespace platform::process
