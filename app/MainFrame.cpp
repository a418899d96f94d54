#include <app/MainFrame.h>

#include <app/AppContext.h>
#include <app/MenuBarResources.h>
#include <app/PasswordPrompt.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>
#include <app/StorageMessages.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>

#include <foundation/CeRegKey.h>
#include <foundation/DebugLog.h>
#include <foundation/StaticOrder.h>

#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/resource.h>
#include <platform/menubar.h>
#include <platform/propdb.h>
#include <platform/queue.h>
#include <platform/runtime.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <cstdio>

MainFrame* g_MainFrame = nullptr;
MainFrame* g_TopWindow = nullptr;
CeMenuBar* g_MainMenuBar = nullptr;
HWND g_FocusWindow = nullptr;
const CeString g_ProductName PURSA_STATIC_RANK(kStaticRankStrings)(L"Orvik Pursa");

namespace {

constexpr UINT kMenuBarId = 131;
constexpr UINT kProgramMenuButton = 32771;

void EndPopupOf(CeScreen* screen) {
    if (!screen) return;
    if (CeElementPanel* panel = screen->GetPanel(0)) panel->EndPopupByProgram();
}

}  // namespace

MainFrame::MainFrame() { g_MainWindow = this; }

MainFrame::~MainFrame() {
    FreeMenuBarTooltips();
    if (g_MainWindow == this) g_MainWindow = nullptr;
}

void MainFrame::OnClose(bool& handled) {
    handled = true;
    PostQuitMessage(0);
}

void MainFrame::OnLButtonUp(WPARAM, UINT, UINT, bool&) {}

void MainFrame::RelayoutCurrentScreen() { Screens().RelayoutCurrentScreen(); }

// ---- Start-up ----

LRESULT MainFrame::OnCreate(CREATESTRUCTW*, bool& handled) {
    handled = true;
    CreateMenuBar();
    UpdateImportOldDataItem();

    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    const bool canFlip = version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion >= 21);
    EnableMenuItem(menuBar_->GetSubMenu(kProgramMenuButton), 6, MF_BYPOSITION | (canFlip ? MF_ENABLED : MF_GRAYED));

    if (!CreateBackgroundWindow()) return -1;
    Screens().SetFrameWindow(0, this);
    Screens().SetFrameWindow(1, &background_);
    g_AppContext.Init();

    // The password is the door to the data: nothing is opened without it. Where the device's
    // own database cannot even say whether one is asked for, the user learns why.
    if (!CheckDeviceStore() || !AskStartUpPassword()) {
        FailStart();
        return -1;
    }

    LanguageTable& languages = g_AppContext.GetLanguageTable();
    languages.TranslateMenuBar(menuBar_->GetHandle());
    languages.TranslateTooltips(menuBar_->GetHandle(), kMenuBarId);

    RegisterFileAssociation();

    // Open makes a volume file found empty anew: the user learns first that what it held is lost.
    ReportEmptyVolumeFile();
    if (!g_DataManager.Open()) {
        // Whatever the user then chooses, this start did not get to the data.
        FailStart();
        if (g_DataManager.openLocation == 0 || g_DataManager.openError == ERROR_SHARING_VIOLATION) {
            // The settings could not say where the data is, or another program holds the data's
            // file: no other location is offered, as though none were set or the file were not
            // there; the user learns why, and the program ends.
            ReportOpenFailure();
            return -1;
        }
        Screens().RunOperation(ScreenOperation::MarkDatabaseNotOpened);
        ShowFrameParts();
        Screens().ShowScreen(kOptionsScreen, ScreenManager::kPlain, 0, true);
        started_ = true;
        return 0;
    }
    dataOpened_ = true;
    g_DataManager.Reload(true, true);
    g_DataManager.CheckBalanceAlerts();
    g_DataManager.CheckBudgetAlerts();

    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    DWORD firstLaunch = 1;
    if (key.QueryDword(L"FirstLaunch", &firstLaunch) != 0) firstLaunch = 1;
    // The default categories go only into an empty table: a launch that counts as the first
    // (a lost "FirstLaunch") never doubles the user's categories, and data that could not all
    // be read (its categories may be what was lost) gets nothing written before the user is told.
    const FinanceDatabase::UnreadRecords& unread = g_DataManager.unreadAtLoad;
    if (g_DataManager.categories.GetCountOfKind('A') == 0 && unread.databases == 0 && !unread.uncounted) {
        WriteDefaultCategories(true);
        g_DataManager.Reload(true, true);
    }

    ShowFrameParts();
    g_FocusWindow = GetFocus();
    Screens().ShowScreen(kHomeScreen, ScreenManager::kPlain, 0, true);
    // Over the data that could be read; the check of the file has run meanwhile.
    ReportUnreadRecords();
    if (firstLaunch != 0) {
        Screens().ShowScreen(kOptionsScreen, ScreenManager::kPush, 0, true);
        key.SetDword(L"FirstLaunch", 0);
    }
    key.Close();
    if (g_DataManager.HasOldDataToImport(true))
        Screens().ShowScreen(kOldDataImportScreen, ScreenManager::kPush, 0, true);

    started_ = true;
    RunPendingRequests();
    return 0;
}

