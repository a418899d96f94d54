// The balances and totals of TransactionList: per account in the account's currency, per
// category and per payee converted into the home currency, and a category's income and expense
// between two dates.
#include <data/TransactionList.h>

#include <data/DataManager.h>
#include <data/IdLookup.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// An account with the factor that converts its currency into the home currency.
struct AccountFactor {
    AccountRecord* account;
    double toHome;
};

// Every stored account with its factor into the home currency.
class AccountFactors {
public:
    explicit AccountFactors(AccountList& accounts) : lookup_(static_cast<size_t>(accounts.GetCount(false))) {
        const DWORD home = g_DataManager.currencies.GetHomeCurrencyId();
        factors_.reserve(static_cast<size_t>(accounts.GetCount(false)));
        for (int i = 0; i < accounts.GetCount(false); ++i) {
            AccountRecord* account = accounts.GetAtStorage(i, false);
            factors_.push_back({account, g_DataManager.exchangeRates.GetFactor(account->currencyId, home)});
        }
        for (AccountFactor& factor : factors_) lookup_.Add(factor.account->objectId, &factor);
    }
    // The factor of the account, or 1.0 when the account is not found.
    double ToHome(CEOID objectId) const {
        const AccountFactor* factor = lookup_.Find(objectId, nullptr);
        return factor ? factor->toHome : 1.0;
    }

private:
    std::vector<AccountFactor> factors_;
    IdLookup<AccountFactor*> lookup_;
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
    IdLookup<AccountRecord*> lookup(static_cast<size_t>(accounts.GetCount(false)));
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        AccountRecord* account = accounts.GetAtStorage(i, false);
        lookup.Add(account->objectId, account);
    }
    for (const auto& entry : entries_) {
        if (entry->objectId == 0 || entry->templateKind != 0) continue;
        AccountRecord* account = lookup.Find(entry->accountObjectId, nullptr);
        if (!account) continue;
        Book(*account, entry->AccountAmount(), entry->date, entry->state, periodStart, periodEnd);
        if (entry->date > account->lastDate) account->lastDate = entry->date;
    }
}

void TransactionList::ComputeCategoryTotals(DWORD periodStart, DWORD periodEnd, SplitTable& allSplits,
                                            CategoryTable& categories, AccountList& accounts) {
    categories.ResetTotals();
    AccountFactors factors(accounts);
    IdLookup<CategoryRecord*> lookup(static_cast<size_t>(categories.GetCount()));
    IdLookup<CategoryRecord*> byStoredId(static_cast<size_t>(categories.GetCount()));
    for (int i = 0; i < categories.GetCount(); ++i) {
        CategoryRecord* category = categories.GetAtStorage(i);
        lookup.Add(category->objectId, category);
        byStoredId.Add(category->storedId, category);
    }
    for (const auto& entry : entries_) {
        if (entry->objectId == 0) continue;
        const double toHome = factors.ToHome(entry->accountObjectId);
        if (entry->hasSplits) {
            // A row's amount is in the transaction's currency: it takes the transaction's rate
            // into the account's currency and then the account's factor, as whole entries do.
            allSplits.CollectForTransaction(entry->storedId, scratchSplits_);
            for (int r = 0; r < scratchSplits_.GetCount(); ++r) {
                const SplitRecord* row = scratchSplits_.GetAt(r);
                CategoryRecord* category = byStoredId.Find(row->categoryId, nullptr);
                if (category)
                    BookDated(*category, row->amount * entry->rate * toHome, entry->date, entry->state, periodStart,
                              periodEnd);
            }
        } else if (CategoryRecord* category = lookup.Find(entry->categoryObjectId, nullptr)) {
            BookDated(*category, entry->AccountAmount() * toHome, entry->date, entry->state, periodStart, periodEnd);
        }
    }
    categories.ComputeShares();
}

void TransactionList::ComputePayeeTotals(DWORD periodStart, DWORD periodEnd, PayeeTable& payees) const {
    payees.ResetTotals();
    // The account amount is in the account's currency: it is converted from there.
    AccountFactors factors(g_DataManager.accounts);
    IdLookup<PayeeRecord*> lookup(static_cast<size_t>(payees.GetCount()));
    for (int i = 0; i < payees.GetCount(); ++i) {
        PayeeRecord* payee = payees.GetAt(i);
        lookup.Add(payee->objectId, payee);
    }
    for (const auto& entry : entries_) {
        if (entry->objectId == 0) continue;
        PayeeRecord* payee = lookup.Find(entry->payeeObjectId, nullptr);
        if (!payee) continue;
        BookDated(*payee, entry->AccountAmount() * factors.ToHome(entry->accountObjectId), entry->date, entry->state,
                  periodStart, periodEnd);
    }
}

void TransactionList::SumForCategories(std::vector<CategorySums>& ranges) const {
    // The ranges of each category (0 included: the entries without one).
    std::unordered_map<DWORD, std::vector<CategorySums*>> byCategory;
    for (CategorySums& range : ranges) byCategory[range.categoryId].push_back(&range);
    for (const auto& entry : entries_) {
        auto found = byCategory.find(entry->categoryId);
        if (found == byCategory.end()) continue;
        const double value = entry->AccountAmount();
        for (CategorySums* range : found->second) {
            if (entry->date < range->first || entry->date > range->last) continue;
            if (value > 0) range->income += value;
            if (value < 0) range->expense += value;
        }
    }
}

double TransactionList::SumIncomeForCategory(DWORD categoryId, DWORD first, DWORD last) const {
    std::vector<CategorySums> range{{categoryId, first, last}};
    SumForCategories(range);
    return range[0].income;
}

double TransactionList::SumExpenseForCategory(DWORD categoryId, DWORD first, DWORD last) const {
    std::vector<CategorySums> range{{categoryId, first, last}};
    SumForCategories(range);
    return range[0].expense;
}
