// The program's start as the device makes it: each start mode of the command line, the first
// launch, the start-up password, and the database that cannot be opened.
#include "shell_fixture.h"

#include "data/alert_fixture.h"
#include "platform/system_time_of.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>

#include <framework/CeElementPanel.h>

#include <foundation/CeRegKey.h>

#include <platform/device_password.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/notify.h>
#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>
#include <platform/utf16.h>

#include <process/builtin_modules.h>


#include <sqlite3.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace shell_test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::vector<std::wstring> kDefaultExpenseCategories = {
    L"Entertainment", L"Fares", L"Fares:Airfare", L"Fares:Train", L"Fares:Other fares", L"Fuel", L"Fuel:Fuel",
    L"Mileage", L"Lodging", L"Meals", L"Meals:Breakfast", L"Meals:Launch", L"Meals:Dinner", L"Meals:Snack",
    L"Parking", L"Parking:Fees", L"Parking:Tolls", L"Phone", L"Phone:Cellurar", L"Phone:Office",
    L"Phone:Other Phones", L"Supplies", L"Taxi", L"Tips", L"Miscellaneous", L"Miscellaneous:Car Repair",
    L"Miscellaneous:Car Wash", L"Miscellaneous:Cleaners", L"Miscellaneous:Groceries", L"Miscellaneous:Shipping",
    L"Miscellaneous:Miscellaneous"};

// Sorted, as CategoryNames gives them.
std::vector<std::wstring> WithDefault() {
    std::vector<std::wstring> all{L"Default"};
    all.insert(all.end(), kDefaultExpenseCategories.begin(), kDefaultExpenseCategories.end());
    std::sort(all.begin(), all.end());
    return all;
}

using StartUpTest = ShellTest;

TEST_F(StartUpTest, TheFirstLaunchWritesTheCategoriesAndPushesTheOptionsOverHome) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.DeleteValue(L"FirstLaunch");
    ASSERT_TRUE(Start());
    EXPECT_EQ(CategoryNames(), WithDefault());
    for (int i = 0; i < g_DataManager.categories.GetCountOfKind('A'); ++i)
        EXPECT_EQ(g_DataManager.categories.GetAtStorage(i)->kind, kExpenseKind);
    EXPECT_EQ(LogOf("activate"), (Lines{"activate 0 1 0", "activate 0 0 0", "activate 22 1 0"}));
    EXPECT_EQ(CurrentScreen(), 22);
    EXPECT_EQ(Setting(L"FirstLaunch"), 0u);
    EXPECT_EQ(LogOf("op Reset"), Lines{"op ResetCalculatorKeypad 0"}) << "the calculator starts afresh";
    // Every start registers the file association and where the program lives.
    EXPECT_EQ(TextSetting(L"AppPath"), L"\\Program Files\\Orvik Pursa");
    key.Open(HKEY_CLASSES_ROOT, L"OrvikPursa.DBFile\\shell\\open\\command");
    wchar_t command[300] = {};
    key.QueryString(nullptr, command, 300);
    EXPECT_STREQ(command, L"\"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe\" %1");
}

TEST_F(StartUpTest, DefaultCategoriesGoOnlyIntoAnEmptyTable) {
    struct Case {
        bool firstLaunch;
        bool hasCategory;
        std::vector<std::wstring> categories;
        int screen;
    };
    const Case cases[] = {
        {false, false, WithDefault(), 0},          // the user deleted them all: written again
        {false, true, {L"Rent"}, 0},               // nothing to do
        {true, true, {L"Rent"}, 22},               // a lost "FirstLaunch" never doubles categories
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLaunch * 2 + c.hasCategory);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", c.firstLaunch);
        if (c.hasCategory) {
            ASSERT_TRUE(g_DataManager.Open());
            g_DataManager.Reload(true, true);
            AddCategory(L"Rent");
            g_DataManager.CloseLocation();
        }
        ASSERT_TRUE(Start());
        EXPECT_EQ(CategoryNames(), c.categories);
        EXPECT_EQ(CurrentScreen(), c.screen);
    }
}

