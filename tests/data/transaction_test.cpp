// Transactions: the list's sort and views, transfers with their partners, and the data
// manager's transaction operations on a real location.
#include "data/data_test.h"

#include <data/BulkWriteScope.h>

#include <algorithm>
#include <vector>

namespace {

using TransactionTest = DataTest;

// A list of entries, each with an object id, a stored id, a date and the given fields.
struct Entry {
    // Fill also derives the object id from this field (1000 + storedId), so expected orders can be
    // written in stored ids alone.
    DWORD storedId;
    DWORD date;
    WORD state;
    double amount;
    const wchar_t* payee;
    // When set, Fill gives the record object id 0, which the sort tests below expect to end up
    // after every live entry.
    bool empty;
};

// Sorts in place under whatever sortField and sortDirection the list holds at the time, then reads
// stored ids by position, so each case compares one vector against its expected order.
std::vector<DWORD> SortedIds(TransactionList& list) {
    list.Sort();
    std::vector<DWORD> ids;
    for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->storedId);
    return ids;
}

// Clears first, so calling it again on the same list replaces the entries rather than adding to
// them, while the list's sort settings are set by the caller. Every record gets rate 1.0.
void Fill(TransactionList& list, const std::vector<Entry>& entries) {
    list.Clear();
    for (const Entry& e : entries) {
        TransactionRecord t;
        // Stored id 4 gives object id 1004, or 0 when the entry is marked empty.
        t.objectId = e.empty ? 0 : 1000 + e.storedId;
        t.storedId = e.storedId;
        t.date = e.date;
        t.state = e.state;
        t.amount = e.amount;
        t.rate = 1.0;
        t.payee = e.payee;
        list.Add(t, false);
    }
}

}  // namespace

TEST_F(TransactionTest, TheListSortsByItsFieldAndDirectionWithEmptyEntriesLast) {
    const std::vector<Entry> entries = {
        {1, 100, 'P', -5.0, L"b", false}, {2, 300, 'X', 7.5, L"a", false}, {3, 100, '*', 2.0, L"c", false},
        {4, 200, 'P', -9.0, L"a", true},  {5, 300, '*', 0.5, L"B", false},
    };
    // Traced for date descending: dates 300 hold ids 2 and 5, dates 100 hold 1 and 3, and id 4 is
    // empty. Ties fall to the larger stored id, giving 5, 2, 3, 1 and then 4. The payee row
    // expects L"B" ahead of L"a", so the payee order it checks is not case-folded.
    struct Case {
        LONG field;
        LONG direction;
        std::vector<DWORD> order;
    } cases[] = {
        {kSortByDate, kSortDescending, {5, 2, 3, 1, 4}},
        {kSortByDate, kSortAscending, {1, 3, 2, 5, 4}},
        {kSortByState, kSortAscending, {3, 5, 1, 2, 4}},
        {kSortByAmount, kSortDescending, {2, 3, 5, 1, 4}},
        {kSortByPayee, kSortAscending, {5, 2, 1, 3, 4}},
        {kSortByDate, 1, {1, 2, 3, 4, 5}},
    };
    // Each case builds a fresh list, so no order left by an earlier case can carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " direction " << c.direction);
        TransactionList list;
        Fill(list, entries);
        list.sortField = c.field;
        list.sortDirection = c.direction;
        // Direction 1 is a raw number here. The order in the table for this row is never compared:
        // the list is refilled with the empty entry moved to the end, and the expected order is
        // written out below.
        if (c.direction == 1) {
            // With every key equal nothing moves but the empty entry, which stays last.
            Fill(list, {entries[0], entries[1], entries[2], entries[4], entries[3]});
            EXPECT_EQ(SortedIds(list), (std::vector<DWORD>{1, 2, 3, 5, 4}));
            continue;
        }
        EXPECT_EQ(SortedIds(list), c.order);
    }
}

TEST_F(TransactionTest, ALoadedListInNoOrderSortsByDateAndStoredIdWithEmptyEntriesLast) {
    // As a load hands them over: many entries in the order of the file, dates shared, a few
    // empty; small keys, keys as wide as real dates and stored ids grow, and keys from one end
    // of the range to the other.
    for (DWORD wide : {0u, 1u, 2u}) {
        std::vector<Entry> entries;
        for (DWORD n = 0; n < 600; ++n) {
            // 37 and 600 share no factor, so n from 0 to 599 gives each stored id from 1 to 600
            // once, in scrambled order. Dates take only the five values 100 to 104, so most ties
            // fall to the stored id. For example, n = 1 gives stored id 38 and date 102.
            DWORD storedId = (n * 37) % 600 + 1, date = 100 + (n * 7) % 5;
            // The multiplied ids stay below 2^32 and stay distinct. The date yields five steps
            // times three high offsets, so there are fifteen distinct dates, the largest being
            // 35014436.
            if (wide == 1) storedId = storedId * 65599 + 0x01000000u, date = 1100000 + ((n * 7) % 5) * 90001 + (n % 3) * 0x01000000u;
            // Odd n take ids just under 0xFFFFFFFF and even n take 1 to 600, so the ids stay
            // unique. Dates sit at 0 to 4 or at the top five values of the range, so keys span
            // both ends of DWORD.
            if (wide == 2) storedId = n % 2 ? 0xFFFFFFFFu - n : n + 1, date = n % 3 ? n % 5 : 0xFFFFFFFFu - n % 5;
            // n % 13 == 4 marks n = 4, 17, …, 589 as empty. That is 46 entries, which leaves 554
            // live.
            entries.push_back({storedId, date, 'P', 1.0, L"p", n % 13 == 4});
        }
        for (LONG direction : {kSortDescending, kSortAscending}) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " wide " << wide);
            TransactionList list;
            list.sortField = kSortByDate;
            list.sortDirection = direction;
            // The sort settings are set before Fill, and Fill's Clear is expected to leave them in
            // place for SortedIds.
            Fill(list, entries);
            std::vector<Entry> expected = entries;
            // This builds the reference order: live entries before empty ones, then date, then
            // stored id, both in the case's direction. Two empty entries compare equal here,
            // because stable_sort only needs the live prefix to be exact.
            std::stable_sort(expected.begin(), expected.end(), [&](const Entry& a, const Entry& b) {
                if (a.empty != b.empty) return b.empty;
                if (a.empty) return false;
                bool below = a.date != b.date ? a.date < b.date : a.storedId < b.storedId;
                bool above = a.date != b.date ? a.date > b.date : a.storedId > b.storedId;
                return direction == kSortAscending ? below : above;
            });
            std::vector<DWORD> ids = SortedIds(list);
            std::vector<DWORD> expectedIds;
            for (const Entry& e : expected) expectedIds.push_back(e.storedId);
            // The empty entries are last; among themselves they have no order.
            size_t live = static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.empty; }));
            // Only the live prefix is compared position by position, because the empty entries may
            // come in any order.
            EXPECT_EQ(std::vector<DWORD>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(live)),
                      std::vector<DWORD>(expectedIds.begin(), expectedIds.begin() + static_cast<std::ptrdiff_t>(live)));
            // Every position past the live prefix must hold an entry whose object id is 0.
            for (size_t i = live; i < ids.size(); ++i) EXPECT_EQ(list.GetAt(static_cast<int>(i))->objectId, 0u);
        }
    }
}

