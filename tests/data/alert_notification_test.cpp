// The balance and budget alert notifications: when each kind stands, its class id,
// notification id and exact text (en-US numbers), and what the checks do with alerts whose
// account, budget or category is gone.
#include "data/alert_fixture.h"

#include <foundation/StringUtils.h>

#include <platform/html_text.h>

namespace {

using AlertNotificationTest = DataTest;

std::wstring Text(const std::optional<platform::StandingNotification>& n) { return n ? n->html : L"<none>"; }

TEST_F(AlertNotificationTest, BalanceAlertFiresStrictlyBelowItsLimit) {
    AccountRecord checking = AddAccount(L"Checking");
    Add(Transaction(checking, 100.0, Hours(2026, 12, 1)));
    const DWORD id = checking.storedId + 10000000;

    SaveBalanceAlerts({Alert(checking.storedId, 100.0, Usd())});
    EXPECT_FALSE(Standing(kBalanceAlertClass, id));

    SaveBalanceAlerts({Alert(checking.storedId, 100.01, Usd())});
    auto n = Standing(kBalanceAlertClass, id);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->html, L"Balance alert! Account Checking has balance 100.00 that's lower than balance limit of 100.01");
    EXPECT_EQ(n->title, L"Orvik Pursa");
    EXPECT_EQ(n->priority, SHNP_INFORM);
    EXPECT_EQ(n->duration, 20u);
    EXPECT_EQ(n->flags, 0u);
    EXPECT_TRUE(n->hasIcon);

    // A deposit lifts the balance over the limit: the next write's check takes it down.
    Add(Transaction(checking, 1000.0, Hours(2026, 12, 2)));
    EXPECT_FALSE(Standing(kBalanceAlertClass, id));
    // ... and a withdrawal puts it up again, with the locale's digit grouping.
    Add(Transaction(checking, -1100.5, Hours(2026, 12, 3)));
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, id)),
              L"Balance alert! Account Checking has balance -0.50 that's lower than balance limit of 100.01");
    SaveBalanceAlerts({Alert(checking.storedId, 5000.0, Usd())});
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, id)),
              L"Balance alert! Account Checking has balance -0.50 that's lower than balance limit of 5,000.00");
}

TEST_F(AlertNotificationTest, AllAccountsAlertAddsTheAccountsInTheLimitsCurrency) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    Add(Transaction(a, 50.0, Hours(2026, 12, 1)));
    Add(Transaction(b, -80.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(kAllAccountsId, 0.0, Usd())});
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, 9999999)),
              L"Balance alert! Account &quot;All Accounts&quot; has balance -30.00 that's lower than balance limit of "
              L"0.00");

    // A euro account counts with its value in dollars (1 EUR = 1.20 USD), not as 100 dollars.
    ExchangeRateTable rates;
    rates.Append(Rate(Eur(), 1.0, Usd(), 1.2));
    ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));
    AccountRecord euros = AddAccount(L"Euros", L"Bank", Eur());
    Add(Transaction(euros, 100.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(kAllAccountsId, 100.0, Usd())});
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, 9999999)),
              L"Balance alert! Account &quot;All Accounts&quot; has balance 90.00 that's lower than balance limit of "
              L"100.00");
}

// An account's alert compares its balance as the all-accounts alert does, in the limit's
// currency: a euro account's 100 EUR is 120 USD against a limit of 110 USD, and -100 EUR is
// -120 USD against a limit of -110 USD.
TEST_F(AlertNotificationTest, AnAccountsAlertComparesTheBalanceInTheLimitsCurrency) {
    ExchangeRateTable rates;
    rates.Append(Rate(Eur(), 1.0, Usd(), 1.2));
    ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));
    AccountRecord euros = AddAccount(L"Euros", L"Bank", Eur());
    const DWORD id = euros.storedId + 10000000;
    Add(Transaction(euros, 100.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(euros.storedId, 110.0, Usd())});
    EXPECT_FALSE(Standing(kBalanceAlertClass, id)) << "120 USD is not below 110 USD";

    Add(Transaction(euros, -200.0, Hours(2026, 12, 2)));
    SaveBalanceAlerts({Alert(euros.storedId, -110.0, Usd())});
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, id)),
              L"Balance alert! Account Euros has balance -120.00 that's lower than balance limit of -110.00");
}

