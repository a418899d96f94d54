// Internal services around the device folder: reset hooks and device-path resolution.
#pragma once

#include <platform/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::core {

// Registers `hook` to run whenever the device folder changes, so that a module can drop what it
// holds on the old folder. Hooks run in registration order.
void OnDeviceFolderChange(std::function<void()> hook);

struct ResolvedPath {
    std::filesystem::path host;  // valid when error == 0
    DWORD error = 0;             // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_NAME
    bool exists = false;         // the last component exists
    bool isDirectory = false;    // ... and is a folder
};

// Resolves a device path ("\My Documents\Budget.qif"; '/' counts as '\' too, a path without a
// leading separator starts at the root) to its host path. Each component is matched without
// regard to case against the entries that exist; a missing last component keeps its spelling.
// The result never leaves the device folder (or the program folder under
// "\Program Files\Orvik Pursa"): ".." and symbolic links give ERROR_ACCESS_DENIED, a missing
// folder on the way ERROR_PATH_NOT_FOUND, a character a file name cannot hold ERROR_INVALID_NAME.
ResolvedPath ResolveDevicePath(std::wstring_view devicePath);

// The device path of a host path inside the device or program folder; empty when outside both.
std::wstring DevicePathOf(const std::filesystem::path& host);

// True for the device path separators: '\' and '/', which counts as one too.
bool IsSeparator(wchar_t c);

// Case-insensitive equality of two names by the layer's case table.
bool NamesEqual(std::wstring_view a, std::wstring_view b);

}  // namespace platform::core
