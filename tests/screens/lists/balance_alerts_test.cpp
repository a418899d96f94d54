// Balance alerts kept on their screen: limits changed and saved with the notifications that
// follow, Delete All taking them all down, incomplete rows refused, a limit too large to keep to
// the cent, a refused write, and the alert of an account deleted from the screen's own picker,
// from the home screen, or before its alert went with it.
#include "lists_fixture.h"

#include "data/alert_fixture.h"

#include <screens/lists/BalanceAlertsScreen.h>

#include <data/DataManager.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

namespace lists_test {
namespace {

constexpr UINT kShowAlerts = 32858;
// A balance alert's notification is known by its account's stored id and this offset.
constexpr DWORD kAlertIdOffset = 10000000;
constexpr UINT kSave = 32837;
constexpr UINT kDeleteAll = 32856;
constexpr UINT kCancel = 32838;
// Delete in the hold menu of an account picker and of the home screen's account list.
constexpr UINT kHoldDelete = 3;

class BalanceAlertsTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking_ = AddAccount(L"Checking", L"Bank", Usd());
        Add(Transaction(checking_, -50.0, Hours(2026, 12, 10)));
        SaveBalanceAlerts({Alert(checking_.storedId, 100.0, Usd()), Alert(kAllAccountsId, -1000.0, Usd())});
        ASSERT_TRUE(Standing(kBalanceAlertClass, checking_.storedId + kAlertIdOffset).has_value());
        ASSERT_FALSE(Standing(kBalanceAlertClass, kAllAccountsId + kAlertIdOffset).has_value());
    }
    // Saves the screen, which takes no question and shows no message: the screen goes.
    static void SaveWithoutMessage() {
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
        EXPECT_NE(CurrentScreen(), kBalanceAlertsScreen);
    }
    static BalanceAlertGrid* Grid() { return ScreenOf<BalanceAlertsScreen>(kBalanceAlertsScreen)->Grid(); }
    static CeElement* Cell(int record, int column) { return Grid()->GetCell(1 + record - Grid()->topRecord, column); }

    AccountRecord checking_;
};

TEST_F(BalanceAlertsTest, AChangedLimitIsSavedAndItsNotificationFollows) {
    Command(kShowAlerts);
    ASSERT_EQ(CurrentScreen(), kBalanceAlertsScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Checking").has_value());
    // The all-accounts name is cut to the narrow column when drawn.
    EXPECT_EQ(std::wstring(Cell(1, 0)->text.GetText()), LoadLocalizedString(32864).GetText());
    CalculateOn(*Cell(0, 4), L"60-");
    CalculateOn(*Cell(1, 4), L"10");
    Command(kSave);
    EXPECT_NE(CurrentScreen(), kBalanceAlertsScreen);
    EXPECT_FALSE(Standing(kBalanceAlertClass, checking_.storedId + kAlertIdOffset).has_value());
    EXPECT_TRUE(Standing(kBalanceAlertClass, kAllAccountsId + kAlertIdOffset).has_value());
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
}

TEST_F(BalanceAlertsTest, TheAccountPickerFillsTheAccountColumnOneRowPerAccount) {
    const AccountRecord savings = AddAccount(L"Savings", L"Bank", Usd());
    Command(kShowAlerts);
    // The new-alert row takes the account chosen.
    platform::test::ClearDrawnTexts();
    TapMiddleOf(*Cell(2, 1));
    TapTextWhenShown(L"Savings", 2);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(Grid()->Alerts().GetCount(), 3);
    EXPECT_EQ(Grid()->Alerts().GetAt(2)->accountId, savings.storedId);
    // A second row for the same account is refused, without a message.
    platform::test::ClearDrawnTexts();
    platform::test::ClearMessageBoxes();
    TapMiddleOf(*Cell(3, 1));
    TapTextWhenShown(L"Savings", 2);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Grid()->Alerts().GetCount(), 3);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(BalanceAlertsTest, DeleteAllAndSaveTakesEveryNotificationDown) {
    Command(kShowAlerts);
    Command(kDeleteAll);
    EXPECT_EQ(Grid()->RecordCount(), 0);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    Command(kSave);
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 0);
    EXPECT_FALSE(Standing(kBalanceAlertClass, checking_.storedId + kAlertIdOffset).has_value());
}

