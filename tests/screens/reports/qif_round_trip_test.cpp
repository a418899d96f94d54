// What the program writes into a QIF file comes back as it was: the data exported with the QIF
// export screen (Export All, Save) and read with the QIF import screen into a fresh location
// (Open, wallet and currency chosen, Select All) gives the same accounts, balances,
// categories, payees and memos, with awkward texts.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/QifImportOptionsForm.h>
#include <screens/reports/QifImportScreen.h>

#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <fstream>
#include <sstream>

namespace {

using lists_test::ListsTest;

class QifRoundTripTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // Nothing chosen on a QIF screen yet in this run (the display state outlives a test).
        g_DisplayState.SetQifAccountId(0);
        g_DisplayState.SetQifImportWalletId(0);
        g_DisplayState.SetQifImportCurrencyId(0);
    }

    static std::filesystem::path Document(const char* name) { return platform::DeviceFolder() / "My Documents" / name; }

    // Export QIF from the program menu, Export All under Actions, Save as "All.QIF": the bytes
    // of the file written.
    static std::string ExportAll() {
        Command(32775);
        platform::test::AnswerPopupMenu(6);
        TapText(L"Actions");
        platform::test::AnswerDialog({{{platform::kFileNameField, L"All.QIF"}}, IDOK});
        Command(32837);
        std::stringstream bytes;
        bytes << std::ifstream(Document("All.QIF"), std::ios::binary).rdbuf();
        return bytes.str();
    }

    // The program started afresh on a device of its own, where Import QIF opens the bytes as
    // "In.QIF" and every row is accepted into its account with the default wallet and USD.
    void ImportIntoAFreshLocation(const std::string& bytes) {
        TearDown();
        SetUp();
        std::ofstream(Document("In.QIF"), std::ios::binary) << bytes;
        Command(32774);
        ASSERT_EQ(CurrentScreen(), kQifImportScreen);
        auto& screen = *ScreenOf<QifImportScreen>(kQifImportScreen);
        platform::test::AnswerDialog({{{platform::kFileNameField, L"In.QIF"}}, IDOK});
        Answer(IDOK);  // what was read
        Command(32852);  // Open
        TapMiddleOf(*screen.Form()->GetChild(QifImportOptionsForm::kWalletArrow));
        TapPickerRowWhenShown(kWalletPickerScreen, L"Default");
        platform::test::PumpUntilIdle();
        TapMiddleOf(*screen.Form()->GetChild(QifImportOptionsForm::kCurrencyValue));
        TapPickerRowWhenShown(kCurrencyPickerScreen, L"USD");
        platform::test::PumpUntilIdle();
        Answer(IDNO);  // the register is not cleared
        Answer(IDOK);  // all accepted
        Command(32854);  // Select All
        ASSERT_EQ(g_DataManager.importRows.CountLive(), 0) << MessageTexts().back();
    }
};

// Every text is typed in the one multi-line editor, where Return makes a line break: written as
// a blank, the text after it cannot stand in the file as a field of its own.
TEST_F(QifRoundTripTest, ALineBreakInAnyTextIsWrittenAsABlank) {
    const AccountRecord account = AddAccount(L"Day\r\nto day");
    const CategoryRecord food = AddCategory(L"Food\nT5");
    TransactionRecord lunch = Transaction(account, -45.0, Hours(2026, 12, 1), &food);
    lunch.memo = L"Lunch\r\nT999";
    lunch.payee = L"Ann\r^";
    lunch.number = L"12\r\nD1/1'99";
    Add(lunch);
    g_DataManager.Reload(true, false);  // as the next start reads it
    const std::string file = ExportAll();
    EXPECT_NE(file.find("\r\nMLunch T999\r\n"), std::string::npos) << file;

    ImportIntoAFreshLocation(file);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    const TransactionRecord& back = stored[0];
    EXPECT_EQ(back.amount, -45.0);
    EXPECT_EQ(std::wstring(back.memo.GetText()), L"Lunch T999");
    EXPECT_EQ(std::wstring(back.payee.GetText()), L"Ann ^");
    EXPECT_EQ(std::wstring(back.number.GetText()), L"12 D1/1'99");
    EXPECT_EQ(std::wstring(g_DataManager.accounts.FindById(back.accountObjectId)->name), L"Day to day");
    EXPECT_EQ(std::wstring(g_DataManager.categories.FindById(back.categoryObjectId)->fullName.GetText()), L"Food T5");
}

}  // namespace
