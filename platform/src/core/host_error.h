// The device error code for a host errno value.
#pragma once

#include <platform/types.h>

namespace platform::core {

// ENOENT → ERROR_FILE_NOT_FOUND, ENOTDIR → ERROR_PATH_NOT_FOUND, EACCES/EPERM/EISDIR →
// ERROR_ACCESS_DENIED, EEXIST → ERROR_FILE_EXISTS, ENOSPC/EDQUOT → ERROR_DISK_FULL, EROFS →
// ERROR_WRITE_PROTECT, ... anything unknown → ERROR_CAN_NOT_COMPLETE.
DWORD ErrorFromErrno(int error);

}  // namespace platform::core
