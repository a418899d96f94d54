// CreateProcessW, ShellExecuteExW and the process queries.
#include "process/process_object.h"
#include "process/start_program.h"

#include "core/casefold.h"
#include "core/device_folder.h"
#include "core/handles.h"

#include <platform/errors.h>
#include <platform/process.h>

#include <memory>

using platform::process::ProcessObject;

namespace {

// A second cbSize value that ShellExecuteExW accepts besides sizeof(SHELLEXECUTEINFO).
constexpr DWORD kDeviceShellExecuteInfoSize = 60;

// Starts the program and makes its process object; null (last error set) on failure.
std::unique_ptr<ProcessObject> Start(LPCWSTR application, LPCWSTR commandLine) {
    if (!application || !*application) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pid_t pid = 0;
    // A null command line reaches StartProgram as an empty string; a nonzero return is the error
    // to report.
    if (DWORD error = platform::process::StartProgram(application, commandLine ? commandLine : L"", &pid)) {
        SetLastError(error);
        return nullptr;
    }
    // A successful start with pid 0 yields an object already ended, whose exit code is taken from
    // RecordedExitCode.
    return std::make_unique<ProcessObject>(pid, pid ? 0 : platform::process::RecordedExitCode());
}

bool IsProgram(LPCWSTR file) {
    std::wstring_view name(file);
    // More than the extension is required: "a.exe" qualifies but ".exe" alone does not, and case
    // is ignored.
    return name.size() > 4 && platform::core::NamesEqual(name.substr(name.size() - 4), L".exe");
}

}  // namespace

// Only application, commandLine and info are used; the other arguments are ignored, and no thread
// id or handle is given.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL, DWORD,
                    LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
    auto process = Start(application, commandLine);
    if (!process) return FALSE;
    if (info) {
        info->dwProcessId = process->Id();
        info->dwThreadId = 0;
        info->hThread = nullptr;
        // Without info, the object is destroyed on return, and a child still running is then kept
        // on the orphan list.
        info->hProcess = platform::core::AddHandle(std::move(process));
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    auto* process = platform::core::FindHandleAs<ProcessObject>(handle);
    if (!process) return FALSE;
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = process->ExitCode();
    return TRUE;
}

BOOL ShellExecuteExW(LPSHELLEXECUTEINFO info) {
    if (!info || (info->cbSize != sizeof(SHELLEXECUTEINFO) && info->cbSize != kDeviceShellExecuteInfoSize) ||
        !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    // A null or empty verb counts as "Open", and the comparison ignores case.
    bool open = !info->lpVerb || !*info->lpVerb || platform::core::NamesEqual(info->lpVerb, L"Open");
    if (!open || !IsProgram(info->lpFile)) {
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_NOASSOC));
        SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    auto process = Start(info->lpFile, info->lpParameters);
    if (!process) {
        // Access denied reports 5 in hInstApp; any other start failure reports 2.
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(GetLastError() == ERROR_ACCESS_DENIED ? 5 : 2));
        return FALSE;
    }
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    // Without SEE_MASK_NOCLOSEPROCESS, the object is destroyed here and hProcess stays null from
    // the reset above.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = platform::core::AddHandle(std::move(process));
    return TRUE;
}
