// The program's entry: host options for the device screen, then the program's own start with
// the rest of the command line. Options:
//   --scale N          1 (240×320) or 2 (480×640)
//   --zoom N           pixels of the real window per device pixel, 1 to 32 (default: as large as
//                      fits)
//   --headless         no real window
//   --screenshot FILE  headless; starts as usual, paints the first screen and writes the device
//                      screen to FILE as PNG, then ends (with the exit status 1 when the start
//                      failed: the data could not be opened, for instance)
//   --script FILE      headless; starts as usual, then acts as a user would, one line of FILE
//                      after another, and ends: "tap-text TEXT" taps the text the screen shows
//                      last ("tap-text DX DY TEXT" that far right of and below it), "tap X Y" a
//                      point of the screen, "type TEXT" types, "command ID" sends a menu-bar
//                      command, "answer N" answers the next message box with N, "screenshot
//                      FILE" writes the device screen to FILE as PNG; every action runs once
//                      the program waits. The texts of the message boxes shown are written to
//                      the standard error at the end, in UTF-8.
//   --help             the usage on the standard output, and the end
//   --version          the program's name and version on the standard output, and the end
// Neither --screenshot nor --script keeps its promise where this start shows no screen of its
// own: a run that hands its request to the instance that runs already, or one that the host asks
// to end (SIGTERM, SIGINT, SIGHUP) before it is done, says so on the standard error and ends with
// the exit status 1, no screenshot written. The two together, or either with "cr_recur" (a timed
// start, which shows nothing), are refused as below.
// Where no real window shows (--headless, --screenshot, --script, a timed start), a message box,
// dialog, file dialog, menu or pop-up that nothing answers (the script's lines used up) does not
// wait: what it shows goes to the standard error and it takes the answer that changes nothing
// (No, Cancel; OK where that is all it has; nothing chosen from a menu or a pop-up).
// Any other argument is the program's command line ("cr_income", "cr_expense", "cr_transfer",
// "cr_recur" or a database file path ending in ".QLXDB"), as the device hands it over: whole,
// unsplit. An argument that starts with "-" and is none of the options (no device path starts
// so), an option without its value or with a value out of range, a second command line and a
// command line that is neither a command word nor a database file path (a command word
// mistyped), and the options that go not together (above) are refused with the usage on the
// standard error and the exit status 2, before anything is read or written.
#include <app/ProgramMain.h>

#include <screens/ScreenTable.h>

#include <app/AboutDialog.h>
#include <app/AppContext.h>
#include <app/MainFrame.h>

#include <platform/host.h>
#include <platform/process.h>
#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr char kUsage[] =
    "usage: orvik-pursa [--scale 1|2] [--zoom N] [--headless] [--screenshot FILE.png | --script FILE]"
    " [cr_income|cr_expense|cr_transfer|cr_recur|DATA-FILE.QLXDB]\n"
    "       orvik-pursa --help | --version\n";
constexpr int kLargestZoom = 32;

// The refusal of the command line: why, then the usage.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "orvik-pursa: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// The whole text as a decimal number from `least` to `most`; nothing for anything else (a
// missing value, a sign, other characters, a number out of range).
std::optional<int> NumberIn(const char* text, int least, int most) {
    if (!text || !*text) return std::nullopt;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + (*c - '0');
        if (value > most) return std::nullopt;
    }
    if (value < least) return std::nullopt;
    return static_cast<int>(value);
}

// The end of a --screenshot or --script start that HandOverRequest ended: a request handed over
// to the running instance leaves `what` undone here, which is a failure of this run.
int EndRunHandedOver(HandOverResult handOver, const char* what) {
    const int code = EndHandOver(handOver);
    if (handOver != kHandedOver) return code;
    std::fprintf(stderr, "orvik-pursa: the program runs already on this device and got the request; %s\n", what);
    return 1;
}

// Whether the host has asked the program to end (SIGTERM, SIGINT, SIGHUP): a run so stopped has
// not done `what`, which it says.
bool StoppedByRequest(const char* what) {
    if (!platform::EndRequested()) return false;
    std::fprintf(stderr, "orvik-pursa: asked to end before %s\n", what);
    return true;
}

// The first screen painted headless and saved.
int Screenshot(HINSTANCE instance, LPWSTR commandLine, const char* file) {
    if (HandOverResult handOver = HandOverRequest(commandLine))
        return EndRunHandedOver(handOver, "no screenshot was written");
    int code = 0;
    if (platform::StartDisplay(g_ProgramDisplay) && CreateMainWindow(instance, 0)) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // What shows then may be no screen the start would have come to.
        if (StoppedByRequest("the first screen was shown; no screenshot was written")) {
            code = 1;
        } else if (!platform::test::SaveScreenshot(file)) {
            std::fprintf(stderr, "cannot write %s\n", file);
            code = 1;
        }
    }
    return EndProgram(code);
}

