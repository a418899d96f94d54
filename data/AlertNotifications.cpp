// The alert notifications: every balance alert, and every category a watched budget row plans,
// has standing notifications of the shell of its own, named by a class id and a notification
// id. The checks decide afresh for each alert whether its notification stands: they add it
// again (its bubble comes up once more) or remove it.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/Instance.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/HtmlText.h>

#include <platform/icon.h>
#include <platform/localeinfo.h>
#include <platform/notify.h>
#include <platform/resource.h>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The priority of an informing bubble, shown for kBubbleSeconds and then put away.
constexpr DWORD kBubbleSeconds = 20;
constexpr WORD kProgramIcon = 128;
constexpr const wchar_t* kTitle = L"Orvik Pursa";

// One kind of notification: its class id, the offset of its notification ids from the stored
// id it is about, and the pieces of its text around the name and the two amounts.
struct AlertKind {
    CLSID classId;
    DWORD idOffset;
    const wchar_t* lead;
    const wchar_t* middle;
    const wchar_t* tail;
};

const AlertKind kBalanceAlert = {
    {0xB7B6101E, 0x3B30, 0x4956, {0x86, 0x9D, 0x88, 0x9F, 0x43, 0xC8, 0xC2, 0xB8}},
    10000000,
    L"Balance alert! Account ",
    L" has balance ",
    L" that's lower than balance limit of ",
};
const AlertKind kBudgetIncomeAlert = {
    {0xDDC6A727, 0xF1C5, 0x4725, {0x9A, 0x16, 0x1D, 0x34, 0xE4, 0xA7, 0x40, 0x2D}},
    100000,
    L"Budget alert! Category ",
    L" has income ",
    L" that's more than budget planned value of ",
};
const AlertKind kBudgetExpenseAlert = {
    {0x5FC4264B, 0x604C, 0x4225, {0xBB, 0xB2, 0x4C, 0xEA, 0xC9, 0x81, 0x12, 0x35}},
    0,
    L"Budget alert! Category ",
    L" has expense ",
    L" that's more than budget planned value of ",
};

// An amount as the locale writes numbers: first with two decimals, then through the locale's
// number format; the plain text when the locale gives none.
CeString AmountText(double amount) {
    CeString plain(amount, 2);
    wchar_t formatted[64];
    if (GetNumberFormatW(0, 0, plain.GetText(), nullptr, formatted, 64) <= 0) return plain;
    return CeString(formatted);
}

// Adds (show) or removes the notification of that kind about that stored id. Names are put
// into the text as HTML, so that the shell shows them as they stand.
void ShowAlert(const AlertKind& kind, const CeString& name, double amount, double second, DWORD storedId,
               bool show) {
    CLSID classId = kind.classId;
    DWORD notificationId = storedId + kind.idOffset;  // wraps: all accounts (-1) give 9999999
    if (!show) {
        SHNotificationRemove(&classId, notificationId);
        return;
    }
    CeString text(kind.lead);
    text += TextToHtml(name.GetText());
    text += kind.middle;
    text += AmountText(amount);
    text += kind.tail;
    text += AmountText(second);

    int size = 16 * (g_DisplayState.displayScale == 2 ? 2 : 1);
    HICON icon = static_cast<HICON>(
        LoadImageW(g_Instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    SHNOTIFICATIONDATA data{};
    data.cbStruct = sizeof data;
    data.dwID = notificationId;
    data.npPriority = SHNP_INFORM;
    data.csDuration = kBubbleSeconds;
    data.hicon = icon;
    data.grfFlags = 0;
    data.clsid = classId;
    data.hwndSink = nullptr;
    data.pszHTML = text.GetText();
    data.pszTitle = kTitle;
    SHNotificationAdd(&data);
    if (icon) DestroyIcon(icon);
}

}  // namespace

void DataManager::ShowBalanceAlert(const CeString& name, double balance, double limit, DWORD accountStoredId,
                                   bool show) {
    if (accountStoredId == kAllAccountsId && show) {
        ShowAlert(kBalanceAlert, LoadLocalizedString(kTextAllAccountsAlertName), balance, limit, accountStoredId, show);
        return;
    }
    ShowAlert(kBalanceAlert, name, balance, limit, accountStoredId, show);
}

void DataManager::ShowBudgetIncomeAlert(const CeString& name, double amount, double planned,
                                        DWORD categoryStoredId, bool show) {
    ShowAlert(kBudgetIncomeAlert, name, amount, planned, categoryStoredId, show);
}

void DataManager::ShowBudgetExpenseAlert(const CeString& name, double amount, double planned,
                                         DWORD categoryStoredId, bool show) {
    ShowAlert(kBudgetExpenseAlert, name, amount, planned, categoryStoredId, show);
}

void DataManager::CheckBalanceAlerts() {
    if (BulkWriteScope::HoldBalanceCheck()) return;
    transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, accounts);
    for (int i = 0; i < balanceAlerts.GetCount(); ++i) {
        const BalanceAlertRecord& alert = *balanceAlerts.GetAt(i);
        // A balance is compared in the limit's currency (the home currency for an alert
        // without one), whether the alert watches one account or all of them.
        const DWORD currency = alert.currencyId ? alert.currencyId : currencies.GetHomeCurrencyId();
        auto inLimitCurrency = [&](const AccountRecord& account) {
            return account.sumInPeriod * exchangeRates.GetFactor(account.currencyId, currency);
        };
        if (alert.accountId == kAllAccountsId) {
            double sum = 0.0;
            for (int a = 0; a < accounts.GetCount(false); ++a) {
                const AccountRecord* account = accounts.GetAtStorage(a, false);
                if (account->objectId != 0) sum += inLimitCurrency(*account);
            }
            ShowBalanceAlert(CeString(), sum, alert.limit, kAllAccountsId, sum < alert.limit);
            continue;
        }
        CEOID objectId = accounts.FindIdByStoredId(alert.accountId);
        const AccountRecord* account = objectId ? accounts.FindById(objectId) : nullptr;
        if (!account) {
            ShowBalanceAlert(CeString(), 0.0, 0.0, alert.accountId, false);
            continue;
        }
        const double balance = inLimitCurrency(*account);
        ShowBalanceAlert(CeString(account->name), balance, alert.limit, account->storedId, balance < alert.limit);
    }
}

