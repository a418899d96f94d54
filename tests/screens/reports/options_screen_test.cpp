// The options screen driven as a user drives it: rows chosen from their menus, the database
// file chosen with "Browse...", Save and Cancel; checked in the stored settings, the messages
// and the data found after the next start.
#include "lists_fixture.h"

#include <screens/reports/OptionsScreen.h>

#include <app/ProgramMain.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/files.h>
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/test/input.h>
#include <platform/utf16.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>
#include <platform/window.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using lists_test::ListsTest;
namespace fs = std::filesystem;

class OptionsScreenTest : public ListsTest {
protected:
    static OptionsForm& Form() { return *ScreenOf<OptionsScreen>(kOptionsScreen)->Form(); }

    static void Open() {
        Command(32849);
        ASSERT_EQ(CurrentScreen(), kOptionsScreen);
    }

    // A tap on a row's value with the menu's answer given first.
    static void Choose(int child, UINT answer) {
        platform::test::AnswerPopupMenu(answer);
        TapElement(*Form().GetChild(child));
    }

    // "Browse..." with that file name typed into the save dialog.
    static void Browse(const wchar_t* name) {
        platform::test::AnswerDialog({{{platform::kFileNameField, name}}, IDOK});
        CeWnd* button = g_AppContext.GetScreenManager().GetFrameWindow(10);
        ASSERT_NE(button, nullptr);
        RECT place{};
        GetWindowRect(button->GetHandle(), &place);
        ASSERT_GT(place.right, place.left) << "the button shows with File chosen";
        platform::test::Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        platform::test::PumpUntilIdle();
    }

    static void Save(std::initializer_list<int> answers) {
        for (int answer : answers) platform::test::AnswerMessageBox(answer);
        Command(32837);
    }

    static bool QuitPosted() {
        MSG message{};
        return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    }

    // The next start, as the device makes it once the program has ended.
    void Restart() {
        MSG quit{};
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        EndProgram();
        platform::test::PumpUntilIdle();
        platform::test::ClearMessageBoxes();
        ASSERT_TRUE(Start());
    }

    static fs::path Device(const char* name) { return platform::DeviceFolder() / "My Documents" / name; }

    static bool Told(const wchar_t* text) {
        const auto texts = MessageTexts();
        return std::find(texts.begin(), texts.end(), std::wstring(text)) != texts.end();
    }
};

TEST_F(OptionsScreenTest, ChoicesShowAtOnceAndSaveWritesThemAndGoesBack) {
    Open();
    EXPECT_TRUE(platform::test::FindDrawnText(L"Day/Month/Year").has_value());
    // Every label and value fits whole in its column.
    for (const wchar_t* text : {L"Security:", L"QIF Date Format:", L"QIF Num Format:", L"Language:", L"DB Location:",
                                L"Start-up Password OFF"})
        EXPECT_TRUE(platform::test::FindDrawnText(text).has_value()) << "drawn cut: " << platform::ToUtf8(text);
    Choose(OptionsForm::kDateValue, 2);
    Choose(OptionsForm::kNumberArrow, 1);
    Choose(OptionsForm::kSecurityValue, 1);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Month/Day/Year").has_value());
    // A dismissed menu, the language menu included, changes nothing.
    Choose(OptionsForm::kDateValue, 0);
    Choose(OptionsForm::kLanguageValue, 0);
    EXPECT_EQ(Form().dateFormat, 2);
    Save({});
    EXPECT_EQ(Setting(L"QIFDate"), 2u);
    EXPECT_EQ(Setting(L"QIFNumFormat"), 1u);
    EXPECT_EQ(Setting(L"RequirePassword"), 1u);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_FALSE(QuitPosted());
}

