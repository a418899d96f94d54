// The chart model: conversion into the chart currency, what the aggregations count and where,
// the pie's shares and order, the slice colours and the arrays' growth.
#include "chart_fixture.h"

#include "screens/reports/ChartModel.h"

#include <string>
#include <vector>

using namespace chart_test;

namespace {

// One filter that passes everything, paired with one bucket: the sums of a whole list.
ChartBucket Total(ChartData& data, CEOID currency) {
    // The model is local, so the function returns a copy of bucket 0. AggregateTrend pairs filter
    // i with bucket i, and here there is one of each.
    ChartModel model(64);
    model.AddFilter(TransactionFilter());
    model.AddBucket(ChartBucket());
    model.AggregateTrend(data.List(), currency);
    return *model.GetBucket(0);
}

// A bucket of each kind for the ids, in order.
void AddBuckets(ChartModel& model, LONG kind, std::initializer_list<CEOID> keys) {
    for (CEOID key : keys) {
        ChartBucket bucket;
        bucket.key = key;
        bucket.kind = kind;
        // Each bucket carries its record, which lets readers of the model take a name from it.
        bucket.record = ChartData::Record(key);
        model.AddBucket(bucket);
    }
}

}  // namespace

// Traces with 1 EUR = 1.25 USD. Euro Savings -10 into USD gives -12.5. Checking 10 into EUR gives
// 8. A missing account with rate 2 gives 10 × 2 = 20. Checking -8 in EUR at 1.25 gives -10 USD,
// which is -8 again in EUR. The transfer's -100 gives -125 rather than -156.25, so the factor is
// applied once. Chart currency 999 is treated as USD.
TEST(ChartModelTest, AmountsAreConvertedFromTheAccountAmountIntoTheChartCurrency) {
    struct Case {
        const char* what;
        CEOID account;
        double amount, rate;
        CEOID ownCurrency;  // the transaction's own currency; 0: the account's
        CEOID transferTo;   // the other side's account of a transfer
        CEOID chart;
        bool home;          // whether USD is the home currency
        double converted;
    };
    const Case cases[] = {
        {"same currency", kChecking, -10, 1, 0, 0, kUsd, true, -10},
        {"the rate as stated", kEuroSavings, -10, 1, 0, 0, kUsd, true, -12.5},
        {"the rate the other way round", kChecking, 10, 1, 0, 0, kEur, true, 8},
        {"an account that is gone converts as currency 0", 999, 10, 2, 0, 0, kEur, true, 20},
        {"a foreign amount at its rate, then the account's factor", kChecking, -8, 1.25, kEur, 0, kEur, true, -8},
        {"the giving side of a transfer between two currencies holds its own amount", kEuroSavings, -100, 1.25, 0,
         kChecking, kUsd, true, -125},
        {"a currency that is gone falls back to the home currency", kEuroSavings, -10, 1, 0, 0, 999, true, -12.5},
        {"without any currency nothing is converted", kEuroSavings, -10, 1, 0, 0, 0, false, -10},
    };
    for (const Case& c : cases) {
        ChartData data;
        // Only the last case clears this flag, so chart currency 0 has no home currency to fall
        // back on and the amount stays -10.
        if (!c.home) g_DataManager.currencies.GetAt(0)->home = 0;
        TransactionRecord& t = data.Add(c.account, c.amount);
        t.rate = c.rate;
        // The transaction's own currency replaces the account's stored currency that Add copied
        // in.
        if (c.ownCurrency) t.currencyId = c.ownCurrency - kStored;
        if (c.transferTo) {
            t.transferAccountObjectId = c.transferTo;
            t.transferAccountId = c.transferTo - kStored;
            // The receiving side, Checking, puts USD (stored id 1) on the transfer's other side.
            t.transferCurrencyId = g_DataManager.accounts.FindById(c.transferTo)->currencyId;
        }
        const ChartBucket total = Total(data, c.chart);
        EXPECT_DOUBLE_EQ(total.value, c.converted) << c.what;
        // A single transaction falls wholly into one of the two sums by its sign, so that sum
        // equals the value.
        EXPECT_DOUBLE_EQ(c.converted < 0 ? total.negativeSum : total.positiveSum, c.converted) << c.what;
        EXPECT_EQ(total.count, 1) << c.what;
    }
}