// A command word is matched exactly; a data file path ends in ".QLXDB" in any letter case, as the
// device compares names; anything else (a command word mistyped, a file of another kind, a
// folder) is no command line, and neither a data file nor a setting is made of it.
TEST_F(StartUpTest, TheCommandLineSetsOneStartFlagOrStoresADatabasePath) {
    struct Case {
        const wchar_t* line;
        BYTE income, expense, transfer;
        const wchar_t* storedPath;  // null: none stored
        HandOverResult result = kStartHere;
    };
    const Case cases[] = {
        {L"cr_income", 1, 0, 0, nullptr},
        {L"cr_expense", 0, 1, 0, nullptr},
        {L"cr_transfer", 0, 0, 1, nullptr},
        {L"", 0, 0, 0, nullptr},
        {L"Cr_Income", 0, 0, 0, nullptr, kNoCommandLine},
        {L"cr_income ", 0, 0, 0, nullptr, kNoCommandLine},
        {L"\\My Documents\\in.qif", 0, 0, 0, nullptr, kNoCommandLine},
        {L"My Documents", 0, 0, 0, nullptr, kNoCommandLine},
        {L"\\Windows\\objectstore.db", 0, 0, 0, nullptr, kNoCommandLine},
        {L"\\My Documents\\Books.QLXDB-wal", 0, 0, 0, nullptr, kNoCommandLine},
        {L"\\My Documents\\Books.QLXDB", 0, 0, 0, L"\\My Documents\\Books.QLXDB"},
        {L"My Documents\\Books.QLXDB", 0, 0, 0, L"\\My Documents\\Books.QLXDB"},
        {L"\\My Documents\\Small.qlxdb", 0, 0, 0, L"\\My Documents\\Small.qlxdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::wcslen(c.line)));
        CeRegKey key(1);
        key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
        key.DeleteValue(L"DB File");
        key.DeleteValue(L"LocType");
        EXPECT_EQ(HandOverRequest(c.line), c.result) << "no instance runs";
        EXPECT_EQ(IsProgramCommandLine(c.line), c.result != kNoCommandLine);
        EXPECT_EQ(g_StartNewIncome, c.income);
        EXPECT_EQ(g_StartNewExpense, c.expense);
        EXPECT_EQ(g_StartNewTransfer, c.transfer);
        EXPECT_EQ(g_StartRecurringOnly, 0);
        EXPECT_EQ(TextSetting(L"DB File"), c.storedPath ? c.storedPath : L"");
        EXPECT_EQ(Setting(L"LocType", 0), c.storedPath ? 2u : 0u);
    }
    std::vector<fs::path> documents;
    for (const auto& entry : fs::directory_iterator(platform::DeviceFolder() / "My Documents"))
        documents.push_back(entry.path().filename());
    std::sort(documents.begin(), documents.end());
    EXPECT_EQ(documents, (std::vector<fs::path>{"Books.QLXDB", "Small.qlxdb"})) << "data files made for paths alone";
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "Cr_Income"));
}

// A path that cannot hold the data is refused before any instance is looked for, so that
// neither this start nor a running instance takes it: the data setting stays, and the start says
// what is there and ends as a failure.
TEST_F(StartUpTest, APathThatCannotHoldTheDataIsRefusedAndTheSettingKept) {
    const fs::path documents = platform::DeviceFolder() / "My Documents";
    std::ofstream(documents / "notes.QLXDB") << "!Type:Bank\n";
    fs::create_directory(documents / "Folder.QLXDB");
    std::ofstream(documents / "empty.QLXDB");
    // Folders of 100, 100 and 60 characters, all there: the path is too long for the settings.
    const std::wstring longFolders =
        L"\\" + std::wstring(100, L'a') + L"\\" + std::wstring(100, L'b') + L"\\" + std::wstring(60, L'c');
    fs::create_directories(platform::DeviceFolder() / std::string(100, 'a') / std::string(100, 'b') /
                           std::string(60, 'c'));
    const std::wstring longPath = longFolders + L"\\Long.QLXDB";
    const std::wstring otherKind =
        L" is no data file of this program (it is a folder, or a file of another kind) and was not opened. The data "
        L"is where it was.";
    const std::wstring noFolder =
        L" was not opened: its folder is not on the device (a folder of the path is missing, or is a file). The data "
        L"is where it was.";
    const struct {
        const wchar_t* line;
        std::wstring told;
    } cases[] = {
        {L"\\My Documents\\notes.QLXDB", L"\"\\My Documents\\notes.QLXDB\"" + otherKind},
        {L"My Documents\\Folder.QLXDB", L"\"\\My Documents\\Folder.QLXDB\"" + otherKind},
        {L"\\..\\outside.QLXDB", L"\"\\..\\outside.QLXDB\"" + otherKind},
        {longPath.c_str(), L"\"" + longPath +
                               L"\" was not opened: the settings keep a data file's path of at most 256 characters, "
                               L"and this one is longer. The data is where it was."},
        {L"\\My Documents\\empty.QLXDB",
         L"\"\\My Documents\\empty.QLXDB\" is empty (0 bytes): it holds no data of this program and was not opened. "
         L"The data is where it was."},
        {L"\\Nowhere\\New.QLXDB", L"\"\\Nowhere\\New.QLXDB\"" + noFolder},                     // a typo in the folder
        // under a file
        {L"\\My Documents\\notes.QLXDB\\x.QLXDB", L"\"\\My Documents\\notes.QLXDB\\x.QLXDB\"" + noFolder},
    };
    for (bool running : {false, true}) {
        if (running) {
            ASSERT_TRUE(Start());
        }
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
        for (const auto& c : cases) {
            SCOPED_TRACE(platform::ToUtf8(c.line) + (running ? ", beside a running instance" : ""));
            EXPECT_EQ(HandOverRequest(c.line), kRefusedPath) << "not handed over";
            EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Books.QLXDB");
            if (running) continue;
            // Said where the program would have shown itself.
            platform::test::ClearMessageBoxes();
            platform::test::AnswerMessageBox(IDOK);
            EXPECT_EQ(EndHandOver(kRefusedPath), 1);
            EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        }
    }
    EXPECT_EQ(FileBytes(documents / "notes.QLXDB"), "!Type:Bank\n");
    EXPECT_EQ(fs::file_size(documents / "empty.QLXDB"), 0u);
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "Nowhere"));
    EXPECT_TRUE(fs::is_empty(platform::DeviceFolder() / std::string(100, 'a') / std::string(100, 'b') /
                             std::string(60, 'c')));
}

