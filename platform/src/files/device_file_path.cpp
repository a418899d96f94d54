/*
 * Checks and resolves a device path handed to a file call, setting the last error on failure, and
 * judges host entries for the read-only and mount-root rules that the file calls share.
 */
#include "files/device_file_path.h"

#include <platform/errors.h>
#include <platform/host.h>

#include <sys/stat.h>

#include <cwchar>

namespace platform::files {

bool ResolveForFileCall(LPCWSTR path, core::ResolvedPath& out) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::size_t length = std::wcslen(path);
    if (length == 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (length >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    out = core::ResolveDevicePath(path);
    if (out.error) {
        SetLastError(out.error);
        return false;
    }
    return true;
}

bool IsReadOnlyEntry(const std::filesystem::path& host) {
    struct stat st;
    // lstat does not follow a link, so a link is judged by its own mode bits; an entry that cannot
    // be read counts as writable.
    return ::lstat(host.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool IsMountRoot(const std::filesystem::path& host) {
    auto same = [&](const std::filesystem::path& root) {
        std::error_code ec;
        // An error from equivalent, such as a missing entry, counts as not the same.
        return std::filesystem::equivalent(host, root, ec);
    };
    return same(DeviceFolder()) || same(ProgramFolder());
}

}  // namespace platform::files
