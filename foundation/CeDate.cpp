/*
 * Keeps a Gregorian date in two forms that must agree: the year, month and day fields and a Julian
 * day number. Day moves change the number and derive the fields from it. Month and year moves
 * change the fields, clamp the day and then recompute the number. Constructors take the date from
 * the local clock or from a Julian number, and always set the time of day from the clock last.
 * Getters and comparisons test validity first, so valid dates compare by plain integer order of
 * their numbers.
 */
#include <foundation/CeDate.h>

#include <foundation/DateUtils.h>

#include <platform/platform.h>

#include <ctime>

namespace {

// The local broken-down time of now.
std::tm LocalNow() {
    ce::time_t now = ce::time(nullptr);
    std::tm parts{};
    // When localtime gives nothing, the zeroed parts are kept, and SetToday turns them into day 0
    // of January 1900, an invalid date.
    if (const std::tm* local = ce::localtime(&now)) parts = *local;
    return parts;
}

}  // namespace

CeDate::CeDate(LONG kindTag) : kind(kindTag) {
    // SetToday must run first because GetJulianDay reads the fields it sets.
    SetToday();
    julianDay = GetJulianDay();
    SetTimeOfDayToNow();
}

CeDate::CeDate(const wchar_t* value, LONG kindTag) : kind(kindTag) {
    // Today's date goes in first, so any field ParseValue leaves untouched stays today's.
    SetToday();
    SetFromValue(value);
    julianDay = GetJulianDay();
    SetTimeOfDayToNow();
}

CeDate::CeDate(LONG julianDayNumber, LONG kindTag) : julianDay(julianDayNumber), kind(kindTag) {
    // The fields are derived from the number already stored by the initializer list.
    UpdateDateFromJulianDay();
    SetTimeOfDayToNow();
}

CeDate::~CeDate() = default;

bool CeDate::IsValid() const {
    if (year < 0 || month < 1 || month > 12) return false;
    // Year 0 is accepted, and 29 February passes only in a leap year.
    return day >= 1 && day <= GregorianMonthLength(month, year);
}

LONG CeDate::YearsUntilToday() const {
    if (!IsValid()) return 0;
    CeDate today(kind);
    LONG days = today.julianDay - julianDay;
    if (days <= 0) return 0;
    // The result is cut toward zero: 3652 days give 9.9988, so 9 years.
    return static_cast<LONG>(days / 365.2425);
}

// Julian day 2451545 (1 January 2000) gives (2451545 + 1) % 7 = 6, which is Saturday.
LONG CeDate::GetDayOfWeek() const { return IsValid() ? (julianDay + 1) % 7 : 0; }
LONG CeDate::GetDay() const { return IsValid() ? day : 0; }
LONG CeDate::GetMonth() const { return IsValid() ? month : 0; }
LONG CeDate::GetYear() const { return IsValid() ? year : 0; }

bool CeDate::GetDate(LONG* m, LONG* d, LONG* y) const {
    if (!IsValid()) return false;
    *m = month;
    *d = day;
    *y = year;
    return true;
}

LONG CeDate::GetHour() const { return IsValid() ? hour + 12 * afternoon : 0; }
LONG CeDate::GetMinute() const { return IsValid() ? minute : 0; }
LONG CeDate::GetSecond() const { return IsValid() ? second : 0; }

LONG CeDate::GetJulianDay() const { return JulianDayFromDate(month, day, year); }

LONG CeDate::JulianDayFromDate(LONG m, LONG d, LONG y) const {
    if (m == 1 || m == 2) {
        m += 12;
        y -= 1;
    }
    // Counting from March puts the leap day at the year's end. For 1 January 2000 this is month 13
    // of 1999, and 1 + 306 + 729635 + 499 - 19 + 4 + 1721119 = 2451545.
    return d + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 + 1721119;
}

bool CeDate::SetToday() {
    std::tm now = LocalNow();
    year = now.tm_year + 1900;
    month = now.tm_mon + 1;
    day = now.tm_mday;
    return true;
}

bool CeDate::SetFromValue(const wchar_t* value) {
    ParseValue(value, &month, &day, &year);
    return true;
}

bool CeDate::ParseValue(const wchar_t*, LONG*, LONG*, LONG*) { return true; }

void CeDate::DateFromJulianDay(LONG* m, LONG* d, LONG* y) const {
    // This is the integer-only inverse of JulianDayFromDate. For 2451545 it gives l = 337 and j =
    // 11, so day 1, month 1 and year 100 * (68 - 49) + 99 + 1 = 2000.
    LONG l = julianDay + 68569;
    LONG n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    LONG i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    LONG j = 80 * l / 2447;
    *d = l - 2447 * j / 80;
    l = j / 11;
    *m = j + 2 - 12 * l;
    *y = 100 * (n - 49) + i + l;
}

