// The screen that imports the earlier version's data, driven as a user drives it: offered at
// the start while such data waits, the wallet and currency picked, the check boxes ticked,
// Save; checked in the stored accounts and in the old databases left, also when the import
// cannot be stored.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/OldDataImportScreen.h>

#include <screens/lists/PickerPopups.h>

#include <app/ProgramMain.h>
#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/propdb.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

namespace {

using lists_test::ListsTest;

class OldDataImportTest : public ListsTest {
protected:
    // The previous version's account database with one account, written before a new start.
    void StartWithOldData() {
        EndProgram();
        platform::test::PumpUntilIdle();
        const wchar_t* name = L"OrvikPursa2_Account";
        ASSERT_NE(CeCreateDatabase(name, 0, 0, nullptr), 0u);
        CEOID oid = 0;
        HANDLE db = CeOpenDatabase(&oid, name, 0, 0, nullptr);
        ASSERT_NE(db, INVALID_HANDLE_VALUE);
        CEPROPVAL values[3]{};
        // Stored id, name and type, as that version wrote them.
        values[0].propid = MakePropertyId(0x4101, CEVT_UI4);
        values[0].val.ulVal = 7;
        values[1].propid = MakePropertyId(0x4102, CEVT_LPWSTR);
        values[1].val.lpwstr = const_cast<wchar_t*>(L"Old checking");
        values[2].propid = MakePropertyId(0x4104, CEVT_LPWSTR);
        values[2].val.lpwstr = const_cast<wchar_t*>(L"Bank");
        ASSERT_NE(CeWriteRecordProps(db, 0, 3, values), 0u);
        CloseHandle(db);
        ASSERT_TRUE(Start());
    }

    static OldDataImportForm& Form() { return *ScreenOf<OldDataImportScreen>(kOldDataImportScreen)->Form(); }

    // A tap on the form's child, then the picker's row showing `text` tapped twice (the first
    // tap selects, the second picks) once the picker is up.
    static void PickWith(int child, int picker, const wchar_t* text) {
        TapMiddleOf(*Form().GetChild(child));
        TapPickerRowWhenShown(picker, text);
        platform::test::PumpUntilIdle();
    }

    // The wallet and currency picked, the import ticked.
    static void ChooseWalletCurrencyAndImport() {
        PickWith(OldDataImportForm::kWalletField, kWalletPickerScreen, L"Default");
        PickWith(OldDataImportForm::kCurrencyArrow, kCurrencyPickerScreen, L"EUR");
        TapElement(*Form().GetChild(OldDataImportForm::kPerformBox));
    }

    static bool Has(const wchar_t* name) { return g_DataManager.accounts.FindByName(name) != nullptr; }
};

TEST_F(OldDataImportTest, OfferedAtTheStartAndImportedIntoTheChosenWalletAndCurrency) {
    StartWithOldData();
    ASSERT_EQ(CurrentScreen(), kOldDataImportScreen);
    ChooseWalletCurrencyAndImport();
    EXPECT_EQ(std::wstring(Form().GetChild(OldDataImportForm::kCurrencyField)->text.GetText()), L"EUR");
    Command(32837);
    ASSERT_TRUE(Has(L"Old checking"));
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Old checking")->currencyId, Eur());
    EXPECT_TRUE(MessageTexts().empty()) << "no current data to replace, nothing to ask";
    EXPECT_EQ(CurrentScreen(), 0);
}

TEST_F(OldDataImportTest, CurrentDataIsReplacedOnlyWhenTheUserSaysSo) {
    AddAccount(L"Current");
    StartWithOldData();
    ChooseWalletCurrencyAndImport();
    Answer(IDNO);
    Command(32837);
    EXPECT_TRUE(Has(L"Current"));
    EXPECT_FALSE(Has(L"Old checking"));
    EXPECT_EQ(CurrentScreen(), kOldDataImportScreen);
    Answer(IDYES);
    Command(32837);
    EXPECT_FALSE(Has(L"Current"));
    EXPECT_TRUE(Has(L"Old checking"));
}

// An import, with the old data to be deleted after it, whose commit fails on a full disk: the
// user is told, nothing is imported, the old data stays and the screen with it; the next Save
// imports it and only then deletes the old data.
TEST_F(OldDataImportTest, AnImportTheFullDiskCannotTakeSaysSoAndKeepsTheOldData) {
    StartWithOldData();
    ChooseWalletCurrencyAndImport();
    TapElement(*Form().GetChild(OldDataImportForm::kDeleteBox));
    platform::test::SetStoreDiskFull(true);
    Answer(IDOK);
    Command(32837);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(MessageTexts().back(), Text(kTextStorageFull));
    EXPECT_EQ(CurrentScreen(), kOldDataImportScreen);
    EXPECT_FALSE(Has(L"Old checking"));
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(true));

    Command(32837);
    EXPECT_TRUE(Has(L"Old checking"));
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(false));
    EXPECT_EQ(CurrentScreen(), 0);
}

TEST_F(OldDataImportTest, MissingChoicesAreRefusedAndNothingFoundIsTold) {
    StartWithOldData();
    TapElement(*Form().GetChild(OldDataImportForm::kPerformBox));
    Answer(IDOK);
    Command(32837);
    EXPECT_EQ(MessageTexts().back(), L"Please specify wallet for imported data.");
    // The old data gone meanwhile: the import finds nothing and says so.
    g_DataManager.DeleteVersion20Databases();
    ChooseWalletCurrencyAndImport();
    TapElement(*Form().GetChild(OldDataImportForm::kPerformBox));  // ticked once more: on
    Answer(IDOK);
    Command(32837);
    EXPECT_EQ(MessageTexts().back(), L"No data of an earlier version was found to import.");
    EXPECT_EQ(CurrentScreen(), kOldDataImportScreen);
}

TEST_F(OldDataImportTest, DeleteAloneRemovesTheOldDataAndAFreshShowingStartsClear) {
    StartWithOldData();
    TapElement(*Form().GetChild(OldDataImportForm::kPerformBox));
    Command(32838);
    Command(32909);
    ASSERT_EQ(CurrentScreen(), kOldDataImportScreen);
    EXPECT_EQ(Form().performImport, 0u) << "what shows is what counts";
    TapElement(*Form().GetChild(OldDataImportForm::kDeleteBox));
    Command(32837);
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(false));
    EXPECT_FALSE(Has(L"Old checking"));
}

}  // namespace
