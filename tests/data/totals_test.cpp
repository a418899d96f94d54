// Balances and totals over the transaction list: the period's bounds, states, conversion into
// the home currency, split rows, templates and transfers between currencies.
#include "data/data_test.h"

#include <algorithm>
#include <iterator>

namespace {

using TotalsTest = DataTest;

// The reload with these flags recomputes the totals for the new bounds. The last test shows that
// it keeps the same entries.
void SetPeriod(DWORD start, DWORD end) {
    g_DisplayState.periodStart = start;
    g_DisplayState.periodEnd = end;
    g_DataManager.Reload(false, true);
}

}  // namespace

// The start date is counted inside the period and the end date is not. The trace is: -1 (start-1)
// falls before the period. -2, -4 and -8 fall inside it, for a count of 3 and a sum of -14. -16 at
// the end date counts only toward the all-time totals, which come to 5 entries and a sum of -31.
TEST_F(TotalsTest, ThePeriodIncludesItsStartAndExcludesItsEnd) {
    AccountRecord account = AddAccount(L"Checking");
    const DWORD start = Hours(2026, 3, 1), end = Hours(2026, 4, 1);
    TransactionRecord before = Transaction(account, -1, start - 1);
    TransactionRecord atStart = Transaction(account, -2, start);
    atStart.state = kStateCleared;
    TransactionRecord inside = Transaction(account, -4, start + 100);
    inside.state = kStateReconciled;
    TransactionRecord pending = Transaction(account, -8, end - 1);
    TransactionRecord atEnd = Transaction(account, -16, end);
    for (const TransactionRecord& t : {before, atStart, inside, pending, atEnd}) Add(t);
    SetPeriod(start, end);
    const AccountRecord& totals = *g_DataManager.accounts.FindById(account.objectId);
    EXPECT_EQ(totals.countBefore, 1u);
    EXPECT_EQ(totals.sumBefore, -1.0);
    EXPECT_EQ(totals.countInPeriod, 3u);
    EXPECT_EQ(totals.sumInPeriod, -14.0);
    // The cleared, reconciled and pending sums take the period entries of each state one by one:
    // -2, -4 and -8.
    EXPECT_EQ(totals.periodCleared, -2.0);
    EXPECT_EQ(totals.periodReconciled, -4.0);
    EXPECT_EQ(totals.periodPending, -8.0);
    EXPECT_EQ(totals.countAll, 5u);
    EXPECT_EQ(totals.sumAll, -31.0);
    EXPECT_EQ(totals.lastDate, end);
    // The category sum for category 0 counts both bounds, so -2-4-8-16 = -30. Only the -1 before
    // start is left out.
    EXPECT_DOUBLE_EQ(g_DataManager.transactions.SumExpenseForCategory(0, start, end, g_DataManager.allSplits), -30.0)
        << "both dates count in the category sums";
}

// An amount of -100 at rate 1.5 comes to -150 in the account, and the category and the payee take
// the same -150.
TEST_F(TotalsTest, AForeignAmountEntersItsAccountAndCategoryAtTheRate) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord food = AddCategory(L"Food");
    TransactionRecord t = Transaction(account, -100, Hours(2026, 5, 1), &food);
    t.currencyId = Eur();
    t.rate = 1.5;
    t.payee = L"Bistro";
    Add(t);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(account.objectId)->sumAll, -150.0);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(food.objectId)->sumAll, -150.0);
    EXPECT_DOUBLE_EQ(g_DataManager.payees.GetAt(0)->sumAll, -150.0);
}

