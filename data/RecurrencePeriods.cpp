/*
 * Steps a transaction's date on to its series' next occurrence, by a calendar rule for each of the
 * ten recurring periods.
 */
#include <data/RecurrencePeriods.h>

#include <data/RecurrenceTable.h>

namespace {

// The date moved to the last day of its month.
void MoveToMonthEnd(CeDate& date) {
    // Setting day 31 and then clamping gives the month's last day, such as 30 for April. The
    // Julian day is recomputed because the later steps and the callers read it.
    date.day = 31;
    date.ClampDay();
    date.julianDay = date.GetJulianDay();
}

}  // namespace

bool IsRecurringPeriod(SHORT period) { return period >= kRecurWeekly && period <= kRecurAnnually; }

bool StepToNextOccurrence(CeDate& date, SHORT period) {
    if (!IsRecurringPeriod(period) || !date.IsValid()) return false;
    switch (period) {
        case kRecurWeekly: date.AddDays(7); break;
        case kRecurEvery2Weeks: date.AddDays(14); break;
        case kRecurTwiceAMonth: {
            LONG month = date.month;
            date.AddDays(15);
            // Example: Feb 20 in a 28-day February plus 15 is Mar 7, which is another month. Minus
            // 30 gives Feb 5, and plus a month gives Mar 5.
            if (date.month != month) date.SubtractDays(30).AddMonths(1);
            break;
        }
        case kRecurEvery4Weeks: date.AddDays(28); break;
        case kRecurMonthly: date.AddMonths(1); break;
        case kRecurLastDayOfMonth: {
            LONG day = date.day;
            MoveToMonthEnd(date);
            // A date already at its month's end moves on a month, and the second move is needed:
            // from Feb 28 of a common year, AddMonths gives Mar 28, which then becomes Mar 31.
            if (date.day == day) {
                date.AddMonths(1);
                MoveToMonthEnd(date);
            }
            break;
        }
        case kRecurEvery2Months: date.AddMonths(2); break;
        case kRecurQuarterly: date.AddMonths(3); break;
        case kRecurTwiceAYear: date.AddMonths(6); break;
        case kRecurAnnually: date.AddYears(1); break;
    }
    return true;
}