// Past its small blocks a list grows by large ones: the entries there are kept in order, found,
// rewritten and removed as any others, a fill that fails there hands its slot out again, and a
// run that brings large blocks hands them over whole.
TEST_F(TransactionTest, AListPastItsSmallBlocksKeepsEveryEntry) {
    // This is one entry more than kLargeStep plus kGrowStep, so both the list and the run have to
    // reach past those steps.
    const DWORD count = static_cast<DWORD>(TransactionBlocks::kLargeStep + TransactionBlocks::kGrowStep + 1);
    // The filler sets the object id, stored id and payee text from id and reports success.
    // AddFilled returns true for it.
    auto fill = [](DWORD id) {
        return [id](TransactionRecord& t) {
            t.objectId = id;
            t.storedId = id;
            t.payee = CeString(std::to_wstring(id).c_str());
            return true;
        };
    };
    TransactionList list;
    TransactionRun run;
    for (DWORD id = 1; id <= count; ++id) {
        ASSERT_TRUE(list.AddFilled(fill(id)));
        // The run gets ids count+1 to 2·count, interleaved with the list's own adds, so the two
        // containers grow in step.
        ASSERT_TRUE(run.AddFilled(fill(count + id)));
    }
    // This filler reports failure after writing an object id. AddFilled must return false and
    // leave no entry, so the next add takes the same slot.
    EXPECT_FALSE(list.AddFilled([](TransactionRecord& t) {
        t.objectId = 7;
        return false;
    }));
    // Stored id 2·count+1 must land directly after id count, in the slot the failed fill gave
    // back.
    ASSERT_TRUE(list.AddFilled(fill(count + count + 1)));
    // Append hands the whole run over behind the list's own entries. After this the run is
    // moved-from and is not used again.
    list.Append(std::move(run));
    ASSERT_EQ(list.GetCount(), static_cast<int>(2 * count + 1));
    for (int i = 0; i < list.GetCount(); ++i) {
        // For count = 5, positions 0 to 4 hold ids 1 to 5 and position 5 holds 11. Positions 6 to
        // 10 hold 6 to 10, because run id count+j sits at position count+j.
        const DWORD id = i < static_cast<int>(count) ? static_cast<DWORD>(i + 1) : i == static_cast<int>(count) ? 2 * count + 1 : static_cast<DWORD>(i);
        ASSERT_EQ(list.GetAt(i)->storedId, id) << i;
        ASSERT_STREQ(list.GetAt(i)->payee.GetText(), std::to_wstring(id).c_str()) << i;
    }
    // count is the last entry the list filled itself, and 2·count is the last entry the run
    // brought. Each is found, rewritten through its own pointer, and then removed.
    for (const DWORD id : {count, 2 * count}) {
        const TransactionRecord* entry = list.FindById(id);
        ASSERT_NE(entry, nullptr);
        TransactionRecord changed;
        // The copy is assigned from the list's entry, so UpdateEntry receives the same ids
        // together with the new amount.
        changed = *entry;
        changed.amount = 5.0;
        EXPECT_TRUE(list.UpdateEntry(entry, changed));
        EXPECT_EQ(list.FindById(id)->amount, 5.0);
        // After MarkRemoved, FindById must no longer return the entry.
        list.MarkRemoved(id, false);
        EXPECT_EQ(list.FindById(id), nullptr);
    }
    // 2·count+1 entries less the two removed leaves 2·count−1 live.
    EXPECT_EQ(list.CountLive(), static_cast<int>(2 * count - 1));
}

TEST_F(TransactionTest, RunsAppendedInOrderSortByTheKeysTheyBroughtUntilAnEntryChanges) {
    // Runs as a load builds them; a run holding an empty entry sorts as any list does, with the
    // empty entry last.
    auto runOf = [](std::vector<std::pair<DWORD, DWORD>> idsAndDates, bool withEmpty) {
        TransactionRun run;
        for (const auto& [storedId, date] : idsAndDates) {
            const DWORD id = storedId, when = date;
            // Structured bindings cannot be named in a lambda capture before C++20, so the loop
            // copies them into plain locals, which the lambda then takes by reference.
            run.AddFilled([&](TransactionRecord& t) {
                // Only when withEmpty is set does stored id 2 get object id 0, making it the empty
                // entry.
                t.objectId = withEmpty && id == 2 ? 0 : 1000 + id;
                t.storedId = id;
                t.date = when;
                return true;
            });
        }
        return run;
    };
    auto ids = [](const TransactionList& list) {
        std::vector<DWORD> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i)->storedId);
        return out;
    };
    for (bool withEmpty : {false, true}) {
        SCOPED_TRACE(withEmpty);
        TransactionList list;
        list.Append(runOf({{1, 50}, {2, 10}, {3, 30}}, withEmpty));
        list.Append(runOf({{4, 20}, {5, 30}}, false));
        // This sort uses the list's default field and direction. Dates go newest first: 50, then
        // 30, shared by 5 and 3 with the larger stored id first, then 20 and 10. The empty id 2 is
        // last either way.
        list.Sort();
        EXPECT_EQ(ids(list), (std::vector<DWORD>{1, 5, 3, 4, 2}));
        list.sortDirection = kSortAscending;
        list.Sort();
        // Ascending without the empty entry gives dates 10, 20, 30, 30, 50. With id 2 empty, it
        // moves from first to last and the rest keep their order.
        EXPECT_EQ(ids(list), withEmpty ? (std::vector<DWORD>{4, 3, 5, 1, 2}) : (std::vector<DWORD>{2, 4, 3, 5, 1}));
    }
    // A record rewritten after it was added sorts by the date it holds now, not by its key.
    TransactionList rewritten;
    TransactionRun run = runOf({{1, 50}, {2, 10}, {3, 30}}, false);
    // Rewrite(0) changes the first record inside the run. The expected order 3, 2, 1 (dates 30,
    // 10, 5) shows the sort reads date 5 rather than the 50 it was built with.
    run.Rewrite(0).date = 5;
    rewritten.Append(std::move(run));
    rewritten.Sort();
    EXPECT_EQ(ids(rewritten), (std::vector<DWORD>{3, 2, 1}));

    // A change after the runs came makes the sort read the records again.
    TransactionList list;
    list.Append(runOf({{1, 50}, {2, 10}, {3, 30}}, false));
    // The pointer comes from the list, which UpdateEntry accepts; a copy would be rejected, as the
    // test further down shows.
    const TransactionRecord* second = list.GetAt(1);
    TransactionRecord later = *second;
    later.date = 60;
    ASSERT_TRUE(list.UpdateEntry(second, later));
    list.Append(runOf({{4, 20}}, false));
    list.Sort();
    // Dates are now 60, 50, 30 and 20, so id 2 leads and the later run's id 4 is last.
    EXPECT_EQ(ids(list), (std::vector<DWORD>{2, 1, 3, 4}));
}