TEST_F(AlertNotificationTest, NamesAreWrittenAsHtml) {
    AccountRecord odd = AddAccount(L"Tom & Jerry's <\"card\">");
    Add(Transaction(odd, -1.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(odd.storedId, 0.0, Usd())});
    EXPECT_EQ(Text(Standing(kBalanceAlertClass, odd.storedId + 10000000)),
              L"Balance alert! Account Tom &amp; Jerry's &lt;&quot;card&quot;&gt; has balance -1.00 that's lower "
              L"than balance limit of 0.00");
    // The shell's bubble reads the name back as it stands.
    EXPECT_EQ(platform::HtmlToPlainText(Text(Standing(kBalanceAlertClass, odd.storedId + 10000000)).c_str()),
              L"Balance alert! Account Tom & Jerry's <\"card\"> has balance -1.00 that's lower than balance limit of 0.00");
}

TEST_F(AlertNotificationTest, AlertOfAGoneAccountIsTakenDown) {
    AccountRecord gone = AddAccount(L"Gone");
    Add(Transaction(gone, -5.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(gone.storedId, 0.0, Usd())});
    ASSERT_TRUE(Standing(kBalanceAlertClass, gone.storedId + 10000000));
    ASSERT_TRUE(g_DataManager.DeleteAccount(gone.objectId, true));
    EXPECT_FALSE(Standing(kBalanceAlertClass, gone.storedId + 10000000));
}

TEST_F(AlertNotificationTest, DeletingTheAlertsTakesTheirNotificationsDown) {
    AccountRecord checking = AddAccount(L"Checking");
    Add(Transaction(checking, -5.0, Hours(2026, 12, 1)));
    SaveBalanceAlerts({Alert(checking.storedId, 0.0, Usd()), Alert(kAllAccountsId, 0.0, Usd())});
    ASSERT_EQ(platform::StandingNotifications().size(), 2u);
    g_DataManager.DeleteAllBalanceAlerts();
    EXPECT_TRUE(platform::StandingNotifications().empty());
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 0);
}

class BudgetAlertTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        checking = AddAccount(L"Checking");
        salary = AddCategory(L"Salary", kIncomeKind);
        food = AddCategory(L"Food");
        from = Hours(2026, 1, 1);
        to = Hours(2026, 1, 31);
    }
    DWORD IncomeId() const { return salary.storedId + 100000; }
    DWORD ExpenseId() const { return food.storedId; }

    AccountRecord checking;
    CategoryRecord salary, food;
    DWORD from = 0, to = 0;
};

TEST_F(BudgetAlertTest, IncomeFiresAbovePlanned) {
    Add(Transaction(checking, 300.0, from, &salary));  // on the first day: counts
    SaveNewBudget(L"January", from, to, {Row(salary.storedId, Usd(), 300.0, 0.0)});
    g_DataManager.CheckBudgetAlerts();
    EXPECT_FALSE(Standing(kBudgetIncomeClass, IncomeId()));

    Add(Transaction(checking, 0.5, to, &salary));  // on the last day: counts
    auto n = Standing(kBudgetIncomeClass, IncomeId());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->html, L"Budget alert! Category Salary has income 300.50 that's more than budget planned value of 300.00");
    EXPECT_EQ(n->title, L"Orvik Pursa");
    EXPECT_FALSE(Standing(kBudgetExpenseClass, salary.storedId));
}

