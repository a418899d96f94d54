// The data behind the chart screens: ChartBucket, one aggregate of converted amounts (a pie
// slice, or a bar period), and ChartModel, which fills buckets from a transaction list. The bar
// chart pairs each bucket with a filter of its own (AggregateTrend); the pie chart has one
// bucket per account, category or payee under one filter (AggregateSlices), then turns the
// buckets into sorted slices with shares (ComputeShares). GetChartColour gives the colour of the
// k-th coloured slice.
//
// Amounts are converted into the chart currency: the account amount of a transaction (amount
// times rate, or the giving side's own amount for a transfer between two currencies) times the
// factor from the account's currency into the chart currency. Templates and removed entries
// are never counted.
#pragma once

#include <data/TransactionFilter.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

class CurrencyRecord;
class SplitTable;
class TransactionList;

// What a bucket stands for (ChartBucket::kind).
enum ChartBucketKind : LONG { kBucketAccount = 0, kBucketCategory = 1, kBucketPayee = 2 };

// ChartBucket::flags.
inline constexpr DWORD kBucketCounted = 1;  // its value is part of the share total
inline constexpr DWORD kBucketListed = 2;   // kept by ComputeShares

class ChartBucket {
public:
    // A reset bucket of kind 0.
    ChartBucket() { Reset(); }
    ChartBucket(const ChartBucket&) = default;
    ChartBucket& operator=(const ChartBucket&) = default;
    virtual ~ChartBucket() = default;

    // Every field but the kind: no dates seen (first date all bits, last date 0), no amounts,
    // no key and no record.
    void Reset();
    // Copies every field.
    void Assign(const ChartBucket& other) { *this = other; }

    DWORD firstDate;     // earliest date counted, hours since 1900
    DWORD lastDate;      // latest date counted
    LONG count;          // amounts counted (transactions, or split rows)
    double share;        // part of the share total, set by ComputeShares
    double positiveSum;  // converted amounts that are 0 or more
    double negativeSum;  // converted amounts below 0
    double value;        // the net sum; ComputeShares and the axis chart put the drawn value here
    COLORREF colour;     // the slice colour, set by the pie chart screen
    DWORD flags;         // kBucketCounted, kBucketListed
    CEOID key;           // object id of the account, category or payee; 0: none (dropped)
    LONG kind = kBucketAccount;
    // The AccountRecord, CategoryRecord or PayeeRecord (by kind) of the key, borrowed from the
    // data manager's tables: valid until they are reloaded.
    void* record;
};

// -1, 0 or 1: a bucket with a key before one without (two without compare equal), otherwise
// by ascending value.
int CompareChartBuckets(const ChartBucket& a, const ChartBucket& b);

// The colour of the index-th coloured slice, as 0x00BBGGRR, for a channel step (both chart
// screens use 64): pure red, green and blue first, then the same a step darker, and so on; with
// step 64 the sequence repeats after 192 indices.
COLORREF GetChartColour(int index, int step);

class ChartModel {
public:
    // Empty arrays that grow by `growthStep` entries.
    explicit ChartModel(int growthStep);
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;
    virtual ~ChartModel();

    // Resets the buckets and filters in use and counts none; the capacity stays.
    void Reset();
    // Append a copy and return the stored copy, valid until the next add.
    TransactionFilter* AddFilter(const TransactionFilter& filter);
    ChartBucket* AddBucket(const ChartBucket& bucket);
    // The entry, or null outside 0 to count - 1.
    ChartBucket* GetBucket(int index);
    TransactionFilter* GetFilter(int index);
    int GetBucketCount() const { return bucketCount_; }
    int GetFilterCount() const { return filterCount_; }
    int GetBucketCapacity() const { return static_cast<int>(buckets_.size()); }
    int GetFilterCapacity() const { return static_cast<int>(filters_.size()); }

    // Resets the buckets in use, then counts every transaction of the list into bucket j for
    // every filter j (below the bucket count) that it matches, in the currency `currencyId`.
    void AggregateTrend(const TransactionList& transactions, CEOID currencyId);
    // Counts every transaction that filter 0 matches into the first bucket, in order, that
    // takes it: an account bucket by its account, a payee bucket by its payee, a category
    // bucket by its category; a split transaction (once any category bucket exists) is counted
    // row by row, each row into the first category bucket of the row's category, at the
    // transaction's rate. The buckets are those added (keys, kinds and records set); nothing
    // without a filter.
    void AggregateSlices(const TransactionList& transactions, const SplitTable& allSplits, CEOID currencyId);
    // Turns aggregated pie buckets into slices. Buckets that counted nothing are dropped; unless
    // `net`, each takes its positive (`income`) or negative sum as value and is dropped below
    // 0.001 in size; with `dropOppositeSign`, a value against the chart's side is dropped. The
    // rest are sorted, largest income or largest expense first, and listed; those on the
    // chart's side (income: 0 or more; expense: below 0) are counted and get their share of the
    // counted total (none when that total is 0). The bucket count becomes the listed count.
    void ComputeShares(bool net, bool income, bool dropOppositeSign);
    // Sorts the buckets in use by CompareChartBuckets.
    void SortBuckets();

    // The currency amounts are converted into: the one with that object id, else the home
    // currency, else none (amounts are then not converted).
    static CurrencyRecord* FindChartCurrency(CEOID currencyId);

private:
    int growthStep_;
    // Both arrays are as large as their capacity; the first count entries are in use.
    std::vector<ChartBucket> buckets_;
    int bucketCount_ = 0;
    std::vector<TransactionFilter> filters_;
    int filterCount_ = 0;
};
