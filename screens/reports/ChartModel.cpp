#include "screens/reports/ChartModel.h"

#include <data/DataManager.h>
#include <data/IdLookup.h>

#include <algorithm>
#include <cmath>
#include <limits>

// firstDate starts at the largest DWORD so the first Count's min takes the transaction date. A key
// of 0 marks the bucket as unused for sorting and listing.
void ChartBucket::Reset() {
    firstDate = std::numeric_limits<DWORD>::max();
    lastDate = 0;
    count = 0;
    share = 0.0;
    positiveSum = 0.0;
    negativeSum = 0.0;
    value = 0.0;
    colour = 0;
    flags = 0;
    key = 0;
    record = nullptr;
}

// Keyed buckets sort before unkeyed ones; two unkeyed buckets are equal, and keyed ones sort by
// ascending value.
int CompareChartBuckets(const ChartBucket& a, const ChartBucket& b) {
    if ((a.key != 0) != (b.key != 0)) return a.key != 0 ? -1 : 1;
    if (a.key == 0) return 0;
    if (a.value < b.value) return -1;
    return a.value > b.value ? 1 : 0;
}

// index % 3 picks which channel is strong, and index / 3 is split into base-levels digits u, v and
// w. With step 64 (levels 4), indices 0, 1 and 2 give pure red, green and blue. Index 3 gives red
// 191, and index 12 gives red 255 with green 64. COLORREF stores red in the low byte.
COLORREF GetChartColour(int index, int step) {
    if (step <= 0) step = 1;
    const int levels = std::max(1, 256 / step);
    const int k = index / 3;
    const int u = k % levels, v = (k / levels) % levels, w = (k / (levels * levels)) % levels;
    // The double modulo keeps any channel value within 0 to 255.
    auto channel = [](int c) { return static_cast<DWORD>(((c % 256) + 256) % 256); };
    const int main = 255 - u * step;
    DWORD red, green, blue;
    switch (index % 3) {
    case 0: red = channel(main), green = channel(v * step), blue = channel(w * step); break;
    case 1: red = channel(v * step), green = channel(main), blue = channel(w * step); break;
    default: red = channel(v * step), green = channel(w * step), blue = channel(main); break;
    }
    return red | green << 8 | blue << 16;
}

namespace {

// The factor from each stored account's currency into the chart currency, found once per
// aggregation; a transaction whose account is gone converts from currency 0.
class ChartConversion {
public:
    explicit ChartConversion(CEOID currencyId) {
        AccountList& accounts = g_DataManager.accounts;
        const int count = accounts.GetCount(false);
        // One factor per stored account, looked up by objectId, so each transaction costs a single
        // lookup.
        factors_.Reset(static_cast<size_t>(count));
        const CurrencyRecord* chart = ChartModel::FindChartCurrency(currencyId);
        // Without any currency to chart in, amounts stay as they are.
        const DWORD to = chart ? chart->storedId : 0;
        auto factor = [&](DWORD from) { return chart ? g_DataManager.exchangeRates.GetFactor(from, to) : 1.0; };
        for (int i = 0; i < count; ++i) {
            const AccountRecord* account = accounts.GetAtStorage(i, false);
            factors_.Add(account->objectId, factor(account->currencyId));
        }
        missing_ = factor(0);
    }
    double Factor(CEOID accountObjectId) const { return factors_.Find(accountObjectId, missing_); }

private:
    IdLookup<double> factors_;
    double missing_ = 1.0;
};

// Counts one converted amount of a transaction dated `date` into the bucket.
void Count(ChartBucket& bucket, double amount, bool positive, DWORD date) {
    (positive ? bucket.positiveSum : bucket.negativeSum) += amount;
    bucket.value += amount;
    ++bucket.count;
    bucket.firstDate = std::min(bucket.firstDate, date);
    bucket.lastDate = std::max(bucket.lastDate, date);
}

// Whether the aggregations count the entry: no template, not removed.
bool Countable(const TransactionRecord& t) { return t.objectId != 0 && t.templateKind == 0; }

}  // namespace