TEST(ChartModelTest, TemplatesAndRemovedEntriesAreNeverCounted) {
    ChartData data;
    data.Add(kChecking, -10, 1000, kFood, kGrocer);
    // Of the three -10, -20 and -40 entries, only the first should count: a nonzero template kind
    // and a zero object id each exclude an entry.
    data.Add(kChecking, -20, 1000, kFood, kGrocer).templateKind = 8;
    data.Add(kChecking, -40, 1000, kFood, kGrocer).objectId = 0;  // removed: its bucket stays empty
    const ChartBucket total = Total(data, kUsd);
    EXPECT_EQ(total.count, 1);
    EXPECT_DOUBLE_EQ(total.value, -10);

    // The slice aggregation must skip the same two entries for each of the three bucket kinds.
    for (LONG kind : {kBucketAccount, kBucketCategory, kBucketPayee}) {
        ChartModel model(64);
        model.AddFilter(TransactionFilter());
        AddBuckets(model, kind, {kind == kBucketAccount ? kChecking : kind == kBucketCategory ? kFood : kGrocer});
        model.AggregateSlices(data.List(), data.Splits(), kUsd);
        EXPECT_EQ(model.GetBucket(0)->count, 1) << "kind " << kind;
        EXPECT_DOUBLE_EQ(model.GetBucket(0)->value, -10) << "kind " << kind;
    }
}

// The dates are 100, 150 and 250. Filter [0,200] takes 100 and 150: 50 - 20 = 30. Filter [100,300]
// takes all three: 30 + (-8 × 1.25) = 20. This shows that both range ends are inclusive. Filter
// [300,400] takes none.
TEST(ChartModelTest, ATrendCountsATransactionInEveryBucketWhoseFilterItMatches) {
    ChartData data;
    data.Add(kChecking, 50, 100);
    data.Add(kChecking, -20, 150);
    data.Add(kEuroSavings, -8, 250);
    ChartModel model(64);
    for (auto [from, to] : {std::pair{0u, 200u}, std::pair{100u, 300u}, std::pair{300u, 400u}, std::pair{0u, 400u}}) {
        TransactionFilter filter;
        filter.tests = FilterDate;
        filter.dateFrom = from;
        filter.dateTo = to;
        model.AddFilter(filter);
    }
    // A filter with no bucket to pair with must be skipped without harm.
    for (int i = 0; i < 3; ++i) model.AddBucket(ChartBucket());  // the fourth filter has no bucket
    // The expected results show that aggregation resets a bucket before counting: value 0, count
    // 0, and firstDate back to its starting value.
    model.GetBucket(2)->value = 99;  // left over from an earlier aggregation
    model.AggregateTrend(data.List(), kUsd);

    const ChartBucket& first = *model.GetBucket(0);
    EXPECT_EQ(first.count, 2);
    EXPECT_DOUBLE_EQ(first.positiveSum, 50);
    EXPECT_DOUBLE_EQ(first.negativeSum, -20);
    EXPECT_DOUBLE_EQ(first.value, 30);
    EXPECT_EQ(first.firstDate, 100u);
    EXPECT_EQ(first.lastDate, 150u);
    const ChartBucket& second = *model.GetBucket(1);
    EXPECT_EQ(second.count, 3);
    EXPECT_DOUBLE_EQ(second.value, 20);
    EXPECT_EQ(second.lastDate, 250u);
    EXPECT_EQ(model.GetBucket(2)->count, 0);
    EXPECT_EQ(model.GetBucket(2)->value, 0.0);
    EXPECT_EQ(model.GetBucket(2)->firstDate, 0xFFFFFFFFu);
}

// Filter 0 ends at 500, so the -1000 entry dated 900 is left out. The second filter, which passes
// everything, would take it if it were used.
TEST(ChartModelTest, SlicesGoToTheFirstBucketOfTheirKeyAndOnlyFilterZeroCounts) {
    ChartData data;
    data.Add(kChecking, -10, 100, kFood, kGrocer);
    data.Add(kChecking, -30, 100, kRent, kLandlord);
    data.Add(kEuroSavings, -4, 100, kFood, kGrocer);
    data.Add(kChecking, -1000, 900, kFood, kGrocer);  // outside filter 0's range
    data.Add(kChecking, -7, 100, kFood, 0);         // no payee: no payee bucket takes it

    ChartModel model(64);
    TransactionFilter period;
    period.tests = FilterDate;
    period.dateTo = 500;
    model.AddFilter(period);
    model.AddFilter(TransactionFilter());  // a second filter is not used
    // Grocer appears twice, and only its first bucket collects: -10 + (-4 × 1.25) = -15 from two
    // entries.
    AddBuckets(model, kBucketPayee, {kGrocer, kLandlord, kGrocer});
    model.AggregateSlices(data.List(), data.Splits(), kUsd);
    EXPECT_DOUBLE_EQ(model.GetBucket(0)->value, -15);  // -10 and -4 EUR at 1.25
    EXPECT_EQ(model.GetBucket(0)->count, 2);
    EXPECT_DOUBLE_EQ(model.GetBucket(1)->value, -30);
    EXPECT_EQ(model.GetBucket(2)->count, 0) << "the second bucket of a key gets nothing";
}

