/*
 * Converts between proleptic Gregorian dates and day counts from 1970-01-01, using 400-year eras
 * whose years start in March. FloorDiv keeps eras and remainders right for negative day counts.
 */
#include "time/calendar.h"

namespace platform::datetime {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since it indexes kDays as month - 1.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counts in 400-year eras that start on 1 March, so that the leap day ends each year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    std::int64_t era = FloorDiv(year, 400);
    std::int64_t yearOfEra = year - era * 400;
    std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked example for 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306,
    // dayOfEra 135080. Then 4 × 146097 + 135080 = 719468, and subtracting 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = FloorDiv(days, 146097);
    std::int64_t dayOfEra = days - era * 146097;
    // Inverts DaysFromCivil, taking out the leap days counted so far to find the year within the
    // era.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

int DayOfWeek(std::int64_t days) { return static_cast<int>(FloorMod(days + 4, 7)); }  // 1970-01-01 was a Thursday

}  // namespace platform::datetime
