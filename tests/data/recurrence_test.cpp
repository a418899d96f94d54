// Recurring transactions: the next occurrence of each period, the run that creates the due
// occurrences up to now, the wakeup it registers, and the recurrence records.
#include "data/data_test.h"

#include <data/RecurrencePeriods.h>

#include <foundation/CeRegKey.h>

#include <platform/notify.h>
#include <platform/test/clock.h>
#include <platform/test/process.h>
#include <platform/test/store_faults.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A calendar date kept as three plain ints, so a stepped CeDate can be compared with an expected
// date in a single EXPECT_EQ through the defaulted ==.
struct Day {
    int year, month, day;
    bool operator==(const Day&) const = default;
};

// Prints a Day as year-month-day without zero padding, e.g. 2027-1-4, so a failed EXPECT_EQ on two
// Days shows readable dates instead of bytes.
std::ostream& operator<<(std::ostream& out, const Day& d) { return out << d.year << '-' << d.month << '-' << d.day; }

// Each case steps exactly once from a start date. The cases pin month-end clamping: monthly from
// 31 January gives 28 February in 2026 but 29 February in 2024. They also pin that a clamped day
// is not restored afterwards (28 February goes on to 28 March), and rollover into the next year.
TEST(RecurrencePeriodTest, NextOccurrenceOfEachPeriod) {
    struct Case {
        SHORT period;
        Day from, next;
    } cases[] = {
        {kRecurWeekly, {2026, 12, 28}, {2027, 1, 4}},
        {kRecurEvery2Weeks, {2026, 2, 20}, {2026, 3, 6}},
        {kRecurTwiceAMonth, {2026, 3, 10}, {2026, 3, 25}},
        {kRecurTwiceAMonth, {2026, 1, 20}, {2026, 2, 5}},   // 15 days on leave the month
        {kRecurTwiceAMonth, {2026, 2, 20}, {2026, 3, 5}},
        {kRecurEvery4Weeks, {2024, 2, 10}, {2024, 3, 9}},
        {kRecurMonthly, {2026, 1, 31}, {2026, 2, 28}},      // the month's last day
        {kRecurMonthly, {2024, 1, 31}, {2024, 2, 29}},
        {kRecurMonthly, {2026, 2, 28}, {2026, 3, 28}},      // and on the 28th from there
        {kRecurMonthly, {2026, 12, 15}, {2027, 1, 15}},
        {kRecurLastDayOfMonth, {2026, 1, 15}, {2026, 1, 31}},
        {kRecurLastDayOfMonth, {2026, 1, 31}, {2026, 2, 28}},
        {kRecurLastDayOfMonth, {2024, 2, 29}, {2024, 3, 31}},
        {kRecurLastDayOfMonth, {2026, 12, 31}, {2027, 1, 31}},
        {kRecurEvery2Months, {2026, 12, 31}, {2027, 2, 28}},
        {kRecurQuarterly, {2026, 11, 30}, {2027, 2, 28}},
        {kRecurTwiceAYear, {2026, 8, 31}, {2027, 2, 28}},
        {kRecurAnnually, {2024, 2, 29}, {2025, 2, 28}},
    };
    // The date is rebuilt per case: the constructor's values are overwritten by the fields set
    // below, and julianDay is then recomputed from them so both forms agree before the step.
    for (const Case& c : cases) {
        CeDate date(LONG{1}, LONG{0});
        date.year = c.from.year;
        date.month = c.from.month;
        date.day = c.from.day;
        date.julianDay = date.GetJulianDay();
        // The step must succeed for every listed period; the period is streamed so a failing case
        // names it.
        ASSERT_TRUE(StepToNextOccurrence(date, c.period)) << c.period;
        EXPECT_EQ((Day{date.year, date.month, date.day}), c.next) << "period " << c.period << " from " << c.from;
        // After the step the stored julianDay must equal one recomputed from the new fields, so
        // StepToNextOccurrence has to update both forms together, not only year, month and day.
        EXPECT_EQ(date.julianDay, date.GetJulianDay());
    }
    // For periods 0, 11 and -1 the step reports false and leaves the date exactly as it was,
    // checked through the unchanged julian day.
    for (SHORT never : {SHORT{0}, SHORT{11}, SHORT{-1}}) {
        CeDate date(LONG{2461000}, LONG{0});
        EXPECT_FALSE(StepToNextOccurrence(date, never));
        EXPECT_EQ(date.julianDay, 2461000);
    }
}

