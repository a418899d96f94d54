/*
 * Translates a host errno value into the device error code, folding several errno values into one
 * code where the device draws no finer line.
 */
#include "core/host_error.h"

#include <platform/errors.h>

#include <cerrno>

namespace platform::core {

DWORD ErrorFromErrno(int error) {
    switch (error) {
        // Zero means no error, so a caller may pass errno unconditionally.
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        // Permission errors, directories and symlink loops all read as denied access.
        case ELOOP: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_FILE_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
        case EDQUOT:
        // Quota exhaustion and oversize files count as a full disk.
        case EFBIG: return ERROR_DISK_FULL;
        case EROFS: return ERROR_WRITE_PROTECT;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EBUSY: return ERROR_BUSY;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
        case EIO: return ERROR_WRITE_FAULT;
        // Any errno not listed, including future ones, becomes this generic failure.
        default: return ERROR_CAN_NOT_COMPLETE;
    }
}

}  // namespace platform::core
