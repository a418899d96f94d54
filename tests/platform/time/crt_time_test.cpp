/*
 * Checks the ce:: C runtime time functions. mktime and localtime convert between local calendar
 * fields and seconds since 1970 for years 1900 through 3000, in several zones. Other tests cover
 * field normalisation and the tm_isdst flag, refusal outside that range, noticing a changed TZ,
 * and time() reading the test clock. Each test sets its zone first, since every result depends on
 * it.
 */
#include <platform/datetime.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// tm_year counts from 1900 and tm_mon from 0, so Local(2026, 7, 15) stores 126 and 6. isdst -1
// leaves it to mktime to decide whether daylight saving applies.
std::tm Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int isdst = -1) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = isdst;
    return tm;
}

TEST(CrtTimeTest, MktimeAndLocaltimeFrom1900On) {
    struct Case {
        const char* zone;
        std::tm local;
        ce::time_t expected;
        int dayOfWeek;
    };
    // Berlin's value is 3600 below UTC's for the same fields because Berlin is an hour ahead.
    // 4294967295 is the largest unsigned 32-bit value. dayOfWeek counts Sunday as 0.
    const Case cases[] = {
        {"UTC", Local(1900, 1, 1), -2208988800LL, 1},
        {"Europe/Berlin", Local(1900, 1, 1), -2208992400LL, 1},
        {"UTC", Local(1969, 12, 31, 23, 59, 59), -1, 3},  // a real moment, not the failure value
        {"Europe/Berlin", Local(2026, 7, 15, 12), 1784109600LL, 3},
        {"Europe/Berlin", Local(2040, 6, 1, 12), 2222157600LL, 5},  // after 2038
        {"America/New_York", Local(2106, 2, 7, 1, 28, 15), 4294967295LL, 0},
        {"Australia/Sydney", Local(3000, 12, 31, 23, 59, 59), 32535176399LL, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::test::SetTimeZone(c.zone);
        // A copy, because mktime normalises its argument and fills tm_wday; c.local stays as it
        // was for the comparison below.
        std::tm tm = c.local;
        EXPECT_EQ(ce::mktime(&tm), c.expected);
        EXPECT_EQ(tm.tm_wday, c.dayOfWeek);
        std::tm* back = ce::localtime(&c.expected);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->tm_year, c.local.tm_year);
        EXPECT_EQ(back->tm_mon, c.local.tm_mon);
        EXPECT_EQ(back->tm_mday, c.local.tm_mday);
        EXPECT_EQ(back->tm_hour, c.local.tm_hour);
        EXPECT_EQ(back->tm_sec, c.local.tm_sec);
    }
}

TEST(CrtTimeTest, ThirtyTwoBitValuesAreZeroExtended) {
    platform::test::SetTimeZone("UTC");
    // Assigning the unsigned value keeps 4294967295 instead of turning it into -1.
    std::uint32_t stored = 0xFFFFFFFFu;
    ce::time_t value = stored;
    std::tm* tm = ce::gmtime(&value);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_year, 206);  // 2106, not 1969
    EXPECT_EQ(tm->tm_mon, 1);
    EXPECT_EQ(tm->tm_mday, 7);
}

TEST(CrtTimeTest, FieldsAreNormalisedAndDaylightFlagHonoured) {
    platform::test::SetTimeZone("Europe/Berlin");
    // tm_yday counts from 0, so 2 February is day 31 + 1 = 32.
    std::tm tm = Local(2026, 1, 32, 25);  // 32 January 25:00 is 2 February 01:00
    ce::time_t t = ce::mktime(&tm);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 2);
    EXPECT_EQ(tm.tm_hour, 1);
    EXPECT_EQ(tm.tm_yday, 32);
    EXPECT_EQ(tm.tm_isdst, 0);

    // Summer fields said to be in standard time name the moment an hour later.
    std::tm decided = Local(2026, 7, 15, 12);
    std::tm standard = Local(2026, 7, 15, 12, 0, 0, 0);
    // tm_isdst 0 forces standard time, so the same fields name a moment 3600 seconds later.
    EXPECT_EQ(ce::mktime(&standard) - ce::mktime(&decided), 3600);
    EXPECT_EQ(decided.tm_isdst, 1);
    EXPECT_GT(t, 0);
}

TEST(CrtTimeTest, OutsideTheRangeNothingIsGivenOrChanged) {
    platform::test::SetTimeZone("UTC");
    std::tm early = Local(1899, 12, 31, 23, 59, 59);
    std::tm copy = early;
    // -1 is also the real value of 1969-12-31 23:59:59 UTC, so the failure is shown by the fields
    // being left unchanged.
    EXPECT_EQ(ce::mktime(&early), -1);
    EXPECT_EQ(early.tm_year, copy.tm_year);
    EXPECT_EQ(early.tm_mday, copy.tm_mday);
    std::tm late = Local(3001, 1, 1);
    EXPECT_EQ(ce::mktime(&late), -1);

    // One second before 1900-01-01 00:00:00 UTC, the first value accepted.
    ce::time_t beforeRange = -2208988801LL;
    EXPECT_EQ(ce::localtime(&beforeRange), nullptr);
    EXPECT_EQ(ce::gmtime(&beforeRange), nullptr);
}

// The zone is read once, not at every conversion; a change of TZ made straight in the
// environment (no tzset, nothing dropped) is still followed by the next conversion either way.
TEST(CrtTimeTest, ConversionsFollowAChangeOfTz) {
    platform::test::SetTimeZone("UTC");
    std::tm noon = Local(2026, 7, 15, 12);
    EXPECT_EQ(ce::mktime(&noon), 1784116800LL);
    const struct {
        const char* zone;
        ce::time_t noon;  // 15 July 2026 12:00 there
        int hourAtUtcNoon;
    } zones[] = {{"Asia/Tokyo", 1784084400LL, 21}, {"America/New_York", 1784131200LL, 8}, {"UTC", 1784116800LL, 12}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        ::setenv("TZ", z.zone, 1);
        const ce::time_t utcNoon = 1784116800LL;
        std::tm* there = ce::localtime(&utcNoon);
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->tm_hour, z.hourAtUtcNoon);
        std::tm fields = Local(2026, 7, 15, 12);
        EXPECT_EQ(ce::mktime(&fields), z.noon);
    }
    // UTC is restored for the tests that follow.
    platform::test::SetTimeZone("UTC");
}

TEST(CrtTimeTest, TimeComesFromTheLayersClock) {
    platform::test::SetUnixTime(1797242400);
    ce::time_t stored = 0;
    // time() returns the clock's value and also stores it through a non-null pointer.
    EXPECT_EQ(ce::time(&stored), 1797242400);
    EXPECT_EQ(stored, 1797242400);
    EXPECT_EQ(ce::time(nullptr), 1797242400);
}

}  // namespace
