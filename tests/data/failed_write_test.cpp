// A write that the database refuses: the operation reports it and writes it to the debug log,
// and its table stays as it was (no record without an object id enters it). Accounts,
// transactions, split rows, budgets and recurrences have tests of their own beside their kinds.
// An operation that writes more than once is one commit: refused anywhere, or not stored on a
// full disk, it leaves every table and every stored record as they were.
#include "data/data_test.h"

#include <platform/test/store_faults.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using FailedWriteTest = DataTest;

// What the tables of the kinds below hold: object id and name of every record, in table order.
std::wstring Tables() {
    // The snapshot is compared as a string before and after each refused write and after a reload,
    // so any added, renamed or dropped entry in these five tables shows up as a difference.
    // Categories are read through GetAtStorage and wallets with the second argument false.
    DataManager& m = g_DataManager;
    std::wostringstream out;
    for (int i = 0; i < m.categories.GetCount(); ++i)
        out << m.categories.GetAtStorage(i)->objectId << m.categories.GetAtStorage(i)->fullName.GetText() << L';';
    for (int i = 0; i < m.payees.GetCount(); ++i) out << m.payees.GetAt(i)->objectId << m.payees.GetAt(i)->name << L';';
    for (int i = 0; i < m.currencies.GetCount(); ++i)
        out << m.currencies.GetAt(i)->objectId << m.currencies.GetAt(i)->code.GetText() << m.currencies.GetAt(i)->home
            << L';';
    for (int i = 0; i < m.wallets.GetCount(); ++i)
        out << m.wallets.GetAt(i, false)->objectId << m.wallets.GetAt(i, false)->name.GetText() << L';';
    for (int i = 0; i < m.budgetHeaders.GetCount(); ++i)
        out << m.budgetHeaders.GetAt(i)->objectId << m.budgetHeaders.GetAt(i)->name.GetText() << L';';
    return out.str();
}

// A category, a payee and a budget are added first, so the update and delete cases have a stored
// record to act on. USD and the first wallet come from the seeded defaults.
TEST_F(FailedWriteTest, ARefusedWriteIsReportedAndLeavesItsTable) {
    DataManager& m = g_DataManager;
    const CategoryRecord food = AddCategory(L"Food");
    AddPayee(L"Deli");
    AddBudget(L"Year");
    const CurrencyRecord usd = *m.currencies.FindByStoredId(Usd());
    const WalletRecord wallet = *m.wallets.GetAt(0, false);

    struct Case {
        const char* write;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"AddCategory",
         [&] {
             CategoryRecord c;
             c.fullName = L"Travel";
             return m.AddCategory(c, true, true);
         }},
        {"UpdateCategory",
         [&] {
             // Copies of records read before the loop keep their object ids, so updates and
             // deletes aim at records that are still stored.
             CategoryRecord c = food;
             c.fullName = L"Groceries";
             return m.UpdateCategory(c, true);
         }},
        {"DeleteCategory", [&] { return m.DeleteCategory(food.objectId, 0, true); }},
        {"AddPayee",
         [&] {
             PayeeRecord p;
             p.SetName(L"Bakery");
             return m.AddPayee(p, true);
         }},
        {"AddCurrency",
         [&] {
             CurrencyRecord c;
             c.code = L"CHF";
             return m.AddCurrency(c, true, true);
         }},
        {"UpdateCurrency",
         [&] {
             CurrencyRecord c = usd;
             c.code = L"USN";
             return m.UpdateCurrency(c, true);
         }},
        {"DeleteCurrency", [&] { return m.DeleteCurrency(usd.objectId); }},
        {"AddWallet",
         [&] {
             WalletRecord w;
             w.name = L"Travel";
             return m.AddWallet(w, true, true);
         }},
        {"UpdateWallet",
         [&] {
             WalletRecord w = wallet;
             w.name = L"Renamed";
             return m.UpdateWallet(w, true);
         }},
        {"DeleteWallet", [&] { return m.DeleteWallet(wallet.objectId); }},
        {"AddBudgetHeader",
         [&] {
             BudgetHeaderRecord b;
             b.name = L"Trip";
             return m.AddBudgetHeader(b, true);
         }},
    };
    // Each case gets its own snapshot and log length. Writes are refused only around the call and
    // allowed again before the checks, so the reload that follows reads normally.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        const std::wstring before = Tables();
        const size_t logged = DebugLogText().size();
        RefuseWrites(true);
        EXPECT_FALSE(c.run());
        RefuseWrites(false);
        // The in-memory table is checked first. The check after Reload then shows the store itself
        // is unchanged, not just the cached table.
        EXPECT_EQ(Tables(), before);
        // A failure that returned false without logging anything would fail here, as would one
        // that logged while the tables changed.
        EXPECT_GT(DebugLogText().size(), logged) << "the failure is in the debug log";
        m.Reload(true, false);
        EXPECT_EQ(Tables(), before) << "nothing of it was stored";
    }
}