// The pounds are booked at 0.5, so the euro account gets -20 × 0.5 = -10. The category and the
// payee take those -10 euros at the euro-to-dollar rate of 1.1, which gives -11. The
// pound-to-dollar rate of 1.3 is not used.
TEST_F(TotalsTest, CategoryAndPayeeTotalsConvertFromTheAccountsCurrencyOnce) {
    const DWORD gbp = CurrencyId(L"GBP");
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Eur(), 1, Usd(), 1.1)));
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(gbp, 1, Usd(), 1.3)));
    g_DataManager.Reload(true, false);
    AccountRecord euros = AddAccount(L"Euros", L"Bank", Eur());
    CategoryRecord travel = AddCategory(L"Travel");
    TransactionRecord t = Transaction(euros, -20, Hours(2026, 5, 1), &travel);
    t.currencyId = gbp;  // paid in pounds, booked in euros at 0.5
    t.rate = 0.5;
    t.payee = L"Ferry";
    Add(t);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(euros.objectId)->sumAll, -10.0);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(travel.objectId)->sumAll, -11.0);
    EXPECT_DOUBLE_EQ(g_DataManager.payees.GetAt(0)->sumAll, -11.0);
}

// Across the account, the category and the rows, the whole transaction is -100 × 1.5 = -150 euros.
// Each split row is converted the same way: first by the entry's rate 1.5, then from euros at 1.1.
TEST_F(TotalsTest, SplitRowsCountUnderTheirOwnCategoriesConvertedLikeTheRest) {
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Eur(), 1, Usd(), 1.1)));
    g_DataManager.Reload(true, false);
    AccountRecord euros = AddAccount(L"Euros", L"Bank", Eur());
    CategoryRecord a = AddCategory(L"A");
    CategoryRecord b = AddCategory(L"B");
    TransactionRecord t = Transaction(euros, -100, Hours(2026, 5, 1));
    t.rate = 1.5;
    t = Add(t);
    SplitTable rows;
    // The rows are added with the category check and get the transaction's id only when
    // SetTransactionId is called.
    for (auto [category, amount] : {std::pair{a.storedId, -60.0}, {b.storedId, -40.0}}) {
        SplitRecord row;
        row.categoryId = category;
        row.amount = amount;
        rows.Add(row, true);
    }
    rows.SetTransactionId(t.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    g_DataManager.Reload(false, true);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(euros.objectId)->sumAll, -150.0);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(a.objectId)->sumAll, -60 * 1.5 * 1.1);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(b.objectId)->sumAll, -40 * 1.5 * 1.1);
    // A split entry counts once for category A, even though A's total comes only from its row.
    EXPECT_EQ(g_DataManager.categories.FindById(a.objectId)->countAll, 1u);
}

// A template (templateKind 1) adds nothing to its account's count. It still gives its category and
// payee -500, and it gives the category its date as the last date.
TEST_F(TotalsTest, ATemplateCountsForItsCategoryAndPayeeButNotItsAccount) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord rent = AddCategory(L"Rent");
    TransactionRecord t = Transaction(account, -500, Hours(2026, 5, 1), &rent);
    t.templateKind = 1;
    t.payee = L"Landlord";
    Add(t);
    EXPECT_EQ(g_DataManager.accounts.FindById(account.objectId)->countAll, 0u);
    EXPECT_EQ(g_DataManager.categories.FindById(rent.objectId)->sumAll, -500.0);
    EXPECT_EQ(g_DataManager.payees.GetAt(0)->sumAll, -500.0);
    EXPECT_EQ(g_DataManager.categories.FindById(rent.objectId)->lastDate, t.date);
}

