/*
 * Does date arithmetic by converting each SYSTEMTIME to a 64-bit count of 100 ns file-time units,
 * shifting the count and converting back through Move, which also fills in the day of week.
 * ResolveTransitionDate turns a rule-form transition into a day of a given year, and
 * IsAfterTransition compares a time with it. UtcToLocalSystemTime and GetDayBias use both to
 * choose between the standard and daylight biases.
 */
#include <foundation/DateUtils.h>

namespace {

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool ToUnits(const SYSTEMTIME& time, LONGLONG* units) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file)) return false;
    *units = static_cast<LONGLONG>((static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
    return true;
}

BOOL FromUnits(LONGLONG units, SYSTEMTIME* time) {
    FILETIME file;
    file.dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(units));
    file.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(units) >> 32);
    return FileTimeToSystemTime(&file, time);
}

BOOL Move(SYSTEMTIME* time, LONGLONG units) {
    LONGLONG at = 0;
    if (!ToUnits(*time, &at)) return FALSE;
    return FromUnits(at + units, time);
}

LONG MinutesOf(double wholeDays, int hour, int minute) {
    // The cast drops the fraction of an OLE date, so the clock time comes only from hour and
    // minute: 2.75 at 18:00 gives 2 * 1440 + 1080 = 3960.
    return static_cast<LONG>(static_cast<LONGLONG>(wholeDays) * 1440 + hour * 60 + minute);
}

// (month, day) of a date as one comparable number.
int DayKey(int month, int day) { return month * 32 + day; }

}  // namespace

