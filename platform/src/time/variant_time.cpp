#include "time/calendar.h"

#include <platform/datetime.h>

#include <cmath>

using namespace platform::datetime;

namespace {

// Day 0 of the OLE automation date, 30 December 1899, as days from 1970-01-01.
const std::int64_t kVariantEpoch = DaysFromCivil(1899, 12, 30);
// Dates run from 1 January 100 (-657434, and the times of that day down to -657434.99...) to
// 31 December 9999 (2958465.99...).
constexpr double kBeforeFirstDay = -657435.0;
constexpr double kPastLastDay = 2958466.0;

}  // namespace

INT SystemTimeToVariantTime(LPSYSTEMTIME st, DATE* variantTime) {
    if (!st || !variantTime || st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 ||
        st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59)
        return FALSE;
    double days = static_cast<double>(DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kVariantEpoch);
    double fraction = (st->wHour * 3600 + st->wMinute * 60 + st->wSecond) / 86400.0;
    // Before day 0 the whole part is negative and the time of day still counts forward from it.
    *variantTime = days < 0 ? days - fraction : days + fraction;
    return TRUE;
}

INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME st) {
    if (!st || !(variantTime > kBeforeFirstDay && variantTime < kPastLastDay)) return FALSE;
    double whole = std::trunc(variantTime);
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(variantTime - whole) * 86400.0));
    std::int64_t days = static_cast<std::int64_t>(whole) + kVariantEpoch + seconds / 86400;  // rounding may reach midnight
    seconds %= 86400;
    CivilDate date = CivilFromDays(days);
    if (date.year < 100 || date.year > 9999) return FALSE;
    st->wYear = static_cast<WORD>(date.year);
    st->wMonth = static_cast<WORD>(date.month);
    st->wDay = static_cast<WORD>(date.day);
    st->wDayOfWeek = static_cast<WORD>(DayOfWeek(days));
    st->wHour = static_cast<WORD>(seconds / 3600);
    st->wMinute = static_cast<WORD>(seconds / 60 % 60);
    st->wSecond = static_cast<WORD>(seconds % 60);
    st->wMilliseconds = 0;
    return TRUE;
}