TEST_F(BalanceAlertsTest, IncompleteRowsAreRefusedAndWriteNothing) {
    Command(kShowAlerts);
    // A limit typed on the new row makes a row without account and currency.
    CalculateOn(*Cell(2, 4), L"5");
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kBalanceAlertsScreen);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(33419).GetText());
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
}

// An account deleted from the home screen takes its alert along: the alerts screen shows the
// others, and its Save stores them without asking for a row to be filled.
TEST_F(BalanceAlertsTest, AnAccountDeletedFromTheHomeScreenLeavesNoAlertRow) {
    const AccountRecord savings = AddAccount(L"Savings", L"Bank", Usd());
    SaveBalanceAlerts({Alert(checking_.storedId, 100.0, Usd()), Alert(savings.storedId, 20.0, Usd()),
                       Alert(kAllAccountsId, -1000.0, Usd())});
    // Through the alerts screen and back, so that the home screen lists the new account.
    Command(kShowAlerts);
    Command(kCancel);
    platform::test::ClearMessageBoxes();
    Answer(IDYES);
    HoldText(L"Savings", kHoldDelete);
    ASSERT_EQ(g_DataManager.accounts.FindById(savings.objectId), nullptr);
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);

    Command(kShowAlerts);
    ASSERT_EQ(Grid()->RecordCount(), 2);
    EXPECT_EQ(Grid()->Alerts().GetAt(1)->accountId, kAllAccountsId);
    CalculateOn(*Cell(1, 4), L"10");
    SaveWithoutMessage();
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->accountId, checking_.storedId);
    EXPECT_DOUBLE_EQ(g_DataManager.balanceAlerts.GetAt(1)->limit, 10.0);
}

// An alert stored for an account that went before its alerts went with it is not shown, and
// the next Save leaves it out of the store.
TEST_F(BalanceAlertsTest, AnAlertLeftByAnEarlierAccountDeleteIsDroppedBySave) {
    const DWORD gone = checking_.storedId + 1000;
    ASSERT_TRUE(g_DataManager.WriteNewBalanceAlert(Alert(gone, 5.0, Usd())));
    g_DataManager.Reload(true, false);
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 3);

    Command(kShowAlerts);
    ASSERT_EQ(Grid()->RecordCount(), 2);
    CalculateOn(*Cell(1, 4), L"10");
    SaveWithoutMessage();
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
    for (int i = 0; i < g_DataManager.balanceAlerts.GetCount(); ++i)
        EXPECT_NE(g_DataManager.balanceAlerts.GetAt(i)->accountId, gone);
}

TEST_F(BalanceAlertsTest, ALimitBeyondTheCentIsRefusedAndTheAlertKeepsItsLimit) {
    Command(kShowAlerts);
    platform::test::ClearMessageBoxes();
    Answer(IDOK);
    CalculateOn(*Cell(1, 4), L"99999999999999999999");
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, Text(34050));
    EXPECT_EQ(Grid()->Alerts().GetAt(1)->limit, -1000.0);
    EXPECT_EQ(std::wstring(Cell(1, 4)->text.GetText()), L"-1,000.00");
}

TEST_F(BalanceAlertsTest, ARelayoutWithTheCalculatorOpenKeepsTheEdits) {
    Command(kShowAlerts);
    CalculateOn(*Cell(0, 4), L"60-");
    TapMiddleOf(*Cell(1, 4));
    platform::test::Call([] { g_MainFrame->RelayoutCurrentScreen(); });
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kBalanceAlertsScreen);
    ASSERT_EQ(Grid()->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Grid()->Alerts().GetAt(0)->limit, -60.0);
    EXPECT_DOUBLE_EQ(Grid()->Alerts().GetAt(1)->limit, -1000.0);
    EXPECT_DOUBLE_EQ(g_DataManager.balanceAlerts.GetAt(0)->limit, 100.0);
}

