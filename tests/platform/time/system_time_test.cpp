/*
 * Checks conversions between SYSTEMTIME fields and FILETIME ticks, counted in 100-nanosecond units
 * from 1 January 1601 (tick 0). Other tests cover the refusal of invalid fields, the clock
 * functions read from the test clock, and local/UTC file-time conversion in Berlin across its
 * daylight-saving changes. Each table case is converted both ways, and the result must match
 * exactly.
 */
#include "../system_time_of.h"

#include <platform/datetime.h>
#include <platform/errors.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Ticks joins the high and low 32-bit halves into one count; FromTicks splits it again, low half
// first as FILETIME stores it.
std::uint64_t Ticks(const FILETIME& ft) { return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
FILETIME FromTicks(std::uint64_t v) { return {static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

void ExpectSame(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    EXPECT_EQ(a.wYear, b.wYear);
    EXPECT_EQ(a.wMonth, b.wMonth);
    EXPECT_EQ(a.wDay, b.wDay);
    EXPECT_EQ(a.wHour, b.wHour);
    EXPECT_EQ(a.wMinute, b.wMinute);
    EXPECT_EQ(a.wSecond, b.wSecond);
    EXPECT_EQ(a.wMilliseconds, b.wMilliseconds);
}

TEST(SystemTimeTest, FileTimeRoundTrips) {
    struct Case {
        SYSTEMTIME time;
        std::uint64_t ticks;
        int dayOfWeek;
    };
    // 116444736000000000 ticks is 11644473600 seconds times 10^7 from 1601 to 1970. 2000-02-29
    // checks a leap day in a year divisible by 400, and 30827-12-31 is the last moment accepted.
    const Case cases[] = {
        {SystemTimeOf(1601, 1, 1), 0, 1},
        {SystemTimeOf(1900, 1, 1), 94354848000000000ULL, 1},
        {SystemTimeOf(1970, 1, 1), 116444736000000000ULL, 4},
        {SystemTimeOf(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ULL, 2},
        {SystemTimeOf(2026, 12, 14, 10), 134417160000000000ULL, 1},
        {SystemTimeOf(2040, 3, 1, 12, 30, 15, 250), 138586914152500000ULL, 4},
        {SystemTimeOf(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000ULL, 5},
    };
    for (const Case& c : cases) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft)) << c.time.wYear;
        EXPECT_EQ(Ticks(ft), c.ticks) << c.time.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        // wDayOfWeek is not in the input, so the conversion back must compute it.
        ExpectSame(back, c.time);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.time.wYear;
    }
}

TEST(SystemTimeTest, InvalidFieldsAreRefused) {
    // 2001-02-29 falls in a year without a leap day, and April has only 30 days.
    const SYSTEMTIME bad[] = {
        SystemTimeOf(1600, 12, 31), SystemTimeOf(30828, 1, 1), SystemTimeOf(2001, 2, 29), SystemTimeOf(2004, 4, 31), SystemTimeOf(2004, 0, 1),
        SystemTimeOf(2004, 13, 1),  SystemTimeOf(2004, 1, 0),  SystemTimeOf(2004, 1, 1, 24), SystemTimeOf(2004, 1, 1, 0, 60),
        SystemTimeOf(2004, 1, 1, 0, 0, 60), SystemTimeOf(2004, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& st : bad) {
        FILETIME ft{7, 7};
        // Cleared first, so the error code checked can only come from this failed call.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SYSTEMTIME st;
    // The top bit set puts this count beyond the last tick accepted in 30827.
    FILETIME tooLarge = FromTicks(0x8000000000000000ULL);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
}

TEST(SystemTimeTest, NowComesFromTheLayersClock) {
    platform::test::SetTimeZone("Europe/Berlin");
    platform::test::SetUnixTime(1797242400);  // 2026-12-14 10:00:00 UTC
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    ExpectSame(utc, SystemTimeOf(2026, 12, 14, 10));
    // Berlin is UTC+1 in December, so 10:00 UTC reads as 11:00.
    ExpectSame(local, SystemTimeOf(2026, 12, 14, 11));
    EXPECT_EQ(local.wDayOfWeek, 1);

    DWORD ticks = GetTickCount();
    // The tick count and the system time move together: 1500 ms later, 10:00:00 becomes
    // 10:00:01.500.
    platform::test::AdvanceClock(1500);
    EXPECT_EQ(GetTickCount() - ticks, 1500u);
    GetSystemTime(&utc);
    ExpectSame(utc, SystemTimeOf(2026, 12, 14, 10, 0, 1, 500));
}

TEST(SystemTimeTest, LocalFileTimeUsesTheOffsetOfThatMoment) {
    platform::test::SetTimeZone("Europe/Berlin");
    struct Case {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    // The offset comes from the moment being converted, so July gets +2 even though the clock is
    // set to December.
    const Case cases[] = {
        {SystemTimeOf(2026, 1, 15, 12), SystemTimeOf(2026, 1, 15, 13)},         // winter: +1
        {SystemTimeOf(2026, 7, 15, 12), SystemTimeOf(2026, 7, 15, 14)},         // summer: +2, whatever the clock says now
        {SystemTimeOf(2026, 3, 29, 0, 59, 59), SystemTimeOf(2026, 3, 29, 1, 59, 59)},
        {SystemTimeOf(2026, 3, 29, 1), SystemTimeOf(2026, 3, 29, 3)},           // clocks go forward
        {SystemTimeOf(1950, 6, 1), SystemTimeOf(1950, 6, 1, 1)},
        {SystemTimeOf(2045, 8, 1), SystemTimeOf(2045, 8, 1, 2)},
    };
    for (const Case& c : cases) {
        FILETIME utc, local, back;
        SystemTimeToFileTime(&c.utc, &utc);
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        SYSTEMTIME shown;
        FileTimeToSystemTime(&local, &shown);
        ExpectSame(shown, c.local);
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        // Converting back must give exactly the original UTC ticks in every case.
        EXPECT_EQ(Ticks(back), Ticks(utc)) << c.utc.wMonth;
    }

    // 02:30 on 25 October 2026 happens twice: the earlier moment (still summer time) is taken.
    FILETIME local, utc;
    SYSTEMTIME twice = SystemTimeOf(2026, 10, 25, 2, 30), moment;
    SystemTimeToFileTime(&twice, &local);
    LocalFileTimeToFileTime(&local, &utc);
    FileTimeToSystemTime(&utc, &moment);
    // The summer offset of +2 is applied, so 02:30 local is 00:30 UTC.
    ExpectSame(moment, SystemTimeOf(2026, 10, 25, 0, 30));
    // 02:30 on 29 March 2026 never happens: it is read with the winter offset.
    SYSTEMTIME never = SystemTimeOf(2026, 3, 29, 2, 30);
    SystemTimeToFileTime(&never, &local);
    LocalFileTimeToFileTime(&local, &utc);
    FileTimeToSystemTime(&utc, &moment);
    ExpectSame(moment, SystemTimeOf(2026, 3, 29, 1, 30));
}

}  // namespace