void MainFrame::CreateMenuBar() {
    menuBar_ = new CeMenuBar(hwnd_, g_Instance, kMenuBarId, 0, 0, 0);
    g_MainMenuBar = menuBar_;
    HWND bar = menuBar_->GetHandle();
    AddMenuBarBitmap(bar);
    BuildMenuBarTooltips();
    SendMessageW(bar, TB_SETTOOLTIPS, kMenuBarTooltipCount, reinterpret_cast<LPARAM>(g_MenuBarTooltips));
}

bool MainFrame::CreateBackgroundWindow() {
    CeString title;
    title.LoadString(kTextWindowTitle, g_Instance);
    CeWnd::RegisterWindowClass(title.GetText(), CS_HREDRAW | CS_VREDRAW, 0, 0, LoadIconW(g_Instance, MAKEINTRESOURCEW(128)),
                               nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr, g_Instance);
    RECT all{0, 0, g_WorkAreaWidth, g_WorkAreaHeight};
    if (!background_.Create(title.GetText(), hwnd_, all, nullptr, WS_CHILD, 0, 0, g_Instance)) return false;
    g_BackgroundWindow = background_.GetHandle();
    return true;
}

bool MainFrame::CheckDeviceStore() {
    if (!DeviceStoreUsable()) return false;
    // Made anew from an empty file, it holds nothing of what the user may have had there.
    if (CeObjectStoreFoundEmpty(TRUE))
        ShowLocalizedMessage(kTextDeviceStoreFoundEmpty, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool MainFrame::DeviceStoreUsable() {
    CeRegKey key(1);
    const LONG opened = key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    if (opened >= 0) return true;
    const DWORD error = static_cast<DWORD>(-opened);
    DebugLog(L"The settings cannot be opened (error %u)", error);
    ShowLocalizedMessage(StorageMessage(StorageAction::kDeviceStore, error, kTextDeviceStoreUnusable), kTextProductName,
                         MB_OK | MB_ICONHAND);
    return false;
}

bool MainFrame::AskStartUpPassword() {
    PasswordPrompt prompt;
    switch (prompt.Run()) {
        case PasswordPrompt::kNotRequired:
            return true;
        case PasswordPrompt::kGiven:
            SetForegroundWindow(FindMainWindow());
            return true;
        case PasswordPrompt::kUnavailable:
            g_AppContext.GetLanguageTable().MessageBox(nullptr, kTextPasswordUnavailable, kTextProductName,
                                                       MB_OK | MB_ICONHAND);
            return false;
        default:
            g_AppContext.GetLanguageTable().MessageBox(nullptr, kTextPasswordRefused, kTextProductName,
                                                       MB_OK | MB_ICONHAND);
            return false;
    }
}

void MainFrame::RegisterFileAssociation() {
    CeRegKey key(1);
    if (key.Create(HKEY_CLASSES_ROOT, L".QLXDB", nullptr) >= 0) key.SetString(nullptr, L"OrvikPursa.DBFile");
    if (key.Create(HKEY_CLASSES_ROOT, L"OrvikPursa.DBFile\\shell\\open\\command", nullptr) >= 0) {
        CeString command(L"\"");
        command += g_AppContext.GetProgramPath();
        command += L"\" %1";
        key.SetString(nullptr, command.GetText());
    }
    // The plug-ins, the language list and the timed start find the program through it; no
    // installer writes it, so every start does.
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) >= 0) {
        CeString folder = g_AppContext.GetProgramFolder();
        if (folder.GetLength() > 1 && folder.GetText()[folder.GetLength() - 1] == L'\\') folder = folder.Left(folder.GetLength() - 1);
        key.SetString(L"AppPath", folder.GetText());
    }
    key.Close();
}