// Each recurring-run test starts from DataTest's setup plus a Checking and a Savings account and a
// Rent category, which the tests use as sources and as the category of copied rows.
class RecurringRunTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        rent = AddCategory(L"Rent");
    }

    // A new recurrence of that period.
    DWORD NewSeries(SHORT period) {
        // AddRecurrence fills recurrenceId on success; EXPECT_TRUE does not stop the test, so a
        // failed add lets it go on and fail at the later checks instead.
        RecurrenceRecord recurrence;
        recurrence.period = period;
        EXPECT_TRUE(g_DataManager.AddRecurrence(recurrence, 0, true));
        return recurrence.recurrenceId;
    }
    // Every member gets the series id and the same payee and memo texts, so the run's copies can
    // be checked for carrying those texts over; transfer is passed through to Add.
    TransactionRecord AddInSeries(TransactionRecord t, DWORD series, bool transfer = false) {
        t.recurrenceId = series;
        t.payee = L"Landlord";
        t.memo = L"flat";
        return Add(t, transfer);
    }
    // The live entries of the series, oldest first.
    static std::vector<TransactionRecord> Series(DWORD series) {
        // Collects the members of one series from the in-memory transaction table, not from
        // storage, so callers reload first when they need the stored state.
        std::vector<TransactionRecord> found;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
            const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
            // Entries whose objectId is 0 are skipped, because a deleted transaction can leave an
            // empty entry in the list, as the removed-occurrence test relies on.
            if (t.objectId != 0 && t.recurrenceId == series) found.push_back(t);
        }
        // Sorted by date ascending here, since the table's own order puts the newest first, as the
        // check after the run shows.
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.date < b.date; });
        return found;
    }

    AccountRecord checking, savings;
    CategoryRecord rent;
};