// A growth step of zero or less becomes 1, so adding to full storage always makes room.
ChartModel::ChartModel(int growthStep) : growthStep_(growthStep > 0 ? growthStep : 1) { Reset(); }

ChartModel::~ChartModel() = default;

void ChartModel::Reset() {
    // Only the used entries are cleared; the storage is kept for the next fill.
    for (int i = 0; i < bucketCount_; ++i) buckets_[i].Reset();
    for (int i = 0; i < filterCount_; ++i) filters_[i].Reset();
    bucketCount_ = 0;
    filterCount_ = 0;
}

TransactionFilter* ChartModel::AddFilter(const TransactionFilter& filter) {
    // Storage grows by growthStep_ whenever it is full; the entry is copied with Assign.
    if (filterCount_ >= GetFilterCapacity()) filters_.resize(filters_.size() + growthStep_);
    TransactionFilter& entry = filters_[filterCount_++];
    entry.Assign(filter);
    return &entry;
}

ChartBucket* ChartModel::AddBucket(const ChartBucket& bucket) {
    if (bucketCount_ >= GetBucketCapacity()) buckets_.resize(buckets_.size() + growthStep_);
    ChartBucket& entry = buckets_[bucketCount_++];
    entry.Assign(bucket);
    return &entry;
}

ChartBucket* ChartModel::GetBucket(int index) {
    return index >= 0 && index < bucketCount_ ? &buckets_[index] : nullptr;
}

TransactionFilter* ChartModel::GetFilter(int index) {
    return index >= 0 && index < filterCount_ ? &filters_[index] : nullptr;
}

CurrencyRecord* ChartModel::FindChartCurrency(CEOID currencyId) {
    if (CurrencyRecord* currency = currencyId ? g_DataManager.currencies.FindById(currencyId) : nullptr)
        return currency;
    return g_DataManager.currencies.GetHomeCurrency();
}

void ChartModel::AggregateTrend(const TransactionList& transactions, CEOID currencyId) {
    // Every bucket is zeroed before counting, so running this again does not add to old totals.
    for (int i = 0; i < bucketCount_; ++i) buckets_[i].Reset();
    const ChartConversion conversion(currencyId);
    // Filter j feeds bucket j; extra filters or buckets on either side are ignored. A transaction
    // counts in every bucket whose filter matches it.
    const int paired = std::min(filterCount_, bucketCount_);
    for (int t = 0; t < transactions.GetCount(); ++t) {
        const TransactionRecord& entry = *transactions.GetAt(t);
        if (!Countable(entry)) continue;
        const double own = entry.AccountAmount();
        const double amount = own * conversion.Factor(entry.accountObjectId);
        for (int j = 0; j < paired; ++j)
            if (filters_[j].Matches(entry)) Count(buckets_[j], amount, own >= 0, entry.date);
    }
}