namespace {

// The account's totals as the list gives them, summed here entry by entry in list order.
void ExpectAccountTotals(const TransactionList& list, const AccountRecord& account, DWORD start, DWORD end) {
    // When a check fails, the trace names the account, because this helper runs once per account.
    SCOPED_TRACE(testing::Message() << "account " << account.storedId);
    DWORD countBefore = 0, countInPeriod = 0, countAll = 0, lastDate = 0;
    double sumBefore = 0.0, sumInPeriod = 0.0, sumAll = 0.0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TransactionRecord& t = *list.GetAt(i);
        // Entries with object id 0, templates and the entries of other accounts are left out, just
        // as the totals are expected to leave them out.
        if (t.objectId == 0 || t.templateKind != 0 || t.accountObjectId != account.objectId) continue;
        const double value = t.AccountAmount();
        // This splits the entries into those before start and those in [start, end). Entries on or
        // after end still count toward the all-time totals and the last date.
        if (t.date < start) {
            ++countBefore;
            sumBefore += value;
        } else if (t.date < end) {
            ++countInPeriod;
            sumInPeriod += value;
        }
        ++countAll;
        sumAll += value;
        lastDate = std::max(lastDate, t.date);
    }
    EXPECT_EQ(account.countBefore, countBefore);
    EXPECT_EQ(account.countInPeriod, countInPeriod);
    EXPECT_EQ(account.countAll, countAll);
    // The sums are compared exactly. Because 1e16 + 1.0 rounds back to 1e16 in a double, A's first
    // three amounts give 0 or 1 depending on the order in which they are added. Exact equality
    // therefore checks that the totals are summed in list order.
    EXPECT_EQ(account.sumBefore, sumBefore);
    EXPECT_EQ(account.sumInPeriod, sumInPeriod);
    EXPECT_EQ(account.sumAll, sumAll);
    EXPECT_EQ(account.lastDate, lastDate);
}

}  // namespace

