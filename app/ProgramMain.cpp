#include <app/ProgramMain.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/PasswordPrompt.h>
#include <app/StorageMessages.h>

#include <context/DisplayState.h>
#include <context/Instance.h>
#include <context/StringIds.h>

#include <data/DataManager.h>

#include <framework/CeElementPanel.h>

#include <foundation/CeRegKey.h>

#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/instances.h>
#include <platform/paint.h>
#include <platform/propdb.h>
#include <platform/queue.h>
#include <platform/resource.h>
#include <platform/shell.h>
#include <platform/textcase.h>
#include <platform/window.h>

#include <cstdio>
#include <cwchar>
#include <iterator>

BYTE g_StartRecurringOnly = 0;
platform::DisplayOptions g_ProgramDisplay;

namespace {

bool g_startFailed = false;
// The path of the command line that HandOverRequest refused and why, for EndHandOver to say.
CeString g_refusedPath;
PathRefusal g_refusal{};

constexpr UINT kProgramIcon = 128;

// A text of the program's string table itself, never a translation.
CeString ResourceText(UINT id) {
    CeString text;
    text.LoadString(id, g_Instance);
    return text;
}

// A device path: one that does not start at the root is taken from there.
CeString AbsolutePath(LPCWSTR path) {
    if (path[0] == L'\\') return CeString(path);
    CeString absolute(L"\\");
    absolute += path;
    return absolute;
}

void StoreDatabasePath(const CeString& path) {
    CeRegKey key(1);
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) < 0) return;
    key.SetString(L"DB File", path.GetText());
    key.SetDword(L"Loctype", kLocationVolumeFile);
    key.Close();
}

// Readies a path to become the data's location: a volume file that is there, or a new data file
// made now where nothing is yet (in a folder that is there); else false with why not. A path the
// settings cannot keep, a name the storage gives a data file's companions, a folder, a file of any
// other kind, or a path whose folder is missing would leave every later start without the user's
// data. The new file is made here, not by the start that opens it, which may be a running
// instance's next: a data file found missing then is one that was there, and is said so.
bool PrepareDataFile(const CeString& path, PathRefusal& refusal) {
    bool newFile = false;
    if (FinanceDatabase::PrepareVolumeFile(path.GetText(), newFile)) return true;
    refusal = {GetLastError(), newFile};
    return false;
}

// Whether the text ends in the data files' extension, compared as the device compares names.
bool NamesDataFile(const wchar_t* text) {
    constexpr wchar_t kExtension[] = L".QLXDB";
    const size_t length = std::wcslen(text);
    const size_t size = std::size(kExtension) - 1;
    return length >= size && _wcsicmp(text + length - size, kExtension) == 0;
}

// The start flag the whole command line names as a command word (compared exactly); null for
// any other text.
BYTE* CommandWordFlag(const wchar_t* line) {
    const struct {
        const wchar_t* word;
        BYTE* flag;
    } kWords[] = {{L"cr_income", &g_StartNewIncome},
                  {L"cr_expense", &g_StartNewExpense},
                  {L"cr_recur", &g_StartRecurringOnly},
                  {L"cr_transfer", &g_StartNewTransfer}};
    for (const auto& w : kWords)
        if (std::wcscmp(line, w.word) == 0) return w.flag;
    return nullptr;
}

}  // namespace

HWND FindMainWindow() {
    return FindWindowW(ResourceText(kTextWindowClass).GetText(), ResourceText(kTextWindowTitle).GetText());
}

bool IsProgramCommandLine(LPCWSTR commandLine) {
    const wchar_t* line = commandLine ? commandLine : L"";
    return !*line || CommandWordFlag(line) || NamesDataFile(line);
}

bool IsTimedStartCommandLine(LPCWSTR commandLine) {
    return commandLine && CommandWordFlag(commandLine) == &g_StartRecurringOnly;
}

HandOverResult HandOverRequest(LPCWSTR commandLine) {
    g_StartNewIncome = g_StartNewExpense = g_StartNewTransfer = 0;
    g_StartRecurringOnly = 0;
    g_startFailed = false;
    const wchar_t* line = commandLine ? commandLine : L"";
    // A word that is neither (a command mistyped) never becomes a data file that a start then
    // opens as the user's books, empty.
    if (!IsProgramCommandLine(line)) return kNoCommandLine;
    CeString path;
    if (BYTE* flag = CommandWordFlag(line)) *flag = 1;
    else if (*line) path = AbsolutePath(line);
    // Refused before the search: a start that only says so never holds the first-instance lock.
    if (!path.IsEmpty() && !PrepareDataFile(path, g_refusal)) {
        g_refusedPath = path;
        return kRefusedPath;
    }
    // Looking also settles which of two processes started at once is the first: the one that
    // holds the device's first-instance lock; the other one's search waits until its window
    // exists (see platform/instances.h).
    HWND running = FindMainWindow();
    if (!path.IsEmpty()) StoreDatabasePath(path);
    if (!running && platform::IsFirstInstance()) return kStartHere;
    if (!running) {
        // Another start holds the device and does not answer: opening the data beside it
        // would make two first instances.
        std::fprintf(stderr, "orvik-pursa: the program runs already on this device but does not answer\n");
        return kNoAnswer;
    }

    auto frontThenSend = [running](WPARAM request) {
        SetForegroundWindow(running);
        SendMessageW(running, WM_USER, request, 0);
    };
    if (g_StartNewIncome) frontThenSend(MainFrame::kRequestIncome);
    else if (g_StartNewExpense) frontThenSend(MainFrame::kRequestExpense);
    else if (g_StartNewTransfer) frontThenSend(MainFrame::kRequestTransfer);
    else if (g_StartRecurringOnly) {
        // The running instance does the run, or leaves a timed start registered; one is kept
        // from here as well, should it not have answered.
        if (SendMessageW(running, WM_USER, MainFrame::kRequestRecurringRun, 0) != MainFrame::kRecurringRunDone) {
            std::fprintf(stderr, "orvik-pursa: the running program did not do the recurring run\n");
            MainFrame::KeepTimedStart();
            return kRunNotDone;
        }
    } else {
        SendMessageW(running, WM_USER, MainFrame::kRequestActivation, 0);
        SetForegroundWindow(running);
    }
    return kHandedOver;
}

