// The device's help viewer ("peghelp.exe") as the layer provides it: the help file of the program
// folder shown by the desktop's viewer.
#pragma once

#include <platform/types.h>

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::shell {

// True when `application` names the help viewer: "peghelp.exe", alone or under "\Windows\".
bool IsHelpViewer(const std::wstring& application);

// The URI the desktop's viewer is given for the help viewer's command line "file:NAME#anchor"
// ("file:" may be left out): "file://" and the host path of NAME in the program folder,
// percent-encoded, then '#' and the anchor. Nothing when NAME is empty, is no plain file name or
// is no file in the program folder.
std::optional<std::string> HelpFileUri(const std::wstring& commandLine);

// Opens the help of `commandLine` with xdg-open; 0 and its pid, or ERROR_FILE_NOT_FOUND when
// there is no such help file, or the error of starting the viewer.
DWORD OpenHelp(const std::wstring& commandLine, pid_t* pid);

}  // namespace platform::shell