TEST_F(TotalsTest, AccountTotalsAreComputedAfreshAfterEveryKindOfChange) {
    const AccountRecord a = AddAccount(L"A");
    const AccountRecord b = AddAccount(L"B");
    AccountRecord late = AddAccount(L"Late");
    AccountList& accounts = g_DataManager.accounts;
    accounts.RemoveById(late.objectId);
    // The list of each case (stored ids 500 on): A's first three amounts give another sum in
    // another order.
    struct Row {
        const AccountRecord* account;
        double amount;
        int month;
        SHORT templateKind;
    };
    // The rows get stored ids 500 to 507 in this order. Row 504 is B's 20.0 in February, 505 is
    // B's -3.0 in May, 503 is A's -5.0 in April, and 506 is B's template.
    const Row rows[] = {{&a, 1e16, 3, 0}, {&a, -1e16, 2, 0}, {&a, 1.0, 1, 0},   {&a, -5.0, 4, 0},
                        {&b, 20.0, 2, 0}, {&b, -3.0, 5, 0},  {&b, -100.0, 3, 1}, {&late, 7.5, 4, 0}};
    struct Period {
        DWORD start;
        DWORD end;
    };
    struct Case {
        const char* change;
        void (*apply)(TransactionList& list, AccountList& accounts, Period& period, AccountRecord& late);
    } cases[] = {
        {"an entry added",
         [](TransactionList& list, AccountList&, Period&, AccountRecord&) {
             // This copy of 505 gets a new object id and another amount, so the list holds one
             // more entry for B.
             TransactionRecord t = *list.FindByStoredId(505);
             t.objectId = 999;
             t.amount = -4.0;
             list.Add(t, false);
         }},
        {"an entry updated",
         [](TransactionList& list, AccountList&, Period&, AccountRecord&) {
             TransactionRecord t = *list.FindByStoredId(505);
             t.amount *= 10;
             list.Update(t, false);
         }},
        {"an entry replaced",
         [](TransactionList& list, AccountList&, Period& period, AccountRecord&) {
             const TransactionRecord* entry = list.FindByStoredId(503);
             TransactionRecord t = *entry;
             // Entry 503 (A, April) moves from inside the period to before it, so A's sums have to
             // move between before and in period.
             t.date = period.start - 1;
             list.UpdateEntry(entry, t);
         }},
        {"an entry removed",
         [](TransactionList& list, AccountList&, Period&, AccountRecord&) {
             list.MarkRemoved(list.FindByStoredId(504)->objectId, false);
         }},
        {"the list cleared", [](TransactionList& list, AccountList&, Period&, AccountRecord&) { list.Clear(); }},
        {"the list sorted in another order",
         [](TransactionList& list, AccountList&, Period&, AccountRecord&) {
             list.sortField = kSortByAmount;
             list.Sort();
         }},
        {"another period", [](TransactionList&, AccountList&, Period& period, AccountRecord&) { period.start -= 24 * 31; }},
        {"the totals reset", [](TransactionList&, AccountList& accounts, Period&, AccountRecord&) { accounts.ResetTotals(); }},
        {"an account replaced by a copy with other totals",
         [](TransactionList& list, AccountList& accounts, Period&, AccountRecord&) {
             AccountRecord copy(*accounts.FindById(list.FindByStoredId(504)->accountObjectId));
             // The copy has a false total. The second compute must overwrite it and not add onto
             // it.
             copy.sumAll = 12345.0;
             accounts.Update(copy.objectId, copy);
         }},
        {"an account added", [](TransactionList&, AccountList& accounts, Period&, AccountRecord& late) { accounts.Add(late); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TransactionList list;
        for (size_t n = 0; n < std::size(rows); ++n) {
            TransactionRecord t = Transaction(*rows[n].account, rows[n].amount, Hours(2026, rows[n].month, 1));
            // The object ids run from 900 and the stored ids from 500. This lets the cases find
            // rows by stored id while their object ids stay nonzero.
            t.objectId = 900 + static_cast<CEOID>(n);
            t.storedId = 500 + static_cast<DWORD>(n);
            t.templateKind = rows[n].templateKind;
            list.Add(t, false);
        }
        list.Sort();
        Period period{Hours(2026, 2, 1), Hours(2026, 5, 1)};
        // The first compute fills the totals before the change. The second has to produce the
        // totals of the changed list whatever the first left behind.
        list.ComputeAccountTotals(period.start, period.end, accounts);
        c.apply(list, accounts, period, late);
        list.ComputeAccountTotals(period.start, period.end, accounts);
        // Every account in storage is checked, late included when the case added it, against sums
        // taken over the list as it stands now.
        for (int i = 0; i < accounts.GetCount(false); ++i)
            ExpectAccountTotals(list, *accounts.GetAtStorage(i, false), period.start, period.end);
        accounts.RemoveById(late.objectId);
    }
}

// Misc income is 30 at the first date plus 12 at the last date. The 99 one hour later is left out.
// The split entry names Misc, but its own -10 is not counted: only its rows are, times 2. Misc
// gets +4 × 2 = 8 as income, and Other gets -14 × 2 = -28 as expense. That gives 30 + 12 + 8 = 50.
TEST_F(TotalsTest, CategorySumsTakeTheSignedAmountsBetweenTwoDates) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord misc = AddCategory(L"Misc");
    CategoryRecord other = AddCategory(L"Other");
    const DWORD first = Hours(2026, 6, 1), last = Hours(2026, 6, 30);
    Add(Transaction(account, 30, first, &misc));
    Add(Transaction(account, 12, last, &misc));
    Add(Transaction(account, 99, last + 1, &misc));
    Add(Transaction(account, -7, first + 5, &misc));
    // A split entry at rate 2 that still names Misc itself: only its rows count, each under its
    // own category and times the rate.
    TransactionRecord split = Transaction(account, -10, first + 24, &misc);
    split.rate = 2.0;
    split = Add(split);
    SplitTable rows;
    FillSplits(rows, split.storedId, {{other.storedId, -14.0}, {misc.storedId, 4.0}});
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    const TransactionList& list = g_DataManager.transactions;
    const SplitTable& splits = g_DataManager.allSplits;
    EXPECT_DOUBLE_EQ(list.SumIncomeForCategory(misc.storedId, first, last, splits), 50.0);
    EXPECT_DOUBLE_EQ(list.SumExpenseForCategory(misc.storedId, first, last, splits), -7.0);
    EXPECT_DOUBLE_EQ(list.SumExpenseForCategory(other.storedId, first, last, splits), -28.0);
    // A range from first to first holds only the +30 income, so the expense sum is 0.
    EXPECT_DOUBLE_EQ(list.SumExpenseForCategory(misc.storedId, first, first, splits), 0.0);
    // A category with no entries sums to 0.
    EXPECT_DOUBLE_EQ(list.SumIncomeForCategory(misc.storedId + 1000, first, last, splits), 0.0);
}

TEST_F(TotalsTest, AnEmptyListGivesZeroTotals) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord misc = AddCategory(L"Misc");
    g_DataManager.Reload(false, true);
    EXPECT_EQ(g_DataManager.accounts.FindById(account.objectId)->sumAll, 0.0);
    EXPECT_EQ(g_DataManager.categories.FindById(misc.objectId)->countAll, 0u);
}