TEST_F(RecurringRunTest, MissingMonthlyOccurrencesAreCreatedUpToNow) {
    // Now is 14 December 2026, 10:00. The newest rent was paid on 31 August.
    DWORD series = NewSeries(kRecurMonthly);
    AddInSeries(Transaction(checking, -700.0, Hours(2026, 7, 31, 2), &rent), series);
    TransactionRecord newest = AddInSeries(Transaction(checking, -750.0, Hours(2026, 8, 31, 2), &rent), series);
    // From 31 August monthly gives 30 September, and from there the day stays 30: 30 October, 30
    // November. 30 December is after 14 December, so three are created, five members in all.
    g_DataManager.CreateDueRecurringTransactions();

    std::vector<TransactionRecord> all = Series(series);
    ASSERT_EQ(all.size(), 5u);
    const DWORD expected[] = {Hours(2026, 9, 30, 2), Hours(2026, 10, 30, 2), Hours(2026, 11, 30, 2)};
    for (int i = 0; i < 3; ++i) {
        const TransactionRecord& made = all[2 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(made.date, expected[i]);
        // Each copy takes the newest member's amount, -750, not the oldest's -700.
        EXPECT_EQ(made.amount, -750.0);  // copies of the newest
        EXPECT_EQ(made.categoryId, rent.storedId);
        EXPECT_STREQ(made.payee.GetText(), L"Landlord");
        EXPECT_STREQ(made.memo.GetText(), L"flat");
        EXPECT_EQ(made.flags & 0x20, 0x20u);
        // New occurrences get stored ids above the source's, so they are stored as new records and
        // do not overwrite it.
        EXPECT_GT(made.storedId, newest.storedId);
        EXPECT_EQ(made.transferAccountObjectId, 0u);
    }
    // The list is sorted again and the balance counts the new rents.
    EXPECT_EQ(g_DataManager.transactions.GetAt(0)->date, Hours(2026, 11, 30, 2));
    // -700 from July plus four rents of -750 (August and the three copies) gives -3700, so the run
    // updates the account balance as well as the list.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -700.0 - 4 * 750.0);
    // Nothing is due any more: a second run adds nothing.
    g_DataManager.CreateDueRecurringTransactions();
    EXPECT_EQ(Series(series).size(), 5u);
    // Reloading from storage shows the five members were stored, not only held in memory.
    g_DataManager.Reload(true, false);
    EXPECT_EQ(Series(series).size(), 5u);
}

// A run is one commit: refused at its fourth write, or its commit failing on a full disk, it
// stores no occurrence and says so, and the next run creates them all.
TEST_F(RecurringRunTest, ARunThatCannotBeStoredStoresNoOccurrence) {
    // One monthly member on 31 August leaves three occurrences due by now, the same three the
    // unfaulted run at the end creates.
    DWORD series = NewSeries(kRecurMonthly);
    AddInSeries(Transaction(checking, -750.0, Hours(2026, 8, 31, 2), &rent), series);
    const struct {
        const char* name;
        std::function<void(bool)> set;
    } faults[] = {
        {"the fourth write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 3 : -1); }},
        {"the disk full at the commit", [](bool on) { platform::test::SetStoreDiskFull(on); }},
    };
    // Each fault is on for exactly one run and off again before the checks, so both the in-memory
    // series and the reloaded store must still hold only the source member.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.set(true);
        EXPECT_FALSE(g_DataManager.CreateDueRecurringTransactions());
        fault.set(false);
        EXPECT_EQ(Series(series).size(), 1u);
        g_DataManager.Reload(true, false);
        EXPECT_EQ(Series(series).size(), 1u);
    }
    // With no fault the same run stores all three due occurrences, four members in all.
    EXPECT_TRUE(g_DataManager.CreateDueRecurringTransactions());
    EXPECT_EQ(Series(series).size(), 4u);
}

// The weekly source is at 02:00 on 7 December, so the next one is at 02:00 on 14 December: one
// second before it nothing is created, and at exactly 02:00 it is due, so the due test includes
// equality.
TEST_F(RecurringRunTest, AnOccurrenceFallsDueAtTwoInTheMorning) {
    DWORD series = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 7, 2)), series);
    platform::test::SetLocalTime(2026, 12, 14, 1, 59, 59);
    g_DataManager.CreateDueRecurringTransactions();
    EXPECT_EQ(Series(series).size(), 1u);
    platform::test::SetLocalTime(2026, 12, 14, 2, 0, 0);
    g_DataManager.CreateDueRecurringTransactions();
    ASSERT_EQ(Series(series).size(), 2u);
    EXPECT_EQ(Series(series)[1].date, Hours(2026, 12, 14, 2));
}

TEST_F(RecurringRunTest, ARemovedOccurrenceIsNeitherASourceNorAnOccurrence) {
    DWORD series = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 11, 23, 2)), series);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 11, 30, 2)), series);
    TransactionRecord newest = AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 7, 2)), series);
    TransactionRecord due = AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 14, 2)), series);
    // The newest is deleted without a re-sort: its empty entry stays first in the list.
    ASSERT_TRUE(g_DataManager.DeleteTransaction(due.objectId, false, true));
    ASSERT_TRUE(g_DataManager.DeleteTransaction(newest.objectId, false, true));
    // With 7 and 14 December deleted, the newest live member is 30 November, so the run recreates
    // 7 and 14 December with the -10 amount; the deleted entries neither serve as the source nor
    // count as existing occurrences.
    g_DataManager.CreateDueRecurringTransactions();
    std::vector<TransactionRecord> all = Series(series);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].date, Hours(2026, 12, 7, 2));
    EXPECT_EQ(all[3].date, Hours(2026, 12, 14, 2));
    for (const TransactionRecord& t : all) EXPECT_EQ(t.amount, -10.0);
}