// A path where no file is yet, in a folder that is there, gets its new data file at once, also
// when a running instance keeps its data until its next start: that start opens it as the data,
// not as a data file that is gone.
TEST_F(StartUpTest, APathWhereNoFileIsYetGetsItsDataFileAtOnce) {
    ASSERT_TRUE(Start());
    AddAccount(L"Checking");
    EXPECT_EQ(HandOverRequest(L"\\My Documents\\New.QLXDB"), kHandedOver);
    EXPECT_TRUE(CeIsDBVol(L"\\My Documents\\New.QLXDB"));
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\New.QLXDB");
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr) << "the running instance keeps its data";
    EndProgram();
    platform::test::ClearMessageBoxes();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_STREQ(g_DataManager.GetLiveVolumePath().GetText(), L"\\My Documents\\New.QLXDB");
}

TEST_F(StartUpTest, AStartWordOpensItsEntryOnceTheHomeListIsUp) {
    const struct {
        const wchar_t* line;
        const char* operation;
    } cases[] = {{L"cr_income", "op NewIncome 0"}, {L"cr_expense", "op NewExpense 0"},
                 {L"cr_transfer", "op NewTransfer 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        AddAccount(L"Checking");
        g_DataManager.CloseLocation();
        Log().clear();
        ASSERT_TRUE(Start(c.line));
        EXPECT_TRUE(LogOf("op New").empty()) << "not before the home screen's list is up";
        // The home screen's list says it is up; the next paint of a panel starts the entry.
        g_StartFlagsReady = 1;
        InvalidateRect(g_AppContext.GetScreenManager().GetElementPanel(5)->GetHandle(), nullptr, FALSE);
        platform::test::PumpUntilIdle();
        EXPECT_EQ(LogOf("op New"), Lines{c.operation});
        EXPECT_EQ(LogOf("activate 10 1"), Lines{"activate 10 1 4"});
        InvalidateRect(g_AppContext.GetScreenManager().GetElementPanel(5)->GetHandle(), nullptr, FALSE);
        platform::test::PumpUntilIdle();
        EXPECT_EQ(LogOf("op New").size(), 1u) << "once";
    }
}

// "NewItem" is read at each new-entry request and changes nothing: whatever it holds, the request
// opens its entry, and the setting stays as it was.
TEST_F(StartUpTest, TheNewItemSettingChangesNothingARequestOpens) {
    ASSERT_TRUE(Start());
    AddAccount(L"Checking");
    constexpr DWORD kMissing = 0xFFFFFFFF;
    for (DWORD newItem : {kMissing, 0u, 1u}) {
        SCOPED_TRACE(newItem);
        if (newItem == kMissing)
            CeRegDeleteValueAt(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", L"NewItem");
        else
            SetSetting(L"NewItem", newItem);
        Command(32777);  // Home
        Log().clear();
        SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
        EXPECT_EQ(LogOf("op New"), Lines{"op NewTransfer 0"});
        EXPECT_EQ(CurrentScreen(), 10);
        EXPECT_EQ(Setting(L"NewItem"), newItem);
    }
}

TEST_F(StartUpTest, ADatabasePathOpensThatVolumeFile) {
    ASSERT_TRUE(Start(L"My Documents\\Books.QLXDB"));
    EXPECT_TRUE(std::filesystem::exists(platform::DeviceFolder() / "My Documents" / "Books.QLXDB"));
    EXPECT_EQ(CurrentScreen(), 0);
}

TEST_F(StartUpTest, TheRecurringRunMakesNoWindowAndEntersWhatIsDue) {
    // A rent due since November on an account whose balance alert watches for less than 0;
    // the run shows the alert only while no start-up password guards the data.
    for (DWORD password : {0u, 1u}) {
        SCOPED_TRACE(password);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"RequirePassword", password);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        AccountRecord checking = AddAccount(L"Checking");
        SaveBalanceAlerts({Alert(checking.storedId, 0.0, Usd())});
        AddMonthlyRent(checking, Hours(2026, 10, 31, 2));
        CeRegKey key(1);
        key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
        key.SetString(L"AppPath", L"\\Program Files\\Orvik Pursa");
        for (const auto& shown : platform::StandingNotifications()) SHNotificationRemove(&shown.clsid, shown.id);
        const int before = g_DataManager.transactions.GetCount();
        g_DataManager.CloseLocation();
        Log().clear();

        EXPECT_FALSE(Start(L"cr_recur")) << "the run ends without a main window";
        EXPECT_EQ(g_StartRecurringOnly, 1);
        EXPECT_EQ(FindMainWindow(), nullptr);
        EXPECT_TRUE(LogOf("show").empty() && LogOf("activate").empty()) << "no screen was built or shown";
        EXPECT_TRUE(platform::test::Dialogs().empty()) << "nothing asked";
        EXPECT_EQ(g_DataManager.transactions.GetCount(), before + 1) << "the November rent";
        EXPECT_EQ(platform::TimedNotifications().size(), 1u) << "the next run is scheduled";
        EXPECT_EQ(platform::StandingNotifications().size(), password ? 0u : 1u);
    }
}

// The program run as the device's timer runs it, with no desktop to show anything on; its exit
// status, and what it wrote on the standard error into `said`.
int RunTimedStart(const fs::path& said) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY PURSA_DEVICE_ROOT='" +
                                platform::DeviceFolder().string() + "' '" PURSA_PROGRAM "' cr_recur 2>'" +
                                said.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As the timed start runs: no desktop to show anything on. Its exit status and the standard
// error tell a run that could not look at the data.
TEST_F(StartUpTest, TheProgramRunsATimedStartWhereThereIsNoScreen) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        platform::SetDeviceFolder(FreshFolder("timed-"));
        const int before = StoreRentDueInBooks();
        const fs::path file = platform::DeviceFolder() / "My Documents/Books.QLXDB";
        if (damaged) DamageStoredRecords(file, "OrvikPursa21_Transaction", 1);
        const fs::path said = platform::DeviceFolder() / "said.txt";
        EXPECT_EQ(RunTimedStart(said), damaged ? 1 : 0);
        EXPECT_EQ(FileBytes(said).find("\"\\My Documents\\Books.QLXDB\" is damaged") != std::string::npos, damaged)
            << FileBytes(said);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, false);
        if (damaged)
            EXPECT_EQ(g_DataManager.transactions.GetCount(), before - 1) << "nothing entered";
        else
            EXPECT_GT(g_DataManager.transactions.GetCount(), before) << "the rents due since November";
        g_DataManager.CloseLocation();
    }
}

