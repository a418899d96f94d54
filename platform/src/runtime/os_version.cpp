/*
 * Reports one fixed version, 4.21 build 1088 on the CE platform; the size field must equal
 * sizeof(OSVERSIONINFOW) exactly.
 */
#include <platform/errors.h>
#include <platform/runtime.h>

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 21;
    info->dwBuildNumber = 1088;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    info->szCSDVersion[0] = 0;
    return TRUE;
}