TEST_F(BudgetAlertTest, ExpenseFiresBeyondPlannedAndShowsNoSign) {
    Add(Transaction(checking, -100.0, from, &food));
    Add(Transaction(checking, -20.0, Hours(2026, 1, 15), &food));
    Add(Transaction(checking, -500.0, Hours(2026, 2, 1), &food));  // the day after the last date: outside
    SaveNewBudget(L"Groceries", from, to, {Row(food.storedId, Usd(), 0.0, 120.0)});
    g_DataManager.CheckBudgetAlerts();
    EXPECT_FALSE(Standing(kBudgetExpenseClass, ExpenseId()));

    Add(Transaction(checking, -0.01, Hours(2026, 1, 20), &food));
    EXPECT_EQ(Text(Standing(kBudgetExpenseClass, ExpenseId())),
              L"Budget alert! Category Food has expense 120.01 that's more than budget planned value of 120.00");
    EXPECT_FALSE(Standing(kBudgetIncomeClass, food.storedId + 100000));
}

TEST_F(BudgetAlertTest, ThePeriodCoversWholeDaysWhateverHoursItsDatesCarry) {
    // Dates typed as "now" carry an hour: From's day counts from 00:00, To's to its end.
    SaveNewBudget(L"January", from + 9, to + 9, {Row(food.storedId, Usd(), 0.0, 100.0)});
    Add(Transaction(checking, -60.0, Hours(2026, 1, 1, 0), &food));
    Add(Transaction(checking, -50.0, Hours(2026, 1, 31, 14), &food));
    Add(Transaction(checking, -1000.0, Hours(2026, 2, 1, 0), &food));
    Add(Transaction(checking, -1000.0, Hours(2025, 12, 31, 23), &food));
    g_DataManager.CheckBudgetAlerts();
    EXPECT_EQ(Text(Standing(kBudgetExpenseClass, ExpenseId())),
              L"Budget alert! Category Food has expense 110.00 that's more than budget planned value of 100.00");
}

// Two budgets watch one category: its one notification stands while either row is beyond its
// plan, whatever the order of the rows, tells of the first such row, and goes once no row is.
TEST_F(BudgetAlertTest, ACategoryWatchedTwiceIsWarnedWhileAnyRowIsBeyondItsPlan) {
    Add(Transaction(checking, -50.0, Hours(2026, 1, 10), &food));
    const BudgetHeaderRecord tight = SaveNewBudget(L"Tight", from, to, {Row(food.storedId, Usd(), 0.0, 10.0)});
    SaveNewBudget(L"Loose", from, to, {Row(food.storedId, Usd(), 0.0, 1000.0)});
    g_DataManager.CheckBudgetAlerts();
    EXPECT_EQ(Text(Standing(kBudgetExpenseClass, ExpenseId())),
              L"Budget alert! Category Food has expense 50.00 that's more than budget planned value of 10.00");

    ASSERT_TRUE(g_DataManager.DeleteBudget(tight.objectId));
    EXPECT_FALSE(Standing(kBudgetExpenseClass, ExpenseId()));
}

TEST_F(BudgetAlertTest, RowsWithoutBudgetOrCategoryLoseTheirNotifications) {
    CategoryRecord gone = AddCategory(L"Gone");
    Add(Transaction(checking, -50.0, Hours(2026, 1, 10), &gone));
    SaveNewBudget(L"January", from, to, {Row(gone.storedId, Usd(), 0.0, 10.0), Row(0, 0, 0.0, 0.0)});
    g_DataManager.CheckBudgetAlerts();
    ASSERT_TRUE(Standing(kBudgetExpenseClass, gone.storedId));

    // The category goes (its transactions with it); the blank row names none at all.
    PutUpNotification(kBudgetIncomeClass, gone.storedId + 100000);
    PutUpNotification(kBudgetExpenseClass, 0);
    PutUpNotification(kBudgetIncomeClass, 100000);
    ASSERT_TRUE(g_DataManager.DeleteCategory(gone.objectId, 0, true));
    g_DataManager.CheckBudgetAlerts();
    EXPECT_FALSE(Standing(kBudgetExpenseClass, gone.storedId));
    EXPECT_FALSE(Standing(kBudgetIncomeClass, gone.storedId + 100000));
    EXPECT_FALSE(Standing(kBudgetExpenseClass, 0));
    EXPECT_FALSE(Standing(kBudgetIncomeClass, 100000));

    // A row whose budget is gone: both notifications of its category go.
    BudgetRowRecord orphan = Row(food.storedId, Usd(), 0.0, 1.0);
    orphan.budgetId = 4242;
    ASSERT_TRUE(g_DataManager.AddBudgetRow(orphan));
    g_DataManager.LoadBudgetRows(g_DataManager.budgetRows);
    PutUpNotification(kBudgetIncomeClass, food.storedId + 100000);
    PutUpNotification(kBudgetExpenseClass, ExpenseId());
    g_DataManager.CheckBudgetAlerts();
    EXPECT_FALSE(Standing(kBudgetIncomeClass, food.storedId + 100000));
    EXPECT_FALSE(Standing(kBudgetExpenseClass, ExpenseId()));
}

