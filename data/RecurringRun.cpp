// The recurring run: the creation of the occurrences of the recurring series that have fallen
// due, and the timed start of the program ("cr_recur") when the next one falls due.
//
// A series is the transactions that carry the id of one recurrence record whose period recurs.
// A series goes on from its latest member: its next occurrence is the one after the latest-dated
// transaction of the series (of several on that day, the first in the list), so that a member
// copied to another day or moved by the user continues the one series instead of each member
// starting its own. The run looks at the recurrences in table order; the first series whose
// next occurrence is due gets it, a copy of its latest member, and the look starts over from
// the first recurrence. The entries a removal left empty take no part: they are neither copied
// nor count as members.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecurrencePeriods.h>

#include <context/StoredDate.h>

#include <foundation/CeDate.h>
#include <foundation/CeDateTime.h>
#include <foundation/CeRegKey.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>
#include <platform/notify.h>
#include <platform/queue.h>

#include <ctime>
#include <unordered_map>
#include <vector>

namespace {

constexpr DWORD kCreatedOnDevice = 0x20;
constexpr int kWakeupYearsAhead = 20;
constexpr const wchar_t* kProgramKey = L"Software\\Orvik\\Pursa";
constexpr const wchar_t* kProgramFile = L"Orvik Pursa.exe";
constexpr const wchar_t* kRecurringRunArgument = L"cr_recur";

// The local date and time of now, as a Julian day number and the second of that day.
struct Now {
    LONG day = 0;
    LONG second = 0;