// Every record of the tables the operations below touch, a line a record.
std::wstring AllTables() {
    DataManager& m = g_DataManager;
    std::wostringstream out;
    // Accounts are read with the argument false and through GetAtStorage, and transactions with
    // object id 0 are left out of the listing. The other tables are listed in full, one line a
    // record, after the five tables of Tables.
    for (int i = 0; i < m.accounts.GetCount(false); ++i) {
        const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
        out << L"account " << a.objectId << a.name << L' ' << a.currencyId << L' ' << a.walletId << L'\n';
    }
    for (int i = 0; i < m.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *m.transactions.GetAt(i);
        if (t.objectId == 0) continue;
        out << L"transaction " << t.objectId << L' ' << t.storedId << L' ' << t.accountId << L' ' << t.categoryId
            << L' ' << t.amount << L' ' << t.partnerId << L' ' << t.hasSplits << L' ' << t.currencyId << L' '
            << t.walletId << L' ' << t.transferWalletId << L'\n';
    }
    for (int i = 0; i < m.allSplits.GetCount(); ++i) {
        const SplitRecord& r = *m.allSplits.GetAt(i);
        out << L"split " << r.transactionId << L' ' << r.categoryId << L' ' << r.amount << L'\n';
    }
    for (int i = 0; i < m.budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& r = *m.budgetRows.GetAt(i);
        out << L"budget row " << r.budgetId << L' ' << r.categoryId << L' ' << r.currencyId << L' ' << r.plannedExpense
            << L'\n';
    }
    for (int i = 0; i < m.balanceAlerts.GetCount(); ++i) {
        const BalanceAlertRecord& a = *m.balanceAlerts.GetAt(i);
        out << L"alert " << a.accountId << L' ' << a.currencyId << L' ' << a.limit << L'\n';
    }
    for (int i = 0; i < m.exchangeRates.GetCount(); ++i) {
        const ExchangeRateRecord& r = *m.exchangeRates.GetAt(i);
        out << L"rate " << r.currencyA << L' ' << r.currencyB << L' ' << r.amountB << L'\n';
    }
    for (int i = 0; i < m.recurrences.GetCount(); ++i)
        out << L"recurrence " << m.recurrences.GetAt(i)->objectId << L' ' << m.recurrences.GetAt(i)->period << L'\n';
    return Tables() + out.str();
}