TEST_F(BalanceAlertsTest, ARefusedWriteKeepsTheStoredAlerts) {
    Command(kShowAlerts);
    CalculateOn(*Cell(0, 4), L"1");
    RefuseWrites(true);
    Answer(IDOK);
    Command(kSave);
    RefuseWrites(false);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextNotSaved).GetText());
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_TRUE(Standing(kBalanceAlertClass, checking_.storedId + kAlertIdOffset).has_value());

    // On a full disk the commit stores none of it, and the message says the storage is full.
    platform::test::SetStoreDiskFull(true);
    Answer(IDOK);
    Command(kSave);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextStorageFull).GetText());
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
}

// An account deleted from the hold menu of the screen's own account picker while the copy holds
// an alert for it: the alert goes with the account, the other edits stay, and Save stores them.
TEST_F(BalanceAlertsTest, AnAccountDeletedFromThePickerTakesItsAlertOutOfTheCopy) {
    const AccountRecord savings = AddAccount(L"Savings", L"Bank", Usd());
    SaveBalanceAlerts({Alert(checking_.storedId, 100.0, Usd()), Alert(savings.storedId, 20.0, Usd()),
                       Alert(kAllAccountsId, -1000.0, Usd())});
    Command(kShowAlerts);
    ASSERT_EQ(Grid()->RecordCount(), 3);
    CalculateOn(*Cell(0, 4), L"60-");

    platform::test::ClearDrawnTexts();
    Answer(IDYES);
    TapMiddleOf(*Cell(3, 1));
    HoldTextWhenShown(L"Savings", kHoldDelete);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(g_DataManager.accounts.FindById(savings.objectId), nullptr);
    ASSERT_EQ(CurrentScreen(), kBalanceAlertsScreen);

    ASSERT_EQ(Grid()->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Grid()->Alerts().GetAt(0)->limit, -60.0);
    EXPECT_EQ(Grid()->Alerts().GetAt(1)->accountId, kAllAccountsId);

    SaveWithoutMessage();
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->accountId, checking_.storedId);
    EXPECT_DOUBLE_EQ(g_DataManager.balanceAlerts.GetAt(0)->limit, -60.0);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(1)->accountId, kAllAccountsId);
}

// A currency deleted from the hold menu of the screen's currency picker while an unsaved row
// names it: the row keeps its account and limit and shows no currency, Save asks for it and
// stores nothing, and once another currency is chosen Save stores the row.
TEST_F(BalanceAlertsTest, ACurrencyDeletedFromThePickerLeavesTheRowToBeGivenAnother) {
    Command(kShowAlerts);
    TapMiddleOf(*Cell(1, 3));
    TapTextWhenShown(L"Japanese Yen", 2);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(Grid()->Alerts().GetAt(1)->currencyId, CurrencyId(L"JPY"));

    platform::test::ClearDrawnTexts();
    Answer(IDYES);
    TapMiddleOf(*Cell(2, 3));
    HoldTextWhenShown(L"Japanese Yen", kHoldDelete);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(g_DataManager.currencies.FindByStoredId(CurrencyId(L"JPY")), nullptr);
    ASSERT_EQ(CurrentScreen(), kBalanceAlertsScreen);
    ASSERT_EQ(Grid()->RecordCount(), 2);
    EXPECT_EQ(std::wstring(Cell(1, 2)->text.GetText()), L"");
    EXPECT_DOUBLE_EQ(Grid()->Alerts().GetAt(1)->limit, -1000.0);

    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kBalanceAlertsScreen);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(33419).GetText());
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(1)->currencyId, Usd());

    TapMiddleOf(*Cell(1, 3));
    TapTextWhenShown(L"Euro", 2);
    platform::test::PumpUntilIdle();
    platform::test::ClearMessageBoxes();
    Command(kSave);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(1)->accountId, kAllAccountsId);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(1)->currencyId, Eur());
    EXPECT_DOUBLE_EQ(g_DataManager.balanceAlerts.GetAt(1)->limit, -1000.0);
}

}  // namespace
}  // namespace lists_test