// Another program writes into the data file (a sync, a second program mid-import), or keeps
// even readers out of it, for longer than the run waits: the run enters nothing, says the file is
// in use, ends as a failure and leaves a timed start registered for the next day, so that the
// rents come then.
TEST_F(StartUpTest, ATimedStartOnADataFileInUseEntersNothingAndKeepsTheNextOne) {
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "readers kept out" : "written");
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("timed-"));
        const int before = StoreRentDueInBooks();
        for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
        const fs::path file = platform::DeviceFolder() / "My Documents/Books.QLXDB";
        const std::string bytes = FileBytes(file);
        const fs::path said = platform::DeviceFolder() / "said.txt";
        WriteLock other(file, exclusive);
        EXPECT_EQ(RunTimedStart(said), 1);
        other.Release();
        EXPECT_NE(FileBytes(said).find("The recurring transactions due were not entered: \"\\My Documents\\Books.QLXDB\" "
                                       "is in use, another program is writing to it."),
                  std::string::npos)
            << FileBytes(said);
        EXPECT_TRUE(FileBytes(file) == bytes) << "written into";
        EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "nothing left beside it";
        ASSERT_EQ(TimedStarts().size(), 1u);
        EXPECT_EQ(TimedStarts()[0].start.wHour, 2);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.transactions.GetCount(), before);
    }
}

// Another program writes into the device's store, which holds the settings, for as long as the
// timed start runs: "DB File" cannot be read, which is not "DB File" not set. The start writes
// nothing into the data or the store (the internal database above all, which holds older data or
// none), says so and ends then, as it says, a failure, waiting for the store no more; the timed
// start that the device started it for stays as it was, for the device to start again.
TEST_F(StartUpTest, ATimedStartOnADeviceStoreInUseWritesNothingAndEndsAsItSays) {
    platform::SetDeviceFolder(FreshFolder("timed-"));
    const int before = StoreRentDueInBooks();
    RegisterDueTimedStart();
    const fs::path file = platform::DeviceFolder() / "My Documents/Books.QLXDB";
    const std::string bytes = FileBytes(file);
    platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the device's store
    int waits = 0;  // the store's waits for the lock that ran out
    platform::test::ClearMessageBoxes();
    {
        WriteLock other(platform::DeviceFolder() / "Windows/objectstore.db");
        platform::test::ShortenStoreWaits(0, [&] { ++waits; });
        EXPECT_FALSE(Start(L"cr_recur"));
        EXPECT_EQ(EndProgram(), 1);
        platform::test::ShortenStoreWaits(-1);
    }
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{
                                  L"The device's internal database (\\Windows\\objectstore.db) is in use: another program "
                                  L"is writing to it and did not finish in time. The program ends; nothing was changed."});
    EXPECT_EQ(waits, 2) << "the settings are tried twice, and nothing waits once the start has said it ends";
    EXPECT_TRUE(FileBytes(file) == bytes) << "written into";
    EXPECT_FALSE(DatabaseExists(L"OrvikPursa21_Transaction")) << "data made in the internal database";
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Books.QLXDB");
    ASSERT_EQ(TimedStarts().size(), 1u);
    EXPECT_EQ(TimedStarts()[0].start.wDay, 14);
    EXPECT_EQ(Stored(), before);
}