void MainFrame::ShowFrameParts() {
    SetWindowTextW(hwnd_, g_ProductName.GetText());
    SHFullScreen(background_.GetHandle(), SHFS_SHOWSIPBUTTON);
    ShowWindow(background_.GetHandle(), SW_SHOW);
    g_BackgroundWindow = background_.GetHandle();
    menuBar_->Show(true);
    Screens().SetFrameWindow(1, &background_);
}

bool MainFrame::WriteDefaultCategories(bool withDefault) {
    auto write = [](UINT textId) {
        CategoryRecord record;
        record.Reset();
        record.fullName = LoadLocalizedString(textId);
        record.kind = kExpenseKind;
        return g_DataManager.WriteNewCategory(record, true) != 0;
    };
    return BulkWriteScope::Store(g_DataManager, [&] {
        bool written = !withDefault || write(kTextDefaultCategory);
        for (UINT id = kTextFirstDefaultCategory; written && id <= kTextLastDefaultCategory; ++id) written = write(id);
        return written;
    });
}

namespace {

// A timed start that did not do its run (and said why): it ends as a failure, and a timed start
// stays registered to look again.
void EndUndoneTimedStart() {
    FailStart();
    MainFrame::KeepTimedStart();
}

}  // namespace

void MainFrame::RunRecurringOnly() {
    // Before any setting is read: a store that another program holds, or that is damaged, is no
    // store whose settings are not set (the data then looked for in the internal database). It
    // can neither say nor change which timed start is registered: the one that started this run
    // stays, and the program ends as its message says.
    if (!DeviceStoreUsable()) {
        FailStart();
        return;
    }
    g_AppContext.InitWithoutScreens();
    // No one is there to be told: data that is gone, empty or cannot all be read is left as it
    // is for the next start the user opens to say so.
    if (!OpenSoundDataUnattended() || !EnterDueUnattended()) {
        EndUndoneTimedStart();
        return;
    }
    // The run is done only once its next timed start is registered: until then the one that
    // started it stays due, and the next run (which finds nothing more to enter) registers it.
    DWORD error = 0;
    if (!g_DataManager.ScheduleRecurrenceWakeup(&error) && error) {
        FailStart();
        KeepTimedStart(error);
    }
}

bool MainFrame::EnterDueUnattended() {
    // The tables as read: the defaults of an empty currency or wallet table are for a start
    // the user opens. Without the start-up password nothing of the data is shown: the alerts of
    // this run wait for the next start the user opens.
    BulkWriteScope scope(g_DataManager);
    if (PasswordPrompt::IsRequired()) scope.DropAlertChecks();
    bool stored = g_DataManager.CreateDueRecurringTransactions();
    if (stored) {
        g_DataManager.CheckBalanceAlerts();
        g_DataManager.CheckBudgetAlerts();
        stored = scope.Commit();
    }
    if (stored) return true;
    // Asked to end, the run stored nothing, which is all there is to say.
    if (platform::EndRequested())
        std::fprintf(stderr, "orvik-pursa: asked to end before the recurring run was stored; nothing was entered\n");
    else
        ReportRecurringRunNotStored(scope.Error());
    return false;
}

void MainFrame::KeepTimedStart(DWORD scheduleError) {
    bool unchecked = false;
    const DWORD error = FinanceDatabase::KeepRecurrenceWakeup(&unchecked);
    if (error && !unchecked)
        ReportTimedStartNotKept(error);
    else if (error || scheduleError)
        ReportNextTimedStartNotRegistered(error ? error : scheduleError);
}

bool MainFrame::OpenSoundDataUnattended() {
    // A volume file found empty is made anew only once a start with a window has told the user.
    CeString emptyFile;
    if (FinanceDatabase::VolumeFileFoundEmpty(emptyFile)) {
        ReportEmptyVolumeFileLeftAlone();
        return false;
    }
    if (!g_DataManager.Open()) {
        ReportOpenFailure(true);
        return false;
    }
    // Read before anything is written, the file's check awaited: what cannot all be read is
    // damage, which this run leaves as it is.
    g_DataManager.Reload(true, false);
    if (ReadWhole()) return true;
    ReportUnreadRecords();
    return false;
}

bool MainFrame::ReadWhole() {
    g_DataManager.AwaitFileCheck();
    return !g_DataManager.unreadAtLoad.Any();
}

// ---- Requests from outside ----

LRESULT MainFrame::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT result = CeWnd::OnOtherMessage(message, wParam, lParam, handled);
    if (message == WM_HELP) {
        if (CeScreen* screen = Screens().GetScreen(Screens().GetCurrentScreenId())) screen->OnHelp();
    } else if (message == WM_USER) {
        handled = true;
        return HandleRequest(wParam);
    } else if (message == WM_INITMENUPOPUP) {
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    }
    return result;
}

