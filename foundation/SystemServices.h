// Small services over the platform: the program's module handle, the operating system's
// version and a memory move.
#pragma once

#include <platform/types.h>

// The program's module handle: the instance for class registration, windows, dialogs and
// resource loads when no other module is given.
HINSTANCE GetAppInstance();

// True when the operating system's major version is 4 or more; false when it cannot be read.
bool IsOsVersionAtLeast4();

// Moves `bytes` bytes; the ranges may overlap. Returns the destination.
void* MoveMemory(void* destination, const void* source, size_t bytes);
