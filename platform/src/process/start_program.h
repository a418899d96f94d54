// Starting a device program as a host process, or recording the start when a test asks so.
#pragma once

#include <platform/types.h>

#include <sys/types.h>

#include <string>

namespace platform::process {

// Starts `application` (a device path, see process.h) with `commandLine` as its one argument (none
// when empty). 0 and the child's pid in *pid (0 when the start was only recorded), or the error.
DWORD StartProgram(const std::wstring& application, const std::wstring& commandLine, pid_t* pid);

}  // namespace platform::process
