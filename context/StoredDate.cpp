/*
 * Converts between CeDateTime and stored hours since 1 January 1900 by way of Julian day numbers:
 * whole calendar days times 24, plus the local hour.
 */
#include <context/StoredDate.h>

#include <foundation/CeDate.h>

#include <ctime>

namespace {

// The Julian day number of 1 January 1900, the day the stored dates count from.
constexpr LONG kFirstStoredDay = 2415021;

}  // namespace

DWORD DateToStoredHours(const CeDateTime& time) {
    std::tm local{};
    if (!time.GetLocalTm(&local)) return 0;
    const CeDate calendar(kFirstStoredDay, 0);
    const LONG days =
        calendar.JulianDayFromDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900) - kFirstStoredDay;
    if (days < 0) return 0;
    // For example, 2 January 1900 05:00 is day 2415022 - 2415021 = 1, so 1 * 24 + 5 = 29;
    // StoredHoursToDate turns 29 back into that date and hour.
    return static_cast<DWORD>(static_cast<ULONGLONG>(days) * 24 + static_cast<ULONGLONG>(local.tm_hour));
}

CeDateTime& StoredHoursToDate(DWORD hours, CeDateTime& out) {
    const CeDate date(static_cast<LONG>(kFirstStoredDay + hours / 24), 0);
    out = CeDateTime(date.year, date.month, date.day, static_cast<int>(hours % 24), 0, 0, -1);
    return out;
}
