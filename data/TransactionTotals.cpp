// The balances and totals of TransactionList: per account in the account's currency, per
// category and per payee converted into the home currency, and a category's income and expense
// between two dates.
#include <data/TransactionList.h>

#include <data/DataManager.h>
#include <data/IdLookup.h>

#include <algorithm>
#include <bit>
#include <cstdint>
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
    // The account with that object id and its factor, or null.
    const AccountFactor* Find(CEOID objectId) const { return lookup_.Find(objectId, nullptr); }

private:
    std::vector<AccountFactor> factors_;
    IdLookup<AccountFactor*> lookup_;
};

// The factor of an entry's account, or 1.0 when the account is not found.
double ToHome(const AccountFactor* factor) { return factor ? factor->toHome : 1.0; }

// A split row's amount is in the transaction's currency: the transaction's rate takes it into
// the account's currency, as it does the whole amount.
double RowAccountAmount(const SplitRecord& row, const TransactionRecord& entry) { return row.amount * entry.rate; }

// The object id and totals of every stored account, bit for bit: the part of the accounts that
// the account totals read or write.
std::vector<std::uint64_t> AccountTotalsImage(AccountList& accounts) {
    std::vector<std::uint64_t> image;
    image.reserve(static_cast<size_t>(accounts.GetCount(false)) * 11);
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        const AccountRecord& a = *accounts.GetAtStorage(i, false);
        for (DWORD word : {a.objectId, a.countBefore, a.countInPeriod, a.countAll, a.lastDate}) image.push_back(word);
        for (double sum : {a.periodPending, a.periodCleared, a.periodReconciled, a.sumBefore, a.sumInPeriod, a.sumAll})
            image.push_back(std::bit_cast<std::uint64_t>(sum));
    }
    return image;
}