TEST_F(TransactionTest, SortingByCategoryUsesTheFullNames) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord food = AddCategory(L"Food");
    CategoryRecord auto_ = AddCategory(L"Auto:Fuel");
    TransactionRecord a = Add(Transaction(account, -1, Hours(2026, 1, 1), &food));
    TransactionRecord b = Add(Transaction(account, -2, Hours(2026, 1, 2), &auto_));
    TransactionRecord c = Add(Transaction(account, -3, Hours(2026, 1, 3)));
    TransactionList& list = g_DataManager.transactions;
    list.sortField = kSortByCategory;
    list.sortDirection = kSortAscending;
    // c has no category and comes first. "Auto:Fuel" precedes "Food" by full name, so b comes
    // before a.
    EXPECT_EQ(SortedIds(list), (std::vector<DWORD>{c.storedId, b.storedId, a.storedId}));
}

TEST_F(TransactionTest, AnAddedEntryTakesItsPlaceInTheSortedList) {
    AccountRecord account = AddAccount(L"Checking");
    // Each Add goes through the data manager, so the list is checked without calling Sort.
    for (int day = 1; day <= 20; ++day) Add(Transaction(account, day, Hours(2026, 5, day)));
    TransactionRecord middle = Add(Transaction(account, 99, Hours(2026, 5, 10, 12)));
    TransactionList& list = g_DataManager.transactions;
    for (int i = 1; i < list.GetCount(); ++i) EXPECT_GE(list.GetAt(i - 1)->date, list.GetAt(i)->date);
    // The twenty entries are kept newest first. Days 20 to 11 fill positions 0 to 9, so day 10 at
    // noon must sit at position 10.
    EXPECT_EQ(list.GetAt(10)->storedId, middle.storedId);
}

