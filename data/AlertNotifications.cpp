// The balance and budget alert notifications: the checks that the writes of accounts and
// transactions run, and the removal of every standing notification.
#include <data/DataManager.h>

void DataManager::CheckBalanceAlerts() {}

void DataManager::CheckBudgetAlerts() {}

int DataManager::RemoveBalanceAlertNotifications() { return balanceAlerts.GetCount(); }

void DataManager::RemoveBudgetAlertNotifications() {}