// Books one value of a transaction into a target's totals for the period [start, end).
template <class Target>
void Book(Target& target, double value, DWORD date, WORD state, DWORD start, DWORD end) {
    if (date < start) {
        ++target.countBefore;
        target.sumBefore += value;
    } else if (date < end) {
        // The column is chosen without a branch: the states of a list follow no pattern.
        double Target::*column = state == kStateCleared      ? &Target::periodCleared
                                 : state == kStateReconciled ? &Target::periodReconciled
                                                             : &Target::periodPending;
        target.*column += value;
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

// The three totals of one pass over the list. Each resets its table's totals when it is made
// and then takes the list's live entries one by one, in list order, with the entry's account
// (null when it is not found); the totals pass decides only which of them walk.
class AccountBooking {
public:
    AccountBooking(DWORD start, DWORD end, AccountList& accounts) : start_(start), end_(end) {
        accounts.ResetTotals();
    }
    void Take(const TransactionRecord& entry, const AccountFactor* factor) const {
        if (entry.templateKind != 0 || !factor) return;
        AccountRecord& account = *factor->account;
        Book(account, entry.AccountAmount(), entry.date, entry.state, start_, end_);
        if (entry.date > account.lastDate) account.lastDate = entry.date;
    }

private:
    DWORD start_;
    DWORD end_;
};

class CategoryBooking {
public:
    CategoryBooking(DWORD start, DWORD end, const SplitTable& allSplits, CategoryTable& categories)
        : start_(start),
          end_(end),
          allSplits_(allSplits),
          categories_(categories),
          byObjectId_(static_cast<size_t>(categories.GetCount())),
          byStoredId_(static_cast<size_t>(categories.GetCount())) {
        categories.ResetTotals();
        for (int i = 0; i < categories.GetCount(); ++i) {
            CategoryRecord* category = categories.GetAtStorage(i);
            byObjectId_.Add(category->objectId, category);
            byStoredId_.Add(category->storedId, category);
        }
    }
    void Take(const TransactionRecord& entry, const AccountFactor* factor) const {
        const double toHome = ToHome(factor);
        if (entry.hasSplits) {
            // Each row in the account's currency, then by the account's factor, as whole entries.
            allSplits_.ForEachRowOf(entry.storedId, [&](const SplitRecord& row) {
                if (CategoryRecord* category = byStoredId_.Find(row.categoryId, nullptr))
                    BookDated(*category, RowAccountAmount(row, entry) * toHome, entry.date, entry.state, start_,
                              end_);
            });
        } else if (CategoryRecord* category = byObjectId_.Find(entry.categoryObjectId, nullptr)) {
            BookDated(*category, entry.AccountAmount() * toHome, entry.date, entry.state, start_, end_);
        }
    }
    // The shares, once every entry is taken.
    void Finish() const { categories_.ComputeShares(); }

private:
    DWORD start_;
    DWORD end_;
    const SplitTable& allSplits_;
    CategoryTable& categories_;
    IdLookup<CategoryRecord*> byObjectId_;
    IdLookup<CategoryRecord*> byStoredId_;
};

class PayeeBooking {
public:
    PayeeBooking(DWORD start, DWORD end, PayeeTable& payees)
        : start_(start), end_(end), byObjectId_(static_cast<size_t>(payees.GetCount())) {
        payees.ResetTotals();
        for (int i = 0; i < payees.GetCount(); ++i) {
            PayeeRecord* payee = payees.GetAt(i);
            byObjectId_.Add(payee->objectId, payee);
        }
    }
    // The account amount is in the account's currency: it is converted from there.
    void Take(const TransactionRecord& entry, const AccountFactor* factor) const {
        if (PayeeRecord* payee = byObjectId_.Find(entry.payeeObjectId, nullptr))
            BookDated(*payee, entry.AccountAmount() * ToHome(factor), entry.date, entry.state, start_, end_);
    }

private:
    DWORD start_;
    DWORD end_;
    IdLookup<PayeeRecord*> byObjectId_;
};

}  // namespace

void TransactionList::ComputeAccountTotals(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const {
    if (AccountTotalsCurrent(periodStart, periodEnd, accounts)) return;
    AccountFactors factors(accounts);
    AccountBooking booking(periodStart, periodEnd, accounts);
    ForEachLive([&](const TransactionRecord& entry) { booking.Take(entry, factors.Find(entry.accountObjectId)); });
    NoteAccountTotals(periodStart, periodEnd, accounts);
}

void TransactionList::ComputeCategoryTotals(DWORD periodStart, DWORD periodEnd, const SplitTable& allSplits,
                                            CategoryTable& categories, AccountList& accounts) const {
    AccountFactors factors(accounts);
    CategoryBooking booking(periodStart, periodEnd, allSplits, categories);
    ForEachLive([&](const TransactionRecord& entry) { booking.Take(entry, factors.Find(entry.accountObjectId)); });
    booking.Finish();
}

void TransactionList::ComputePayeeTotals(DWORD periodStart, DWORD periodEnd, PayeeTable& payees) const {
    AccountFactors factors(g_DataManager.accounts);
    PayeeBooking booking(periodStart, periodEnd, payees);
    ForEachLive([&](const TransactionRecord& entry) { booking.Take(entry, factors.Find(entry.accountObjectId)); });
}

void TransactionList::ComputeTotals(DWORD periodStart, DWORD periodEnd, const SplitTable& allSplits,
                                    CategoryTable& categories, AccountList& accounts, PayeeTable& payees) const {
    AccountFactors factors(accounts);
    AccountBooking accountBooking(periodStart, periodEnd, accounts);
    CategoryBooking categoryBooking(periodStart, periodEnd, allSplits, categories);
    PayeeBooking payeeBooking(periodStart, periodEnd, payees);
    ForEachLive([&](const TransactionRecord& entry) {
        const AccountFactor* factor = factors.Find(entry.accountObjectId);
        accountBooking.Take(entry, factor);
        categoryBooking.Take(entry, factor);
        payeeBooking.Take(entry, factor);
    });
    categoryBooking.Finish();
    NoteAccountTotals(periodStart, periodEnd, accounts);
}

bool TransactionList::AccountTotalsCurrent(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const {
    return accountTotals_ && accountTotals_->changes == changes_ && accountTotals_->periodStart == periodStart &&
           accountTotals_->periodEnd == periodEnd && accountTotals_->accounts == AccountTotalsImage(accounts);
}

void TransactionList::NoteAccountTotals(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const {
    accountTotals_ = AccountTotalsNote{changes_, periodStart, periodEnd, AccountTotalsImage(accounts)};
}

void TransactionList::SumForCategories(std::vector<CategorySums>& ranges, const SplitTable& allSplits) const {
    // The ranges of each category (0 included: the entries without one).
    if (ranges.empty()) return;
    std::unordered_map<DWORD, std::vector<CategorySums*>> byCategory;
    for (CategorySums& range : ranges) byCategory[range.categoryId].push_back(&range);
    auto take = [&](DWORD categoryId, DWORD date, double value) {
        auto found = byCategory.find(categoryId);
        if (found == byCategory.end()) return;
        for (CategorySums* range : found->second) {
            if (date < range->first || date > range->last) continue;
            if (value > 0) range->income += value;
            if (value < 0) range->expense += value;
        }
    };
    // A split entry counts through its rows, each under its own category, as in the category
    // totals; empty entries have the amount 0.0, which is neither income nor expense.
    ForEachLive([&](const TransactionRecord& entry) {
        if (entry.hasSplits)
            allSplits.ForEachRowOf(entry.storedId, [&](const SplitRecord& row) {
                take(row.categoryId, entry.date, RowAccountAmount(row, entry));
            });
        else
            take(entry.categoryId, entry.date, entry.AccountAmount());
    });
}

double TransactionList::SumIncomeForCategory(DWORD categoryId, DWORD first, DWORD last,
                                             const SplitTable& allSplits) const {
    std::vector<CategorySums> range{{categoryId, first, last}};
    SumForCategories(range, allSplits);
    return range[0].income;
}

double TransactionList::SumExpenseForCategory(DWORD categoryId, DWORD first, DWORD last,
                                              const SplitTable& allSplits) const {
    std::vector<CategorySums> range{{categoryId, first, last}};
    SumForCategories(range, allSplits);
    return range[0].expense;
}
