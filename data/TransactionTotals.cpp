// The balances and totals of TransactionList: per account in the account's currency, per
// category and per payee converted into the home currency, and a category's income and expense
// between two dates.
#include <data/TransactionList.h>

#include <data/DataManager.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A lookup from object ids to the records of a table, built once per computation.
template <class Record>
class ObjectIdLookup {
public:
    void Add(CEOID objectId, Record* record) { entries_.emplace_back(objectId, record); }
    void Seal() {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The first record added with that object id, or null; 0 finds nothing.
    Record* Find(CEOID objectId) const {
        if (objectId == 0) return nullptr;
        auto found = std::lower_bound(entries_.begin(), entries_.end(), objectId,
                                      [](const auto& entry, CEOID id) { return entry.first < id; });
        return found != entries_.end() && found->first == objectId ? found->second : nullptr;
    }

private:
    std::vector<std::pair<CEOID, Record*>> entries_;
};

// An account with the factor that converts its currency into the home currency.
struct AccountFactor {
    AccountRecord* account;
    double toHome;
};

// Every stored account with its factor into the home currency.
class AccountFactors {
public:
    explicit AccountFactors(AccountList& accounts) {
        const DWORD home = g_DataManager.currencies.GetHomeCurrencyId();
        factors_.reserve(static_cast<size_t>(accounts.GetCount(false)));
        for (int i = 0; i < accounts.GetCount(false); ++i) {
            AccountRecord* account = accounts.GetAtStorage(i, false);
            factors_.push_back({account, g_DataManager.exchangeRates.GetFactor(account->currencyId, home)});
        }
        for (AccountFactor& factor : factors_) lookup_.Add(factor.account->objectId, &factor);
        lookup_.Seal();
    }
    // The factor of the account, or 1.0 when the account is not found.
    double ToHome(CEOID objectId) const {
        const AccountFactor* factor = lookup_.Find(objectId);
        return factor ? factor->toHome : 1.0;
    }

private:
    std::vector<AccountFactor> factors_;
    ObjectIdLookup<AccountFactor> lookup_;
};

// Books one value of a transaction into a target's totals for the period [start, end).
template <class Target>
void Book(Target& target, double value, DWORD date, WORD state, DWORD start, DWORD end) {
    if (date < start) {
        ++target.countBefore;
        target.sumBefore += value;
    } else if (date < end) {
        if (state == kStateCleared)
            target.periodCleared += value;
        else if (state == kStateReconciled)
            target.periodReconciled += value;
        else
            target.periodPending += value;
        ++target.countInPeriod;
        target.sumInPeriod += value;
    }
    ++target.countAll;
    target.sumAll += value;
}

// The same for categories and payees, which also follow the dates they meet.
template <class Target>
void BookDated(Target& target, double value, DWORD date, WORD state, DWORD start, DWORD end) {
    if (date > target.lastDate) target.lastDate = date;
    if (date < target.firstDate) target.firstDate = date;
    Book(target, value, date, state, start, end);
}

}  // namespace

void TransactionList::ComputeAccountTotals(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const {
    accounts.ResetTotals();
    ObjectIdLookup<AccountRecord> lookup;
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        AccountRecord* account = accounts.GetAtStorage(i, false);
        lookup.Add(account->objectId, account);
    }
    lookup.Seal();
    for (const auto& entry : entries_) {
        if (entry->objectId == 0 || entry->templateKind != 0) continue;
        AccountRecord* account = lookup.Find(entry->accountObjectId);
        if (!account) continue;
        Book(*account, entry->AccountAmount(), entry->date, entry->state, periodStart, periodEnd);
        if (entry->date > account->lastDate) account->lastDate = entry->date;
    }
}

void TransactionList::ComputeCategoryTotals(DWORD periodStart, DWORD periodEnd, SplitTable& allSplits,
                                            CategoryTable& categories, AccountList& accounts) {
    categories.ResetTotals();
    AccountFactors factors(accounts);
    ObjectIdLookup<CategoryRecord> lookup;
    for (int i = 0; i < categories.GetCount(); ++i) {
        CategoryRecord* category = categories.GetAtStorage(i);
        lookup.Add(category->objectId, category);
    }
    lookup.Seal();
    for (const auto& entry : entries_) {
        if (entry->objectId == 0) continue;
        const double toHome = factors.ToHome(entry->accountObjectId);
        if (entry->hasSplits) {
            // A row's amount is in the transaction's currency: it takes the transaction's rate
            // into the account's currency and then the account's factor, as whole entries do.
            allSplits.CollectForTransaction(entry->storedId, scratchSplits_);
            for (int r = 0; r < scratchSplits_.GetCount(); ++r) {
                const SplitRecord* row = scratchSplits_.GetAt(r);
                CategoryRecord* category = categories.FindByStoredId(row->categoryId);
                if (category)
                    BookDated(*category, row->amount * entry->rate * toHome, entry->date, entry->state, periodStart,
                              periodEnd);
            }
        } else if (CategoryRecord* category = lookup.Find(entry->categoryObjectId)) {
            BookDated(*category, entry->AccountAmount() * toHome, entry->date, entry->state, periodStart, periodEnd);
        }
    }
    categories.ComputeShares();
}

void TransactionList::ComputePayeeTotals(DWORD periodStart, DWORD periodEnd, PayeeTable& payees) const {
    payees.ResetTotals();
    // The account amount is in the account's currency: it is converted from there.
    AccountFactors factors(g_DataManager.accounts);
    ObjectIdLookup<PayeeRecord> lookup;
    for (int i = 0; i < payees.GetCount(); ++i) {
        PayeeRecord* payee = payees.GetAt(i);
        lookup.Add(payee->objectId, payee);
    }
    lookup.Seal();
    for (const auto& entry : entries_) {
        if (entry->objectId == 0) continue;
        PayeeRecord* payee = lookup.Find(entry->payeeObjectId);
        if (!payee) continue;
        BookDated(*payee, entry->AccountAmount() * factors.ToHome(entry->accountObjectId), entry->date, entry->state,
                  periodStart, periodEnd);
    }
}

double TransactionList::SumIncomeForCategory(DWORD categoryId, DWORD first, DWORD last) const {
    double sum = 0.0;
    for (const auto& entry : entries_) {
        if (entry->categoryId != categoryId || entry->date < first || entry->date > last) continue;
        double value = entry->AccountAmount();
        if (value > 0) sum += value;
    }
    return sum;
}

double TransactionList::SumExpenseForCategory(DWORD categoryId, DWORD first, DWORD last) const {
    double sum = 0.0;
    for (const auto& entry : entries_) {
        if (entry->categoryId != categoryId || entry->date < first || entry->date > last) continue;
        double value = entry->AccountAmount();
        if (value < 0) sum += value;
    }
    return sum;
}