// The run is done, but its next timed start cannot be registered: the device's store refuses it.
// The start says so and ends as a failure, so that the device starts the timed start that fell
// due again (a run that finds nothing more to enter and registers the next one); it says that
// none is registered only where none is.
TEST_F(StartUpTest, ATimedStartWhoseNextStartCannotBeRegisteredEndsAsAFailure) {
    const struct {
        bool due;  // the timed start that started the run is registered, as the device leaves it
        const wchar_t* told;
    } cases[] = {
        {true,
         L"The next timed start for the recurring transactions could not be registered: the device's internal database "
         L"(\\Windows\\objectstore.db) cannot be used. A timed start registered before stays registered."},
        {false,
         L"No timed start is registered for the next recurring transactions: the device's internal database "
         L"(\\Windows\\objectstore.db) cannot be written. They are entered once a recurring transaction is saved again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.due);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("timed-"));
        const int before = StoreRentDueInBooks();
        if (c.due)
            RegisterDueTimedStart();
        else
            for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
        // Another program's rule in the store: no timed start is written any more.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((platform::DeviceFolder() / "Windows/objectstore.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "CREATE TABLE IF NOT EXISTS user_notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "application TEXT NOT NULL, program TEXT NOT NULL, arguments TEXT NOT NULL, start BLOB NOT "
                               "NULL, due INTEGER NOT NULL, UNIQUE(program, arguments));"
                               "CREATE TRIGGER refused_insert BEFORE INSERT ON user_notifications BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                               "CREATE TRIGGER refused_update BEFORE UPDATE ON user_notifications BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
        platform::test::ClearMessageBoxes();

        EXPECT_FALSE(Start(L"cr_recur"));
        EXPECT_EQ(EndProgram(), 1);
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        ASSERT_EQ(TimedStarts().size(), c.due ? 1u : 0u);
        if (c.due) {
            EXPECT_EQ(TimedStarts()[0].start.wDay, 14) << "the one that fell due";
        }
        EXPECT_GT(Stored(), before) << "the rents due";
    }
}

// No one is there to be told at a timed start: data that is not there, empty or cannot all be
// read is left byte for byte as it is, the start fails, and a timed start stays registered (the
// one the device used up to start this run is registered again, for the next day), so that the
// runs go on once the data can be read. The next start the user opens says what is wrong.
TEST_F(StartUpTest, ATimedStartLeavesDataThatIsGoneOrCannotAllBeReadAsItIs) {
    using Spoil = std::function<void(const fs::path&)>;
    const struct {
        const char* name;
        Spoil spoil;
        bool toldAtTheNextStart;  // else the Options say it
        const wchar_t* toldByTheRun = nullptr;  // null: not looked at here
    } cases[] = {
        {"two records that cannot be read",
         [](const fs::path& f) { DamageStoredRecords(f, "OrvikPursa21_Transaction", 2); }, true},
        {"the table of records unreadable", [](const fs::path& f) { ZeroRootPage(f, "pdb_objects"); }, true},
        {"the id table's page zeroed", [](const fs::path& f) { ZeroRootPage(f, "pdb_id_floor"); }, true},
        {"not there", [](const fs::path& f) { fs::remove(f); }, false},
        {"cut to 0 bytes", [](const fs::path& f) { fs::resize_file(f, 0); }, true,
         L"The database file \"\\My Documents\\Books.QLXDB\" is empty (0 bytes): the data it held is lost. The timed "
         L"start entered nothing; the next start of the program makes it anew, empty, and data it held can be restored "
         L"from a backup."},
    };
    const std::wstring program = L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe";
    for (const auto& c : cases) {
        for (bool registered : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (registered ? ", a later timed start registered" : ""));
            EndProgram();
            platform::SetDeviceFolder(FreshFolder("timed-"));
            SetSetting(L"FirstLaunch", 0);
            StoreRentDueInBooks();
            for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
            if (registered) {
                CE_NOTIFICATION_TRIGGER later{sizeof(CE_NOTIFICATION_TRIGGER), CNT_TIME, 0,
                                              const_cast<wchar_t*>(program.c_str()), const_cast<wchar_t*>(L"cr_recur"),
                                              SystemTimeOf(2027, 1, 5, 2), SystemTimeOf(2027, 1, 5, 2)};
                ASSERT_NE(CeSetUserNotificationEx(nullptr, &later, nullptr), nullptr);
            }
            const fs::path file = platform::DeviceFolder() / "My Documents/Books.QLXDB";
            c.spoil(file);
            const std::string before = FileBytes(file);

            platform::test::ClearMessageBoxes();
            EXPECT_FALSE(Start(L"cr_recur"));
            EXPECT_EQ(EndProgram(), 1);
            if (c.toldByTheRun) {
                EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.toldByTheRun});
            }
            EXPECT_TRUE(FileBytes(file) == before) << "written into";
            const auto timed = platform::TimedNotifications();
            ASSERT_EQ(timed.size(), 1u);
            EXPECT_EQ(timed[0].application, program);
            EXPECT_EQ(timed[0].arguments, L"cr_recur");
            // The clock stands at 2026-12-14 10:00: the next day, at the hour occurrences fall due.
            EXPECT_EQ(timed[0].start.wDay, registered ? 5 : 15);
            EXPECT_EQ(timed[0].start.wHour, 2);

            platform::test::ClearMessageBoxes();
            platform::test::AnswerMessageBox(IDOK);
            ASSERT_TRUE(Start());
            EXPECT_EQ(MessageTexts().size(), c.toldAtTheNextStart ? 1u : 0u);
            EXPECT_EQ(CurrentScreen(), c.toldAtTheNextStart ? 0 : 22);
        }
    }
}