// The setup gives every case something to change in each table it touches. There is a transfer
// between accounts in different wallets, a split transaction, two budget rows, an alert for one
// account and one for all accounts, a rate, a recurrence and two home currencies, so each
// operation has to write more than once.
TEST_F(FailedWriteTest, AnOperationThatWritesMoreThanOnceIsStoredWholeOrNotAtAll) {
    DataManager& m = g_DataManager;
    WalletRecord travelWallet;
    travelWallet.name = L"Travel";
    ASSERT_TRUE(m.AddWallet(travelWallet, true, true));
    const AccountRecord checking = AddAccount(L"Checking");
    AccountRecord savings = AddAccount(L"Savings");
    // Savings is moved into the travel wallet, so replacing that wallet has an account and a
    // transfer side to rewrite.
    savings.walletId = travelWallet.storedId;
    savings.walletObjectId = travelWallet.objectId;
    ASSERT_TRUE(m.UpdateAccount(savings, true));
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord fuel = AddCategory(L"Fuel");
    TransactionRecord filled = Add(Transaction(checking, -30.0, Hours(2026, 3, 1), &fuel));
    const TransactionRecord sent = Add(Transfer(checking, savings, -100.0, Hours(2026, 3, 2)), true);
    const TransactionRecord split = Add(Transaction(checking, -50.0, Hours(2026, 3, 3)));
    SplitTable rows;
    FillSplits(rows, split.storedId, {{food.storedId, -20.0}, {fuel.storedId, -30.0}});
    ASSERT_TRUE(m.SaveSplits(rows, true));
    const BudgetHeaderRecord year = AddBudget(L"Year");
    for (DWORD category : {food.storedId, fuel.storedId}) {
        BudgetRowRecord row;
        row.budgetId = year.storedId;
        row.categoryId = category;
        row.currencyId = Usd();
        row.plannedExpense = 80.0;
        ASSERT_TRUE(m.AddBudgetRow(row));
    }
    BalanceAlertTable alerts;
    for (DWORD account : {checking.storedId, kAllAccountsId}) {
        BalanceAlertRecord alert;
        alert.accountId = account;
        alert.currencyId = Usd();
        alerts.Add(alert);
    }
    ASSERT_TRUE(m.ReplaceBalanceAlerts(alerts));
    ExchangeRateTable rates;
    rates.Append(Rate(Eur(), 1.0, Usd(), 1.2));
    ASSERT_TRUE(m.ReplaceExchangeRates(rates));
    RecurrenceRecord monthly;
    monthly.period = kRecurMonthly;
    ASSERT_TRUE(m.AddRecurrence(monthly, 0, true));
    // Two currencies carry the home mark, so that making a third the home currency rewrites two.
    for (const wchar_t* code : {L"USD", L"GBP"}) {
        CurrencyRecord home = *m.currencies.FindByStoredId(CurrencyId(code));
        home.home = 1;
        ASSERT_TRUE(m.UpdateCurrency(home, true));
    }
    // Reloading before the snapshot makes `before` what the store holds, so the checks after each
    // reload compare like with like.
    m.Reload(true, false);

    struct Case {
        const char* operation;
        std::function<bool()> run;
    };
    // Object ids are read after the reload, since the cases address currencies by object id.
    const CEOID euro = m.currencies.FindByStoredId(Eur())->objectId;
    const CEOID usd = m.currencies.FindByStoredId(Usd())->objectId;
    const Case cases[] = {
        {"AddTransaction of a transfer", [&] {
             TransactionRecord t = Transfer(savings, checking, -5.0, Hours(2026, 3, 4));
             return m.AddTransaction(t, true, true);
         }},
        {"UpdateTransaction", [&] {
             // When an earlier case has removed the record, returning false avoids dereferencing
             // null; the table comparison afterwards still reports the change.
             const TransactionRecord* stored = m.transactions.FindByStoredId(filled.storedId);
             if (!stored) return false;
             TransactionRecord t = *stored;
             t.amount = -31.0;
             return m.UpdateTransaction(t, true, true, true);
         }},
        {"DeleteTransaction of a transfer", [&] { return m.DeleteTransaction(sent.objectId, true, true); }},
        {"DeleteTransaction of a split", [&] {
             const TransactionRecord* stored = m.transactions.FindByStoredId(split.storedId);
             return stored && m.DeleteTransaction(stored->objectId, true, true);
         }},
        {"ReplaceSplits", [&] {
             SplitTable one;
             FillSplits(one, split.storedId, {{food.storedId, -50.0}});
             return m.ReplaceSplits(one, true);
         }},
        {"DeleteAccount", [&] { return m.DeleteAccount(checking.objectId, true); }},
        {"DeleteCategory with a replacement", [&] { return m.DeleteCategory(fuel.objectId, food.objectId, true); }},
        {"ReplaceCurrency", [&] { return m.ReplaceCurrency(usd, euro); }},
        {"SetHomeCurrency", [&] { return m.SetHomeCurrency(euro); }},
        {"ReplaceWallet", [&] { return m.ReplaceWallet(travelWallet.objectId, m.wallets.FindByStoredId(DefaultWallet())->objectId); }},
        {"ReplaceBalanceAlerts", [&] {
             BalanceAlertTable one;
             BalanceAlertRecord alert;
             alert.accountId = savings.storedId;
             alert.currencyId = Usd();
             one.Add(alert);
             return m.ReplaceBalanceAlerts(one);
         }},
        {"ReplaceExchangeRates", [&] {
             ExchangeRateTable two;
             two.Append(Rate(Eur(), 1.0, Usd(), 1.1));
             two.Append(Rate(CurrencyId(L"GBP"), 1.0, Usd(), 1.3));
             return m.ReplaceExchangeRates(two);
         }},
        {"SaveBudgetHeader", [&] {
             const BudgetHeaderRecord* stored = m.budgetHeaders.FindById(year.objectId);
             if (!stored) return false;
             BudgetHeaderRecord renamed = *stored;
             renamed.name = L"Renamed";
             return m.SaveBudgetHeader(renamed);
         }},
        {"DeleteBudget", [&] { return m.DeleteBudget(year.objectId); }},
        {"SaveRecurrence", [&] {
             // When the recurrence is missing, the lambda returns false instead of reading past an
             // empty table.
             if (m.recurrences.GetCount() == 0) return false;
             RecurrenceRecord weekly = *m.recurrences.GetAt(0);
             weekly.period = kRecurWeekly;
             return m.SaveRecurrence(weekly);
         }},
    };
    struct Fault {
        const char* name;
        std::function<void(bool)> set;
    };
    const Fault faults[] = {
        {"the second write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 1 : -1); }},
        {"the disk full at the commit", [](bool on) { platform::test::SetStoreDiskFull(on); }},
    };
    // The snapshot is taken once for every case and both faults. Each failed operation must leave
    // exactly this state, or every later comparison in the loop differs too.
    const std::wstring before = AllTables();
    for (const Fault& fault : faults) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + ", " + fault.name);
            // The fault is cleared right after the call and before the checks, so the reload and
            // the next case run against a normal store.
            fault.set(true);
            EXPECT_FALSE(c.run());
            fault.set(false);
            EXPECT_EQ(AllTables(), before);
            m.Reload(true, false);
            // The reload reads back from the store, so a write that reached the file before the
            // failure shows here even when the cached tables were restored.
            EXPECT_EQ(AllTables(), before) << "nothing of it was stored";
        }
    }
}

}  // namespace