namespace {

// Whether every neighbour pair of the list is in order by its own comparison.
void ExpectInOrder(const TransactionList& list) {
    // CompareTransactions at or below 0 for each neighbouring pair means the list agrees with its
    // own comparison under its current field and direction.
    for (int i = 1; i < list.GetCount(); ++i)
        ASSERT_LE(list.CompareTransactions(*list.GetAt(i - 1), *list.GetAt(i)), 0) << "entries " << i - 1 << " and " << i;
}

// A record with many keys shared: three payees, three states, four amounts, five dates.
TransactionRecord TiedRecord(int n) {
    // For n = 2: the date is 1000 + 4·24 = 1096, the state is "PX*"[1] = 'X', the amount is −1 − 2
    // = −3, and the payee is "c". Object and stored ids stay unique per n.
    TransactionRecord t;
    t.objectId = 5000 + static_cast<CEOID>(n);
    t.storedId = 100 + static_cast<DWORD>(n);
    t.date = 1000 + static_cast<DWORD>(n * 7 % 5) * 24;
    t.state = L"PX*"[n * 5 % 3];
    // This parses as −1.0 − ((n·3) % 4), so amounts run from −1 to −4.
    t.amount = -1.0 - n * 3 % 4;
    t.rate = 1.0;
    t.payee = n % 3 == 0 ? L"a" : n % 3 == 1 ? L"b" : L"c";
    return t;
}

TEST_F(TransactionTest, DeletingOneSideOfATransferKeepsThePartnerUnlinkedInTheDatabase) {
    DataManager& m = g_DataManager;
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord savings = AddAccount(L"Savings");
    // The true argument makes the Add produce the partner side, whose object id is read from sent
    // below.
    TransactionRecord sent = Add(Transfer(checking, savings, -50.0, Hours(2026, 1, 5)), true);
    SplitTable rows;
    SplitRecord row;
    row.categoryId = AddCategory(L"Fees").storedId;
    row.amount = -50.0;
    rows.Add(row, false);
    // The split rows are tied to sent's stored id before ReplaceSplits writes them. That lets the
    // test check below that deleting the side leaves no split under that id.
    rows.SetTransactionId(sent.storedId);
    ASSERT_TRUE(m.ReplaceSplits(rows, true));
    // The partner's object id is kept from the added copy, to look the partner up after the
    // reload.
    const CEOID partner = sent.partnerObjectId;

    // Only sent's side goes. After the reload, the partner must remain with both partner ids
    // cleared and its own amount of +50.
    ASSERT_TRUE(m.DeleteTransactionSide(sent.objectId, true, true));
    m.Reload(true, false);
    EXPECT_FALSE(m.transactions.FindByStoredId(sent.storedId));
    const TransactionRecord* kept = m.transactions.FindById(partner);
    ASSERT_TRUE(kept);
    EXPECT_EQ(0u, kept->partnerId);
    EXPECT_EQ(0u, kept->partnerObjectId);
    EXPECT_DOUBLE_EQ(50.0, kept->amount);
    SplitTable left;
    m.allSplits.CollectForTransaction(sent.storedId, left);
    EXPECT_EQ(0, left.GetCount());
    // A second delete of the same object id fails, because the record is no longer stored.
    EXPECT_FALSE(m.DeleteTransactionSide(sent.objectId, false, true));
}

TEST_F(TransactionTest, SettingFlagsRewritesOnlyTheFlags) {
    DataManager& m = g_DataManager;
    const AccountRecord checking = AddAccount(L"Checking");
    TransactionRecord t = Add(Transaction(checking, -5.0, Hours(2026, 1, 5)));
    // The record passed is the list's own entry. Reading back exactly 2 after the reload shows the
    // call wrote the flags given.
    ASSERT_TRUE(m.SetTransactionFlags(m.transactions.FindById(t.objectId), 2, 0x28));
    m.Reload(true, false);
    const TransactionRecord* stored = m.transactions.FindById(t.objectId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(2u, stored->flags);
    EXPECT_EQ(t.storedId, stored->storedId);
    EXPECT_DOUBLE_EQ(-5.0, stored->amount);
}

}  // namespace

TEST_F(TransactionTest, EntriesAddedToASortedListGoWhereAStableSortPutsThem) {
    const LONG fields[] = {kSortByDate, kSortByPayee, kSortByState, kSortByAmount};
    for (LONG field : fields) {
        for (LONG direction : {kSortDescending, kSortAscending}) {
            for (int added : {1, 3, 16}) {
                SCOPED_TRACE(testing::Message() << "field " << field << " direction " << direction << " added " << added);
                TransactionList list;
                list.sortField = field;
                list.sortDirection = direction;
                // 40 records share many keys, so ties are common under every field. The record for
                // n = 7 is then removed and the list sorted.
                for (int n = 0; n < 40; ++n) list.Add(TiedRecord(n), false);
                list.MarkRemoved(TiedRecord(7).objectId, false);
                list.Sort();
                // The added entries tie with listed ones; one of them is empty.
                for (int n = 40; n < 40 + added; ++n) {
                    TransactionRecord t = TiedRecord(n);
                    // One of the added records gets object id 0, so the empty-last rule is tested
                    // with ties alongside.
                    if (n == 40 + added / 2) t.objectId = 0;
                    list.Add(t, false);
                }
                // The expected order is a stable sort of the list's present positions under the
                // list's own comparison. It keeps pointers, not copies.
                std::vector<const TransactionRecord*> expected;
                for (int i = 0; i < list.GetCount(); ++i) expected.push_back(list.GetAt(i));
                std::stable_sort(expected.begin(), expected.end(), [&list](const auto* a, const auto* b) {
                    return list.CompareTransactions(*a, *b) < 0;
                });
                list.Sort();
                // The comparison is by pointer: the records must keep their addresses while Sort
                // reorders positions, and equal entries must keep their relative order.
                for (int i = 0; i < list.GetCount(); ++i) ASSERT_EQ(list.GetAt(i), expected[static_cast<size_t>(i)]) << i;
            }
        }
    }
}

TEST_F(TransactionTest, ASortAfterAChangeOfTheKeysOrdersTheWholeList) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord food = AddCategory(L"Food");
    CategoryRecord rent = AddCategory(L"Rent");
    struct Case {
        const char* change;
        void (*apply)(TransactionList& list, CEOID rent);
    } cases[] = {
        {"another field", [](TransactionList& list, CEOID) { list.sortField = kSortByAmount; }},
        {"another direction", [](TransactionList& list, CEOID) { list.sortDirection = kSortAscending; }},
        {"an entry updated",
         [](TransactionList& list, CEOID) {
             // The record is copied, changed, and handed to Update as a whole record. The replace
             // case below instead passes the list's own pointer to UpdateEntry.
             TransactionRecord t = *list.GetAt(10);
             t.date += 24 * 40;
             list.Update(t, false);
         }},
        {"an entry replaced",
         [](TransactionList& list, CEOID) {
             TransactionRecord t = *list.GetAt(3);
             t.date -= 24 * 40;
             list.UpdateEntry(list.GetAt(3), t);
         }},
        {"an entry removed", [](TransactionList& list, CEOID) { list.MarkRemoved(list.GetAt(5)->objectId, false); }},
        {"a category renamed under the category order",
         [](TransactionList& list, CEOID rent) {
             // This case sorts by category first, then renames Rent in the shared category table.
             // The next sort must read the new full name, not the one it ordered by before.
             list.sortField = kSortByCategory;
             list.Sort();
             g_DataManager.categories.FindById(rent)->fullName = L"Apartment";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TransactionList list;
        for (int n = 0; n < 30; ++n) {
            // Odd n go under Food and even n under Rent. Amounts cycle −1 to −7 and dates fall on
            // successive days, so every sort field has distinct values to order.
            TransactionRecord t = Transaction(account, -1.0 - n % 7, Hours(2026, 1, 1 + n), n % 2 ? &food : &rent);
            // The ids are set by hand because this list is filled directly and not through the
            // data manager.
            t.objectId = 7000 + static_cast<CEOID>(n);
            t.storedId = 300 + static_cast<DWORD>(n);
            t.categoryObjectId = n % 2 ? food.objectId : rent.objectId;
            list.Add(t, false);
        }
        list.Sort();
        c.apply(list, rent.objectId);
        // A record dated mid-month is added after the change and before the final Sort, so that
        // Sort has to place both the new entry and the changed state.
        TransactionRecord added = Transaction(account, -50, Hours(2026, 1, 15, 12), &food);
        added.objectId = 8000;
        list.Add(added, false);
        list.Sort();
        ExpectInOrder(list);
        // The rename case writes to the global category table, so each case restores Rent
        // afterwards.
        g_DataManager.categories.FindById(rent.objectId)->fullName = L"Rent";
    }
}

TEST_F(TransactionTest, UpdatingAnEntryTakesOnlyEntriesOfTheList) {
    TransactionList list;
    TransactionList other;
    list.Add(TiedRecord(1), false);
    other.Add(TiedRecord(2), false);
    TransactionRecord changed = TiedRecord(3);
    // An entry of another list, a record outside any list, and nullptr are each refused. The other
    // list must keep its stored id.
    EXPECT_FALSE(list.UpdateEntry(other.GetAt(0), changed));
    EXPECT_FALSE(list.UpdateEntry(&changed, changed));
    EXPECT_FALSE(list.UpdateEntry(nullptr, changed));
    EXPECT_EQ(other.GetAt(0)->storedId, TiedRecord(2).storedId);
    EXPECT_TRUE(list.UpdateEntry(list.GetAt(0), changed));
    EXPECT_EQ(list.GetAt(0)->storedId, changed.storedId);
}

TEST_F(TransactionTest, HighestChequeNumberReadsTheNumberTexts) {
    AccountRecord account = AddAccount(L"Checking");
    AccountRecord other = AddAccount(L"Other");
    EXPECT_EQ(g_DataManager.transactions.HighestChequeNumber(account.objectId), 0);
    // Only the text "101" is expected to count toward the result. "ADJ", "" and " 7x" must not
    // raise it above 101, and "99" is lower.
    for (const wchar_t* number : {L"101", L"ADJ", L"99", L"", L" 7x"}) {
        TransactionRecord t = Transaction(account, -1, Hours(2026, 1, 1));
        t.number = number;
        Add(t);
    }
    TransactionRecord elsewhere = Transaction(other, -1, Hours(2026, 1, 1));
    elsewhere.number = L"500";
    // 500 belongs to another account and must not count toward account's highest number.
    Add(elsewhere);
    EXPECT_EQ(g_DataManager.transactions.HighestChequeNumber(account.objectId), 101);
}

TEST_F(TransactionTest, FilteringByIdsNeedsAFlagInTheMask) {
    AccountRecord account = AddAccount(L"Checking");
    AccountRecord other = AddAccount(L"Other");
    Add(Transaction(account, -1, Hours(2026, 1, 1)));
    TransactionRecord unflagged = Transaction(account, -2, Hours(2026, 1, 2));
    unflagged.flags = 0;
    Add(unflagged);
    Add(Transaction(other, -3, Hours(2026, 1, 3)));
    TransactionList& list = g_DataManager.transactions;
    // A mask of 0 matches nothing, even for the account that has records.
    EXPECT_EQ(list.Filter(account.objectId, kAllAccountsId, kAllAccountsId, kAllAccountsId, 0), 0);
    // Only the record built by Transaction matches 0x20. The one with flags set to 0 does not.
    EXPECT_EQ(list.Filter(account.objectId, kAllAccountsId, kAllAccountsId, kAllAccountsId, 0x20), 1);
    EXPECT_EQ(list.GetFilteredAt(0)->amount, -1.0);
    // Past the filtered count, GetFilteredAt returns nullptr.
    EXPECT_EQ(list.GetFilteredAt(1), nullptr);
    // The flags-0 record is left out even with every mask bit set, so 2 of the 3 records match.
    EXPECT_EQ(list.Filter(kAllAccountsId, kAllAccountsId, kAllAccountsId, kAllAccountsId, 0xFFFFFFFF), 2);
}

TEST_F(TransactionTest, TemplatesAreFoundByTheirKind) {
    AccountRecord account = AddAccount(L"Checking");
    AccountRecord other = AddAccount(L"Other");
    TransactionList& list = g_DataManager.transactions;
    EXPECT_FALSE(list.HasIncomeTemplate() || list.HasExpenseTemplate() || list.HasTransferTemplate());
    TransactionRecord income = Transaction(account, 0, Hours(2026, 1, 1));
    // A template of amount 0 on a plain transaction is expected to report as income, not as
    // expense.
    income.templateKind = 1;
    Add(income);
    EXPECT_TRUE(list.HasIncomeTemplate());
    EXPECT_FALSE(list.HasExpenseTemplate());
    TransactionRecord transfer = Transfer(account, other, -4, Hours(2026, 1, 1));
    transfer.templateKind = 1;
    Add(transfer);
    EXPECT_TRUE(list.HasTransferTemplate());
    EXPECT_FALSE(list.HasExpenseTemplate()) << "a transfer is no expense template";
}

TEST_F(TransactionTest, ATransferWritesBothSidesLinkedToEachOther) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    // The true argument writes both sides. The returned copy carries the partner's object id.
    TransactionRecord side = Add(Transfer(a, b, -50, Hours(2026, 6, 1)), true);
    TransactionList& list = g_DataManager.transactions;
    ASSERT_EQ(list.CountLive(), 2);
    const TransactionRecord* sideA = list.FindById(side.objectId);
    ASSERT_NE(sideA, nullptr);
    const TransactionRecord* sideB = list.FindById(side.partnerObjectId);
    ASSERT_NE(sideB, nullptr);
    EXPECT_EQ(sideA->amount, -50.0);
    // The partner side takes the negated amount, with the accounts swapped.
    EXPECT_EQ(sideB->amount, 50.0);
    EXPECT_EQ(sideB->accountObjectId, b.objectId);
    EXPECT_EQ(sideB->transferAccountObjectId, a.objectId);
    EXPECT_EQ(sideB->partnerObjectId, sideA->objectId);
    EXPECT_EQ(sideB->partnerId, sideA->storedId);
    EXPECT_EQ(sideA->partnerId, sideB->storedId);
    EXPECT_EQ(StoredCount(kTransactionDatabase), 2);
    // Each account's sumAll reflects only its own side, so a and b move by −50 and +50.
    EXPECT_EQ(g_DataManager.accounts.FindById(a.objectId)->sumAll, -50.0);
    EXPECT_EQ(g_DataManager.accounts.FindById(b.objectId)->sumAll, 50.0);

    g_DataManager.Reload(true, false);
    // After the reload, object ids may differ, so the side is looked up by stored id and its
    // partner by the relinked object id.
    sideA = list.FindByStoredId(side.storedId);
    ASSERT_NE(sideA, nullptr);
    sideB = list.FindById(sideA->partnerObjectId);
    ASSERT_NE(sideB, nullptr) << "the sides link again by their stored ids";
    EXPECT_EQ(sideB->partnerObjectId, sideA->objectId);
}

TEST_F(TransactionTest, DeletingEitherSideOfATransferDeletesBoth) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    // Each pass adds a fresh transfer and deletes it from one side or the other. Both passes must
    // end with no live and no stored transaction.
    for (bool deletePartner : {false, true}) {
        TransactionRecord side = Add(Transfer(a, b, -10, Hours(2026, 6, 1)), true);
        EXPECT_TRUE(g_DataManager.DeleteTransaction(deletePartner ? side.partnerObjectId : side.objectId, true, true));
        EXPECT_EQ(g_DataManager.transactions.CountLive(), 0);
        EXPECT_EQ(StoredCount(kTransactionDatabase), 0);
    }
}