// The side on the euro account has currency dollars and transfer currency euros. The dollar
// account therefore moves -100 in dollars, and the euro account moves +100 × 0.9 = 90.
TEST_F(TotalsTest, EachSideOfATransferBetweenCurrenciesMovesInItsOwnCurrency) {
    AccountRecord dollars = AddAccount(L"Dollars");
    AccountRecord euros = AddAccount(L"Euros", L"Bank", Eur());
    // 100 dollars sent from the dollar account: 0.9 euros per dollar arrive on the euro account.
    TransactionRecord main = Transfer(dollars, euros, 100, Hours(2026, 7, 1));
    main.accountObjectId = euros.objectId;
    main.accountId = euros.storedId;
    main.transferAccountObjectId = dollars.objectId;
    main.transferAccountId = dollars.storedId;
    main.currencyId = Usd();
    main.transferCurrencyId = Eur();
    main.rate = 0.9;
    Add(main, true);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(dollars.objectId)->sumAll, -100.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(euros.objectId)->sumAll, 90.0);

    // After the reload, the totals read back from the store match those computed when the entry
    // was added, and the two sides are linked again.
    g_DataManager.Reload(true, false);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(dollars.objectId)->sumAll, -100.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(euros.objectId)->sumAll, 90.0);
    const TransactionRecord* side = g_DataManager.transactions.GetAt(0);
    EXPECT_NE(side->partnerObjectId, 0u) << "the sides are still partners";

    // Written without their stored link, two sides between currencies still match at load.
    TransactionRecord one = Transfer(dollars, euros, -40, Hours(2026, 7, 2));
    one.transferCurrencyId = Eur();
    one.rate = 0.9;
    TransactionRecord other = one;
    other.accountObjectId = euros.objectId;
    other.accountId = euros.storedId;
    other.transferAccountObjectId = dollars.objectId;
    other.transferAccountId = dollars.storedId;
    other.amount = 40;
    // Both sides are added with false and stored without a link. The reload must pair them on its
    // own.
    one = Add(one, false);
    Add(other, false);
    g_DataManager.Reload(true, false);
    EXPECT_NE(g_DataManager.transactions.FindByStoredId(one.storedId)->partnerObjectId, 0u);
    // The euro account now holds 90 from the first transfer plus 40 × 0.9 = 36 from the second,
    // which is 126.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(euros.objectId)->sumAll, 126.0);
}

// Within one currency nothing is converted: a transfer an earlier version stored with another
// rate than 1 moves its amount whole, as both its rows show it.
TEST_F(TotalsTest, ATransferInOneCurrencyMovesBothSidesByItsAmountWhateverItsRate) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    TransactionRecord t = Transfer(a, b, -30, Hours(2026, 7, 1));
    // The rate of 2.0 is ignored because both accounts share one currency: A moves -30 and B moves
    // +30.
    t.rate = 2.0;
    Add(t, true);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(a.objectId)->sumAll, -30.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(b.objectId)->sumAll, 30.0);
}

TEST_F(TotalsTest, AReloadWithoutTablesOnlyRecomputesForTheCurrentPeriod) {
    AccountRecord account = AddAccount(L"Checking");
    Add(Transaction(account, -5, Hours(2026, 1, 10)));
    const int count = g_DataManager.transactions.GetCount();
    // The entry on 10 January falls before the new period. The entry count does not change, so the
    // reload recomputes the totals without reading the entries again.
    SetPeriod(Hours(2026, 2, 1), Hours(2026, 3, 1));
    EXPECT_EQ(g_DataManager.transactions.GetCount(), count);
    EXPECT_EQ(g_DataManager.accounts.FindById(account.objectId)->countBefore, 1u);
    EXPECT_EQ(g_DataManager.accounts.FindById(account.objectId)->countInPeriod, 0u);
}