void DataManager::CheckBudgetAlerts() {
    if (BulkWriteScope::HoldBudgetCheck()) return;
    // The watched rows with their budget and category; the sums of all of them come from one
    // pass over the list.
    struct Watched {
        const BudgetRowRecord* row;
        const CategoryRecord* category;  // null: the budget or the category is gone
        size_t sums;                     // the row's place in `sums`
    };
    std::vector<Watched> watched;
    std::vector<TransactionList::CategorySums> sums;
    for (int i = 0; i < budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& row = *budgetRows.GetAt(i);
        if (row.alert == 0) continue;
        CEOID budgetObjectId = budgetHeaders.FindIdByStoredId(row.budgetId);
        const BudgetHeaderRecord* budget = budgetObjectId ? budgetHeaders.FindById(budgetObjectId) : nullptr;
        const CategoryRecord* category = row.categoryId ? categories.FindByStoredId(row.categoryId) : nullptr;
        if (!budget) category = nullptr;
        watched.push_back({&row, category, sums.size()});
        if (category) {
            const BudgetPeriod period = BudgetPeriodOf(budget->fromDate, budget->toDate);
            sums.push_back({row.categoryId, period.first, period.last});
        }
    }
    transactions.SumForCategories(sums, allSplits);

    // A category has one income and one expense notification, whichever budgets watch it: each
    // stands while any watched row of the category is beyond its plan, and tells of the first
    // such row in table order. A row whose budget or category is gone (or that names none)
    // watches nothing.
    struct Beyond {
        CeString name;
        double amount;
        double planned;
    };
    struct CategoryAlerts {
        DWORD categoryId;
        std::optional<Beyond> income;
        std::optional<Beyond> expense;
    };
    std::vector<CategoryAlerts> alerts;
    std::unordered_map<DWORD, size_t> byCategory;
    for (const Watched& w : watched) {
        const BudgetRowRecord& row = *w.row;
        const auto [place, added] = byCategory.emplace(row.categoryId, alerts.size());
        if (added) alerts.push_back({row.categoryId, std::nullopt, std::nullopt});
        if (!w.category) continue;
        CategoryAlerts& alert = alerts[place->second];
        const double income = sums[w.sums].income;
        const double expense = sums[w.sums].expense;
        if (!alert.income && income > row.plannedIncome)
            alert.income = Beyond{CeString(w.category->leafName), income, row.plannedIncome};
        if (!alert.expense && expense < -row.plannedExpense)
            alert.expense = Beyond{CeString(w.category->leafName), std::fabs(expense), row.plannedExpense};
    }
    const Beyond none{CeString(), 0.0, 0.0};
    for (const CategoryAlerts& alert : alerts) {
        const Beyond income = alert.income.value_or(none);
        const Beyond expense = alert.expense.value_or(none);
        ShowBudgetIncomeAlert(income.name, income.amount, income.planned, alert.categoryId, alert.income.has_value());
        ShowBudgetExpenseAlert(expense.name, expense.amount, expense.planned, alert.categoryId,
                               alert.expense.has_value());
    }
}

int DataManager::RemoveBalanceAlertNotifications() {
    for (int i = 0; i < balanceAlerts.GetCount(); ++i)
        ShowBalanceAlert(CeString(), 0.0, 0.0, balanceAlerts.GetAt(i)->accountId, false);
    return balanceAlerts.GetCount();
}

void DataManager::RemoveBudgetAlertNotifications() {
    for (int i = 0; i < budgetRows.GetCount(); ++i) {
        DWORD categoryId = budgetRows.GetAt(i)->categoryId;
        ShowBudgetIncomeAlert(CeString(), 0.0, 0.0, categoryId, false);
        ShowBudgetExpenseAlert(CeString(), 0.0, 0.0, categoryId, false);
    }
}