void CeDate::UpdateDateFromJulianDay() { DateFromJulianDay(&month, &day, &year); }

void CeDate::ClampDay() {
    if (month < 1 || month > 12) return;
    LONG length = GregorianMonthLength(month, year);
    while (day > length) --day;
}

void CeDate::SetTimeOfDayToNow() {
    std::tm now = LocalNow();
    hour = now.tm_hour;
    minute = now.tm_min;
    second = now.tm_sec;
    // Hours 13 to 23 become 1 to 11 with the flag set. Noon stays 12 without the flag, so GetHour
    // still gives 12.
    afternoon = hour >= 13 ? 1 : 0;
    if (afternoon) hour -= 12;
}

LONG CeDate::GetJulianDayIfValid() const { return IsValid() ? julianDay : 0; }

void CeDate::SetValue(const wchar_t* value) {
    SetFromValue(value);
    julianDay = GetJulianDay();
}

CeDate& CeDate::Assign(const CeDate& other) {
    // Returning early also keeps this date's own kind. Time of day and text are never copied.
    if (IsValid() && julianDay == other.julianDay) return *this;
    year = other.year;
    month = other.month;
    day = other.day;
    julianDay = other.julianDay;
    kind = other.kind;
    return *this;
}

bool CeDate::operator>(const CeDate& o) const { return IsValid() && julianDay > o.julianDay; }
bool CeDate::operator>=(const CeDate& o) const { return IsValid() && julianDay >= o.julianDay; }
bool CeDate::operator<(const CeDate& o) const { return IsValid() && julianDay < o.julianDay; }
bool CeDate::operator<=(const CeDate& o) const { return IsValid() && julianDay <= o.julianDay; }
bool CeDate::operator==(const CeDate& o) const { return IsValid() && julianDay == o.julianDay; }
bool CeDate::operator!=(const CeDate& o) const { return IsValid() && julianDay != o.julianDay; }

template <class Compare>
bool CeDate::CompareWithValue(const wchar_t* value, Compare compare) const {
    if (!IsValid()) return false;
    // The value's date is built with kind 3, and its validity is checked before any comparison.
    CeDate other(value, 3);
    if (!other.IsValid()) return false;
    return compare(julianDay, other.julianDay);
}

bool CeDate::operator>(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a > b; }); }
bool CeDate::operator>=(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a >= b; }); }
bool CeDate::operator<(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a < b; }); }
bool CeDate::operator<=(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a <= b; }); }
bool CeDate::operator==(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a == b; }); }
bool CeDate::operator!=(const wchar_t* v) const { return CompareWithValue(v, [](LONG a, LONG b) { return a != b; }); }

void CeDate::MoveByDays(LONG n) {
    // The number moves first and the fields follow from it, so month and year boundaries need no
    // handling here.
    julianDay += n;
    DateFromJulianDay(&month, &day, &year);
}

void CeDate::RecomputeAfterStep() {
    // Clamping before recomputing keeps the number on a real day: 31 January plus one month gives
    // 28 or 29 February.
    ClampDay();
    julianDay = GetJulianDay();
}

CeDate& CeDate::AddDays(LONG n) {
    if (IsValid()) MoveByDays(n);
    return *this;
}

CeDate& CeDate::SubtractDays(LONG n) {
    if (IsValid()) MoveByDays(-n);
    return *this;
}

CeDate& CeDate::AddMonths(LONG n) {
    if (!IsValid()) return *this;
    month += n;
    // November plus 3 gives 14, which wraps to February of the next year.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    RecomputeAfterStep();
    return *this;
}

CeDate& CeDate::SubtractMonths(LONG n) {
    if (!IsValid()) return *this;
    // Whole years come off first, leaving at most one wrap below January. March minus 5 gives
    // October of the year before.
    if (n > 12) {
        year -= n / 12;
        n %= 12;
    }
    month -= n;
    if (month < 1) {
        --year;
        month += 12;
    }
    RecomputeAfterStep();
    return *this;
}

CeDate& CeDate::AddYears(LONG n) {
    if (!IsValid()) return *this;
    // 29 February plus one year clamps to 28 February.
    year += n;
    RecomputeAfterStep();
    return *this;
}

CeDate& CeDate::SubtractYears(LONG n) {
    if (!IsValid()) return *this;
    year -= n;
    RecomputeAfterStep();
    return *this;
}
