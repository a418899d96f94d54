// Free functions over SYSTEMTIME and FILETIME: moving a time by days, seconds or file-time
// units (100 ns), differences in minutes or units, and conversions between UTC and local time
// under the daylight-saving rules of a TIME_ZONE_INFORMATION. All arithmetic goes through
// file times; a SYSTEMTIME that cannot be converted leaves the output as the conversion left
// it and the functions that report a result report FALSE.
#pragma once

#include <platform/datetime.h>
#include <platform/types.h>

constexpr LONGLONG kUnitsPerSecond = 10000000;
constexpr LONGLONG kUnitsPerMinute = 60 * kUnitsPerSecond;
constexpr LONGLONG kUnitsPerDay = 1440 * kUnitsPerMinute;

// Move the time (in and out); with 0 the time only passes through a file time, which sets its
// day of week. The result of FileTimeToSystemTime.
BOOL SystemTimeAddDays(SYSTEMTIME* time, LONG days);
BOOL SystemTimeAddSeconds(SYSTEMTIME* time, LONGLONG seconds);
BOOL SystemTimeSubtractSeconds(SYSTEMTIME* time, LONGLONG seconds);
BOOL SystemTimeSubtractFiveSeconds(SYSTEMTIME* time);
BOOL SystemTimeAddUnits(SYSTEMTIME* time, LONGLONG units);
BOOL SystemTimeSubtractUnits(SYSTEMTIME* time, LONGLONG units);

// a - b in file-time units.
LONGLONG FileTimeDifference(const SYSTEMTIME& a, const SYSTEMTIME& b);
// b - a as a SYSTEMTIME counted from the file-time origin (1 January 1601); returns out.
SYSTEMTIME* SystemTimeDifference(SYSTEMTIME* out, SYSTEMTIME a, SYSTEMTIME b);
// minutes(a) - minutes(b), minutes(t) being whole days of t's OLE automation date * 1440 +
// hour * 60 + minute (seconds ignored).
LONG MinutesBetween(const SYSTEMTIME& a, const SYSTEMTIME& b);
LONG MinutesBetweenVariantTimes(DATE a, DATE b);

// out = local + (Bias + DaylightBias when `daylight`, else Bias + StandardBias) minutes.
BOOL LocalToUtcSystemTime(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& local, BOOL daylight, SYSTEMTIME* out);
// The local time of a UTC time under the zone's rules, and whether daylight time applies.
BOOL UtcToLocalSystemTime(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& utc, SYSTEMTIME* out, BOOL* daylight);
// Whether t lies after the transition: a later month, or in the same month strictly after the
// transition's moment in t's year.
BOOL IsAfterTransition(const SYSTEMTIME& t, const SYSTEMTIME& transition);
// The moment of a transition in a year: an absolute date (year not 0) as it is; a rule (month,
// weekday, week 1 to 5 in wDay, 5 the last) resolved to its day.
void ResolveTransitionDate(WORD year, const SYSTEMTIME& transition, SYSTEMTIME* out);
// The start and end of a local day as minutes from 00:00 UTC of the same date, and whether it
// is a daylight-saving day. TRUE.
BOOL GetDayBias(WORD year, WORD month, WORD day, const TIME_ZONE_INFORMATION& zone, LONG* start, LONG* end,
                BOOL* daylight);
BOOL IsDaylightDay(WORD year, WORD month, WORD day, const TIME_ZONE_INFORMATION& zone);

// Days of the month in a Gregorian year (February 29 in years divisible by 4 and not by 100,
// or by 400).
int GregorianMonthLength(int month, int year);