int GregorianMonthLength(int month, int year) {
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// days is widened by the LONGLONG constant before multiplying, so a large day count does not
// overflow LONG.
BOOL SystemTimeAddDays(SYSTEMTIME* time, LONG days) { return Move(time, days * kUnitsPerDay); }
BOOL SystemTimeAddSeconds(SYSTEMTIME* time, LONGLONG seconds) { return Move(time, seconds * kUnitsPerSecond); }
BOOL SystemTimeSubtractSeconds(SYSTEMTIME* time, LONGLONG seconds) { return Move(time, -seconds * kUnitsPerSecond); }
BOOL SystemTimeSubtractFiveSeconds(SYSTEMTIME* time) { return SystemTimeSubtractSeconds(time, 5); }
BOOL SystemTimeAddUnits(SYSTEMTIME* time, LONGLONG units) { return Move(time, units); }
BOOL SystemTimeSubtractUnits(SYSTEMTIME* time, LONGLONG units) { return Move(time, -units); }

LONGLONG FileTimeDifference(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    LONGLONG x = 0, y = 0;
    ToUnits(a, &x);
    ToUnits(b, &y);
    return x - y;
}

SYSTEMTIME* SystemTimeDifference(SYSTEMTIME* out, SYSTEMTIME a, SYSTEMTIME b) {
    FromUnits(FileTimeDifference(b, a), out);
    return out;
}

LONG MinutesBetween(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    DATE da = 0, db = 0;
    SYSTEMTIME ca = a, cb = b;
    SystemTimeToVariantTime(&ca, &da);
    SystemTimeToVariantTime(&cb, &db);
    return MinutesOf(da, a.wHour, a.wMinute) - MinutesOf(db, b.wHour, b.wMinute);
}

LONG MinutesBetweenVariantTimes(DATE a, DATE b) {
    SYSTEMTIME ta{}, tb{};
    VariantTimeToSystemTime(a, &ta);
    VariantTimeToSystemTime(b, &tb);
    return MinutesOf(a, ta.wHour, ta.wMinute) - MinutesOf(b, tb.wHour, tb.wMinute);
}

BOOL LocalToUtcSystemTime(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& local, BOOL daylight, SYSTEMTIME* out) {
    *out = local;
    // Bias is the minutes added to local time to get UTC: with Bias -60 and DaylightBias -60,
    // local 12:00 in daylight time becomes 10:00 UTC.
    LONG bias = zone.Bias + (daylight ? zone.DaylightBias : zone.StandardBias);
    return Move(out, bias * kUnitsPerMinute);
}

void ResolveTransitionDate(WORD year, const SYSTEMTIME& d, SYSTEMTIME* out) {
    *out = d;
    if (d.wYear != 0) return;
    out->wYear = year;
    SYSTEMTIME first{};
    first.wYear = year;
    first.wMonth = d.wMonth;
    first.wDay = 1;
    Move(&first, 0);  // sets its day of week
    int w1 = first.wDayOfWeek;
    // This is (weekday - weekday of the 1st + 7) % 7 + 1, the first such weekday. Each later week
    // adds 7, and a day past the month's end falls back a week, so week 5 means the last. For
    // Sunday in March 2024 (the 1st a Friday) this gives 3, and week 5 gives 31.
    int day = ((1 + d.wDayOfWeek + 7 - w1) - 1) % 7 + 1;
    day += (d.wDay - 1) * 7;
    if (day > GregorianMonthLength(d.wMonth, year)) day -= 7;
    out->wDay = static_cast<WORD>(day);
}

BOOL IsAfterTransition(const SYSTEMTIME& t, const SYSTEMTIME& d) {
    if (t.wMonth != d.wMonth) return t.wMonth > d.wMonth;
    SYSTEMTIME moment;
    ResolveTransitionDate(t.wYear, d, &moment);
    return FileTimeDifference(t, moment) > 0;
}

BOOL UtcToLocalSystemTime(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& utc, SYSTEMTIME* out, BOOL* daylight) {
    SYSTEMTIME s = utc;
    // s is UTC shifted by Bias alone, and l is s shifted further by DaylightBias. The daylight
    // start is tested on s and the standard start on l, because each transition is given in the
    // local time in force before it.
    Move(&s, -static_cast<LONGLONG>(zone.Bias) * kUnitsPerMinute);
    SYSTEMTIME l = s;
    Move(&l, -static_cast<LONGLONG>(zone.DaylightBias) * kUnitsPerMinute);
    *out = s;
    *daylight = FALSE;
    if (zone.StandardDate.wMonth == 0) return TRUE;
    bool inDaylight = false;
    // When daylight comes first in the year, daylight lies between the two transitions, and the
    // month test fails when l has crossed into an earlier-numbered month, as at a year end.
    // Otherwise daylight lies outside them. Transitions in the same month give standard time.
    if (zone.DaylightDate.wMonth < zone.StandardDate.wMonth)
        inDaylight = l.wMonth >= s.wMonth && IsAfterTransition(s, zone.DaylightDate) && !IsAfterTransition(l, zone.StandardDate);
    else if (zone.StandardDate.wMonth < zone.DaylightDate.wMonth)
        inDaylight = !IsAfterTransition(l, zone.StandardDate) || IsAfterTransition(s, zone.DaylightDate);
    LONG bias = inDaylight ? zone.DaylightBias : zone.StandardBias;
    // With Bias 300, DaylightBias -60 and UTC 12:00 in July, s is 07:00 and the result is 08:00 in
    // daylight time.
    Move(out, -static_cast<LONGLONG>(bias) * kUnitsPerMinute);
    *daylight = inDaylight ? TRUE : FALSE;
    return TRUE;
}

BOOL GetDayBias(WORD year, WORD month, WORD day, const TIME_ZONE_INFORMATION& zone, LONG* start, LONG* end,
                BOOL* daylight) {
    *start = zone.Bias;
    *end = zone.Bias + 1440;
    *daylight = FALSE;
    if (zone.StandardDate.wMonth == 0) return TRUE;
    SYSTEMTIME daylightStart, standardStart;
    ResolveTransitionDate(year, zone.DaylightDate, &daylightStart);
    ResolveTransitionDate(year, zone.StandardDate, &standardStart);
    // month * 32 + day orders dates within a year because no day exceeds 31: March 31 is 127 and
    // April 1 is 129.
    int today = DayKey(month, day);
    int toDaylight = DayKey(daylightStart.wMonth, daylightStart.wDay);
    int toStandard = DayKey(standardStart.wMonth, standardStart.wDay);
    // On a changeover day, the day starts under the old bias and ends under the new one.
    if (today == toDaylight) {
        *start += zone.StandardBias;
        *end += zone.DaylightBias;
        *daylight = TRUE;
        return TRUE;
    }
    if (today == toStandard) {
        *start += zone.DaylightBias;
        *end += zone.StandardBias;
        return TRUE;
    }
    bool inDaylight = toDaylight < toStandard ? (today > toDaylight && today < toStandard)
                                              : !(today >= toStandard && today <= toDaylight);
    // With Bias 300 and DaylightBias -60, a daylight day spans 240 to 1680 minutes from 00:00 UTC.
    LONG bias = inDaylight ? zone.DaylightBias : zone.StandardBias;
    *start += bias;
    *end += bias;
    *daylight = inDaylight ? TRUE : FALSE;
    return TRUE;
}

BOOL IsDaylightDay(WORD year, WORD month, WORD day, const TIME_ZONE_INFORMATION& zone) {
    LONG start, end;
    BOOL daylight;
    GetDayBias(year, month, day, zone, &start, &end, &daylight);
    return daylight;
}
