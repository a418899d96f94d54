/*
 * Writes each debug entry to the debugger output and appends it to a log file, with g_FirstEntry
 * making a banner precede the first entry of each run.
 */
#include <foundation/DebugLog.h>

#include <foundation/CeFile.h>

#include <platform/platform.h>

#include <cstdarg>

namespace {

bool g_FirstEntry = true;

const wchar_t kBanner[] = L"               --------First Log----------            ";

}  // namespace

void StartDebugLogRun() { g_FirstEntry = true; }

void DebugLog(const wchar_t* format, ...) {
    // A failure is logged before its error goes to the caller: the entry leaves it as it was.
    const DWORD error = GetLastError();
    wchar_t entry[1024];
    va_list args;
    va_start(args, format);
    wvsprintfW(entry, format ? format : L"", args);
    va_end(args);
    OutputDebugStringW(entry);
    OutputDebugStringW(L"\n");
    AppendLogLine(kDebugLogPath, entry);
    SetLastError(error);
}

void AppendLogLine(const wchar_t* path, const wchar_t* text) {
    if (g_FirstEntry) {
        // The flag is cleared before the banner is logged through DebugLog, which calls back here.
        // The banner is therefore written once and ahead of the entry in the file, while the
        // debugger shows the entry first.
        g_FirstEntry = false;
        DebugLog(L"%s", kBanner);
    }
    CeFile file;
    bool open = FileExists(path) ? file.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, 0)
                                 : file.Create(path, GENERIC_READ | GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 0);
    if (!open) return;
    file.SeekToEnd();
    file.WriteLine(text, true);
    file.Close();
}
