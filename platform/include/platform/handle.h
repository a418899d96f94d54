#pragma once

#include <platform/types.h>

// Closes a kernel object handle (file, find handle, database, process); false and
// ERROR_INVALID_HANDLE when the handle is not open.
BOOL CloseHandle(HANDLE handle);