// A category deleted with a replacement: its watched row now plans the replacement, whose
// notification follows the merged plan, and the deleted category's notification goes.
TEST_F(BudgetAlertTest, ACategoryReplacedTakesItsNotificationsWithIt) {
    CategoryRecord dining = AddCategory(L"Dining");
    Add(Transaction(checking, -50.0, Hours(2026, 1, 10), &dining));
    SaveNewBudget(L"January", from, to, {Row(dining.storedId, Usd(), 0.0, 10.0)});
    g_DataManager.CheckBudgetAlerts();
    ASSERT_TRUE(Standing(kBudgetExpenseClass, dining.storedId));
    ASSERT_FALSE(Standing(kBudgetExpenseClass, ExpenseId()));

    ASSERT_TRUE(g_DataManager.DeleteCategory(dining.objectId, food.objectId, true));
    EXPECT_FALSE(Standing(kBudgetExpenseClass, dining.storedId));
    EXPECT_EQ(Text(Standing(kBudgetExpenseClass, ExpenseId())),
              L"Budget alert! Category Food has expense 50.00 that's more than budget planned value of 10.00");
}

TEST_F(BudgetAlertTest, UnwatchedRowsArePassedOver) {
    Add(Transaction(checking, -50.0, Hours(2026, 1, 10), &food));
    SaveNewBudget(L"January", from, to, {Row(food.storedId, Usd(), 0.0, 10.0, 0)});
    PutUpNotification(kBudgetExpenseClass, ExpenseId());
    g_DataManager.CheckBudgetAlerts();
    EXPECT_EQ(Text(Standing(kBudgetExpenseClass, ExpenseId())), L"earlier");
}

TEST_F(BudgetAlertTest, DeletingABudgetTakesItsNotificationsDown) {
    Add(Transaction(checking, -50.0, Hours(2026, 1, 10), &food));
    Add(Transaction(checking, 50.0, Hours(2026, 1, 10), &salary));
    BudgetHeaderRecord january =
        SaveNewBudget(L"January", from, to, {Row(food.storedId, Usd(), 0.0, 10.0), Row(salary.storedId, Usd(), 1.0, 0.0)});
    SaveNewBudget(L"Other", from, to, {Row(salary.storedId, Usd(), 2.0, 0.0)});
    g_DataManager.CheckBudgetAlerts();
    ASSERT_TRUE(Standing(kBudgetExpenseClass, ExpenseId()));
    ASSERT_TRUE(Standing(kBudgetIncomeClass, IncomeId()));

    ASSERT_TRUE(g_DataManager.DeleteBudget(january.objectId));
    EXPECT_FALSE(Standing(kBudgetExpenseClass, ExpenseId()));
    // The other budget still watches the salary, and its income is over plan there too.
    EXPECT_EQ(Text(Standing(kBudgetIncomeClass, IncomeId())),
              L"Budget alert! Category Salary has income 50.00 that's more than budget planned value of 2.00");
}

}  // namespace