// The device's store takes none of the settings (here it cannot grow): the save says so, stays
// on the Options with the choices shown and writes none of them, not even those before the one
// refused; once the store takes them, the same choices are saved whole.
TEST_F(OptionsScreenTest, SettingsTheDeviceCannotTakeAreNoneOfThemWritten) {
    Open();
    Choose(OptionsForm::kDateValue, 2);
    Choose(OptionsForm::kNumberArrow, 1);
    Choose(OptionsForm::kSecurityValue, 1);
    platform::test::SetStoreDiskFull(true);
    Save({IDOK});
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"The options could not be saved: the device is full. Nothing was "
                                                        L"changed."});
    EXPECT_EQ(CurrentScreen(), kOptionsScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Start-up Password ON").has_value()) << "the choices stay shown";
    for (const wchar_t* unwritten : {L"RequirePassword", L"QIFDate", L"QIFNumFormat", L"LocType"})
        EXPECT_EQ(Setting(unwritten), 0xFFFFFFFFu) << platform::ToUtf8(unwritten);

    platform::test::ClearMessageBoxes();
    Save({});
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Setting(L"QIFDate"), 2u);
    EXPECT_EQ(Setting(L"QIFNumFormat"), 1u);
    EXPECT_EQ(Setting(L"RequirePassword"), 1u);
    EXPECT_EQ(CurrentScreen(), 0);
}

// Another program takes the device's store while the copy question is up (or holds it all
// through the save) and lets it go only once the save has stopped waiting for it: the save is
// refused after that one wait, says why, stays on the Options with the choices shown and stores
// none of them, not even with the store free again; the data file it would have made, a copy or
// a new one, is not there, and the next start opens the data where it was.
TEST_F(OptionsScreenTest, ASaveTheDeviceStoreHoldsOffStoresNoSettingOnceTheStoreIsFree) {
    AddAccount(L"Checking");
    for (const bool allAlong : {false, true}) {
        for (const wchar_t* copy : {L"No", L"Yes"}) {
            SCOPED_TRACE(std::string(allAlong ? "held all through the save" : "taken during the question") +
                         ", copy: " + platform::ToUtf8(copy));
            Open();
            Choose(OptionsForm::kDateValue, 2);
            Choose(OptionsForm::kNumberArrow, 1);
            Choose(OptionsForm::kSecurityValue, 1);
            Choose(OptionsForm::kLocationValue, 2);
            Browse(L"Moved.QLXDB");
            std::optional<WriteLock> other;
            int waits = 0;  // the store's waits for the lock that ran out
            platform::test::ShortenStoreWaits(0, [&] {
                ++waits;
                other.reset();
            });
            const auto take = [&] { other.emplace(platform::DeviceFolder() / "Windows/objectstore.db"); };
            platform::test::ClearMessageBoxes();
            if (allAlong)
                take();
            else
                platform::test::Call(take);
            TapTextWhenShown(copy);
            platform::test::Call([] { platform::test::PressKey(VK_RETURN); });  // the refusal read
            Command(32837);
            platform::test::ShortenStoreWaits(-1);
            EXPECT_FALSE(other.has_value()) << "the store was not waited for";
            EXPECT_EQ(waits, 1);
            EXPECT_EQ(MessageTexts(),
                      (std::vector<std::wstring>{L"Do you want to copy database to new location?",
                                                 L"The options could not be saved: the device's internal database "
                                                 L"(\\Windows\\objectstore.db) is in use, another program is writing "
                                                 L"to it. Nothing was changed."}));
            EXPECT_EQ(CurrentScreen(), kOptionsScreen);
            EXPECT_FALSE(QuitPosted());
            EXPECT_TRUE(platform::test::FindDrawnText(L"Start-up Password ON").has_value()) << "the choices stay shown";
            for (const wchar_t* unwritten : {L"RequirePassword", L"QIFDate", L"QIFNumFormat", L"LocType"})
                EXPECT_EQ(Setting(unwritten), 0xFFFFFFFFu) << platform::ToUtf8(unwritten);
            EXPECT_EQ(TextSetting(L"DB File"), L"");
            for (const char* left : {"Moved.QLXDB", "Moved.QLXDB.new", "Moved.QLXDB-wal"})
                EXPECT_FALSE(fs::exists(Device(left))) << left;

            Restart();
            EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
        }
    }
}