void ChartModel::AggregateSlices(const TransactionList& transactions, const SplitTable& allSplits,
                                 CEOID currencyId) {
    // Only filter 0 is used; with no filters nothing is counted.
    if (filterCount_ < 1) return;
    // The first bucket of each key, by kind, so that a transaction finds its bucket in a probe
    // or two however many there are; split rows find theirs by the category's stored id.
    const size_t size = static_cast<size_t>(bucketCount_);
    IdLookup<int> byAccount(size), byCategory(size), byPayee(size), byCategoryStoredId(size);
    int firstCategory = -1;
    for (int i = 0; i < bucketCount_; ++i) {
        const ChartBucket& bucket = buckets_[i];
        switch (bucket.kind) {
        case kBucketAccount: byAccount.Add(bucket.key, i); break;
        case kBucketPayee: byPayee.Add(bucket.key, i); break;
        case kBucketCategory:
            if (firstCategory < 0) firstCategory = i;
            byCategory.Add(bucket.key, i);
            if (bucket.record) byCategoryStoredId.Add(static_cast<CategoryRecord*>(bucket.record)->storedId, i);
            break;
        default: break;
        }
    }
    constexpr int kNone = std::numeric_limits<int>::max();
    const ChartConversion conversion(currencyId);
    const TransactionFilter& filter = filters_[0];
    for (int t = 0; t < transactions.GetCount(); ++t) {
        const TransactionRecord& entry = *transactions.GetAt(t);
        if (!Countable(entry) || !filter.Matches(entry)) continue;
        // The first bucket, in order, of any kind that takes the transaction.
        const int account = byAccount.Find(entry.accountObjectId, kNone);
        const int payee = byPayee.Find(entry.payeeObjectId, kNone);
        const bool split = entry.hasSplits != 0 && firstCategory >= 0;
        const int category = split ? firstCategory : byCategory.Find(entry.categoryObjectId, kNone);
        // The lowest bucket index wins. With an account bucket at 2 and a category bucket at 5,
        // the whole amount goes to bucket 2.
        const int first = std::min({account, payee, category});
        if (first == kNone) continue;
        const double factor = conversion.Factor(entry.accountObjectId);
        // Any match other than a split category counts the full amount in one bucket.
        if (first != category || !split) {
            const double own = entry.AccountAmount();
            Count(buckets_[first], own * factor, own >= 0, entry.date);
            continue;
        }
        // A split transaction's rows go to the category buckets found by stored id, converted with
        // the entry's rate and then the account factor. Rows whose category has no bucket are
        // dropped.
        allSplits.ForEachRowOf(entry.storedId, [&](const SplitRecord& row) {
            const int index = byCategoryStoredId.Find(row.categoryId, kNone);
            if (index != kNone) Count(buckets_[index], row.amount * entry.rate * factor, row.amount >= 0, entry.date);
        });
    }
}

void ChartModel::ComputeShares(bool net, bool income, bool dropOppositeSign) {
    for (int i = 0; i < bucketCount_; ++i) {
        ChartBucket& bucket = buckets_[i];
        // Empty buckets are always dropped. Unless net, the value becomes the chosen side's sum,
        // and a side below 0.001 in size is dropped too.
        bool drop = bucket.count <= 0;
        if (!drop && !net) {
            bucket.value = income ? bucket.positiveSum : bucket.negativeSum;
            drop = std::fabs(bucket.value) < 0.001;
        }
        if (!drop && dropOppositeSign) drop = income ? bucket.value < 0 : bucket.value > 0;
        if (drop) {
            // Clearing the key sends the bucket to the end in the sort below, where it is cut off.
            bucket.key = 0;
            bucket.record = nullptr;
        }
    }
    // Sorting by ascending value puts the largest expense first; for income the values are
    // turned round for the sort.
    auto negate = [&] {
        for (int i = 0; i < bucketCount_; ++i) buckets_[i].value = -buckets_[i].value;
    };
    // Negating before and after the sort orders income from largest to smallest, while expenses
    // keep ascending order, largest expense first.
    if (income) negate();
    SortBuckets();
    if (income) negate();
    int listed = 0;
    while (listed < bucketCount_ && buckets_[listed].key != 0) ++listed;
    bucketCount_ = listed;
    double total = 0.0;
    for (int i = 0; i < bucketCount_; ++i) {
        ChartBucket& bucket = buckets_[i];
        bucket.flags = kBucketListed;
        // Only buckets with the expected sign are counted toward the total. Expenses of -30 and
        // -10 give a total of -40 and shares of 0.75 and 0.25.
        if (income ? bucket.value >= 0 : bucket.value < 0) {
            bucket.flags |= kBucketCounted;
            total += bucket.value;
        }
    }
    // With a zero total, shares are left as they are, so no division by zero happens.
    if (total == 0.0) return;
    for (int i = 0; i < bucketCount_; ++i)
        if (buckets_[i].flags & kBucketCounted) buckets_[i].share = buckets_[i].value / total;
}

void ChartModel::SortBuckets() {
    if (bucketCount_ == 0) return;
    std::sort(buckets_.begin(), buckets_.begin() + bucketCount_,
              [](const ChartBucket& a, const ChartBucket& b) { return CompareChartBuckets(a, b) < 0; });
}