TEST_F(TransactionTest, UnlinkedSidesAreMatchedByAccountsDateAndAmount) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    struct Case {
        double other;
        bool linked;
    } cases[] = {{99.99, false}, {99.995, true}, {100.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        // Both sides are added with false as the second argument. Any link between them comes from
        // the reload.
        TransactionRecord one = Add(Transfer(a, b, -100, Hours(2026, 2, 1)), false);
        TransactionRecord two = Add(Transfer(b, a, c.other, Hours(2026, 2, 1)), false);
        g_DataManager.Reload(true, false);
        const TransactionRecord* first = g_DataManager.transactions.FindByStoredId(one.storedId);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->partnerId != 0, c.linked);
        if (c.linked) {
            // A second reload reads the link back from storage, rather than relying on one formed
            // while loading.
            g_DataManager.Reload(true, false);
            first = g_DataManager.transactions.FindByStoredId(one.storedId);
            EXPECT_EQ(first->partnerId, two.storedId) << "the link was stored";
        }
        // Both sides are deleted so the next case starts with no transfer left from this one.
        g_DataManager.DeleteTransaction(first->objectId, false, false);
        g_DataManager.DeleteTransaction(g_DataManager.transactions.FindByStoredId(two.storedId)->objectId, true, false);
    }
}

