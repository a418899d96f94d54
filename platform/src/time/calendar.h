// Proleptic Gregorian calendar arithmetic on day numbers, shared by the time and locale services.
#pragma once

#include <cstdint>

namespace platform::datetime {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Days from 1970-01-01 to the date (negative before it).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};
CivilDate CivilFromDays(std::int64_t days);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(std::int64_t days);

// Floor division and the matching non-negative remainder.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
inline std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

}  // namespace platform::datetime
