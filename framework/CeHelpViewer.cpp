#include "framework/CeHelpViewer.h"

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/handle.h>
#include <platform/process.h>
#include <platform/queue.h>

#include <string>

namespace {

constexpr UINT kWatchEvery = 250;  // milliseconds
constexpr int kWatchTicks = 40;

HANDLE g_viewer = nullptr;
UINT_PTR g_watch = 0;
int g_ticks = 0;

void StopWatching() {
    if (g_watch) KillTimer(nullptr, g_watch);
    g_watch = 0;
    if (g_viewer) CloseHandle(g_viewer);
    g_viewer = nullptr;
}

void SayHelpCannotBeShown() { ShowLocalizedMessage(kTextCannotShowHelp, kTextProductName, MB_OK | MB_ICONEXCLAMATION); }

// A timer's turn: the viewer has ended (a failure is said) or is watched on.
void Watch(HWND, UINT, UINT_PTR, DWORD) {
    DWORD code = 0;
    GetExitCodeProcess(g_viewer, &code);
    if (code == STILL_ACTIVE && ++g_ticks < kWatchTicks) return;
    StopWatching();  // before the message box, whose loop would run this timer again
    if (code != STILL_ACTIVE && code != 0) SayHelpCannotBeShown();
}

}  // namespace

void CeHelpViewer::Show(const wchar_t* commandLine) {
    StopWatching();
    std::wstring line = commandLine;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(L"peghelp.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
        SayHelpCannotBeShown();
        return;
    }
    // The desktop's opener ends at once when it has nothing to show the file with; it is
    // asked again and again on a timer, so that the program waits for nothing.
    g_viewer = started.hProcess;
    g_ticks = 0;
    g_watch = SetTimer(nullptr, 0, kWatchEvery, Watch);
}