// Data that is not there (its folder gone, or the file alone) leaves only the Options, which say
// so; nothing is made in its place.
// Another program keeps even readers out of the data file for longer than the start waits: the
// file is in use, which no other location mends. The start says so and ends, and nothing is
// written into the file or the settings.
TEST_F(StartUpTest, AStartOnADataFileAnotherProgramHoldsSaysItIsInUseAndEnds) {
    platform::SetDeviceFolder(FreshFolder("held-"));
    StoreRentDueInBooks();
    const fs::path file = platform::DeviceFolder() / "My Documents/Books.QLXDB";
    const std::string bytes = FileBytes(file);
    WriteLock other(file, true);
    Log().clear();
    EXPECT_FALSE(Start());
    other.Release();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"The database file \"\\My Documents\\Books.QLXDB\" is in use: "
                                                        L"another program is writing to it and did not finish in time. "
                                                        L"The program ends; nothing was changed."});
    EXPECT_TRUE(LogOf("activate").empty()) << "no screen shown, the Options least";
    EXPECT_EQ(EndProgram(), 1);
    EXPECT_TRUE(FileBytes(file) == bytes) << "written into";
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Books.QLXDB");
}

TEST_F(StartUpTest, ADatabaseThatCannotBeOpenedLeavesOnlyTheOptions) {
    const struct {
        const wchar_t* file;
        const char* gone;  // what of it is not there
    } cases[] = {{L"\\No Such Folder\\Books.QLXDB", "No Such Folder"},
                 {L"\\My Documents\\Books.QLXDB", "My Documents/Books.QLXDB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        SetLocation(kLocationVolumeFile, c.file);
        fs::remove_all(platform::DeviceFolder() / c.gone);
        Log().clear();
        ASSERT_TRUE(Start());
        EXPECT_EQ(LogOf("op Mark"), Lines{"op MarkDatabaseNotOpened 0"});
        EXPECT_EQ(LogOf("activate"), Lines{"activate 22 1 0"}) << "the home screen is never shown";
        EXPECT_EQ(CategoryNames(), std::vector<std::wstring>{});
        EXPECT_TRUE(IsWindowVisible(g_MainFrame->GetBackgroundWindow().GetHandle()));
        EXPECT_EQ(EndProgram(), 1) << "whatever the user chooses there, the start did not get to the data";
        EXPECT_FALSE(fs::exists(platform::DeviceFolder() / c.gone)) << "nothing made in its place";
    }
}

TEST_F(StartUpTest, DataThatCannotAllBeReadIsToldAtTheStart) {
    struct Case {
        const wchar_t* file;  // null: the object store
        const char* hostFile;
        const wchar_t* told;
    } cases[] = {
        {nullptr, "Windows/objectstore.db",
         L"The data in the device's internal database is damaged: 2 of its 11 records could not be read and are not "
         L"shown. Keep your last backup: a backup made now would lack them."},
        {L"\\My Documents\\Live.QLXDB", "My Documents/Live.QLXDB",
         L"The data in \"\\My Documents\\Live.QLXDB\" is damaged: 2 of its 11 records could not be read and are not "
         L"shown. Keep your last backup: a backup made now would lack them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.told));
        platform::SetDeviceFolder(FreshFolder("damaged-"));
        SetSetting(L"FirstLaunch", 0);
        SetLocation(c.file ? kLocationVolumeFile : kLocationObjectStore, c.file);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        const AccountRecord checking = AddAccount(L"Checking");
        for (int i = 0; i < 5; ++i) Add(Transaction(checking, -10.0 - i, Hours(2026, 11, 2 + i)));
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
        DamageStoredRecords(platform::DeviceFolder() / c.hostFile, "OrvikPursa21_Transaction", 2);

        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        ASSERT_TRUE(Start());
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        EXPECT_EQ(CurrentScreen(), 0) << "what could be read is shown";
        EXPECT_EQ(g_DataManager.transactions.GetCount(), 3);
        EXPECT_EQ(CategoryNames(), std::vector<std::wstring>{}) << "no default written into data not read whole";
        EndProgram();
    }
}

TEST_F(StartUpTest, ADeviceDatabaseThatCannotBeUsedIsToldAndNothingStarts) {
    fs::path folder, store;  // of each case's device
    const wchar_t* damaged =
        L"The device's internal database (\\Windows\\objectstore.db) is damaged and cannot be read. The program ends; "
        L"nothing in it was changed.";
    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
        const wchar_t* told;
    } cases[] = {
        {"not a database",
         [&] {
             std::fstream f(store, std::ios::binary | std::ios::in | std::ios::out);
             f.write("not a database!!", 16);
         },
         [] {}, damaged},
        // SQLite reads the settings' other pages as they were: only a check of the file finds it.
        {"a page of the settings zeroed", [&] { ZeroRootPage(store, "registry_values"); }, [] {}, damaged},
        // A file format SQLite reads but does not write.
        {"the header's write format changed",
         [&] {
             std::fstream f(store, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(18);
             f.put(3);
         },
         [] {}, damaged},
        {"read-only", [&] { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); },
         L"The device's internal database (\\Windows\\objectstore.db) is read-only: the program can keep neither its "
         L"settings nor its data. The program ends."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetDeviceFolder(FreshFolder("device-store-"));
        folder = platform::DeviceFolder() / "Windows";
        store = folder / "objectstore.db";
        SetSetting(L"FirstLaunch", 0);
        SetSetting(L"RequirePassword", 1);
        ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
        c.spoil();
        const std::string bytes = FileBytes(store);
        platform::test::ClearMessageBoxes();
        platform::test::ClearDialogs();
        platform::test::AnswerMessageBox(IDOK);
        EXPECT_FALSE(Start());
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        EXPECT_TRUE(platform::test::Dialogs().empty()) << "no password is asked for";
        EXPECT_EQ(FindMainWindow(), nullptr);
        EXPECT_EQ(FileBytes(store), bytes) << "nothing was written to it";
        EXPECT_FALSE(fs::exists(store.string() + "-wal"));
        EXPECT_FALSE(fs::exists(store.string() + "-shm"));
        c.mend();
        // As the refused process does, before the next start builds everything anew.
        EXPECT_EQ(EndProgram(), 1) << "the start ends as a failure";
    }
}

TEST_F(StartUpTest, AnEmptyDeviceDatabaseStartsAfreshOnlyWithAMessage) {
    SetSetting(L"FirstLaunch", 0);
    platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
    fs::resize_file(platform::DeviceFolder() / "Windows" / "objectstore.db", 0);
    // Another process (the device tool run by the timer) opens it first.
    EXPECT_EQ(Setting(L"FirstLaunch"), 0xFFFFFFFFu);
    platform::SetDeviceFolder(platform::DeviceFolder());
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);
    ASSERT_TRUE(Start());
    const std::wstring told =
        L"The device's internal database (\\Windows\\objectstore.db) was empty and has been made anew: the program "
        L"starts as on its first start. Settings it held are lost; data it held can be restored from a backup.";
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{told});
    EXPECT_EQ(LogOf("activate 22"), Lines{"activate 22 1 0"}) << "the Options of a first start";
    EXPECT_EQ(CategoryNames(), WithDefault());
    EndProgram();

    // The next start finds the store it made.
    platform::SetDeviceFolder(platform::DeviceFolder());
    platform::test::ClearMessageBoxes();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(StartUpTest, TheChosenLanguageFileNamesTheMenusAtTheStart) {
    std::ofstream(platform::ProgramFolder() / "shell-de.lang", std::ios::binary)
        << "[settings]\r\nlanguage=\"Deutsch\"\r\n[strings]\r\n33096=\"nach Gruppe\"\r\n"
        << "[menus]\r\n32808=\"Neu\"\r\n32776=\"Beenden\"\r\n";
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetString(L"Language", L"shell-de.lang");
    platform::test::ClearDrawnTexts();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(platform::test::FindDrawnText(L"Neu").has_value()) << "the New button of the menu bar";
    wchar_t text[64] = {};
    GetMenuItemText(g_MainMenuBar->GetSubMenu(32771), 32776, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Beenden") << "the program menu's Exit";
    GetMenuItemText(g_AppContext.GetScreenManager().GetPopupMenu(0), 2, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"nach Gruppe") << "popup menus are built from the translated strings";
}

TEST_F(StartUpTest, TheEndLeavesTheStaticObjectsNothingOfThePlatform) {
    ASSERT_TRUE(Start());
    ASSERT_NE(g_AppContext.GetFontSet().GetFont(0), nullptr);
    EXPECT_EQ(EndProgram(0), 0) << "a start that ran ends as a success";
    EXPECT_EQ(FindMainWindow(), nullptr);
    EXPECT_EQ(g_AppContext.GetScreenManager().GetElementPanel(0), nullptr);
    EXPECT_EQ(g_AppContext.GetFontSet().GetFont(0), nullptr);
    EXPECT_FALSE(g_AppContext.GetLanguageTable().HasLanguageFile());
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 0) << "the location let go";
}

// The start-up password: the start goes on only when the device password was given.
class PasswordTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetSetting(L"RequirePassword", 1);
        ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    }
};