TEST_F(OptionsScreenTest, FileWithoutANameIsRefused) {
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    EXPECT_TRUE(platform::test::FindDrawnText(L"<<File not specified>>").has_value());
    Save({IDOK});
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Please specify file name."});
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_EQ(CurrentScreen(), kOptionsScreen);
}

TEST_F(OptionsScreenTest, TheDataMovesIntoAFileAndBackWithNothingLost) {
    AddAccount(L"Checking");
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    Browse(L"Moved.QLXDB");
    Save({IDYES, IDYES, IDOK});
    EXPECT_TRUE(Told(L"DB location has changed. Please restart OrvikPursa."));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(Setting(L"LocType"), 2u);
    EXPECT_TRUE(fs::exists(Device("Moved.QLXDB")));

    Restart();
    ASSERT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr) << "the file holds the data";
    AddAccount(L"Savings");
    Open();
    Choose(OptionsForm::kLocationValue, 1);
    Save({IDYES, IDYES, IDOK});
    EXPECT_EQ(Setting(L"LocType"), 1u);
    EXPECT_FALSE(fs::exists(Device("Moved.QLXDB"))) << "the place this run used is deleted once copied";

    Restart();
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Savings"), nullptr);
}

TEST_F(OptionsScreenTest, ARefusedCopyIsToldAndChangesNoPlace) {
    AddAccount(L"Checking");
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    // A file that is no database volume cannot take the data.
    { std::ofstream(Device("Notes.QLXDB")) << "some notes"; }
    platform::test::AnswerMessageBox(IDYES);  // the dialog's question: replace the file
    Browse(L"Notes.QLXDB");
    Save({IDYES, IDOK});
    EXPECT_TRUE(Told(L"The data could not be copied to the new location. Nothing was changed."));
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_EQ(TextSetting(L"DB File"), L"");
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(CurrentScreen(), kOptionsScreen);
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
    std::string notes;
    std::getline(std::ifstream(Device("Notes.QLXDB")), notes);
    EXPECT_EQ(notes, "some notes");
}

// A file named as the log the storage keeps beside a data file is refused as a command line
// refuses it, before the copy question and before anything is written.
TEST_F(OptionsScreenTest, TheDataIsNotCopiedUnderTheNameOfADataFilesLog) {
    AddAccount(L"Checking");
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    Browse(L"Moved.QLXDB-wal");
    Save({IDOK});
    EXPECT_EQ(MessageTexts(),
              std::vector<std::wstring>{L"\"\\My Documents\\Moved.QLXDB-wal\" was not opened: a name ending in -wal, "
                                        L"-shm or -journal is the one the storage gives the log it keeps beside a data "
                                        L"file, and such a file would be deleted with it. The data is where it was."});
    EXPECT_EQ(CurrentScreen(), kOptionsScreen);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_EQ(TextSetting(L"DB File"), L"");
    EXPECT_FALSE(fs::exists(Device("Moved.QLXDB-wal")));
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
}

TEST_F(OptionsScreenTest, AMoveOnAFullDiskIsToldAndChangesNoPlace) {
    AddAccount(L"Checking");
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    Browse(L"Moved.QLXDB");
    platform::test::LimitDeviceSpace(8192);
    Save({IDYES, IDOK});
    platform::test::UnlimitDeviceSpace();
    EXPECT_EQ(MessageTexts().back(),
              L"The data could not be copied to the new location: the device is full. Nothing was changed.");
    EXPECT_FALSE(Told(L"Do you want to delete the old database?"));
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_FALSE(QuitPosted());
    for (const char* left : {"Moved.QLXDB", "Moved.QLXDB.new", "Moved.QLXDB.new-wal"}) EXPECT_FALSE(fs::exists(Device(left)));
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
}