TEST_F(TransactionTest, LinkingALoadedListLinksAsLinkingSideBySideDoes) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    // Transfer sides by stored id and the stored id each names; object id 0 for an emptied one.
    struct Side {
        DWORD storedId;
        DWORD partnerId;
        bool empty = false;
    };
    struct Case {
        const char* name;
        std::vector<Side> sides;
        bool linkedAtLoad;
    } cases[] = {
        {"pairs naming each other", {{1, 2}, {2, 1}, {3, 4}, {4, 3}}, true},
        {"no transfer", {}, true},
        {"one naming a side that names another", {{1, 2}, {2, 3}, {3, 2}}, false},
        {"a stored id held twice", {{1, 2}, {2, 1}, {2, 1}}, false},
        {"a stored id held by a side and a plain entry", {{1, 99}, {99, 1}}, false},
        {"an emptied side", {{1, 2}, {2, 1, true}}, false},
        {"a side naming itself", {{1, 1}, {2, 3}, {3, 2}}, false},
        {"a side naming nobody", {{1, 0}, {2, 3}, {3, 2}}, false},
    };
    // The entries of a case: the sides, then a plain entry with stored id 99.
    auto entries = [&](const Case& c) {
        std::vector<TransactionRecord> out;
        DWORD n = 0;
        for (const Side& side : c.sides) {
            // Even sides go from a to b at −10 and odd sides from b to a at +10, so consecutive
            // sides fit each other.
            TransactionRecord t = Transfer(n % 2 ? b : a, n % 2 ? a : b, n % 2 ? 10.0 : -10.0, Hours(2026, 3, 1));
            t.accountObjectId = n % 2 ? b.objectId : a.objectId;
            t.transferAccountObjectId = n % 2 ? a.objectId : b.objectId;
            // n only advances for a non-empty side. In the first case the sides get object ids
            // 5001 to 5004, and the plain entry below has 4000.
            t.objectId = side.empty ? 0 : 5000 + ++n;
            t.storedId = side.storedId;
            t.partnerId = side.partnerId;
            out.push_back(t);
        }
        TransactionRecord plain = Transaction(a, -3.5, Hours(2026, 3, 2));
        plain.accountObjectId = a.objectId;
        plain.objectId = 4000;
        plain.storedId = 99;
        out.push_back(plain);
        return out;
    };
    auto partners = [](const TransactionList& list) {
        std::vector<CEOID> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i)->partnerObjectId);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionList sideBySide, loaded;
        // One list links side by side. The other is built from a run, as a load builds it, and is
        // linked first by LinkLoadedPartners and then by LinkTransferPartners.
        for (const TransactionRecord& t : entries(c)) sideBySide.Add(t, false);
        sideBySide.LinkTransferPartners();
        TransactionRun run;
        for (const TransactionRecord& t : entries(c))
            run.AddFilled([&](TransactionRecord& entry) {
                CopyTransactionRecord(entry, t);
                return true;
            });
        loaded.Append(std::move(run));
        // LinkLoadedPartners returns true only for the clean pairs and for the no-transfer case.
        // Every other case here returns false.
        EXPECT_EQ(loaded.LinkLoadedPartners(), c.linkedAtLoad);
        loaded.LinkTransferPartners();
        // Whatever the load-time linking returned, the final partner object ids must be exactly
        // those of the side-by-side list.
        EXPECT_EQ(partners(loaded), partners(sideBySide));
    }

    // Once a loaded list is linked, sides added later are still linked one by one.
    TransactionList list;
    TransactionRun run;
    run.AddFilled([&](TransactionRecord& entry) {
        // cases[1] holds no sides, so front() is the plain entry with object id 4000.
        CopyTransactionRecord(entry, entries(cases[1]).front());
        return true;
    });
    list.Append(std::move(run));
    ASSERT_TRUE(list.LinkLoadedPartners());
    std::vector<TransactionRecord> added = entries(cases[0]);
    // The plain entry is dropped, so only the four transfer sides are added after the load.
    added.pop_back();
    for (const TransactionRecord& t : added) list.Add(t, false);
    list.LinkTransferPartners();
    // The plain entry keeps 0. Sides 5001 and 5002 name each other, and so do 5003 and 5004.
    EXPECT_EQ(partners(list), (std::vector<CEOID>{0, 5002, 5001, 5004, 5003}));
}

TEST_F(TransactionTest, FindingAPartnerLinksTheFirstSideThatFitsAndStoresTheLink) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    CategoryRecord food = AddCategory(L"Food");
    TransactionList& list = g_DataManager.transactions;
    // nullptr and a transfer from an account to itself both yield no partner.
    EXPECT_EQ(list.FindTransferPartner(nullptr, true), nullptr);
    TransactionRecord toItself = Transfer(a, a, -10, Hours(2026, 3, 1));
    EXPECT_EQ(list.FindTransferPartner(&toItself, true), nullptr);

    Add(Transfer(b, a, 100, Hours(2026, 3, 2)), false);                   // another day
    const TransactionRecord fits = Add(Transfer(b, a, 100, Hours(2026, 3, 1)), false);
    TransactionRecord filed = Transfer(b, a, 100, Hours(2026, 3, 1));     // comes first, but has a category
    filed.categoryId = food.storedId;
    Add(filed, false);
    const TransactionRecord side = Add(Transfer(a, b, -100, Hours(2026, 3, 1)), false);

    TransactionRecord outside = *list.FindById(side.objectId);
    // A copy that is not in the list must return nullptr and must not link fits as a side effect.
    EXPECT_EQ(list.FindTransferPartner(&outside, true), nullptr) << "a record outside the list links nothing";
    EXPECT_EQ(list.FindById(fits.objectId)->partnerObjectId, 0u);

    // The side is taken from the list itself. The match must be fits: same day, opposite amount,
    // no category.
    const TransactionRecord* found = list.FindTransferPartner(list.FindById(side.objectId), true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId, fits.objectId);
    EXPECT_EQ(found->partnerObjectId, side.objectId);
    EXPECT_EQ(found->partnerId, side.storedId);
    EXPECT_EQ(list.FindById(side.objectId)->partnerId, fits.storedId);
    // A side that is linked already is nobody's partner any more.
    const TransactionRecord another = Add(Transfer(a, b, -100, Hours(2026, 3, 1)), false);
    // fits is linked now, so the second side of the same shape finds nothing.
    EXPECT_EQ(list.FindTransferPartner(list.FindById(another.objectId), false), nullptr);
    // The extra side is removed so the reload below has only the pair to check.
    ASSERT_TRUE(g_DataManager.DeleteTransaction(another.objectId, false, false));

    g_DataManager.Reload(true, false);
    EXPECT_EQ(list.FindByStoredId(side.storedId)->partnerId, fits.storedId) << "both sides were rewritten";
    EXPECT_EQ(list.FindByStoredId(fits.storedId)->partnerId, side.storedId);
}

