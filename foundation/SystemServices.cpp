/*
 * Thin wrappers over the platform that give the running program's module handle, test for a major
 * system version of 4 or later, and move memory whose ranges may overlap.
 */
#include <foundation/SystemServices.h>

#include <platform/platform.h>

#include <cstring>

HINSTANCE GetAppInstance() { return GetModuleHandleW(nullptr); }

bool IsOsVersionAtLeast4() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return false;
    return info.dwMajorVersion >= 4;
}

void* MoveMemory(void* destination, const void* source, size_t bytes) { return std::memmove(destination, source, bytes); }