TEST_F(PasswordTest, TheRightPasswordOpensTheProgram) {
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"secret"}}, IDOK});
    ASSERT_TRUE(Start());
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_EQ(platform::test::Dialogs().size(), 1u);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PasswordTest, ACancelledPromptEndsTheProgramWithTheReason) {
    platform::test::AnswerDialog({{}, IDCANCEL});
    platform::test::AnswerMessageBox(IDOK);
    EXPECT_FALSE(Start());
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"The password was not given. The program ends."});
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Orvik Pursa");
    EXPECT_EQ(FindMainWindow(), nullptr);
    EXPECT_TRUE(LogOf("activate").empty()) << "no screen shows anything";
    EXPECT_EQ(g_DataManager.categories.GetCountOfKind('A'), 0) << "the data was never opened";
    EXPECT_EQ(EndProgram(), 1) << "the start ends as a failure";
}

// Where no one can type the password (no window, as a start from a script), the prompt does not
// wait: it is cancelled, and both it and the reason go to the standard error.
TEST_F(PasswordTest, APromptNoOneCanAnswerIsCancelledAndTheStartEndsAsAFailure) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Start());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Password: Enter the device password: [Cancel: no one can answer]\n"
              "Orvik Pursa: The password was not given. The program ends.\n");
    EXPECT_EQ(g_DataManager.categories.GetCountOfKind('A'), 0) << "the data was never opened";
    EXPECT_EQ(EndProgram(), 1);
}