TEST_F(OptionsScreenTest, DataFoundDamagedAsksBeforeItsCopyReplacesAFile) {
    const AccountRecord checking = AddAccount(L"Checking");
    Add(Transaction(checking, -10.0, Hours(2026, 11, 2)));
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, L"\\My Documents\\Good.QLXDB"));
    EndProgram();
    DamageStoredRecords(platform::DeviceFolder() / "Windows/objectstore.db", "OrvikPursa21_Transaction", 1);
    platform::test::AnswerMessageBox(IDOK);  // the data is damaged
    ASSERT_TRUE(Start());
    std::ifstream good(Device("Good.QLXDB"), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(good), {}};

    platform::test::ClearMessageBoxes();
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    platform::test::AnswerMessageBox(IDYES);  // the dialog's question: replace the file
    Browse(L"Good.QLXDB");
    Save({IDYES, IDNO});
    EXPECT_EQ(MessageTexts().back(), L"The data in use is damaged, and a copy of it lacks the records that could not be "
                                     L"read. Replace \"\\My Documents\\Good.QLXDB\" with it all the same?");
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_FALSE(QuitPosted());
    std::ifstream after(Device("Good.QLXDB"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
}

TEST_F(OptionsScreenTest, OnlyThePlaceThisRunOpenedIsEverDeleted) {
    // The data lives in A; a path handed over on a later command line names B.
    EndProgram();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\A.QLXDB");
    ASSERT_TRUE(Start());
    AddAccount(L"Checking");
    { std::ofstream(Device("B.QLXDB")) << "a file the user keeps"; }
    SetLocation(kLocationVolumeFile, L"\\My Documents\\B.QLXDB");
    Open();
    Browse(L"C.QLXDB");
    Save({IDYES, IDYES, IDOK});
    EXPECT_FALSE(fs::exists(Device("A.QLXDB")));
    EXPECT_TRUE(fs::exists(Device("B.QLXDB")));
    EXPECT_TRUE(fs::exists(Device("C.QLXDB")));
    Restart();
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
}

TEST_F(OptionsScreenTest, TheNotFoundModeCopiesAndDeletesNothingAndEndsTheProgram) {
    AddAccount(L"Checking");
    EndProgram();
    SetLocation(kLocationVolumeFile, L"\\Nowhere\\Gone.QLXDB");
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentScreen(), kOptionsScreen);
    EXPECT_TRUE(Told(L"Database file \"\\Nowhere\\Gone.QLXDB\" not found. Please specify new database location."));
    Choose(OptionsForm::kLocationValue, 1);
    Save({IDOK});
    EXPECT_TRUE(Told(L"DB location has changed. Please restart OrvikPursa."));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(Setting(L"LocType"), 1u);
    Restart();
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr) << "the object store kept its data";
}

