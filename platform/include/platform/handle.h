// Kernel object handles (files, searches, databases, processes) and waiting on them.
#pragma once

#include <platform/types.h>

// Accepted by the calls that create kernel objects and registry keys; the device ignores it.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Closes a kernel object handle (file, find handle, database, process); false and
// ERROR_INVALID_HANDLE when the handle is not open.
BOOL CloseHandle(HANDLE handle);

// Waits until the object is signalled (a process: it has ended) or `milliseconds` have passed:
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that cannot be
// waited on. The handle must stay open while a wait on it lasts.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