TEST_F(PasswordTest, APromptThatCannotBeLoadedEndsTheProgram) {
    const platform::process::BuiltinModule real = *platform::process::FindBuiltinModule(L"cplmain.cpl");
    platform::process::AddBuiltinModule({L"cplmain.cpl", {}});  // no "PromptForPasswd"
    platform::test::AnswerMessageBox(IDOK);
    EXPECT_FALSE(Start());
    platform::process::AddBuiltinModule(real);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"The password prompt cannot be loaded. The program ends."});
    EXPECT_EQ(FindMainWindow(), nullptr);
    EXPECT_EQ(EndProgram(), 1) << "the start ends as a failure";
}

TEST_F(PasswordTest, ASettingThatCannotBeReadAsksAllTheSame) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetString(L"RequirePassword", L"off");
    platform::test::AnswerDialog({{}, IDCANCEL});
    platform::test::AnswerMessageBox(IDOK);
    EXPECT_FALSE(Start());
    EXPECT_EQ(platform::test::Dialogs().size(), 1u) << "the prompt was shown";
}

// While the start-up password is on, no alert of the data stands in the shell beside the prompt:
// a session the password opened takes its alerts down as it ends, and the next puts them up again
// once the password is given. Without the password they stand on, as the shell keeps them.
TEST_F(PasswordTest, TheDataShowsNoAlertInTheShellUntilThePasswordIsGiven) {
    const auto classes = [] {
        std::vector<std::string> standing;
        for (const auto& n : platform::StandingNotifications())
            standing.push_back(n.clsid == kBalanceAlertClass    ? "balance"
                               : n.clsid == kBudgetExpenseClass ? "budget expense"
                                                                : "other");
        std::sort(standing.begin(), standing.end());
        return standing;
    };
    // Checking below its limit, all the accounts below theirs, the food budget spent over its plan.
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"secret"}}, IDOK});
    ASSERT_TRUE(Start());
    const AccountRecord checking = AddAccount(L"Checking");
    const CategoryRecord food = AddCategory(L"Food");
    Add(Transaction(checking, -250.0, Hours(2026, 1, 10), &food));
    SaveBalanceAlerts({Alert(checking.storedId, 0.0, Usd()), Alert(kAllAccountsId, 0.0, Usd())});
    SaveNewBudget(L"January", Hours(2026, 1, 1), Hours(2026, 1, 31), {Row(food.storedId, Usd(), 0.0, 100.0)});
    g_DataManager.CheckBudgetAlerts();
    const std::vector<std::string> alerts{"balance", "balance", "budget expense"};
    ASSERT_EQ(classes(), alerts);
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_TRUE(classes().empty()) << "taken down as the program ended";

    std::vector<std::string> besideThePrompt{"(no prompt)"};
    platform::test::Call([&] {
        besideThePrompt = classes();
        HWND prompt = GetActiveWindow();
        SetDlgItemTextW(prompt, platform::kDevicePasswordField, L"secret");
        SendMessageW(prompt, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(besideThePrompt.empty());
    EXPECT_EQ(classes(), alerts) << "up again once the password was given";

    SetSetting(L"RequirePassword", 0);
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(classes(), alerts) << "no password: they stand on";
}

TEST_F(PasswordTest, ARequestBeforeThePasswordWaitsForIt) {
    // A second instance's new-expense request arrives while the prompt is up.
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    AddAccount(L"Checking");
    g_DataManager.CloseLocation();
    platform::test::Call([] {
        HWND self = FindMainWindow();
        ASSERT_NE(self, nullptr);
        SendMessageW(self, WM_USER, MainFrame::kRequestExpense, 0);
        EXPECT_TRUE(LogOf("op New").empty()) << "nothing moves before the password";
        HWND prompt = GetActiveWindow();
        SetDlgItemTextW(prompt, platform::kDevicePasswordField, L"secret");
        SendMessageW(prompt, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(LogOf("op New"), Lines{"op NewExpense 0"});
    EXPECT_EQ(CurrentScreen(), 10);
}

}  // namespace
}  // namespace shell_test