TEST_F(TransactionTest, ALoneSideNeverTakesASideWhoseStoredPartnerIsAnother) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    // A stored pair, and a lone side of the same shape as the pair's first side that the list
    // reaches before the pair when it links after a load.
    const TransactionRecord pair = Add(Transfer(a, b, -100, Hours(2026, 3, 1)), true);
    // The partner's stored id is read from the list after the linked add.
    const DWORD other = g_DataManager.transactions.FindById(pair.objectId)->partnerId;
    ASSERT_NE(other, 0u);
    // Added with false, the lone side has the same accounts, amount and date as the pair's first
    // side.
    const TransactionRecord lone = Add(Transfer(a, b, -100, Hours(2026, 3, 1)), false);
    g_DataManager.Reload(true, false);
    TransactionList& list = g_DataManager.transactions;
    auto position = [&list](DWORD storedId) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->storedId == storedId) return i;
        return -1;
    };
    // This ordering is what the test depends on: linking visits the lone side before the pair's
    // second side.
    ASSERT_LT(position(lone.storedId), position(other)) << "the lone side is reached first";

    EXPECT_EQ(list.FindByStoredId(pair.storedId)->partnerId, other);
    EXPECT_EQ(list.FindByStoredId(other)->partnerId, pair.storedId) << "the stored pair stays a pair";
    EXPECT_EQ(list.FindByStoredId(other)->partnerObjectId, list.FindByStoredId(pair.storedId)->objectId);
    EXPECT_EQ(list.FindByStoredId(lone.storedId)->partnerObjectId, 0u) << "the lone side has no partner to take";
    // The second reload confirms that no link to the lone side was written.
    g_DataManager.Reload(true, false);
    EXPECT_EQ(list.FindByStoredId(other)->partnerId, pair.storedId) << "nothing else was stored";
}

TEST_F(TransactionTest, AnUpdateWritesTheTransactionAnewUnderNewIds) {
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord t = Add(Transaction(account, -8, Hours(2026, 4, 1)));
    const DWORD oldStored = t.storedId;
    const CEOID oldObject = t.objectId;
    t.amount = -9;
    t.memo = L"changed";
    // UpdateTransaction writes the record anew and stores the new ids back into t.
    ASSERT_TRUE(g_DataManager.UpdateTransaction(t, true, true, true));
    EXPECT_NE(t.storedId, oldStored);
    EXPECT_NE(t.objectId, oldObject);
    EXPECT_EQ(g_DataManager.transactions.FindById(oldObject), nullptr);
    // One stored record remains, so the old one was removed rather than kept beside the new one.
    EXPECT_EQ(StoredCount(kTransactionDatabase), 1);
    g_DataManager.Reload(true, false);
    const TransactionRecord* read = g_DataManager.transactions.FindById(t.objectId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->amount, -9.0);
    EXPECT_TRUE(read->memo.IsEqual(L"changed"));
}

TEST_F(TransactionTest, EveryFieldSurvivesAWriteAndAReload) {
    AccountRecord account = AddAccount(L"Checking");
    AccountRecord other = AddAccount(L"Other", L"Bank", Eur());
    CategoryRecord category = AddCategory(L"Food");
    TransactionRecord t = Transaction(account, -42.25, Hours(2026, 9, 30, 13), &category);
    t.rate = 1.25;
    t.state = kStateCleared;
    t.number = L"1001";
    t.payee = L"Grocer";
    t.memo = L"weekly";
    t.flags = 0x28;
    t.templateKind = 1;
    t.recurrenceId = 77;
    t.currencyId = Eur();
    t.transferCurrencyId = Usd();
    t.walletId = 5;
    t.transferWalletId = 6;
    t.hasSplits = 0;
    t.transferAccountId = other.storedId;
    t.transferAccountObjectId = other.objectId;
    t.categoryId = category.storedId;
    // Add returns the written record, whose stored id is used to find it after the reload.
    t = Add(t, false);
    g_DataManager.Reload(true, false);
    const TransactionRecord* read = g_DataManager.transactions.FindByStoredId(t.storedId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->date, t.date);
    EXPECT_EQ(read->amount, -42.25);
    EXPECT_EQ(read->rate, 1.25);
    EXPECT_EQ(read->state, kStateCleared);
    EXPECT_TRUE(read->number.IsEqual(L"1001"));
    EXPECT_TRUE(read->payee.IsEqual(L"Grocer"));
    EXPECT_TRUE(read->memo.IsEqual(L"weekly"));
    EXPECT_EQ(read->flags, 0x28u);
    EXPECT_EQ(read->templateKind, 1);
    EXPECT_EQ(read->recurrenceId, 77u);
    EXPECT_EQ(read->currencyId, Eur());
    EXPECT_EQ(read->transferCurrencyId, Usd());
    EXPECT_EQ(read->walletId, 5u);
    EXPECT_EQ(read->transferWalletId, 6u);
    EXPECT_EQ(read->accountObjectId, account.objectId);
    EXPECT_EQ(read->transferAccountObjectId, other.objectId);
    EXPECT_EQ(read->categoryObjectId, category.objectId);
    // The payee object id is looked up by name in the payee table, not written from this record.
    EXPECT_EQ(read->payeeObjectId, g_DataManager.payees.FindIdByName(L"Grocer"));
    EXPECT_NE(read->payeeObjectId, 0u);
}

TEST_F(TransactionTest, ALoadSharesEqualTextsAndAChangeOfOneLeavesTheOthers) {
    AccountRecord account = AddAccount(L"Checking");
    for (const wchar_t* payee : {L"Baker", L"Miller", L"Baker"}) {
        TransactionRecord t = Transaction(account, -1, Hours(2026, 1, 1));
        t.payee = payee;
        t.number = L"7";
        Add(t);
    }
    g_DataManager.Reload(true, false);
    std::vector<const TransactionRecord*> bakers;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (g_DataManager.transactions.GetAt(i)->payee.IsEqual(L"Baker")) bakers.push_back(g_DataManager.transactions.GetAt(i));
    ASSERT_EQ(bakers.size(), 2u);
    // Equal texts loaded from storage share one buffer, so their GetText pointers are equal.
    EXPECT_EQ(bakers[0]->payee.GetText(), bakers[1]->payee.GetText()) << "one string for one text";
    EXPECT_EQ(bakers[0]->number.GetText(), bakers[1]->number.GetText());
    EXPECT_EQ(bakers[0]->payeeObjectId, g_DataManager.payees.FindIdByName(L"Baker"));
    EXPECT_EQ(bakers[1]->payeeObjectId, bakers[0]->payeeObjectId);

    // Assigned, the texts are shared with the entry: changing one gives it a string of its own.
    TransactionRecord changed;
    changed = *bakers[0];
    // Writing into the copy's text must leave both loaded entries reading "Baker".
    changed.payee.SetAt(0, L'M');
    EXPECT_TRUE(changed.payee.IsEqual(L"Maker"));
    EXPECT_TRUE(bakers[0]->payee.IsEqual(L"Baker"));
    EXPECT_TRUE(bakers[1]->payee.IsEqual(L"Baker"));
    ASSERT_TRUE(g_DataManager.UpdateTransaction(changed, true, false, false));
    int makers = 0, stillBakers = 0;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* entry = g_DataManager.transactions.GetAt(i);
        // Entries with object id 0 are skipped, so only live records are counted.
        if (entry->objectId == 0) continue;
        makers += entry->payee.IsEqual(L"Maker");
        stillBakers += entry->payee.IsEqual(L"Baker");
    }
    EXPECT_EQ(makers, 1);
    EXPECT_EQ(stillBakers, 1);
}

