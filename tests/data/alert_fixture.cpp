/*
 * Helpers for the alert tests that look up a standing shell notification by class id and
 * notification id, build balance alert and budget row records, and store alerts and budgets
 * through g_DataManager in the order the editing screens use. SaveBalanceAlerts ends by running
 * the balance check, so notifications match the new alerts when it returns. SaveNewBudget leaves
 * the budget check to the caller.
 */
#include "data/alert_fixture.h"

#include <platform/errors.h>

// Scans the shell's list in order and returns a copy of the first entry matching both class and
// id, or nullopt when none does.
std::optional<platform::StandingNotification> Standing(const CLSID& classId, DWORD id) {
    for (const platform::StandingNotification& n : platform::StandingNotifications())
        if (n.clsid == classId && n.id == id) return n;
    return std::nullopt;
}

BalanceAlertRecord Alert(DWORD accountId, double limit, DWORD currencyId) {
    BalanceAlertRecord alert;
    alert.accountId = accountId;
    alert.limit = limit;
    alert.currencyId = currencyId;
    return alert;
}

// ASSERT in this void helper returns only from the helper, not the calling test. After writing,
// the in-memory list is cleared, reloaded and sorted before the check runs, so the check sees only
// what was stored.
void SaveBalanceAlerts(const std::vector<BalanceAlertRecord>& alerts) {
    BalanceAlertTable edit;
    for (const BalanceAlertRecord& alert : alerts) ASSERT_TRUE(edit.Add(alert));
    ASSERT_FALSE(edit.HasIncompleteRows());
    g_DataManager.DeleteAllBalanceAlerts();
    g_DataManager.WriteBalanceAlerts(edit);
    g_DataManager.balanceAlerts.Clear();
    g_DataManager.LoadBalanceAlerts(g_DataManager.balanceAlerts);
    g_DataManager.balanceAlerts.Sort();
    g_DataManager.CheckBalanceAlerts();
}

BudgetRowRecord Row(DWORD categoryId, DWORD currencyId, double income, double expense, SHORT alert) {
    BudgetRowRecord row;
    row.categoryId = categoryId;
    row.currencyId = currencyId;
    row.plannedIncome = income;
    row.plannedExpense = expense;
    row.alert = alert;
    return row;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function. The header must be
// added first: its storedId is stamped onto every row before they are written.
BudgetHeaderRecord SaveNewBudget(const wchar_t* name, DWORD from, DWORD to, const std::vector<BudgetRowRecord>& rows) {
    BudgetHeaderRecord budget;
    budget.name = name;
    budget.fromDate = from;
    budget.toDate = to;
    EXPECT_TRUE(g_DataManager.AddBudgetHeader(budget, true));
    BudgetRowTable edit;
    for (const BudgetRowRecord& row : rows) EXPECT_TRUE(edit.Add(row));
    g_DataManager.DeleteBudgetRowsOfHeader(budget.storedId);
    edit.SetBudgetId(budget.storedId);
    EXPECT_TRUE(g_DataManager.WriteBudgetRows(edit));
    g_DataManager.budgetRows.Sort();
    g_DataManager.LoadBudgetRows(g_DataManager.budgetRows);
    return budget;
}

// The text "earlier" lets a test tell a notification left standing from one that a check rewrote.
void PutUpNotification(const CLSID& classId, DWORD id) {
    SHNOTIFICATIONDATA data{};
    data.cbStruct = sizeof data;
    data.dwID = id;
    data.clsid = classId;
    data.pszHTML = L"earlier";
    ASSERT_EQ(SHNotificationAdd(&data), ERROR_SUCCESS);
}
