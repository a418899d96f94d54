// The program's entry: host options for the device screen, then the program's own start with
// the rest of the command line. Options:
//   --scale N          1 (240×320) or 2 (480×640)
//   --zoom N           pixels of the real window per device pixel (default: as large as fits)
//   --headless         no real window
//   --screenshot FILE  headless; starts as usual, paints the first screen and writes the device
//                      screen to FILE as PNG, then ends
// Any other argument is the program's command line ("cr_income", "cr_expense", "cr_transfer",
// "cr_recur" or a database file path), as the device hands it over: whole, unsplit.
#include <app/ProgramMain.h>

#include <screens/ScreenTable.h>

#include <app/AppContext.h>

#include <platform/host.h>
#include <platform/process.h>
#include <platform/queue.h>
#include <platform/test/screen.h>
#include <platform/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orvik-pursa [--scale 1|2] [--zoom N] [--headless] [--screenshot FILE.png] [COMMAND-LINE]\n");
    return 2;
}

// The first screen painted headless and saved.
int Screenshot(HINSTANCE instance, LPWSTR commandLine, const char* file) {
    if (HandOverRequest(commandLine)) return 0;
    int code = 0;
    if (platform::StartDisplay(g_ProgramDisplay) && CreateMainWindow(instance, 0)) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!platform::test::SaveScreenshot(file)) {
            std::fprintf(stderr, "cannot write %s\n", file);
            code = 1;
        }
    }
    EndProgram();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    g_ProgramDisplay.headless = false;
    const char* screenshot = nullptr;
    std::string commandLine;
    bool haveCommandLine = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--scale") && hasValue) g_ProgramDisplay.scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--zoom") && hasValue) g_ProgramDisplay.zoom = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--headless")) g_ProgramDisplay.headless = true;
        else if (!std::strcmp(argv[i], "--screenshot") && hasValue) screenshot = argv[++i];
        else if (!haveCommandLine) {
            commandLine = argv[i];
            haveCommandLine = true;
        } else {
            return Usage();
        }
    }
    if (screenshot) g_ProgramDisplay.headless = true;

    RegisterScreens(g_AppContext.GetScreenManager());
    std::wstring line = platform::FromUtf8(commandLine);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (screenshot) return Screenshot(instance, line.data(), screenshot);
    return WinMain(instance, nullptr, line.data(), 0);
}