TEST_F(TransactionTest, ALoadOfManyRecordsKeepsEveryTransactionItsTextsAndItsLinks) {
    // More records than a load lays out in one run, so that several threads build the list.
    AccountRecord checking = AddAccount(L"Checking");
    AccountRecord gone = AddAccount(L"Gone");
    CategoryRecord food = AddCategory(L"Food");
    std::vector<TransactionRecord> kept;
    SplitTable rows;
    {
        BulkWriteScope bulk(g_DataManager);
        // Every 100th record, starting at i = 50, goes to the account deleted below: 15 of 1500,
        // which leaves 1485 kept.
        for (int i = 0; i < 1500; ++i) {
            TransactionRecord t = Transaction(i % 100 == 50 ? gone : checking, -(i + 1), Hours(2026, 1, 1 + i % 28),
                                              i % 2 ? &food : nullptr);
            t.payee = i % 3 ? L"Baker" : L"Miller";
            t.memo = (L"memo " + std::to_wstring(i)).c_str();
            // AddTransaction writes the new stored id into t, and the split row below takes that
            // id.
            ASSERT_TRUE(g_DataManager.AddTransaction(t, false, false));
            if (i % 100 != 50) kept.push_back(t);
            // Every 10th record gets a split row, 150 in all. Since 50 is a multiple of 10, 15 of
            // those rows belong to records of the gone account.
            if (i % 10 == 0) {
                SplitRecord row;
                row.transactionId = t.storedId;
                row.categoryId = food.storedId;
                row.amount = t.amount;
                rows.Add(row, false);
            }
        }
        ASSERT_TRUE(g_DataManager.WriteSplits(rows));
        // The test stops here unless Commit succeeds. The checks below read what the scope wrote.
        ASSERT_TRUE(bulk.Commit());
    }
    ASSERT_TRUE(g_DataManager.DeleteAccountRecord(gone.objectId));
    g_DataManager.Reload(true, false);

    TransactionList& list = g_DataManager.transactions;
    ASSERT_EQ(list.GetCount(), static_cast<int>(kept.size())) << "every transaction once, none of the gone account";
    for (const TransactionRecord& t : kept) {
        const TransactionRecord* entry = list.FindByStoredId(t.storedId);
        ASSERT_NE(entry, nullptr) << t.storedId;
        EXPECT_EQ(entry->amount, t.amount);
        EXPECT_TRUE(entry->memo.IsEqual(t.memo.GetText()));
        EXPECT_EQ(entry->accountObjectId, checking.objectId);
        EXPECT_EQ(entry->categoryObjectId, t.categoryId ? food.objectId : 0u);
        EXPECT_EQ(entry->payeeObjectId, g_DataManager.payees.FindIdByName(t.payee.GetText()));
    }
    for (int i = 1; i < list.GetCount(); ++i) {
        const TransactionRecord* before = list.GetAt(i - 1);
        const TransactionRecord* after = list.GetAt(i);
        // The order expected after a load is newest date first, with ties by the larger stored id.
        ASSERT_TRUE(before->date > after->date || (before->date == after->date && before->storedId > after->storedId))
            << "newest first, at " << i;
    }
    // All 150 split rows are expected to load, including the 15 whose transactions were not
    // loaded.
    EXPECT_EQ(g_DataManager.allSplits.GetCount(), rows.GetCount());
    // An entry of the loaded list is the list's own to change.
    const TransactionRecord* middle = list.GetAt(700);
    // The pointer is an entry of the loaded list, passed straight in. The flag must show in that
    // same entry afterwards.
    ASSERT_TRUE(g_DataManager.SetTransactionFlags(middle, 0x40, 0));
    EXPECT_NE(list.GetAt(700)->flags & 0x40, 0u);
}

TEST_F(TransactionTest, ARecordWhoseAccountIsGoneIsNotLoaded) {
    AccountRecord account = AddAccount(L"Checking");
    Add(Transaction(account, -1, Hours(2026, 1, 1)));
    ASSERT_TRUE(g_DataManager.DeleteAccountRecord(account.objectId));
    g_DataManager.Reload(true, false);
    // The record remains in storage, but a reload must drop it because its account is gone.
    EXPECT_EQ(g_DataManager.transactions.GetCount(), 0);
}

TEST_F(TransactionTest, ANewPayeeTextBecomesOnePayee) {
    AccountRecord account = AddAccount(L"Checking");
    std::wstring longName(70, L'p');
    for (const wchar_t* payee : {L"Baker", L"Baker", L"baker", longName.c_str(), longName.c_str()}) {
        TransactionRecord t = Transaction(account, -1, Hours(2026, 1, 1));
        t.payee = payee;
        Add(t);
    }
    // "Baker" twice makes one payee and "baker" another, so case matters. The 70-character text
    // twice makes a third.
    EXPECT_EQ(StoredCount(kPayeeDatabase), 3);
    EXPECT_EQ(g_DataManager.payees.GetCount(), 3);
    g_DataManager.Reload(true, false);
    // All five entries share a date, and the test reads entry 0 as one of the long-payee entries.
    const TransactionRecord* last = g_DataManager.transactions.GetAt(0);
    EXPECT_NE(last->payeeObjectId, 0u) << "a long payee text links to its payee";
}

TEST_F(TransactionTest, FailedWritesKeepTheListAndTheStoredTransactions) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    TransactionRecord kept = Add(Transaction(a, -5, Hours(2026, 1, 1)));
    // While writes are refused, adding, adding a transfer, updating and deleting must each return
    // false.
    RefuseWrites(true);
    TransactionRecord refused = Transaction(a, -6, Hours(2026, 1, 2));
    EXPECT_FALSE(g_DataManager.AddTransaction(refused, false, true));
    TransactionRecord transfer = Transfer(a, b, -7, Hours(2026, 1, 3));
    EXPECT_FALSE(g_DataManager.AddTransaction(transfer, true, true));
    TransactionRecord changed = kept;
    changed.amount = -99;
    EXPECT_FALSE(g_DataManager.UpdateTransaction(changed, true, true, true));
    // The failed update must leave the caller's object id unchanged.
    EXPECT_EQ(changed.objectId, kept.objectId);
    EXPECT_FALSE(g_DataManager.DeleteTransaction(kept.objectId, true, true));
    RefuseWrites(false);
    TransactionList& list = g_DataManager.transactions;
    EXPECT_EQ(list.CountLive(), 1);
    // No entry in the list may have object id 0 after the failures.
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_NE(list.GetAt(i)->objectId, 0u);
    ASSERT_NE(list.FindById(kept.objectId), nullptr);
    EXPECT_EQ(list.FindById(kept.objectId)->amount, -5.0);
    // After the reload, storage must hold only the first record with its original amount.
    g_DataManager.Reload(true, false);
    ASSERT_EQ(list.CountLive(), 1);
    EXPECT_EQ(list.GetAt(0)->amount, -5.0);
}
