// Processes, modules and the debugger output.
//
// Programs: a device program path names a host executable in the program folder (host.h): the
// file name loses its ".exe", is written in lower case and has its blanks turned into '-', so
// "\Program Files\Orvik Pursa\Orvik Pursa.exe" is the host file "orvik-pursa" there. The child is
// started directly (never through a shell) with its command line as ONE argument, unsplit, as the
// device hands a program its command line whole; it runs in the program folder and shares this
// process's device folder (PURSA_DEVICE_ROOT is set for it).
//
// The help viewer: "peghelp.exe" (alone or under "\Windows\") with the command line
// "file:NAME#anchor" opens the help file NAME of the program folder at the anchor in the desktop's
// viewer (xdg-open, given the file's URI as its one argument). ERROR_FILE_NOT_FOUND when NAME is
// no file there (or is no plain file name).
//
// Modules: LoadLibraryW loads only a module the layer provides itself (by file name, for example
// "cplmain.cpl", alone or under "\Windows\") or a module in the program folder given by its full
// device path, whose host file is named by the rule above with ".dll" or ".cpl" turned into
// ".so". Bare names of other modules are never looked up anywhere.
#pragma once

#include <platform/handle.h>
#include <platform/types.h>

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Accepted for the call's shape; the device does not use it.
struct STARTUPINFOW {
    DWORD cb;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

#define STILL_ACTIVE 259u
// The exit code of a process whose end this process did not see: the host collected it unseen
// (another waiter took its end). Never 0, STILL_ACTIVE or a code a host process ends with (0 to
// 255, or 128 + the signal that killed it).
#define EXIT_CODE_UNSEEN 0xFFFFFFFFu

// Starts the program `application` (a device path, see above) with `commandLine` (may be null).
// When `info` is given it receives a process handle (close it with CloseHandle; wait for it with
// WaitForSingleObject) and the process id; hThread is null. ERROR_FILE_NOT_FOUND when no such
// program exists, ERROR_ACCESS_DENIED when it is not executable. The other arguments are ignored.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION info);

// The exit code of a process (128 + the signal for one killed by a signal), STILL_ACTIVE while
// it runs, or EXIT_CODE_UNSEEN when its end could not be seen: an end not seen is never 0.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SE_ERR_NOASSOC 31

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

// Opens `lpFile` with the verb "Open" (or none): a program is started as by CreateProcessW with
// `lpParameters` as its command line. cbSize must be the record's size (that of this host, or
// 60, the device's). With SEE_MASK_NOCLOSEPROCESS, hProcess gets the process handle. hInstApp is
// above 32 on success; another verb or a file that is no program fails with ERROR_NO_ASSOCIATION
// and hInstApp SE_ERR_NOASSOC. The window, directory and show state are ignored.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFO info);

using FARPROC = INT_PTR (*)();

// The module of `name` when it is loaded (a null name: the program's own module, whose handle is
// the program's instance handle); null and ERROR_MOD_NOT_FOUND otherwise.
HMODULE GetModuleHandleW(LPCWSTR name);

// The device path of a module (null: the program, "\Program Files\Orvik Pursa\Orvik Pursa.exe").
// Copies at most size - 1 characters and a terminator; returns the length copied, or `size` with
// ERROR_INSUFFICIENT_BUFFER when the path was cut short; 0 and ERROR_MOD_NOT_FOUND for an unknown
// module.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Loads a module (see above; each load counts and needs a FreeLibrary). Null and
// ERROR_MOD_NOT_FOUND for a bare name the layer does not provide, a path outside the program
// folder or a missing file; ERROR_BAD_EXE_FORMAT for a file that is no loadable module.
HMODULE LoadLibraryW(LPCWSTR name);

// Gives back one load of a module; FALSE and ERROR_INVALID_HANDLE for an unknown handle.
BOOL FreeLibrary(HMODULE module);

// An export of a loaded module by name, or by ordinal (MAKEINTRESOURCEW(n)) for modules of the
// layer. Null and ERROR_PROC_NOT_FOUND when the module has no such export.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
inline FARPROC GetProcAddress(HMODULE module, LPCWSTR procName) { return GetProcAddressW(module, procName); }

// Writes `text` to the debugger output: standard error, when the environment variable
// PURSA_DEBUG is set to anything but empty; nothing otherwise. No line end is added.
void OutputDebugStringW(LPCWSTR text);
