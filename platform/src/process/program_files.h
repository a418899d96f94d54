// Where the programs and modules named by device paths live on the host: in the program folder,
// under a host name made from the device name (see process.h for the rule).
#pragma once

#include <platform/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::process {

// The host file name for the device file name `deviceName`: lower case, blanks turned into '-',
// the device extension (".exe", ".dll", ".cpl") dropped and `hostExtension` put in its place.
std::string HostFileName(std::wstring_view deviceName, std::string_view hostExtension);

// The host file of the program or module at `devicePath` inside the program folder: 0 and the
// path in *host when it is there and (for a program) executable; ERROR_FILE_NOT_FOUND (programs)
// or ERROR_MOD_NOT_FOUND (modules) when the path is no absolute path into the program folder or
// nothing is there, ERROR_ACCESS_DENIED for a program that is not executable. A program's *host
// is the file looked for, found or not (empty when the path names none in the program folder).
DWORD FindHostProgram(std::wstring_view devicePath, std::filesystem::path* host);
DWORD FindHostModule(std::wstring_view devicePath, std::filesystem::path* host);

// The last component of a device path.
std::wstring_view FileNameOf(std::wstring_view devicePath);

}  // namespace platform::process
