// The calendar of a recurring series: the day of the next occurrence after a transaction of
// the series, by the series' period. An occurrence is due at kOccurrenceHour local time on its
// day.
#pragma once

#include <foundation/CeDate.h>

#include <platform/types.h>

// The hour of the day at which every occurrence is booked and falls due.
inline constexpr int kOccurrenceHour = 2;

// Whether a period makes a series recur: 1 (weekly) to 10 (annually); 0 and every other value
// never recur.
bool IsRecurringPeriod(SHORT period);

// Moves `date` (year, month, day and Julian day number set) from the day of a transaction to
// the day of the next occurrence after it:
//   1 weekly, 2 every 2 weeks, 4 every 4 weeks: 7, 14 and 28 days on;
//   3 twice a month: 15 days on, or, when that leaves the month, one calendar month on from 15
//     days before (the 20th of a 31-day month gives the 5th of the next month);
//   5 monthly, 7 every 2 months, 8 every quarter, 9 twice a year: 1, 2, 3 and 6 calendar
//     months on, 10 annually: a year on; a day the month lacks becomes its last day;
//   6 last day of the month: the last day of the date's month, or of the next month when the
//     date is that last day already.
// False, the date unchanged, for a period that does not recur or an invalid date.
bool StepToNextOccurrence(CeDate& date, SHORT period);