// In the not-found mode, a save whose location is refused says only why: no restart is announced,
// the program goes on with the Options and the choices as the user left them, and no setting is
// written, neither the location nor the language, the QIF formats or the password. A location
// that can be the data's then saves them all.
TEST_F(OptionsScreenTest, ARefusedSaveInTheNotFoundModeStaysAndWritesNoSetting) {
    const fs::path language = platform::ProgramFolder() / "options-test.lang";
    std::ofstream(language, std::ios::binary) << "[settings]\r\nlanguage=\"Testisch\"\r\n";
    const std::wstring gone = L"\\Gone\\Books.QLXDB";
    std::ofstream(Device("Empty.QLXDB"));
    const struct Case {
        const char* name;
        const wchar_t* browse;  // the file chosen; null: the one the start did not find
        std::function<void()> spoil, mend;
        std::wstring told;
    } cases[] = {
        {"its folder gone", nullptr, [] {}, [] {},
         L"\"\\Gone\\Books.QLXDB\" was not opened: its folder is not on the device (a folder of the path is missing, "
         L"or is a file). The data is where it was."},
        {"an empty file", L"Empty.QLXDB", [] {}, [] {},
         L"\"\\My Documents\\Empty.QLXDB\" is empty (0 bytes): it holds no data of this program and was not opened. "
         L"The data is where it was."},
        {"a full device", L"New.QLXDB", [] { platform::test::LimitDeviceSpace(0); },
         [] { platform::test::UnlimitDeviceSpace(); },
         L"No data file could be made at \"\\My Documents\\New.QLXDB\": the device is full. The data is where it was."},
        {"a read-only folder",
         L"New.QLXDB", [] { fs::permissions(Device(""), fs::perms::owner_write, fs::perm_options::remove); },
         [] { fs::permissions(Device(""), fs::perms::owner_write, fs::perm_options::add); },
         L"No data file could be made at \"\\My Documents\\New.QLXDB\": its folder is read-only. The data is where it "
         L"was."},
        {"the name of a data file's log", L"Books.QLXDB-wal", [] {}, [] {},
         L"\"\\My Documents\\Books.QLXDB-wal\" was not opened: a name ending in -wal, -shm or -journal is the one the "
         L"storage gives the log it keeps beside a data file, and such a file would be deleted with it. The data is "
         L"where it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndProgram();
        SetLocation(kLocationVolumeFile, gone.c_str());
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        ASSERT_TRUE(Start());
        ASSERT_EQ(CurrentScreen(), kOptionsScreen);
        Choose(OptionsForm::kSecurityValue, 1);
        Choose(OptionsForm::kDateValue, 3);
        Choose(OptionsForm::kNumberValue, 1);
        Choose(OptionsForm::kLanguageValue, 1);
        if (c.browse) {
            if (fs::exists(Device(platform::ToUtf8(c.browse).c_str())))
                platform::test::AnswerMessageBox(IDYES);  // the dialog's question: replace the file
            Browse(c.browse);
        }
        c.spoil();
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        Command(IDOK);
        c.mend();
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(CurrentScreen(), kOptionsScreen);
        EXPECT_TRUE(platform::test::FindDrawnText(L"Start-up Password ON").has_value()) << "the choices stay shown";
        EXPECT_EQ(TextSetting(L"DB File"), gone);
        EXPECT_EQ(Setting(L"LocType"), 2u);
        for (const wchar_t* unwritten : {L"RequirePassword", L"QIFDate", L"QIFNumFormat"})
            EXPECT_EQ(Setting(unwritten), 0xFFFFFFFFu) << platform::ToUtf8(unwritten);
        EXPECT_EQ(TextSetting(L"Language"), L"");
    }

    // Another choice that can be the data's is saved whole.
    platform::test::ClearMessageBoxes();
    Browse(L"Books.QLXDB");
    Save({IDOK, IDOK, IDOK});
    fs::remove(language);
    EXPECT_TRUE(Told(L"DB location has changed. Please restart OrvikPursa."));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Books.QLXDB");
    EXPECT_EQ(Setting(L"RequirePassword"), 1u);
    EXPECT_EQ(Setting(L"QIFDate"), 3u);
    EXPECT_EQ(Setting(L"QIFNumFormat"), 1u);
    EXPECT_NE(TextSetting(L"Language"), L"");
}

// The old data file that cannot be deleted once the data has moved (another program has it open,
// it is read-only) is said, and stays; the data is in its new place, which the next start opens.
TEST_F(OptionsScreenTest, AnOldDataFileThatCannotBeDeletedIsSaid) {
    const fs::path old = Device("Old.QLXDB");
    HANDLE held = INVALID_HANDLE_VALUE;
    const struct {
        const char* name;
        std::function<void()> hold, release;
        std::wstring told;
    } cases[] = {
        {"in use",
         [&] {
             held = CreateFileW(L"\\My Documents\\Old.QLXDB", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
             ASSERT_NE(held, INVALID_HANDLE_VALUE);
         },
         [&] { CloseHandle(held); },
         L"The old data file \"\\My Documents\\Old.QLXDB\" could not be deleted: another program is using it. It is "
         L"left where it was; the data is in its new location."},
        {"read-only", [&] { fs::permissions(old, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(old, fs::perms::owner_write, fs::perm_options::add); },
         L"The old data file \"\\My Documents\\Old.QLXDB\" could not be deleted: it or its folder is read-only. It "
         L"is left where it was; the data is in its new location."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndProgram();
        fs::remove(Device("New.QLXDB"));
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Old.QLXDB");
        ASSERT_TRUE(Start());
        AddAccount(L"Checking");
        Open();
        Browse(L"New.QLXDB");
        c.hold();
        platform::test::ClearMessageBoxes();
        Save({IDYES, IDYES, IDOK, IDOK});
        c.release();
        EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{L"Do you want to copy database to new location?",
                                                              L"Do you want to delete the old database?", c.told,
                                                              L"DB location has changed. Please restart OrvikPursa."}));
        EXPECT_TRUE(fs::exists(old));
        EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\New.QLXDB");
        Restart();
        EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
    }
}

// A data file that is gone is made anew, empty, only once the user has been told and saves its
// place in the Options; the next start opens it.
TEST_F(OptionsScreenTest, AFileThatIsGoneIsMadeAnewOnlyWhenTheUserSavesItsPlace) {
    EndProgram();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
    fs::remove(Device("Books.QLXDB"));
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentScreen(), kOptionsScreen);
    EXPECT_FALSE(fs::exists(Device("Books.QLXDB")));
    Save({IDOK});
    EXPECT_TRUE(Told(L"DB location has changed. Please restart OrvikPursa."));
    EXPECT_FALSE(Told(L"You should change DB location for Orvik Pursa to start normally."));
    EXPECT_TRUE(QuitPosted());
    EXPECT_TRUE(CeIsDBVol(L"\\My Documents\\Books.QLXDB"));
    Restart();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(CurrentScreen(), kHomeScreen);
}

// A file chosen where none is yet is made at once, without a copy of the data; one that cannot be
// made is told, and the place stays as it was.
TEST_F(OptionsScreenTest, AFileChosenWithoutTheDataIsMadeAtOnce) {
    AddAccount(L"Checking");
    Open();
    Choose(OptionsForm::kLocationValue, 2);
    Browse(L"New.QLXDB");
    platform::test::LimitDeviceSpace(0);
    Save({IDNO, IDOK});
    platform::test::UnlimitDeviceSpace();
    EXPECT_EQ(MessageTexts().back(),
              L"No data file could be made at \"\\My Documents\\New.QLXDB\": the device is full. The data is where it "
              L"was.");
    EXPECT_EQ(Setting(L"LocType", 1), 1u);
    EXPECT_FALSE(QuitPosted());
    EXPECT_FALSE(fs::exists(Device("New.QLXDB")));

    Save({IDNO, IDOK});
    EXPECT_TRUE(Told(L"DB location has changed. Please restart OrvikPursa."));
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\New.QLXDB");
    Restart();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(CurrentScreen(), kHomeScreen);
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Checking"), nullptr) << "not copied";
}

// Whatever keeps the data file from being read whole at the start is told as what it is, naming
// the file; and the file is as it was when the user is told, and after the program has ended
// (but for one found empty: that one is made anew once the user was told), with no log beside it.
TEST_F(OptionsScreenTest, AStartSaysWhatIsWrongWithTheDataFileAndLeavesItAsItIs) {
    const fs::path file = Device("Books.QLXDB");
    const std::wstring name = L"\"\\My Documents\\Books.QLXDB\"";
    const std::wstring damaged = L"The database file " + name +
                                 L" is damaged and cannot be opened: none of its records could be read. Please specify "
                                 L"another database location.";
    const auto overwrite = [&](std::streamoff at, const std::string& bytes) {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(at);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    // The header's count of pages, raised past the end of the file.
    const auto raisePageCount = [&] {
        std::string header = FileBytes(file).substr(0, 100);
        const std::uint32_t pages = (std::uint32_t{static_cast<unsigned char>(header[30])} << 8 |
                                     static_cast<unsigned char>(header[31])) + 10;
        overwrite(30, {static_cast<char>(pages >> 8), static_cast<char>(pages & 0xFF)});
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::wstring told;
        int screen;
        bool madeAnew;  // found empty: made anew once told
        bool opensAfter = false;  // whole at the next start, with room again
    } cases[] = {
        {"the root page of the table of databases zeroed", [&] { ZeroRootPage(file, "pdb_databases"); }, damaged,
         kOptionsScreen, false},
        {"the root page of the table of records zeroed", [&] { ZeroRootPage(file, "pdb_objects"); },
         L"The data in " + name +
             L" is damaged: none of its records could be read. Keep your last backup: a backup made now would lack them.",
         kHomeScreen, false},
        {"cut in half", [&] { fs::resize_file(file, fs::file_size(file) / 2); }, damaged, kOptionsScreen, false},
        {"the header's first byte changed", [&] { overwrite(0, "X"); }, damaged, kOptionsScreen, false},
        {"the header's count of pages raised", raisePageCount, damaged, kOptionsScreen, false},
        {"read-only", [&] { fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove); },
         L"The database file " + name +
             L" cannot be written: it or its folder is read-only. Please specify another database location.",
         kOptionsScreen, false},
        {"on a full device", [] { platform::test::LimitDeviceSpace(0); },
         L"The device is full: the database file " + name +
             L" cannot be opened. Please make room, or specify another database location.",
         kOptionsScreen, false, true},
        // Gone, its folder there: as a folder that is gone, nothing is made in its place.
        {"deleted", [&] { fs::remove(file); },
         L"Database file " + name + L" not found. Please specify new database location.", kOptionsScreen, false},
        {"cut to 0 bytes", [&] { fs::resize_file(file, 0); },
         L"The database file " + name +
             L" is empty (0 bytes): the data it held is lost. It is made anew, empty; data it held can be restored from "
             L"a backup.",
         kHomeScreen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndProgram();
        fs::remove(file);
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        const AccountRecord checking = AddAccount(L"Checking");
        for (int i = 0; i < 40; ++i) {
            TransactionRecord t = Transaction(checking, -1.0 - i, Hours(2026, 11, 1 + i % 28));
            t.memo = L"a memo long enough that the transactions take several pages of the file";
            Add(t);
        }
        g_DataManager.CloseLocation();
        c.spoil();
        const std::string before = FileBytes(file);
        std::string whenTold = "(not told)";
        platform::test::ClearMessageBoxes();
        // The user reads the message, with the file as it stands then, and taps OK.
        platform::test::Call([&] {
            whenTold = FileBytes(file);
            platform::test::PressKey(VK_RETURN);
        });
        ASSERT_TRUE(Start());
        platform::test::UnlimitDeviceSpace();
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        EXPECT_EQ(CurrentScreen(), c.screen);
        EXPECT_TRUE(whenTold == before) << "the file was written before the user was told";
        EndProgram();
        EXPECT_FALSE(fs::exists(file.string() + "-wal") || fs::exists(file.string() + "-shm")) << "a log left beside it";
        std::error_code gone;  // the deleted file has no permissions to give back
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, gone);
        if (c.madeAnew)
            EXPECT_TRUE(PassesQuickCheck(file)) << "made anew, sound";
        else
            EXPECT_TRUE(FileBytes(file) == before) << "the file was written";
        if (c.opensAfter) {
            platform::test::ClearMessageBoxes();
            ASSERT_TRUE(Start());
            EXPECT_TRUE(MessageTexts().empty());
            EXPECT_EQ(CurrentScreen(), kHomeScreen);
            EXPECT_EQ(g_DataManager.transactions.GetCount(), 40);
        }
    }
}

}  // namespace
