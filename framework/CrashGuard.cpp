#include "framework/CrashGuard.h"

#include <foundation/DebugLog.h>

#include <platform/datetime.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/localeinfo.h>
#include <platform/queue.h>
#include <platform/textcase.h>
#include <platform/utf16.h>
#include <platform/window.h>
#include <platform/wprintf.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

void ShowCrashBox(HWND window, bool logText) {
    wchar_t title[256] = L"No Window";
    if (window) {
        title[0] = 0;
        GetWindowTextW(window, title, 256);  // the first 255 characters
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t time[25] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &now, nullptr, time, 25);
    wchar_t text[1024];
    _snwprintf(text, 1024, L"%s at %s had an internal crash. Now closing program.", title, time);
    text[1023] = 0;
    if (logText) DebugLog(L"%s", text);
    MessageBoxW(nullptr, text, L"Software Error", MB_OK | MB_ICONHAND);
    PostQuitMessage(0);
}

// ---- Fatal signals ----

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];
volatile sig_atomic_t g_guardDepth = 0;
// The host path of the debug log, worked out while nothing is failing: the signal handler may
// only make system calls. Worked out again when the device moves to another folder.
char g_logPath[4096];
std::filesystem::path g_logRoot;

void FindLogFile() {
    namespace fs = std::filesystem;
    const fs::path& root = platform::DeviceFolder();
    if (root == g_logRoot) return;
    g_logRoot = root;
    // The log lies in the device's root folder, where names are matched without regard to case.
    const wchar_t* name = kDebugLogPath + 1;
    fs::path log = root / platform::ToUtf8(name);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        if (_wcsicmp(platform::FromUtf8(entry.path().filename().string()).c_str(), name) == 0) log = entry.path();
    }
    std::memset(g_logPath, 0, sizeof(g_logPath));
    std::strncpy(g_logPath, log.c_str(), sizeof(g_logPath) - 1);
}

void OnFatalSignal(int signal) {
    if (g_guardDepth > 0) {
        int file = open(g_logPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (file >= 0) {
            static const char line[] = "Exception \r\n";
            ssize_t ignored = write(file, line, sizeof(line) - 1);
            (void)ignored;
            close(file);
        }
    }
    // Whoever handled the signal before us (the default: end the process) handles it now.
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
}

void InstallSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
        sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

}  // namespace

void ReportWindowProcFault(HWND window) {
    DebugLog(L"Exception ");
    ShowCrashBox(window, true);
}

void ReportDialogProcFault(HWND dialog) {
    DebugLog(L"Exception");
    ShowCrashBox(dialog, false);
}

FatalSignalGuard::FatalSignalGuard() {
    InstallSignalHandlers();
    if (g_guardDepth == 0) FindLogFile();
    g_guardDepth = g_guardDepth + 1;
}

FatalSignalGuard::~FatalSignalGuard() { g_guardDepth = g_guardDepth - 1; }