// One line of a script queued as the user's next action; false for a line it does not know.
bool QueueScriptLine(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "tap-text") {
        int dx = 0, dy = 0, used = 0;
        std::string name = rest;
        if (std::sscanf(rest.c_str(), "%d %d %n", &dx, &dy, &used) == 2) name = rest.substr(static_cast<size_t>(used));
        const std::wstring text = platform::FromUtf8(name);
        platform::test::Call([text, dx, dy] {
            if (auto drawn = platform::test::FindDrawnText(text))
                platform::test::Tap((drawn->rect.left + drawn->rect.right) / 2 + dx,
                                    (drawn->rect.top + drawn->rect.bottom) / 2 + dy);
            else
                std::fprintf(stderr, "script: \"%s\" is not shown\n", platform::ToUtf8(text).c_str());
        });
    } else if (verb == "tap") {
        int x = 0, y = 0;
        if (std::sscanf(rest.c_str(), "%d %d", &x, &y) != 2) return false;
        platform::test::Tap(x, y);
    } else if (verb == "type") {
        platform::test::Type(platform::FromUtf8(rest));
    } else if (verb == "answer") {
        platform::test::AnswerMessageBox(std::atoi(rest.c_str()));
    } else if (verb == "screenshot") {
        if (rest.empty()) return false;
        platform::test::Call([rest] {
            if (!platform::test::SaveScreenshot(rest)) std::fprintf(stderr, "script: cannot write %s\n", rest.c_str());
        });
    } else if (verb == "command") {
        const WPARAM id = static_cast<WPARAM>(std::atoi(rest.c_str()));
        platform::test::Call([id] { PostMessageW(g_MainFrame->GetHandle(), WM_COMMAND, id, 0); });
    } else {
        return false;
    }
    return true;
}

// The program started headless and driven by the script's lines, each once the program waits.
int Script(HINSTANCE instance, LPWSTR commandLine, const char* file) {
    std::ifstream script(file);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 1;
    }
    if (HandOverResult handOver = HandOverRequest(commandLine))
        return EndRunHandedOver(handOver, "the script was not run");
    int code = 0;
    if (platform::StartDisplay(g_ProgramDisplay) && CreateMainWindow(instance, 0)) {
        // Every line is queued first: each runs when the program next waits for the user,
        // in the main loop or in the modal loop of a pop-up an earlier line opened.
        for (std::string line; std::getline(script, line) && code == 0;) {
            if (line.empty() || line[0] == '#') continue;
            if (!QueueScriptLine(line)) {
                std::fprintf(stderr, "script: cannot do \"%s\"\n", line.c_str());
                code = 1;
            }
        }
        if (code == 0) platform::test::PumpUntilIdle();
        for (const auto& box : platform::test::MessageBoxes())
            std::fprintf(stderr, "message: %s\n", platform::ToUtf8(box.text).c_str());
        if (code == 0 && StoppedByRequest("the script was done")) code = 1;
    }
    return EndProgram(code);
}

}  // namespace

int main(int argc, char** argv) {
    g_ProgramDisplay.headless = false;
    const char* screenshot = nullptr;
    const char* script = nullptr;
    std::string commandLine;
    bool haveCommandLine = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The option's value: the next argument, or null when there is none.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (argument == "--scale") {
            const std::optional<int> scale = NumberIn(value(), 1, 2);
            if (!scale) return Refuse("--scale takes 1 or 2");
            g_ProgramDisplay.scale = *scale;
        } else if (argument == "--zoom") {
            const std::optional<int> zoom = NumberIn(value(), 1, kLargestZoom);
            if (!zoom) return Refuse("--zoom takes a whole number from 1 to " + std::to_string(kLargestZoom));
            g_ProgramDisplay.zoom = *zoom;
        } else if (argument == "--headless") {
            g_ProgramDisplay.headless = true;
        } else if (argument == "--screenshot") {
            if (!(screenshot = value())) return Refuse("--screenshot takes a file");
        } else if (argument == "--script") {
            if (!(script = value())) return Refuse("--script takes a file");
        } else if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--version") {
            std::printf("%s %s\n", platform::ToUtf8(g_ProductName.GetText()).c_str(),
                        platform::ToUtf8(AboutDialog::ProgramVersion().GetText()).c_str());
            return 0;
        } else if (argument.starts_with("-")) {
            return Refuse("unknown option " + std::string(argument));
        } else if (!haveCommandLine) {
            commandLine = argument;
            haveCommandLine = true;
        } else {
            return Refuse("one command line only (quote a path with blanks)");
        }
    }
    std::wstring line = platform::FromUtf8(commandLine);
    if (!IsProgramCommandLine(line.c_str()))
        return Refuse("\"" + commandLine + "\" is neither a command nor a data file (.QLXDB)");
    if (screenshot && script) return Refuse("--screenshot and --script go not together");
    // A timed start shows no screen to paint or to act on.
    if ((screenshot || script) && IsTimedStartCommandLine(line.c_str()))
        return Refuse(std::string(screenshot ? "--screenshot" : "--script") +
                      " needs a start that shows the program, which \"" + commandLine + "\" does not");
    if (screenshot || script) g_ProgramDisplay.headless = true;

    RegisterScreens(g_AppContext.GetScreenManager());
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (screenshot) return Screenshot(instance, line.data(), screenshot);
    if (script) return Script(instance, line.data(), script);
    return WinMain(instance, nullptr, line.data(), 0);
}
