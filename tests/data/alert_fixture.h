// Helpers of the alert tests: storing balance alerts and budgets the way their screens do, and
// reading the shell's standing notifications.
#pragma once

#include "data/data_test.h"

#include <platform/notify.h>

#include <optional>
#include <string>
#include <vector>

// The class ids of the three kinds of alert notification.
inline const CLSID kBalanceAlertClass = {0xB7B6101E, 0x3B30, 0x4956, {0x86, 0x9D, 0x88, 0x9F, 0x43, 0xC8, 0xC2, 0xB8}};
inline const CLSID kBudgetIncomeClass = {0xDDC6A727, 0xF1C5, 0x4725, {0x9A, 0x16, 0x1D, 0x34, 0xE4, 0xA7, 0x40, 0x2D}};
inline const CLSID kBudgetExpenseClass = {0x5FC4264B, 0x604C, 0x4225, {0xBB, 0xB2, 0x4C, 0xEA, 0xC9, 0x81, 0x12, 0x35}};

// The standing notification (class, id), if there is one.
std::optional<platform::StandingNotification> Standing(const CLSID& classId, DWORD id);

// Stores the alerts as the balance alerts screen does (delete all, write all, reload, check).
void SaveBalanceAlerts(const std::vector<BalanceAlertRecord>& alerts);
BalanceAlertRecord Alert(DWORD accountId, double limit, DWORD currencyId);

// Adds a budget with those rows as the budget edit screen does and reloads the rows; returns
// the budget as stored.
BudgetHeaderRecord SaveNewBudget(const wchar_t* name, DWORD from, DWORD to, const std::vector<BudgetRowRecord>& rows);
BudgetRowRecord Row(DWORD categoryId, DWORD currencyId, double income, double expense, SHORT alert = 1);

// Puts up a notification of that class and id, as an earlier check would have.
void PutUpNotification(const CLSID& classId, DWORD id);