    // Whether an occurrence on that day (due at the occurrence hour) lies after now.
    bool IsBefore(LONG occurrenceDay) const {
        return occurrenceDay > day || (occurrenceDay == day && second < kOccurrenceHour * 3600);
    }
};

// The Julian day number of a local date; 0 for a time that cannot be broken down.
LONG JulianDayOf(const CeDateTime& time) {
    std::tm parts{};
    if (!time.GetLocalTm(&parts)) return 0;
    static const CeDate calendar(LONG{1}, LONG{0});
    return calendar.JulianDayFromDate(parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
}

Now CurrentTime() {
    Now now;
    CeDateTime time = CeDateTime::GetCurrentTime();
    std::tm parts{};
    if (time.GetLocalTm(&parts)) now.second = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
    now.day = JulianDayOf(time);
    return now;
}

// The stored date (hours since 1900) of the occurrence hour on that day.
DWORD StoredDateOf(LONG day) {
    CeDate date(day, LONG{0});
    return DateToStoredHours(CeDateTime(date.year, date.month, date.day, kOccurrenceHour, 0, 0, -1));
}

// The latest member of a series: its place in the list, its day, and the days of its next
// occurrence by period, worked out when first asked (0: not yet, -1: none).
struct Member {
    int index = -1;
    LONG day = 0;
    LONG next[kRecurAnnually + 1] = {};

    LONG NextDay(SHORT period) {
        LONG& cached = next[period];
        if (cached == 0) {
            CeDate date(day, LONG{0});
            cached = StepToNextOccurrence(date, period) ? date.julianDay : -1;
        }
        return cached;
    }
};

// An occurrence to create: the list entry it copies and its day.
struct Due {
    DWORD recurrenceId = 0;
    int index = 0;
    LONG day = 0;
};

// The latest member of the series of every recurrence that recurs, from the live entries of
// the list.
class SeriesIndex {
public:
    explicit SeriesIndex(DataManager& manager) : manager_(manager) {
        for (int r = 0; r < manager.recurrences.GetCount(); ++r) {
            const RecurrenceRecord& recurrence = *manager.recurrences.GetAt(r);
            if (IsRecurringPeriod(recurrence.period)) latest_[recurrence.recurrenceId];
        }
        for (int i = 0; i < manager.transactions.GetCount(); ++i) Take(i);
    }

    // The latest member of the recurrence's series; none for a recurrence that does not recur
    // or whose series has no live member.
    Member* Latest(const RecurrenceRecord& recurrence) {
        if (!IsRecurringPeriod(recurrence.period)) return nullptr;
        auto found = latest_.find(recurrence.recurrenceId);
        return found == latest_.end() || found->second.index < 0 ? nullptr : &found->second;
    }

    // The first occurrence to create: for the recurrences in table order, the first series
    // whose next occurrence is due. No member falls on it: it lies after the latest. False
    // when no series has one.
    bool FindFirstDue(RecurrenceTable& recurrences, const Now& now, Due* due) {
        for (int r = 0; r < recurrences.GetCount(); ++r) {
            const RecurrenceRecord& recurrence = *recurrences.GetAt(r);
            Member* latest = Latest(recurrence);
            if (!latest) continue;
            const LONG next = latest->NextDay(recurrence.period);
            if (next <= 0 || now.IsBefore(next)) continue;
            *due = {recurrence.recurrenceId, latest->index, next};
            return true;
        }
        return false;
    }

    // Takes the list entry at the index into its series. Entries are taken in list order, so
    // that of members on one day the first in the list stays the latest.
    void Take(int index) {
        const TransactionRecord& entry = *manager_.transactions.GetAt(index);
        if (entry.objectId == 0 || entry.recurrenceId == 0) return;
        auto found = latest_.find(entry.recurrenceId);
        if (found == latest_.end()) return;
        CeDateTime date;
        const LONG day = JulianDayOf(StoredHoursToDate(entry.date, date));
        if (day == 0) return;
        Member& latest = found->second;
        if (latest.index >= 0 && day <= latest.day) return;
        latest = Member{index, day};
    }

private:
    DataManager& manager_;
    std::unordered_map<DWORD, Member> latest_;
};

// Books the occurrence of the list entry at the index on that day: a copy of the entry with
// its split rows, dated at the occurrence hour and marked as created on the device; a copy of
// a transfer is a transfer of its own, both sides. False when it could not be written.
bool CreateOccurrence(DataManager& manager, int index, LONG day) {
    TransactionRecord copy;
    CopyTransactionRecord(copy, *manager.transactions.GetAt(index));
    DWORD sourceId = copy.storedId;
    copy.objectId = 0;
    copy.partnerObjectId = 0;
    copy.partnerId = 0;
    copy.date = StoredDateOf(day);
    copy.flags |= kCreatedOnDevice;
    bool transfer = copy.transferAccountObjectId != 0 && copy.transferAccountObjectId != copy.accountObjectId;
    if (!manager.AddTransaction(copy, transfer, false)) return false;
    if (copy.hasSplits == 0) return true;
    SplitTable rows;
    manager.allSplits.CollectForTransaction(sourceId, rows);
    if (rows.GetCount() == 0) return true;
    rows.SetTransactionId(copy.storedId);
    // The run sorts the rows and recomputes the totals once, after its last occurrence.
    return manager.ReplaceSplits(rows, false);
}

}  // namespace

bool FinanceDatabase::CreateDueRecurringTransactions() {
    DataManager& manager = g_DataManager;
    DWORD error = 0;
    // Asked to end, the run lets the program end at once, and stores nothing: the commit of the
    // scope is its one write, which is made whole or not at all.
    auto ended = [] {
        if (!platform::EndRequested()) return false;
        DebugLog(L"The recurring run stopped: the program is asked to end; nothing of the run is stored");
        return true;
    };
    const bool stored = BulkWriteScope::Store(manager, [&] {
        const Now now = CurrentTime();
        SeriesIndex index(manager);
        bool createdAny = false;
        for (Due due; index.FindFirstDue(recurrences, now, &due);) {
            if (ended()) return false;
            int first = transactions.GetCount();
            if (!CreateOccurrence(manager, due.index, due.day)) {
                // The same occurrence would be tried for ever: the run ends here, and stores nothing.
                DebugLog(L"The recurring run stopped: an occurrence of series %u cannot be written", due.recurrenceId);
                return false;
            }
            for (int i = first; i < transactions.GetCount(); ++i) index.Take(i);
            createdAny = true;
        }
        if (createdAny) {
            allSplits.Sort();
            transactions.Sort();
            manager.Reload(false, true);
            manager.CheckBalanceAlerts();
            manager.CheckBudgetAlerts();
        }
        return !(createdAny && ended());
    }, &error);
    if (!stored) SetLastError(error ? error : ERROR_CAN_NOT_COMPLETE);
    return stored;
}

namespace {

// The program file the timed start runs, from "AppPath" (empty without a program folder): 0, or
// ERROR_FILE_NOT_FOUND without the program's settings key, or the error of a store that cannot
// answer the read.
DWORD TimedStartProgram(CeString& program) {
    program = CeString();
    const LONG opened = CeRegQueryKeyInfo(HKEY_CURRENT_USER, kProgramKey, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (opened != ERROR_SUCCESS) return static_cast<DWORD>(opened);
    wchar_t folder[MAX_PATH] = {};
    const LONG read = CeRegQueryStringAt(HKEY_CURRENT_USER, kProgramKey, L"AppPath", folder, MAX_PATH);
    if (read == ERROR_FILE_NOT_FOUND || read == ERROR_MORE_DATA || (read == ERROR_SUCCESS && folder[0] == 0)) return 0;
    if (read != ERROR_SUCCESS) return static_cast<DWORD>(read);
    program = folder;
    if (folder[std::wcslen(folder) - 1] != L'\\') program += L"\\";
    program += kProgramFile;
    return 0;
}

// Registers the timed start of `program` on that day at the occurrence hour, so that the run it
// starts finds an occurrence of that day due; the one registered before for the program and
// argument is replaced. 0, or why the device did not keep it.
DWORD RegisterTimedStart(const CeString& program, LONG julianDay) {
    CeDate day(julianDay, LONG{0});
    SYSTEMTIME at{};
    at.wYear = static_cast<WORD>(day.year);
    at.wMonth = static_cast<WORD>(day.month);
    at.wDay = static_cast<WORD>(day.day);
    at.wHour = kOccurrenceHour;
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = sizeof trigger;
    trigger.dwType = CNT_TIME;
    trigger.dwEvent = 0;
    trigger.lpszApplication = const_cast<LPWSTR>(program.GetText());
    trigger.lpszArguments = const_cast<LPWSTR>(kRecurringRunArgument);
    trigger.stStartTime = at;
    trigger.stEndTime = at;
    if (CeSetUserNotificationEx(nullptr, &trigger, nullptr)) return 0;
    const DWORD error = GetLastError() ? GetLastError() : ERROR_CAN_NOT_COMPLETE;
    DebugLog(L"The recurring run cannot be scheduled (error %u)", error);
    return error;
}

}  // namespace

bool FinanceDatabase::ScheduleRecurrenceWakeup(DWORD* error) {
    if (error) *error = 0;
    const Now now = CurrentTime();
    CeDate limit(now.day, LONG{0});
    limit.AddYears(kWakeupYearsAhead);
    LONG wakeup = limit.julianDay;  // the occurrence must come before that day's start
    bool found = false;
    SeriesIndex index(g_DataManager);
    for (int r = 0; r < recurrences.GetCount(); ++r) {
        const RecurrenceRecord& recurrence = *recurrences.GetAt(r);
        Member* latest = index.Latest(recurrence);
        const LONG next = latest ? latest->NextDay(recurrence.period) : 0;
        if (next > 0 && now.IsBefore(next) && next < wakeup) {
            wakeup = next;
            found = true;
        }
    }
    if (!found) return false;

    CeString program;
    DWORD failed = TimedStartProgram(program);
    if (failed == ERROR_FILE_NOT_FOUND) return false;
    if (!failed && !program.IsEmpty()) failed = RegisterTimedStart(program, wakeup);
    if (error) *error = failed;
    return !failed;
}

DWORD FinanceDatabase::KeepRecurrenceWakeup(bool* unchecked) {
    if (unchecked) *unchecked = false;
    CeString program;
    DWORD read = TimedStartProgram(program);
    if (read == ERROR_FILE_NOT_FOUND || (!read && program.IsEmpty())) return 0;
    std::vector<platform::TimedNotification> timedStarts;
    if (!read) timedStarts = platform::TimedNotifications(&read);
    if (read) {
        if (unchecked) *unchecked = true;
        return read;
    }
    for (const platform::TimedNotification& registered : timedStarts)
        if (registered.arguments == kRecurringRunArgument && program.CompareNoCase(registered.application.c_str()) == 0)
            return 0;
    // The next hour occurrences fall due at: the data is looked at again then.
    const Now now = CurrentTime();
    return RegisterTimedStart(program, now.IsBefore(now.day) ? now.day : now.day + 1);
}
