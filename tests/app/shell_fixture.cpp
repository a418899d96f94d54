/*
 * The shared test shell records what the program's screens and screen operations do as lines in
 * one process-wide log, which tests read back by prefix. SetUp registers a RecordingScreen for
 * every screen id and a logging handler for every operation, so the program that Start creates
 * runs over recorded screens. Helpers read and write settings under the settings key, build books
 * with a rent due, and count stored transactions by opening and closing the location around each
 * read. TearDown ends the program and moves the next test onto a fresh device folder.
 */
#include "shell_fixture.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <framework/CeElementPanel.h>

#include <foundation/CeRegKey.h>

#include <platform/display.h>
#include <platform/host.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/process.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <algorithm>

namespace shell_test {

namespace {

// The program as the device starts it: "\\Program Files\\Orvik Pursa\\Orvik Pursa.exe".
std::wstring ProgramDevicePath() { return std::wstring(platform::kProgramDevicePath) + L"\\" + platform::kProgramFileName; }

}  // namespace

// Keeps only registrations whose arguments are "cr_recur" and whose application is the program's
// device path; any other timed notification is left out.
std::vector<platform::TimedNotification> TimedStarts() {
    std::vector<platform::TimedNotification> starts;
    for (const auto& timed : platform::TimedNotifications())
        if (timed.arguments == L"cr_recur" && timed.application == ProgramDevicePath())
            starts.push_back(timed);
    return starts;
}

// A function-local static, so there is one log for the whole test process; nothing here clears it
// between tests, so SetUp and the tests clear it themselves.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// rfind with position 0 matches only at the start of a line: with prefix "op", "op NewExpense 0"
// is kept and "hook 0 x" is not.
std::vector<std::string> LogOf(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Log())
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// Screens 24 and 30 get the manager's element panel 0, and screen 0 gets panels 5 and 6; no panels
// are set here for any other screen.
void RecordingScreen::CreateControls() {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    if (id_ == 24 || id_ == 30) {
        panels = new CeElementPanel*[1]{screens.GetElementPanel(0)};
        panelCount = 1;
    } else if (id_ == 0) {
        panels = new CeElementPanel*[2]{screens.GetElementPanel(5), screens.GetElementPanel(6)};
        panelCount = 2;
    }
}

// Logged as "activate <id> <active> <code>", with active written as 0 or 1: screen 10 activated
// with code 4 logs "activate 10 1 4".
void RecordingScreen::Activate(bool active, int code) {
    Log().push_back("activate " + std::to_string(id_) + " " + std::to_string(active) + " " + std::to_string(code));
}

// Only a hide with mode 0 is logged; the base class still does the work and its result is passed
// back, so a caller gets the popup's outcome.
int RecordingScreen::ShowPanels(bool show, int x, int y, int mode) {
    if (mode == 0 && !show) Log().push_back("hide " + std::to_string(id_));
    return CeScreen::ShowPanels(show, x, y, mode);
}

void RecordingScreen::OnShow(bool flag) {
    CeScreen::OnShow(flag);
    Log().push_back("show " + std::to_string(id_));
}

// Logs "hook <id> <hook>" for the screen.
void RecordingScreen::Note(const char* hook) { Log().push_back("hook " + std::to_string(id_) + " " + hook); }

namespace {

// Indexed by the operation's number, so the order must follow ScreenOperation; the static_assert
// stops the build if the counts differ.
const char* const kOperationNames[] = {"NewAccount",         "NewCategory",          "NewBudget",
                                       "NewWallet",          "NewCurrency",          "NewExpense",
                                       "NewIncome",          "NewTransfer",          "RelayoutAccountList",
                                       "RelayoutRegister",   "PrepareExpenseTemplate", "PrepareIncomeTemplate",
                                       "PrepareTransferTemplate", "MarkDatabaseNotOpened", "ResetCalculatorKeypad"};
static_assert(std::size(kOperationNames) == static_cast<size_t>(ScreenOperation::kCount));

}  // namespace

void ShellTest::SetUp() {
    // What an earlier test of the process left to paint is painted, not dropped unpainted for
    // ever by the data fixture's emptying of the queue.
    platform::test::ClearInput();
    platform::test::PumpUntilIdle();
    DataTest::SetUp();
    g_DataManager.CloseLocation();
    platform::test::ClearInput();
    platform::test::ClearMessageBoxes();
    platform::test::ClearDialogs();
    platform::test::ClearPopupMenus();
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    Log().clear();
    SetSetting(L"FirstLaunch", 0);
    ScreenManager& screens = g_AppContext.GetScreenManager();
    // Registered before any Start, so the windows the program makes come from these factories.
    for (int id = 0; id < ScreenManager::kScreenCount; ++id)
        screens.RegisterScreen(id, [id] { return new RecordingScreen(id); });
    for (int op = 0; op < static_cast<int>(ScreenOperation::kCount); ++op) {
        // Each handler logs "op <name> <argument>": NewExpense with argument 0 logs "op NewExpense
        // 0".
        screens.RegisterOperation(static_cast<ScreenOperation>(op), [op](DWORD argument) {
            Log().push_back(std::string("op ") + kOperationNames[op] + " " + std::to_string(argument));
        });
    }
}

void ShellTest::TearDown() {
    EndProgram();
    // The task bar repaints its title; the next test's set-up takes every message unseen.
    platform::test::PumpUntilIdle();
    DataTest::TearDown();
    // The settings this test wrote (a language, a password) stay with its device.
    platform::SetDeviceFolder(FreshFolder("device-"));
}

// When HandOverRequest reports true, no window is made and Start returns false; otherwise the main
// window is created and the queue pumped until idle, so its first screen is up before the test
// looks.
bool ShellTest::Start(const wchar_t* commandLine) {
    if (HandOverRequest(commandLine)) return false;
    const bool made = CreateMainWindow(GetModuleHandleW(nullptr), 0);
    platform::test::PumpUntilIdle();
    return made;
}

// SendMessageW handles the command at once; the pump then runs whatever it posted before the
// caller reads the log or screen.
void ShellTest::Command(UINT id) {
    SendMessageW(g_MainFrame->GetHandle(), WM_COMMAND, id, 0);
    platform::test::PumpUntilIdle();
}

int ShellTest::CurrentScreen() { return g_AppContext.GetScreenManager().GetCurrentScreenId(); }

void ShellTest::SetSetting(const wchar_t* name, DWORD value) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(name, value);
}

