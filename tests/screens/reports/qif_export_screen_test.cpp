// The QIF export screen driven as a user drives it: opened from the program menu, the account
// and the Actions chosen, Save with a file name typed in the dialog; checked in the file
// written, in the list shown after it and in the stored settings.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/QifExportScreen.h>

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/lists/PickerPopups.h>

#include <app/HeaderButtonBar.h>
#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lists_test::ListsTest;
namespace fs = std::filesystem;

class QifExportScreenTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking_ = AddAccount(L"Checking");
        savings_ = AddAccount(L"Savings");
        Add(Transaction(checking_, -12.5, Hours(2026, 12, 1)));
        Add(Transaction(savings_, 40.0, Hours(2026, 12, 2)));
        // One read from a file earlier (imported, flag 4), unchanged since.
        TransactionRecord imported = Transaction(savings_, 7.25, Hours(2026, 11, 2));
        imported.flags = 4;
        Add(imported);
        // No account chosen on a QIF screen yet in this run (the display state outlives a test).
        g_DisplayState.SetQifAccountId(0);
        Command(32775);
        ASSERT_EQ(CurrentScreen(), kQifExportScreen);
    }

    static QifExportScreen& Screen() { return *ScreenOf<QifExportScreen>(kQifExportScreen); }
    // The rows the list shows.
    static int Listed() {
        int rows = 0;
        while (Screen().List()->RecordAt(rows)) ++rows;
        return rows;
    }
    static void ExportAll() {
        platform::test::AnswerPopupMenu(6);
        TapText(L"Actions");
        ASSERT_EQ(Screen().flagMask, kExportAll);
    }
    static void ChooseAccount(const wchar_t* name) {
        const POINT header = CentreOf(Screen().AccountBar()->GetChild(0)->text.GetText());
        platform::test::Tap(header.x, header.y);
        TapPickerRowWhenShown(24, name);
        platform::test::PumpUntilIdle();
    }
    // The register of every account, opened from the screens menu; whether it drew `text`.
    static bool RegisterShows(const wchar_t* text) {
        g_DisplayState.SetCurrentAccountId(0);
        platform::test::ClearDrawnTexts();
        Command(32801);
        platform::test::PumpUntilIdle();
        EXPECT_EQ(CurrentScreen(), 10);
        return platform::test::FindDrawnText(text).has_value();
    }
    static TransactionListScreen& Register() { return *ScreenOf<TransactionListScreen>(10); }
    // The transactions of a file written: each has one "0" line, the repeat of its amount.
    static int AmountLines(const std::string& text) {
        int lines = 0;
        for (size_t at = text.find("\r\n0"); at != std::string::npos; at = text.find("\r\n0", at + 1)) ++lines;
        return lines;
    }

    // Save with that file name typed into the dialog.
    static void SaveAs(const wchar_t* name) {
        platform::test::AnswerDialog({{{platform::kFileNameField, name}}, IDOK});
        Command(32837);
    }

    // The "T" amount of the record with that payee in a file's text; empty when there is none.
    static std::string AmountOf(const std::string& text, const std::string& payee) {
        const size_t at = text.find("\r\nP" + payee + "\r\n");
        if (at == std::string::npos) return "";
        const size_t start = text.rfind("\r\nT", at) + 3;
        return text.substr(start, text.find("\r\n", start) - start);
    }

    static std::string Written(const char* name) {
        std::ifstream file(platform::DeviceFolder() / "My Documents" / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static void Choose(int child, UINT answer) {
        platform::test::AnswerPopupMenu(answer);
        TapElement(*Screen().Form()->GetChild(child));
    }

    AccountRecord checking_;
    AccountRecord savings_;
};

TEST_F(QifExportScreenTest, ModifiedOnlyWritesWhatWasMadeOnTheHandheldAndExportAllTheRest) {
    EXPECT_EQ(Listed(), 2) << "the two created on the handheld";
    SaveAs(L"All.QIF");
    ASSERT_FALSE(platform::test::Dialogs().empty());
    for (const auto& control : platform::test::Dialogs().back().controls) {
        if (control.id == platform::kFileNameField) {
            EXPECT_EQ(control.text, L"UQIF");
        }
    }
    const std::string text = Written("All.QIF");
    EXPECT_NE(text.find("Checking"), std::string::npos);
    EXPECT_NE(text.find("-12.50"), std::string::npos);
    EXPECT_NE(text.find("40.00"), std::string::npos);
    EXPECT_EQ(text.find("7.25"), std::string::npos) << "an imported one is no change";

    ExportAll();
    EXPECT_EQ(Listed(), 3);
    SaveAs(L"Everything.QIF");
    EXPECT_NE(Written("Everything.QIF").find("7.25"), std::string::npos);
}

// The account's one change deleted: nothing is left to export, although the data keeps the
// emptied entry until it is reloaded.
TEST_F(QifExportScreenTest, AnAccountWhoseChangeWasDeletedHasNothingToExport) {
    ChooseAccount(L"Savings");
    EXPECT_EQ(Listed(), 1);
    ASSERT_TRUE(RegisterShows(L"40.00 USD"));
    TapText(L"40.00 USD");
    platform::test::AnswerMessageBox(IDYES);
    TapElement(*Register().GetHeaderBar()->GetChild(3));  // Delete
    Command(32775);
    ASSERT_EQ(CurrentScreen(), kQifExportScreen);
    EXPECT_EQ(Listed(), 0);
    const size_t dialogs = platform::test::Dialogs().size();
    Answer(IDOK);
    Command(32837);
    EXPECT_EQ(MessageTexts().back(),
              L"There is nothing to export. To export all, please select Export All under Actions.");
    EXPECT_EQ(platform::test::Dialogs().size(), dialogs);
}

// An export changes nothing stored: the account's transactions stay in its register, after a
// restart too, and go into the next export again.
TEST_F(QifExportScreenTest, AnExportedAccountKeepsItsRegisterAndIsExportedAgain) {
    ChooseAccount(L"Checking");
    EXPECT_EQ(Listed(), 1);
    SaveAs(L"Checking.QIF");
    EXPECT_NE(Written("Checking.QIF").find("-12.50"), std::string::npos);
    g_DataManager.Reload(true, false);  // as the next start reads the data
    for (const TransactionRecord& t : Stored()) {
        if (t.accountObjectId == checking_.objectId) {
            EXPECT_EQ(t.flags, 32u) << "the flags stay as they were";
        }
    }
    EXPECT_TRUE(RegisterShows(L"-12.50 USD"));

    Command(32775);
    ASSERT_EQ(CurrentScreen(), kQifExportScreen);
    EXPECT_EQ(Listed(), 1);
    SaveAs(L"Again.QIF");
    EXPECT_NE(Written("Again.QIF").find("-12.50"), std::string::npos);
}

// Data files written while exports stamped their transactions "exported" (2) in place of
// "created" or "changed" still hold such transactions: they are shown and exported again.
TEST_F(QifExportScreenTest, TransactionsStampedByAnEarlierExportAreShownAndExported) {
    TransactionRecord stamped = Transaction(checking_, -3.75, Hours(2026, 10, 1));
    stamped.flags = 2;
    Add(stamped);
    g_DataManager.Reload(true, false);
    EXPECT_TRUE(RegisterShows(L"-3.75 USD"));
    Command(32775);
    ASSERT_EQ(CurrentScreen(), kQifExportScreen);
    EXPECT_EQ(Listed(), 2) << "no longer changed on the handheld";
    ExportAll();
    EXPECT_EQ(Listed(), 4);
    SaveAs(L"All.QIF");
    EXPECT_NE(Written("All.QIF").find("T-3.75"), std::string::npos);
}

// A transaction deleted, and one edited, in the same run as the export: the file holds the live
// ones only, the edited one as it stands now, and no emptied entry of 0.00.
TEST_F(QifExportScreenTest, DeletedAndEditedTransactionsAreNotWritten) {
    const CategoryRecord food = AddCategory(L"Food");
    for (const auto& [payee, amount] : {std::pair{L"Baker", -8.0}, std::pair{L"Grocer", -21.0}}) {
        TransactionRecord t = Transaction(checking_, amount, Hours(2026, 12, 5), &food);
        t.payee = payee;
        Add(t);
    }
    g_DataManager.Reload(true, false);
    ASSERT_TRUE(RegisterShows(L"Baker"));
    TapText(L"Baker");
    platform::test::AnswerMessageBox(IDYES);
    TapElement(*Register().GetHeaderBar()->GetChild(3));  // Delete
    TapText(L"Grocer");
    TapElement(*Register().GetHeaderBar()->GetChild(2));  // Edit
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    CalculateOn(*ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().GetChild(kFormAmount), L"5");
    Command(32837);
    ASSERT_EQ(CurrentScreen(), 10);

    Command(32775);
    ExportAll();
    SaveAs(L"All.QIF");
    const std::string text = Written("All.QIF");
    EXPECT_EQ(AmountLines(text), 4) << text;  // -12.50, -5.00, 40.00 and 7.25
    EXPECT_EQ(text.find("T0.00"), std::string::npos);
    EXPECT_EQ(text.find("Baker"), std::string::npos);
    EXPECT_NE(text.find("T-5.00\r\n0-5.00\r\nPGrocer"), std::string::npos);
    EXPECT_EQ(text.find("-21.00"), std::string::npos);
}

// The file gives each account's amounts in that account's currency, and the list shows each row as
// the file holds it: two transfers between dollars and euros, one each way, seen from either
// account, and an expense of the euro account paid in dollars.
TEST_F(QifExportScreenTest, EachRowShowsTheAmountTheFileHoldsInItsAccountsCurrency) {
    const AccountRecord euros = AddAccount(L"Euro Savings", L"Bank", Eur());
    auto add = [](TransactionRecord t, double rate, const wchar_t* payee) {
        t.rate = rate;
        t.payee = payee;
        Add(t, t.IsTransfer());
    };
    add(Transfer(checking_, euros, -80.0, Hours(2026, 12, 3)), 0.9, L"Buying euros");
    add(Transfer(euros, checking_, -50.0, Hours(2026, 12, 4)), 1.2, L"Buying dollars");
    TransactionRecord museum = Transaction(euros, -20.0, Hours(2026, 12, 5));
    museum.currencyId = Usd();
    add(museum, 0.9, L"Museum");

    struct Row {
        const char* payee;
        const char* amount;  // as the file holds it, and the list before the account's currency
    };
    struct Case {
        const wchar_t* account;
        const wchar_t* currency;
        std::vector<Row> rows;
    };
    for (const Case& c : {Case{L"Euro Savings", L"EUR", {{"Buying euros", "72.00"}, {"Buying dollars", "-50.00"},
                                                         {"Museum", "-18.00"}}},
                          Case{L"Checking", L"USD", {{"Buying euros", "-80.00"}, {"Buying dollars", "60.00"}}}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.account)));
        ChooseAccount(c.account);
        const std::wstring file = std::wstring(c.currency) + L".QIF";
        SaveAs(file.c_str());
        const std::string text = Written(std::string(file.begin(), file.end()).c_str());
        for (const Row& row : c.rows) {
            SCOPED_TRACE(row.payee);
            const std::wstring payee(row.payee, row.payee + strlen(row.payee));
            // The latest text drawn beside the payee: the row as the list shows it now.
            const std::vector<std::wstring> beside = RowOf(payee.c_str());
            ASSERT_FALSE(beside.empty());
            EXPECT_EQ(beside.back(), std::wstring(row.amount, row.amount + strlen(row.amount)) + L" " + c.currency);
            EXPECT_EQ(AmountOf(text, row.payee), row.amount) << text;
        }
    }
}

TEST_F(QifExportScreenTest, ANameTypedWithoutExtensionIsSavedAsQif) {
    SaveAs(L"Plain");
    EXPECT_NE(Written("Plain.QIF").find("Checking"), std::string::npos);
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "My Documents" / "Plain"));
}

TEST_F(QifExportScreenTest, OneAccountChosenWithThePickerIsExportedAlone) {
    ChooseAccount(L"Savings");
    EXPECT_EQ(Screen().account, savings_.objectId);
    EXPECT_EQ(Listed(), 1);
    SaveAs(L"Savings.QIF");
    const std::string text = Written("Savings.QIF");
    EXPECT_NE(text.find("40.00"), std::string::npos);
    EXPECT_EQ(text.find("-12.50"), std::string::npos);
}

TEST_F(QifExportScreenTest, TheFormatsAreStoredAsChosen) {
    Choose(QifExportOptionsForm::kNumberValue, 1);
    EXPECT_EQ(Setting(L"QIFNumFormat"), 1u);
    Choose(QifExportOptionsForm::kDateArrow, 3);
    EXPECT_EQ(Setting(L"QIFDate"), 3u);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Year/Month/Day").has_value());
}

}  // namespace