bool CreateMainWindow(HINSTANCE instance, int) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    g_WorkAreaWidth = area.right;
    g_WorkAreaHeight = area.bottom;
    g_AppContext.GetScreenManager().RunOperation(ScreenOperation::ResetCalculatorKeypad);
    g_Instance = instance;
    if (g_StartRecurringOnly) {
        // No window at all: a user start meanwhile finds none to hand its request to and
        // waits for this run to end before it starts (see platform/instances.h).
        MainFrame::RunRecurringOnly();
        return false;
    }
    const CeString className = ResourceText(kTextWindowClass);
    const CeString title = ResourceText(kTextWindowTitle);
    g_MainFrame = g_TopWindow = new MainFrame;
    CeWnd::RegisterWindowClass(className.GetText(), CS_HREDRAW | CS_VREDRAW, 0, 0,
                               LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon)), nullptr,
                               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr, instance);
    if (!g_MainFrame->CreateAt(className.GetText(), nullptr, area.left, area.top, area.right, area.bottom,
                               title.GetText(), WS_VISIBLE, 0, 0, instance))
        return false;
    g_MainFrame->SetShellFullScreen(SHFS_SHOWSIPBUTTON);
    UpdateWindow(g_MainFrame->GetHandle());
    return true;
}

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int EndProgram(int code) {
    // Only a session that got to the data has put its alerts up. One that did not (the device's
    // store unusable, the password not given) leaves the store alone: it has said it ends.
    const bool openedData = g_MainFrame && g_MainFrame->OpenedData();
    // The screens and their windows go first, while the background window they stand on and
    // the platform are still there.
    g_AppContext.GetScreenManager().DestroyScreens();
    delete g_TopWindow;
    g_TopWindow = g_MainFrame = nullptr;
    delete g_MainMenuBar;
    g_MainMenuBar = nullptr;
    // Whatever of the static objects holds the platform's things lets go of them now: the exit
    // code destroys them after the platform's own objects (foundation/StaticOrder.h), so what
    // their destructors then do must need no platform, only free memory.
    g_AppContext.GetFontSet().DeleteFonts();
    g_AppResources.ForgetImages();
    g_AppContext.GetLanguageTable().Open(nullptr, g_Instance);
    // While the start-up password guards the data, nothing of it stands in the shell once the
    // program has ended: the next start puts the alerts up again once the password is given.
    if (openedData && PasswordPrompt::IsRequired()) {
        g_DataManager.RemoveBalanceAlertNotifications();
        g_DataManager.RemoveBudgetAlertNotifications();
    }
    g_DataManager.CloseLocation();
    // Last, as nothing reads the settings after it: the device's store file then holds them and
    // the data on its own, with no log beside it that a copy of the file would leave behind.
    CeCloseObjectStore();
    return g_startFailed ? 1 : code;
}

void FailStart() { g_startFailed = true; }

int EndHandOver(HandOverResult handOver) {
    if (handOver == kRefusedPath) {
        // Said where the program would have shown itself, in the user's language.
        platform::StartDisplay(g_ProgramDisplay);
        g_AppContext.InitModulePaths();
        g_AppContext.LoadLanguage();
        ReportRefusedPath(g_refusedPath, g_refusal);
        g_AppContext.GetLanguageTable().Open(nullptr, g_Instance);
    }
    if (handOver == kNoCommandLine) {
        std::fprintf(stderr, "orvik-pursa: the command line is neither a command nor a data file (.QLXDB)\n");
        return 2;
    }
    return handOver == kHandedOver ? 0 : 1;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    if (HandOverResult handOver = HandOverRequest(commandLine)) return EndHandOver(handOver);
    // A timed start shows nothing, so it needs no screen (it may run where there is none); a
    // start the user made must not run on unseen where no window can be opened (the display
    // has said why).
    if (!g_StartRecurringOnly && !platform::StartDisplay(g_ProgramDisplay)) return 1;
    // Without a display, the host's request to end still lets the run close its files.
    if (g_StartRecurringOnly) platform::ListenForEndRequests();
    int code = 0;
    // Headless, no one can choose another location for data that could not be opened.
    if (CreateMainWindow(instance, show) && !(g_startFailed && g_ProgramDisplay.headless)) code = RunMessageLoop();
    return EndProgram(code);
}