// missing is what comes back when the settings key cannot be opened.
DWORD ShellTest::Setting(const wchar_t* name, DWORD missing) {
    CeRegKey key(1);
    DWORD value = missing;
    if (key.Open(HKEY_CURRENT_USER, kSettingsKey)) key.QueryDword(name, &value);
    return value;
}

// Read into a zeroed 300-character buffer, so an unopened key gives an empty string.
std::wstring ShellTest::TextSetting(const wchar_t* name) {
    CeRegKey key(1);
    wchar_t text[300] = {};
    if (key.Open(HKEY_CURRENT_USER, kSettingsKey)) key.QueryString(name, text, 300);
    return text;
}

// Sorted so a comparison does not depend on storage order.
std::vector<std::wstring> ShellTest::CategoryNames() {
    std::vector<std::wstring> names;
    for (int i = 0; i < g_DataManager.categories.GetCountOfKind('A'); ++i)
        names.push_back(g_DataManager.categories.GetAtStorage(i)->fullName.GetText());
    std::sort(names.begin(), names.end());
    return names;
}

// A monthly series whose first occurrence is a -700.0 transaction on date in the account.
void ShellTest::AddMonthlyRent(const AccountRecord& account, DWORD date) {
    RecurrenceRecord series;
    series.period = kRecurMonthly;
    ASSERT_TRUE(g_DataManager.AddRecurrence(series, 0, true));
    TransactionRecord rent = Transaction(account, -700.0, date);
    rent.recurrenceId = series.recurrenceId;
    Add(rent);
}

// Books at "\My Documents\Books.QLXDB" with one account, four expenses of -10.0 to -13.0 on
// consecutive days and a monthly rent; the count is taken before the location is closed.
int ShellTest::StoreRentDueInBooks() {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetString(L"AppPath", L"\\Program Files\\Orvik Pursa");
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
    EXPECT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    const AccountRecord checking = AddAccount(L"Checking");
    for (int i = 0; i < 4; ++i) Add(Transaction(checking, -10.0 - i, Hours(2026, 11, 2 + i)));
    AddMonthlyRent(checking, Hours(2026, 10, 31, 2));
    const int stored = g_DataManager.transactions.GetCount();
    g_DataManager.CloseLocation();
    return stored;
}

// Every timed notification is cleared first, so afterwards this "cr_recur" start of the program's
// device path is the only one registered.
void ShellTest::RegisterDueTimedStart() {
    for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
    SYSTEMTIME at{};
    at.wYear = 2026;
    at.wMonth = 12;
    at.wDay = 14;
    at.wHour = 2;
    std::wstring program = ProgramDevicePath();
    CE_NOTIFICATION_TRIGGER due{sizeof(CE_NOTIFICATION_TRIGGER), CNT_TIME, 0, program.data(),
                                const_cast<wchar_t*>(L"cr_recur"), at, at};
    EXPECT_NE(CeSetUserNotificationEx(nullptr, &due, nullptr), nullptr);
}

// Opens, reloads, counts and closes, so the number comes from the stored file and the location is
// left closed.
int ShellTest::Stored() {
    EXPECT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    const int count = g_DataManager.transactions.GetCount();
    g_DataManager.CloseLocation();
    return count;
}

std::vector<std::wstring> ShellTest::MessageTexts() {
    std::vector<std::wstring> texts;
    for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace shell_test
