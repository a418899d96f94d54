/*
 * Checks conversion between SYSTEMTIME and variant date numbers in both directions. Whole days
 * count from 30 December 1899, and the fraction of a day is the time. Other tests cover rounding
 * to the nearest second and the range of years 100 through 9999.
 */
#include "../system_time_of.h"

#include <platform/datetime.h>

#include <gtest/gtest.h>

namespace {

TEST(VariantTimeTest, DatesAndTheirDayNumbers) {
    struct Case {
        SYSTEMTIME time;
        double date;
        int dayOfWeek;
    };
    // 1900-03-01 is 2 + 31 + 28 = 61. For -1.25 the minus applies to the day only: day -1 is 29
    // December, and .25 adds 06:00.
    const Case cases[] = {
        {SystemTimeOf(1899, 12, 30), 0.0, 6},
        {SystemTimeOf(1900, 1, 1), 2.0, 1},
        {SystemTimeOf(1900, 3, 1), 61.0, 4},
        {SystemTimeOf(2000, 1, 1, 12), 36526.5, 6},
        {SystemTimeOf(2026, 12, 14, 18), 46370.75, 1},
        {SystemTimeOf(1899, 12, 29, 6), -1.25, 5},  // before day 0 the time counts forward from the whole day
        {SystemTimeOf(1800, 1, 1, 18), -36522.75, 3},
        {SystemTimeOf(100, 1, 1), -657434.0, 5},
        {SystemTimeOf(9999, 12, 31), 2958465.0, 5},
    };
    for (const Case& c : cases) {
        SYSTEMTIME in = c.time;
        // The milliseconds must leave the date number exactly at the case's value.
        in.wMilliseconds = 400;  // ignored
        double date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&in, &date)) << c.time.wYear;
        EXPECT_DOUBLE_EQ(date, c.date) << c.time.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.date;
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, 0);
        EXPECT_EQ(back.wMilliseconds, 0);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.date;
    }
}

TEST(VariantTimeTest, TimesRoundToTheNearestSecond) {
    SYSTEMTIME st;
    // 7 h 1 min 1.4 s rounds down to 07:01:01.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 + (3600.0 * 7 + 61.4) / 86400.0, &st));
    EXPECT_EQ(st.wHour, 7);
    EXPECT_EQ(st.wMinute, 1);
    EXPECT_EQ(st.wSecond, 1);
    // 86399.7 s rounds to a full 86400, so day 1 (31 December 1899) moves to 1 January 1900 at
    // 00:00.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 + 86399.7 / 86400.0, &st));  // rounds into the next day
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wHour, 0);
    ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - 86399.7 / 86400.0, &st));
    EXPECT_EQ(st.wDay, 30);  // 29 December 23:59:59.7 becomes 30 December 00:00
    EXPECT_EQ(st.wHour, 0);

    SYSTEMTIME t = SystemTimeOf(2005, 1, 2, 0, 10, 59);
    double a, b;
    SystemTimeToVariantTime(&t, &a);
    ASSERT_TRUE(VariantTimeToSystemTime(a, &st));
    EXPECT_EQ(st.wSecond, 59);
    t = SystemTimeOf(2005, 1, 1, 23, 50);
    SystemTimeToVariantTime(&t, &b);
    // From 23:50 to 00:10:59 is 20 minutes 59 seconds; multiplying by 1440 turns days into
    // minutes.
    EXPECT_NEAR((a - b) * 1440, 20 + 59.0 / 60, 1e-6);
}

TEST(VariantTimeTest, OutOfRangeIsRefused) {
    SYSTEMTIME st;
    double date;
    // -657435 is one day before 100-01-01, and 2958466 one day after 9999-12-31.
    for (double bad : {-657435.0, 2958466.0, 1e300}) EXPECT_FALSE(VariantTimeToSystemTime(bad, &st)) << bad;
    for (SYSTEMTIME in : {SystemTimeOf(99, 12, 31), SystemTimeOf(10000, 1, 1), SystemTimeOf(2001, 2, 29), SystemTimeOf(2001, 1, 1, 24)})
        EXPECT_FALSE(SystemTimeToVariantTime(&in, &date)) << in.wYear;
}

}  // namespace