TEST_F(RecurringRunTest, AnOlderGapIsNotFilled) {
    DWORD series = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 11, 23, 2)), series);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 7, 2)), series);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 14, 2)), series);
    // Only occurrences after the newest member, 14 December, are considered; the next is 21
    // December, later than now, so the run adds nothing.
    g_DataManager.CreateDueRecurringTransactions();
    EXPECT_EQ(Series(series).size(), 3u);  // the week of 30 November stays empty
}

TEST_F(RecurringRunTest, ACopiedTransferIsATransferOfItsOwn) {
    DWORD series = NewSeries(kRecurMonthly);
    // Added as a transfer, the member gets a linked second side in savings, whose partnerObjectId
    // the next line checks.
    TransactionRecord sent = AddInSeries(Transfer(checking, savings, -100.0, Hours(2026, 11, 1, 2)), series, true);
    ASSERT_NE(sent.partnerObjectId, 0u);
    g_DataManager.CreateDueRecurringTransactions();
    g_DataManager.Reload(true, false);

    std::vector<TransactionRecord> all = Series(series);
    ASSERT_EQ(all.size(), 4u);  // both sides of 1 November and of 1 December
    std::vector<TransactionRecord> december;
    for (const TransactionRecord& t : all)
        if (t.date == Hours(2026, 12, 1, 2)) december.push_back(t);
    ASSERT_EQ(december.size(), 2u);
    // Each December side names the other as partner, the amounts are opposite and the accounts
    // differ, so the copy is a linked pair of its own.
    EXPECT_EQ(december[0].partnerObjectId, december[1].objectId);
    EXPECT_EQ(december[1].partnerObjectId, december[0].objectId);
    EXPECT_EQ(december[0].amount, -december[1].amount);
    EXPECT_NE(december[0].accountObjectId, december[1].accountObjectId);
    // The original pair is still linked to each other.
    const TransactionRecord* original = g_DataManager.transactions.FindByStoredId(sent.storedId);
    ASSERT_NE(original, nullptr);
    const TransactionRecord* partner = g_DataManager.transactions.FindById(original->partnerObjectId);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->partnerObjectId, original->objectId);
    EXPECT_EQ(partner->date, Hours(2026, 11, 1, 2));
    // Savings receives 100 from November and 100 from December: 200.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(savings.objectId)->sumAll, 200.0);
}

TEST_F(RecurringRunTest, ASplitTransactionRecursWithItsRows) {
    DWORD series = NewSeries(kRecurMonthly);
    CategoryRecord interest = AddCategory(L"Interest");
    TransactionRecord loan = AddInSeries(Transaction(checking, -300.0, Hours(2026, 11, 5, 2)), series);
    SplitTable rows;
    // The two rows are attached to the loan through its storedId and saved before the run, so the
    // run finds them in allSplits.
    FillSplits(rows, loan.storedId, {{rent.storedId, -200.0}, {interest.storedId, -100.0}});
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));

    g_DataManager.CreateDueRecurringTransactions();
    g_DataManager.Reload(true, false);
    std::vector<TransactionRecord> all = Series(series);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].hasSplits, 2u);
    SplitTable copied;
    // The copy's rows are looked up by the copy's own storedId, so they must have been stored as
    // new rows, not shared with the source.
    g_DataManager.allSplits.CollectForTransaction(all[1].storedId, copied);
    ASSERT_EQ(copied.GetCount(), 2);
    EXPECT_EQ(copied.GetAt(0)->categoryId, rent.storedId);
    EXPECT_EQ(copied.GetAt(1)->amount, -100.0);
    // Interest gets -100 from the source's rows and -100 from the copied rows: -200.
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(interest.objectId)->sumAll, -200.0);
}