LRESULT MainFrame::HandleRequest(WPARAM request) {
    switch (request) {
        case kRequestIncome:
        case kRequestExpense:
        case kRequestTransfer:
        case kRequestRecurringRun:
        case kRequestActivation:
            break;
        default:
            return 0;  // no request of the program's
    }
    if (!started_) {
        // The start-up is not through (the password prompt may be up): nothing of the data
        // moves or shows before it is.
        pendingRequests_ |= request;
        return 0;
    }
    for (int id = 0; id < ScreenManager::kScreenCount; ++id)
        if (ScreenHasRole(id, kPicks)) EndPopupOf(Screens().GetScreen(id));
    EndPopupOf(g_CalculatorPopup);
    const bool editing = ScreenHasRole(Screens().GetCurrentScreenId(), kHoldsTypedInput);
    switch (request) {
        case kRequestIncome:
            if (!editing) NewIncome();
            break;
        case kRequestExpense:
            if (!editing) NewExpense();
            break;
        case kRequestTransfer:
            if (!editing) NewTransfer();
            break;
        case kRequestRecurringRun:
            return RunRecurringRequest() ? kRecurringRunDone : 0;
        default:
            break;
    }
    return 0;
}

void MainFrame::RunPendingRequests() {
    const WPARAM pending = pendingRequests_;
    pendingRequests_ = 0;
    for (WPARAM request : {kRequestRecurringRun, kRequestIncome, kRequestExpense, kRequestTransfer})
        if (pending & request) HandleRequest(request);
}

bool MainFrame::RunRecurringRequest() {
    // Under a timed start's rules: without data (only the Options are up, to choose another
    // location) there is nothing to enter, and data that could not all be read (the user was
    // told at the start) is left as it is. A run not done here leaves a timed start registered.
    if (!dataOpened_ || !ReadWhole() || !g_DataManager.CreateDueRecurringTransactions()) {
        if (const DWORD error = FinanceDatabase::KeepRecurrenceWakeup())
            DebugLog(L"No timed start could be kept for the recurring run (error %u)", error);
        return false;
    }
    g_DisplayState.Reset();
    g_DataManager.Reload(true, true);
    // As the timed start does when no instance runs: the run is done once its next timed start
    // is registered; until then the one that started it stays.
    DWORD error = 0;
    g_DataManager.ScheduleRecurrenceWakeup(&error);
    g_DataManager.CheckBalanceAlerts();
    g_DataManager.CheckBudgetAlerts();
    const int current = Screens().GetCurrentScreenId();
    if (current == kHomeScreen) Screens().RunOperation(ScreenOperation::RelayoutAccountList);
    if (current == kTransactionListScreen) Screens().RunOperation(ScreenOperation::RelayoutRegister);
    if (error == 0) return true;
    if (const DWORD kept = FinanceDatabase::KeepRecurrenceWakeup())
        DebugLog(L"No timed start could be kept for the recurring run (error %u)", kept);
    return false;
}

bool MainFrame::HasAccount() const {
    if (g_DataManager.accounts.GetCount(false) > 0) return true;
    ShowLocalizedMessage(kTextNeedAnAccount, kTextProductName, MB_OK);
    return false;
}

void MainFrame::OpenNewEntry(ScreenOperation operation) {
    // "NewItem" belongs to the settings the program reads; no setting of it changes what a
    // request opens, and nothing of the program writes it.
    DWORD newItem = 0;
    CeRegQueryDwordAt(HKEY_CURRENT_USER, kSettingsKey, L"NewItem", &newItem);
    if (!HasAccount()) return;
    Screens().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 4, true);
    Screens().RunOperation(operation);
}

void MainFrame::NewIncome() { OpenNewEntry(ScreenOperation::NewIncome); }
void MainFrame::NewExpense() { OpenNewEntry(ScreenOperation::NewExpense); }
void MainFrame::NewTransfer() { OpenNewEntry(ScreenOperation::NewTransfer); }

void MainFrame::ForwardKeyDown(WPARAM key, UINT repeat, UINT flags, bool& handled) {
    OnKeyDown(key, repeat, flags, handled);
}

void MainFrame::StartNewEntry(EntryKind kind) {
    switch (kind) {
        case EntryKind::Income: NewIncome(); break;
        case EntryKind::Expense: NewExpense(); break;
        case EntryKind::Transfer: NewTransfer(); break;
    }
}