// The -60 EUR transaction splits into Food -20, Rent -50 and Salary +10. Food gets -20 × 1.25 =
// -25, plus Checking's -5.
TEST(ChartModelTest, ASplitTransactionCountsEachRowUnderItsOwnCategoryAtItsRate) {
    ChartData data;
    TransactionRecord& split = data.Add(kEuroSavings, -60, 100, kRent);
    split.rate = 1.0;
    data.Split(split, {{kFood, -20}, {kRent, -50}, {kSalary, 10}});
    data.Add(kChecking, -5, 100, kFood);

    ChartModel model(64);
    model.AddFilter(TransactionFilter());
    AddBuckets(model, kBucketCategory, {kFood, kRent});  // an expense pie: no bucket for Salary
    model.AggregateSlices(data.List(), data.Splits(), kUsd);
    const ChartBucket& food = *model.GetBucket(0);
    EXPECT_DOUBLE_EQ(food.value, -25 - 5);  // -20 EUR at 1.25, and -5
    EXPECT_EQ(food.count, 2);
    const ChartBucket& rent = *model.GetBucket(1);
    // -50 × 1.25. Counting the whole transaction under its own Rent category would give -60 × 1.25
    // = -75.
    EXPECT_DOUBLE_EQ(rent.value, -62.5) << "the row, not the transaction's own category amount";
    EXPECT_DOUBLE_EQ(rent.negativeSum, -62.5);
    EXPECT_EQ(rent.count, 1);

    // An income row is counted on the positive side by its own sign.
    ChartModel income(64);
    income.AddFilter(TransactionFilter());
    AddBuckets(income, kBucketCategory, {kSalary});
    income.AggregateSlices(data.List(), data.Splits(), kUsd);
    // 10 EUR × 1.25, counted although the transaction itself is negative.
    EXPECT_DOUBLE_EQ(income.GetBucket(0)->positiveSum, 12.5);
    EXPECT_EQ(income.GetBucket(0)->count, 1);
}

// Income counts positive sums: P 30, Z 10 and N 5 make a total of 45, and T and E give no slice.
// Net income with drop keeps P 20, T 0.0002 and Z 0 over a total of 20.0002, and N is gone. Net
// expense keeps N with all of the -20 total, and Z is listed but not counted.
TEST(ChartModelTest, SharesListAndCountBucketsByTheChartType) {
    // Buckets by name: P nets positive, N negative, Z to exactly 0, T to almost nothing, E
    // counted nothing.
    struct Sums {
        const char* name;
        double positive, negative;
        LONG count;
    };
    const Sums sums[] = {{"P", 30, -10, 2}, {"N", 5, -25, 2}, {"Z", 10, -10, 2}, {"T", 0.0004, -0.0002, 2}, {"E", 0, 0, 0}};
    struct Slice {
        std::string name;
        double value;
        DWORD flags;
        double share;
    };
    struct Case {
        const char* type;
        bool net, income, drop;
        std::vector<Slice> slices;  // in order; equal values may swap
    };
    const DWORD both = kBucketListed | kBucketCounted;
    const Case cases[] = {
        {"Income", false, true, false, {{"P", 30, both, 30.0 / 45}, {"Z", 10, both, 10.0 / 45}, {"N", 5, both, 5.0 / 45}}},
        {"Expense", false, false, false, {{"N", -25, both, 25.0 / 45}, {"P", -10, both, 10.0 / 45}, {"Z", -10, both, 10.0 / 45}}},
        {"Net income", true, true, true, {{"P", 20, both, 20 / 20.0002}, {"T", 0.0002, both, 0.0002 / 20.0002}, {"Z", 0, both, 0}}},
        {"Net expense", true, false, true, {{"N", -20, both, 1.0}, {"Z", 0, kBucketListed, 0}}},
    };
    for (const Case& c : cases) {
        ChartModel model(64);
        for (const Sums& s : sums) {
            ChartBucket bucket;
            // The key is the name's first letter, which lets the loop below find a slice's
            // expectations from the bucket alone.
            bucket.key = static_cast<CEOID>(s.name[0]);
            bucket.positiveSum = s.positive;
            bucket.negativeSum = s.negative;
            // The net is only a starting value. ComputeShares rewrites it by chart type, so Income
            // turns P into 30.
            bucket.value = s.positive + s.negative;
            bucket.count = s.count;
            model.AddBucket(bucket);
        }
        model.ComputeShares(c.net, c.income, c.drop);
        ASSERT_EQ(model.GetBucketCount(), static_cast<int>(c.slices.size())) << c.type;
        for (int i = 0; i < model.GetBucketCount(); ++i) {
            const ChartBucket& b = *model.GetBucket(i);
            const Slice& expected = c.slices[i];
            // Equal values may come in either order: compare by the value, find by the key.
            EXPECT_NEAR(b.value, expected.value, 1e-12) << c.type << " slice " << i;
            const Slice* named = nullptr;
            for (const Slice& s : c.slices)
                if (s.name[0] == static_cast<char>(b.key)) named = &s;
            ASSERT_NE(named, nullptr) << c.type << " slice " << i;
            EXPECT_EQ(b.flags, named->flags) << c.type << " " << named->name;
            EXPECT_NEAR(b.share, named->share, 1e-12) << c.type << " " << named->name;
        }
    }
}

