/*
 * Empties the data manager's currency, exchange-rate, account, category, payee, wallet and split
 * tables and refills them with fixed records, each with a stored id equal to its object id less
 * kStored. Add keeps the transactions in a deque that the fixture owns, and Split writes rows into
 * the shared split table. List rebuilds the transaction list from that deque on every call. Record
 * looks an id up in the accounts, then the categories, then the payees.
 */
#include "chart_fixture.h"

#include <cwchar>

namespace chart_test {

ChartData::ChartData() {
    // The tables are global, so each ChartData built resets them, and every test or loop case that
    // builds one starts from the same records.
    DataManager& dm = g_DataManager;
    dm.currencies.Clear();
    dm.exchangeRates.Clear();
    dm.accounts.Clear();
    dm.categories.Clear();
    dm.payees.Clear();
    dm.wallets.Clear();
    dm.allSplits.Clear();
    for (auto [id, code, home] : {std::tuple{kUsd, L"USD", 1L}, std::tuple{kEur, L"EUR", 0L}}) {
        CurrencyRecord currency;
        currency.objectId = id;
        currency.storedId = id - kStored;
        currency.code = code;
        currency.home = home;
        dm.currencies.Add(id, currency);
    }
    // Pairs stored ids 2 (EUR, 102 - 100) and 1 (USD) as 1.0 EUR = 1.25 USD. This is the only
    // rate, so every EUR/USD conversion in the tests uses it.
    ExchangeRateRecord rate;
    rate.objectId = 601;
    rate.currencyA = kEur - kStored;
    rate.amountA = 1.0;
    rate.currencyB = kUsd - kStored;
    rate.amountB = 1.25;
    dm.exchangeRates.Add(rate.objectId, rate);
    for (auto [id, name, currency] : {std::tuple{kChecking, L"Checking", kUsd}, std::tuple{kEuroSavings, L"Euro Savings", kEur}}) {
        AccountRecord account;
        account.objectId = id;
        account.storedId = id - kStored;
        // The names here are far shorter than 127 characters, so the terminator is copied with
        // them.
        wcsncpy(account.name, name, 127);
        // The account keeps both ids of its currency: stored id 2 and object id 102 for Euro
        // Savings.
        account.currencyId = currency - kStored;
        account.currencyObjectId = currency;
        dm.accounts.Add(account);
    }
    for (auto [id, name, kind] : {std::tuple{kFood, L"Food", kExpenseKind}, std::tuple{kRent, L"Rent", kExpenseKind},
                                  std::tuple{kSalary, L"Salary", kIncomeKind}}) {
        CategoryRecord category;
        category.objectId = id;
        category.storedId = id - kStored;
        category.fullName = name;
        category.kind = kind;
        dm.categories.Add(id, category);
    }
    dm.categories.Sort();
    for (auto [id, name] : {std::pair{kGrocer, L"Grocer"}, std::pair{kLandlord, L"Landlord"}}) {
        PayeeRecord payee;
        payee.objectId = id;
        payee.storedId = id - kStored;
        payee.SetName(name);
        dm.payees.Add(id, payee);
    }
    WalletRecord wallet;
    wallet.objectId = kWallet;
    wallet.storedId = kWallet - kStored;
    wallet.name = L"Pocket";
    dm.wallets.Add(kWallet, wallet);
}

ChartData::~ChartData() = default;

// The deque's emplace_back leaves earlier elements in place, so references handed out by earlier
// calls stay usable while a test keeps adding.
TransactionRecord& ChartData::Add(CEOID account, double amount, DWORD date, CEOID category, CEOID payee) {
    TransactionRecord& t = added_.emplace_back();
    // nextId_ starts at 1000, so the first transaction gets object id 1001 and stored id 901.
    t.objectId = ++nextId_;
    t.storedId = nextId_ - kStored;
    t.accountObjectId = account;
    t.accountId = account - kStored;
    const AccountRecord* owner = g_DataManager.accounts.FindById(account);
    // An account id that is not in the table, such as 999, leaves currency 0 on both sides of the
    // transaction.
    t.currencyId = t.transferCurrencyId = owner ? owner->currencyId : 0;
    t.amount = amount;
    t.rate = 1.0;
    t.date = date;
    t.categoryObjectId = category;
    // A missing category stays 0 instead of taking 0 - kStored, which would wrap around in the
    // unsigned id.
    t.categoryId = category ? category - kStored : 0;
    t.payeeObjectId = payee;
    t.walletId = kWallet - kStored;
    return t;
}

// Rows are numbered 1, 2, 3 in the order given, and hasSplits takes the row count, which is 0 only
// for an empty list.
void ChartData::Split(TransactionRecord& t, std::initializer_list<std::pair<CEOID, double>> rows) {
    DWORD order = 0;
    for (auto [category, amount] : rows) {
        SplitRecord row;
        row.transactionId = t.storedId;
        row.order = ++order;
        row.categoryId = category - kStored;
        row.amount = amount;
        g_DataManager.allSplits.Add(row, false);
    }
    t.hasSplits = order;
    // The rows are added with false and the table is sorted once after the last one.
    g_DataManager.allSplits.Sort();
}

const TransactionList& ChartData::List() {
    // The list is cleared and copied again on every call, so edits made after Add, such as
    // objectId = 0 or a template kind, appear in it.
    list_.Clear();
    for (const TransactionRecord& t : added_) list_.Add(t, false);
    return list_;
}

// The fixture's id ranges do not overlap, so the lookup order never picks the wrong table. Null
// comes back when no table holds the id.
void* ChartData::Record(CEOID id) {
    DataManager& dm = g_DataManager;
    if (void* account = dm.accounts.FindById(id)) return account;
    if (void* category = dm.categories.FindById(id)) return category;
    return dm.payees.FindById(id);
}

}  // namespace chart_test