class WakeupTest : public RecurringRunTest {
protected:
    // Every wakeup test first writes an AppPath value; the notification's application is that
    // folder joined with a fixed file name, as the first test checks.
    void SetUp() override {
        RecurringRunTest::SetUp();
        CeRegKey key(1);
        key.Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", nullptr);
        key.SetString(L"AppPath", L"\\Program Files\\Orvik");
    }
    static std::vector<platform::TimedNotification> Wakeups() { return platform::TimedNotifications(); }
};

// The weekly member's next occurrence is 17 December and the monthly one's 15 December; one wakeup
// is registered, at the earlier of the two.
TEST_F(WakeupTest, TheWakeupFallsWhenTheNextOccurrenceIsDue) {
    DWORD weekly = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 10, 2)), weekly);
    DWORD monthly = NewSeries(kRecurMonthly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 11, 15, 2)), monthly);
    ASSERT_TRUE(g_DataManager.ScheduleRecurrenceWakeup());
    std::vector<platform::TimedNotification> wakeups = Wakeups();
    ASSERT_EQ(wakeups.size(), 1u);
    EXPECT_EQ(wakeups[0].application, L"\\Program Files\\Orvik\\Orvik Pursa.exe");
    EXPECT_EQ(wakeups[0].arguments, L"cr_recur");
    const SYSTEMTIME& at = wakeups[0].start;  // the monthly one, on 15 December at 02:00
    EXPECT_EQ((Day{at.wYear, at.wMonth, at.wDay}), (Day{2026, 12, 15}));
    EXPECT_EQ(at.wHour, 2);
    EXPECT_EQ(at.wMinute, 0);
}

// A member copied to a later day carries the series on: the wakeup waits for the occurrence
// after it, not for the one after the member it was copied from.
TEST_F(WakeupTest, TheWakeupFollowsTheLatestMember) {
    DWORD monthly = NewSeries(kRecurMonthly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 2, 2)), monthly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 14, 2)), monthly);
    // The next occurrence is counted from the 14 December member, giving 14 January; counted from
    // the 2 December member it would be 2 January.
    ASSERT_TRUE(g_DataManager.ScheduleRecurrenceWakeup());
    const std::vector<platform::TimedNotification> wakeups = Wakeups();
    ASSERT_EQ(wakeups.size(), 1u);
    const SYSTEMTIME& at = wakeups[0].start;
    EXPECT_EQ((Day{at.wYear, at.wMonth, at.wDay}), (Day{2027, 1, 14}));
}

TEST_F(WakeupTest, TheRunItStartsFindsTheOccurrenceDueAndMovesTheWakeupOn) {
    DWORD weekly = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 10, 2)), weekly);
    ASSERT_TRUE(g_DataManager.ScheduleRecurrenceWakeup());
    // Process starts are recorded from here until the switch-off at the end of the test.
    platform::test::RecordStartedProcesses(true);
    // Before the wakeup time nothing is started; at 02:00 on 17 December exactly one process is
    // started.
    EXPECT_EQ(platform::RunDueNotifications().started, 0);

    platform::test::SetLocalTime(2026, 12, 17, 2, 0, 0);
    ASSERT_EQ(platform::RunDueNotifications().started, 1);
    // The recurring run that it starts.
    g_DataManager.CreateDueRecurringTransactions();
    EXPECT_EQ(Series(weekly).size(), 2u);
    ASSERT_TRUE(g_DataManager.ScheduleRecurrenceWakeup());
    // After the run and rescheduling, the wakeup moves on to 24 December, so due notifications at
    // the same time start nothing again.
    EXPECT_EQ(platform::RunDueNotifications().started, 0);  // no start again and again
    ASSERT_EQ(Wakeups().size(), 1u);
    EXPECT_EQ(Wakeups()[0].start.wDay, 24);
    platform::test::RecordStartedProcesses(false);
}