TEST(ChartModelTest, AShareTotalOfZeroLeavesTheSharesAsTheyWere) {
    ChartModel model(64);
    ChartBucket bucket;
    bucket.key = 1;
    bucket.positiveSum = 10;
    bucket.negativeSum = -10;
    bucket.count = 2;
    model.AddBucket(bucket);
    // +10 and -10 net to 0, so the share total is 0. The bucket stays listed and counted, and its
    // share remains 0.
    model.ComputeShares(true, true, true);
    ASSERT_EQ(model.GetBucketCount(), 1);
    EXPECT_EQ(model.GetBucket(0)->flags, kBucketListed | kBucketCounted);
    EXPECT_EQ(model.GetBucket(0)->share, 0.0);

    ChartModel empty(64);
    AddBuckets(empty, kBucketAccount, {kChecking});
    empty.ComputeShares(true, false, true);
    // A bucket that counted no transactions is dropped when drop is set.
    EXPECT_EQ(empty.GetBucketCount(), 0) << "an account that counted nothing is dropped";
}

TEST(ChartModelTest, ChartColoursRunThroughRedGreenAndBlueAndRepeatAfter192) {
    const std::pair<int, COLORREF> cases[] = {
        {0, 0x0000FF}, {1, 0x00FF00}, {2, 0xFF0000}, {3, 0x0000BF}, {12, 0x0040FF}, {191, 0x3FC0C0}, {192, 0x0000FF},
    };
    // COLORREF holds red in its low byte, so 0x0000FF, 0x00FF00 and 0xFF0000 are red, green and
    // blue. Index 192 gives index 0's colour again.
    for (auto [index, colour] : cases) EXPECT_EQ(GetChartColour(index, 64), colour) << index;
}

TEST(ChartModelTest, ArraysGrowByTheStepAndKeepWhatTheyHeld) {
    ChartModel model(64);
    for (int i = 0; i < 65; ++i) {
        ChartBucket bucket;
        bucket.key = static_cast<CEOID>(i + 1);
        model.AddBucket(bucket);
        TransactionFilter filter;
        filter.dateFrom = static_cast<DWORD>(i);
        model.AddFilter(filter);
    }
    // The model was built with 64, and the 65th add of each kind grows capacity from 64 to 128.
    EXPECT_EQ(model.GetBucketCapacity(), 128);
    EXPECT_EQ(model.GetFilterCapacity(), 128);
    EXPECT_EQ(model.GetBucket(0)->key, 1u);
    EXPECT_EQ(model.GetBucket(64)->key, 65u);
    EXPECT_EQ(model.GetFilter(63)->dateFrom, 63u);
    // Index 65 is one past the 65 buckets, and index -1 lies below the first, so both give null.
    EXPECT_EQ(model.GetBucket(65), nullptr);
    EXPECT_EQ(model.GetFilter(-1), nullptr);
    model.Reset();
    EXPECT_EQ(model.GetBucketCount(), 0);
    // Reset empties the arrays but keeps the grown capacity.
    EXPECT_EQ(model.GetBucketCapacity(), 128);
    EXPECT_EQ(model.GetBucket(0), nullptr);
}
