/*
 * Implements the Win32 time calls over the core clock, where a FILETIME is a 64-bit tick count
 * that Ticks and FromTicks split and join. SystemTimeFromTicks breaks ticks into calendar fields
 * through the day-number functions, and SystemTimeToFileTime goes the other way. Shift adds a zone
 * offset for the local-time conversions, taking it from ZoneAt for UTC and from UtcFromLocal for
 * local input.
 */
#include "core/clock.h"
#include "time/calendar.h"
#include "time/zone_rules.h"

#include <platform/datetime.h>
#include <platform/errors.h>

using namespace platform::datetime;
using platform::core::kFileTimeTicksPerSecond;
using platform::core::kUnixEpochAsFileTime;

namespace {

// FILETIME ticks are 100 nanoseconds, so one millisecond is 10000 ticks.
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t Ticks(const FILETIME& ft) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME FromTicks(std::int64_t ticks) {
    auto v = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

// A high word with its top bit set would turn negative as an int64, so such times are refused.
bool IsValidFileTime(const FILETIME& ft) { return (ft.dwHighDateTime & 0x80000000u) == 0; }

SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks) {
    // Floor division keeps the fraction non-negative before 1970; one tick before the epoch gives
    // unixSeconds -1 and a fraction one tick short of a second.
    std::int64_t unixSeconds = FloorDiv(ticks - kUnixEpochAsFileTime, kFileTimeTicksPerSecond);
    std::int64_t fraction = ticks - kUnixEpochAsFileTime - unixSeconds * kFileTimeTicksPerSecond;
    std::int64_t days = FloorDiv(unixSeconds, kSecondsPerDay);
    std::int64_t secondOfDay = unixSeconds - days * kSecondsPerDay;
    CivilDate date = CivilFromDays(days);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(days));
    st.wHour = static_cast<WORD>(secondOfDay / 3600);
    st.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    st.wSecond = static_cast<WORD>(secondOfDay % 60);
    st.wMilliseconds = static_cast<WORD>(fraction / kTicksPerMillisecond);
    return st;
}

// Shifts a file time by the zone offset (in seconds) that `offsetAt` finds for it.
template <class OffsetAt>
BOOL Shift(const FILETIME* in, LPFILETIME out, OffsetAt offsetAt) {
    if (!in || !out || !IsValidFileTime(*in)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t ticks = Ticks(*in);
    std::int64_t seconds = FloorDiv(ticks - kUnixEpochAsFileTime, kFileTimeTicksPerSecond);
    std::int64_t shifted;
    // Refuses a shift that overflows or lands before tick 0, the start of the FILETIME range.
    if (__builtin_add_overflow(ticks, offsetAt(seconds) * kFileTimeTicksPerSecond, &shifted) || shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = FromTicks(shifted);
    return TRUE;
}

}  // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    // Accepts years 1601 to 30827, and checks the day against the month's length, so 29 February
    // passes only in leap years.
    if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
        st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t seconds = DaysFromCivil(st->wYear, st->wMonth, st->wDay) * kSecondsPerDay + st->wHour * 3600 +
                           st->wMinute * 60 + st->wSecond;
    *ft = FromTicks(kUnixEpochAsFileTime + seconds * kFileTimeTicksPerSecond + st->wMilliseconds * kTicksPerMillisecond);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    if (!ft || !st || !IsValidFileTime(*ft)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *st = SystemTimeFromTicks(Ticks(*ft));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    // Adds the zone's offset at that UTC second, so local time is UTC plus offset.
    return Shift(fileTime, localFileTime, [](std::int64_t utc) { return ZoneAt(utc).offset; });
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    // UtcFromLocal(local) - local is the negated offset, so adding it turns local ticks back into
    // UTC.
    return Shift(localFileTime, fileTime, [](std::int64_t local) { return UtcFromLocal(local) - local; });
}

void GetSystemTime(LPSYSTEMTIME time) { *time = SystemTimeFromTicks(platform::core::NowFileTime()); }

void GetLocalTime(LPSYSTEMTIME time) {
    FILETIME utc = FromTicks(platform::core::NowFileTime());
    FILETIME local;
    // The current time stays within the valid FILETIME range, so the result of the shift is used
    // without checking it.
    FileTimeToLocalFileTime(&utc, &local);
    *time = SystemTimeFromTicks(Ticks(local));
}

DWORD GetTickCount() { return platform::core::TickCount(); }