TEST_F(WakeupTest, NothingToWakeUpFor) {
    DWORD none = NewSeries(kRecurNone);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 10, 2)), none);
    // A kRecurNone series has no next occurrence, so scheduling returns false and registers
    // nothing.
    EXPECT_FALSE(g_DataManager.ScheduleRecurrenceWakeup());
    EXPECT_TRUE(Wakeups().empty());

    // Without a program folder the occurrences come only when the program runs.
    DWORD weekly = NewSeries(kRecurWeekly);
    AddInSeries(Transaction(checking, -10.0, Hours(2026, 12, 10, 2)), weekly);
    CeRegKey key(1);
    key.Open(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa");
    key.SetString(L"AppPath", L"");
    // With AppPath empty, scheduling still reports true but registers no wakeup; with the key
    // removed it reports false.
    EXPECT_TRUE(g_DataManager.ScheduleRecurrenceWakeup());
    EXPECT_TRUE(Wakeups().empty());
    key.DeleteKey(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa");
    EXPECT_FALSE(g_DataManager.ScheduleRecurrenceWakeup());
}

using RecurrenceRecordTest = DataTest;

TEST_F(RecurrenceRecordTest, SavingKeepsTheIdAndDeletingRemoves) {
    RecurrenceRecord recurrence;
    recurrence.period = kRecurWeekly;
    recurrence.mode = 1;
    ASSERT_TRUE(g_DataManager.AddRecurrence(recurrence, 0, true));
    const DWORD id = recurrence.recurrenceId;
    const CEOID first = recurrence.objectId;
    EXPECT_NE(id, 0u);

    recurrence.period = kRecurAnnually;
    ASSERT_TRUE(g_DataManager.SaveRecurrence(recurrence));
    EXPECT_EQ(recurrence.recurrenceId, id);
    // Saving keeps recurrenceId but changes objectId, and one record stays stored, so a save
    // replaces the stored record.
    EXPECT_NE(recurrence.objectId, first);
    EXPECT_EQ(StoredCount(kRecurrenceDatabase), 1);
    g_DataManager.Reload(true, false);
    const RecurrenceRecord* stored = g_DataManager.recurrences.FindByRecurrenceId(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->period, kRecurAnnually);
    EXPECT_EQ(stored->mode, 1);
    const CEOID storedObjectId = stored->objectId;

    // A QIF file brings its own id.
    RecurrenceRecord imported;
    imported.recurrenceId = 4711;
    // An added record that already carries recurrenceId 4711 keeps it.
    ASSERT_TRUE(g_DataManager.AddRecurrence(imported, 0, false));
    EXPECT_EQ(imported.recurrenceId, 4711u);

    ASSERT_TRUE(g_DataManager.DeleteRecurrence(storedObjectId));
    EXPECT_EQ(g_DataManager.recurrences.FindByRecurrenceId(id), nullptr);
    // After the delete, only the record with id 4711 remains stored.
    EXPECT_EQ(StoredCount(kRecurrenceDatabase), 1);
}

TEST_F(RecurrenceRecordTest, AFailedSaveKeepsTheStoredRecurrence) {
    RecurrenceRecord recurrence;
    recurrence.period = kRecurWeekly;
    ASSERT_TRUE(g_DataManager.AddRecurrence(recurrence, 0, true));
    recurrence.period = kRecurMonthly;
    RefuseWrites(true);
    // With writes refused, both the save and a further add fail; after reloading, the only stored
    // recurrence still has the weekly period.
    EXPECT_FALSE(g_DataManager.SaveRecurrence(recurrence));
    EXPECT_FALSE(g_DataManager.AddRecurrence(recurrence, 0, true));
    RefuseWrites(false);
    g_DataManager.Reload(true, false);
    ASSERT_EQ(g_DataManager.recurrences.GetCount(), 1);
    EXPECT_EQ(g_DataManager.recurrences.GetAt(0)->period, kRecurWeekly);
}

}  // namespace
