// Resolution of the device paths that the file calls receive, with the checks they share.
#pragma once

#include "core/device_folder.h"

#include <platform/types.h>

#include <filesystem>

namespace platform::files {

// Resolves `path` for a file call: a null path is ERROR_INVALID_PARAMETER, an empty one
// ERROR_PATH_NOT_FOUND, one of MAX_PATH characters or more ERROR_FILENAME_EXCED_RANGE; the rest
// as core::ResolveDevicePath. On failure the last error is set and false returned.
bool ResolveForFileCall(LPCWSTR path, core::ResolvedPath& out);

// A file or folder without its owner's write permission is read-only on the device, whoever runs
// the program (the superuser included).
bool IsReadOnlyEntry(const std::filesystem::path& host);

// The device's root and the program folder: they can be neither removed nor moved.
bool IsMountRoot(const std::filesystem::path& host);

}  // namespace platform::files
