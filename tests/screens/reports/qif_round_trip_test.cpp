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

    // The sum of the amounts the register of the account of that name shows.
    static double Balance(const wchar_t* account) {
        const AccountRecord* found = g_DataManager.accounts.FindByName(account);
        double sum = 0.0;
        for (const TransactionRecord& t : Stored())
            if (found && t.accountObjectId == found->objectId) sum += t.AccountAmount();
        return sum;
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

// A plain file has no currency: each account's section is written in the account's currency,
// split rows included, so that it adds up to the account's balance wherever it is read.
TEST_F(QifRoundTripTest, EachAccountIsWrittenInItsOwnCurrency) {
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord euro = AddAccount(L"Euro", L"Bank", Eur());
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord fuel = AddCategory(L"Fuel");
    // 700 USD given, 680 EUR received.
    TransactionRecord transfer = Transfer(checking, euro, -700.0, Hours(2026, 12, 1));
    transfer.rate = 680.0 / 700.0;
    Add(transfer, true);
    // Paid in USD from the EUR account: 10 USD are 9.70 EUR.
    TransactionRecord dinner = Transaction(euro, -10.0, Hours(2026, 12, 2), &food);
    dinner.currencyId = dinner.transferCurrencyId = Usd();
    dinner.rate = 0.97;
    Add(dinner);
    // Split in USD at 0.5: each row is half a cent in EUR, the two together 1.01 EUR.
    TransactionRecord shop = Transaction(euro, -2.02, Hours(2026, 12, 3));
    shop.currencyId = shop.transferCurrencyId = Usd();
    shop.rate = 0.5;
    shop.hasSplits = 2;
    shop = Add(shop);
    SplitTable rows;
    FillSplits(rows, shop.storedId, {{food.storedId, -1.01}, {fuel.storedId, -1.01}});
    ASSERT_TRUE(g_DataManager.ReplaceSplits(rows, true));
    g_DataManager.Reload(true, true);
    ASSERT_NEAR(g_DataManager.accounts.FindById(euro.objectId)->sumAll, 669.29, 0.001);

    const std::string file = ExportAll();
    const std::string euroSection = file.substr(file.find("!Account\r\nNEuro"));
    for (const char* line : {"\r\nT680.00\r\n", "\r\nT-9.70\r\n", "\r\nT-1.01\r\n", "\r\n$-0.51\r\n", "\r\n$-0.50\r\n"})
        EXPECT_NE(euroSection.find(line), std::string::npos) << line << file;
    EXPECT_NE(file.find("\r\nT-700.00\r\n"), std::string::npos) << file;

    ImportIntoAFreshLocation(file);
    EXPECT_NEAR(Balance(L"Checking"), -700.0, 0.001);
    EXPECT_NEAR(Balance(L"Euro"), 669.29, 0.001);
    for (const TransactionRecord& t : Stored()) {
        SplitTable back;
        g_DataManager.allSplits.CollectForTransaction(t.storedId, back);
        EXPECT_EQ(back.GetCount(), t.amount == -1.01 ? 2 : 0) << "no row without category is made of what rows leave";
    }
}

}  // namespace
