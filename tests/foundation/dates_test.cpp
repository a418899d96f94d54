/*
 * Exercises CeDate, a date with a julian day number and a 12-hour clock, CeDateTime and
 * CeTimeSpan, times and spans counted in seconds, and the free SYSTEMTIME and time-zone helpers.
 * CeDate and CeDateTime read the current time in local time, so their fixtures pin the zone to UTC
 * and the clock through the platform test hooks before each test. The DateUtils tests take
 * explicit times and zones instead. The Date helper sets fields directly, so it must also
 * recompute julianDay.
 */
#include <foundation/CeDate.h>
#include <foundation/CeDateTime.h>
#include <foundation/DateUtils.h>

#include <platform/datetime.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <string>

namespace {

CeDate Date(LONG year, LONG month, LONG day) {
    // Constructed with 3 it holds the current date; the fields are then overwritten.
    CeDate d(3);
    d.year = year;
    d.month = month;
    d.day = day;
    // julianDay is a plain field and would otherwise keep today's number.
    d.julianDay = d.GetJulianDay();
    return d;
}

std::wstring Ymd(const CeDate& d) {
    return std::to_wstring(d.year) + L"-" + std::to_wstring(d.month) + L"-" + std::to_wstring(d.day);
}

SYSTEMTIME St(WORD y, WORD m, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
    // Zeroed, so day of week and milliseconds stay 0.
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = m;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    return t;
}

// Dates are read and built in local time: each test starts in UTC at the harness's pinned now.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::test::SetTimeZone("UTC");
        platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    }
};
class CeDateTest : public LocalTimeTest {};
class CeDateTimeTest : public LocalTimeTest {};

// --- CeDate ---

TEST_F(CeDateTest, JulianDaysAndWeekdays) {
    // 2451545 is the julian day of 2000-01-01; CeDate counts weekdays from Sunday as 0, so that
    // Saturday is 6.
    EXPECT_EQ(Date(2000, 1, 1).julianDay, 2451545);
    EXPECT_EQ(Date(1999, 12, 31).julianDay, 2451544);
    EXPECT_EQ(Date(2000, 1, 1).GetDayOfWeek(), 6);
    CeDate fromNumber(static_cast<LONG>(2451545), 3);
    EXPECT_EQ(Ymd(fromNumber), L"2000-1-1");
    // The two conversions are inverse over the whole range in use.
    for (LONG jdn = Date(1, 1, 1).julianDay; jdn < Date(3000, 1, 1).julianDay; jdn += 97) {
        LONG m, d, y;
        CeDate probe(jdn, 3);
        probe.DateFromJulianDay(&m, &d, &y);
        ASSERT_EQ(probe.JulianDayFromDate(m, d, y), jdn);
    }
}

TEST_F(CeDateTest, Validity) {
    // 2000 is a leap year because it divides by 400; 1900 is not.
    EXPECT_TRUE(Date(2000, 2, 29).IsValid());
    for (const CeDate& d : {Date(1900, 2, 29), Date(2001, 2, 29), Date(2005, 4, 31), Date(2005, 0, 1), Date(2005, 13, 1),
                            Date(2005, 1, 0)})
        EXPECT_FALSE(d.IsValid()) << Ymd(d);
}

TEST_F(CeDateTest, Arithmetic) {
    struct Case {
        CeDate start;
        CeDate& (CeDate::*step)(LONG);
        LONG n;
        const wchar_t* expected;
    };
    // Month steps clamp the day to the month's end: January 31 plus one month is February 28, or
    // 29 in a leap year; 14 months from November 2004 is January 2006; 25 months back from March
    // 2005 is February 2003.
    Case cases[] = {
        {Date(2001, 1, 31), &CeDate::AddMonths, 1, L"2001-2-28"},
        {Date(2004, 1, 31), &CeDate::AddMonths, 1, L"2004-2-29"},
        {Date(2004, 11, 15), &CeDate::AddMonths, 14, L"2006-1-15"},
        {Date(2005, 3, 15), &CeDate::SubtractMonths, 12, L"2004-3-15"},
        {Date(2005, 3, 15), &CeDate::SubtractMonths, 25, L"2003-2-15"},
        {Date(2004, 2, 29), &CeDate::AddYears, 1, L"2005-2-28"},
        {Date(2004, 12, 31), &CeDate::AddDays, 1, L"2005-1-1"},
        {Date(2004, 3, 1), &CeDate::SubtractDays, 1, L"2004-2-29"},
        {Date(2005, 1, 0), &CeDate::AddDays, 5, L"2005-1-0"},  // invalid: unchanged
    };
    for (auto& c : cases) {
        (c.start.*c.step)(c.n);
        EXPECT_EQ(Ymd(c.start), c.expected);
        if (c.start.IsValid()) {
            // Each step keeps julianDay in line with the new fields.
            EXPECT_EQ(c.start.julianDay, c.start.GetJulianDay());
        }
    }
}

TEST_F(CeDateTest, InvalidDateReadsAsZero) {
    CeDate d = Date(2005, 1, 0);
    // On an invalid date every getter returns 0, yet GetJulianDay still computes a number and the
    // comparison is false.
    EXPECT_EQ(d.GetDay() + d.GetMonth() + d.GetYear() + d.GetHour() + d.GetDayOfWeek() + d.GetJulianDayIfValid(), 0);
    EXPECT_EQ(d.YearsUntilToday(), 0);
    EXPECT_NE(d.GetJulianDay(), 0);
    EXPECT_FALSE(d < Date(2010, 1, 1));
}

TEST_F(CeDateTest, TodayTimeOfDayAndYears) {
    platform::test::SetLocalTime(2026, 12, 14, 13, 30, 0);
    CeDate now(3);
    EXPECT_EQ(Ymd(now), L"2026-12-14");
    // hour keeps a 12-hour clock: 13:30 gives hour 1 with afternoon 1, and GetHour rebuilds 13.
    EXPECT_EQ(now.hour, 1);
    EXPECT_EQ(now.afternoon, 1);
    EXPECT_EQ(now.GetHour(), 13);
    platform::test::SetLocalTime(2026, 12, 14, 12, 30, 0);
    CeDate noon(3);
    // Noon is hour 12 with afternoon 0.
    EXPECT_EQ(noon.hour, 12);
    EXPECT_EQ(noon.afternoon, 0);
    CeDate yearAgo(now.julianDay - 365, 3);
    // 365 days back counts no whole year here; 366 days counts one.
    EXPECT_EQ(yearAgo.YearsUntilToday(), 0);
    CeDate longer(now.julianDay - 366, 3);
    EXPECT_EQ(longer.YearsUntilToday(), 1);
    EXPECT_TRUE(longer < now);
    CeDate copy = Date(1999, 1, 1);
    copy.Assign(now);
    EXPECT_EQ(Ymd(copy), L"2026-12-14");
}

// --- CeDateTime and CeTimeSpan ---

TEST_F(CeDateTimeTest, SpanBreakdownAndFormat) {
    // 93784 seconds = 86400 (1 day) + 7200 (2 h) + 180 (3 min) + 4 s, so 26 total hours.
    CeTimeSpan span(93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalHours(), 26);
    // %H, %M and %S are zero-padded to two digits, %% gives a percent sign, and an unknown %x is
    // kept as written.
    EXPECT_EQ(std::wstring(span.Format(L"%D days %H:%M:%S %% %x").GetText()), L"1 days 02:03:04 % x");
    // A narrow format string works the same way.
    EXPECT_EQ(std::wstring(span.Format("%H").GetText()), L"02");
    EXPECT_EQ(CeTimeSpan(1, 2, 3, 4), span);
}

TEST_F(CeDateTimeTest, PartsAndConversions) {
    CeDateTime t(2005, 1, 1, 0, 0, 0, -1);
    EXPECT_EQ(t.GetYear(), 2005);
    // CeDateTime counts weekdays from 1, so Saturday is 7, unlike CeDate's 6.
    EXPECT_EQ(t.GetDayOfWeek(), 7);  // a Saturday
    // 0x3221: bits 9 and up hold 25, year 1980 + 25; bits 5 to 8 hold month 1; the low bits hold
    // day 1.
    EXPECT_EQ(CeDateTime(static_cast<WORD>(0x3221), static_cast<WORD>(0), -1), t);  // DOS date 2005-01-01
    // In UTC, midnight at the start of 1899-12-31 reads back as raw 0.
    EXPECT_EQ(CeDateTime(St(1899, 12, 31), -1).GetTime(), 0u);
    EXPECT_EQ(CeDateTime(St(2005, 1, 1), -1), t);
    SYSTEMTIME back;
    ASSERT_TRUE((t + CeTimeSpan(0, 13, 5, 9)).GetAsSystemTime(back));
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(back.wMinute, 5);
    // SYSTEMTIME counts from Sunday as 0, so Saturday is 6.
    EXPECT_EQ(back.wDayOfWeek, 6);
    EXPECT_EQ(CeDateTime(t.GetTime()), t);  // the raw 32-bit value reads back
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    EXPECT_EQ(CeDateTime::GetCurrentTime(), CeDateTime(2026, 12, 14, 10, 0, 0, -1));
}

TEST_F(CeDateTimeTest, HoursSince1900StayExactAfter2036) {
    const CeDateTime base(1900, 1, 1, 0, 0, 0, -1);
    struct Case {
        int year, month, day;
    };
    // The cases straddle the point 2^31 seconds after 1900, which falls on 2036-02-07, so
    // arithmetic past it must stay exact.
    for (Case c : {Case{2005, 6, 1}, Case{2036, 2, 7}, Case{2036, 2, 8}, Case{2040, 3, 1}, Case{2110, 1, 1}}) {
        CeDateTime date(c.year, c.month, c.day, 0, 0, 0, -1);
        LONGLONG hours = (date - base).GetTotalHours();
        LONGLONG days = Date(c.year, c.month, c.day).julianDay - Date(1900, 1, 1).julianDay;
        EXPECT_EQ(hours, days * 24) << c.year;
        // Adding whole days to the base must land on the same time.
        EXPECT_EQ(base + CeTimeSpan(static_cast<LONG>(days), 0, 0, 0), date) << c.year;
    }
    CeDateTime late(2040, 1, 1, 0, 0, 0, -1), early(2030, 1, 1, 0, 0, 0, -1);
    EXPECT_TRUE(late > early);  // past 2^31 seconds still later
    EXPECT_TRUE(base < early);
}

TEST_F(CeDateTimeTest, LocalPartsFollowThePinnedZone) {
    platform::test::SetTimeZone("Europe/Berlin");
    CeDateTime summer(2005, 7, 1, 12, 0, 0, -1);
    CeDateTime winter(2005, 1, 1, 12, 0, 0, -1);
    EXPECT_EQ(summer.GetHour(), 12);
    // Berlin is UTC+2 in summer, so noon local is 10:00 UTC; in winter it is UTC+1, so 11:00.
    EXPECT_EQ(summer.GetTime64() % 86400, 10 * 3600);  // 10:00 UTC in summer time
    EXPECT_EQ(winter.GetTime64() % 86400, 11 * 3600);
    // Reset so the zone does not carry into the DateUtils tests, which have no fixture.
    platform::test::SetTimeZone("UTC");
}

// --- Date and time utilities ---

TEST(DateUtilsTest, MovingAndDifferences) {
    SYSTEMTIME t = St(2004, 3, 1, 8, 30);
    // One day back from March 1, 2004 is February 29; the time of day is kept.
    SystemTimeAddDays(&t, -1);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wHour, 8);
    t = St(2004, 12, 31, 23, 59, 58);
    // Three seconds past 23:59:58 rolls over into the next year at 00:00:01.
    SystemTimeAddSeconds(&t, 3);
    EXPECT_EQ(t.wYear, 2005);
    EXPECT_EQ(t.wSecond, 1);
    SystemTimeSubtractFiveSeconds(&t);
    EXPECT_EQ(t.wSecond, 56);
    // One day apart gives exactly kUnitsPerDay FILETIME units.
    EXPECT_EQ(FileTimeDifference(St(2005, 1, 2), St(2005, 1, 1)), kUnitsPerDay);
    // 23:50 to 00:10 the next day is 20 minutes across midnight.
    EXPECT_EQ(MinutesBetween(St(2005, 1, 2, 0, 10), St(2005, 1, 1, 23, 50)), 20);
    SYSTEMTIME later = St(2005, 1, 2, 0, 10), earlier = St(2005, 1, 1, 23, 50);
    DATE a = 0, b = 0;
    SystemTimeToVariantTime(&later, &a);
    SystemTimeToVariantTime(&earlier, &b);
    EXPECT_EQ(MinutesBetweenVariantTimes(a, b), 20);
    SYSTEMTIME gap;
    // The gap is laid out as a SYSTEMTIME counted from 1601-01-01, so 2 days 4 hours reads as day
    // 3, hour 4.
    SystemTimeDifference(&gap, St(2005, 1, 1), St(2005, 1, 3, 4));
    EXPECT_EQ(gap.wYear, 1601);
    EXPECT_EQ(gap.wDay, 3);
    EXPECT_EQ(gap.wHour, 4);
}

TEST(DateUtilsTest, TransitionRules) {
    // In these transition rules wDayOfWeek 0 is Sunday and wDay 5 means the last such weekday of
    // the month, 1 the first.
    SYSTEMTIME lastSunday{0, 10, 0, 5, 2, 0, 0, 0}, firstSunday{0, 4, 0, 1, 2, 0, 0, 0};
    SYSTEMTIME out;
    ResolveTransitionDate(2005, lastSunday, &out);
    EXPECT_EQ(out.wDay, 30);
    ResolveTransitionDate(2005, firstSunday, &out);
    EXPECT_EQ(out.wDay, 3);
    SYSTEMTIME lastFebSunday{0, 2, 0, 5, 0, 0, 0, 0};
    ResolveTransitionDate(2004, lastFebSunday, &out);
    // The last Sunday of February 2004 is the 29th, since that February has 29 days.
    EXPECT_EQ(out.wDay, 29);  // 29 days in a leap year
    ResolveTransitionDate(2005, lastFebSunday, &out);
    EXPECT_EQ(out.wDay, 27);
}

TEST(DateUtilsTest, UtcToLocalUnderDaylightRules) {
    TIME_ZONE_INFORMATION zone{};
    // Bias is in minutes, with UTC = local + bias: 300 is five hours, and daylight time takes 60
    // off.
    zone.Bias = 300;
    zone.DaylightBias = -60;
    zone.StandardBias = 0;
    zone.DaylightDate = SYSTEMTIME{0, 4, 0, 1, 2, 0, 0, 0};
    zone.StandardDate = SYSTEMTIME{0, 10, 0, 5, 2, 0, 0, 0};
    SYSTEMTIME local;
    BOOL daylight;
    UtcToLocalSystemTime(zone, St(2005, 7, 1, 16), &local, &daylight);
    // 16:00 UTC in July minus 300 + 60 minutes is 12:00, daylight.
    EXPECT_EQ(local.wHour, 12);
    EXPECT_TRUE(daylight);
    UtcToLocalSystemTime(zone, St(2005, 1, 1, 17), &local, &daylight);
    // 17:00 UTC in January minus 300 minutes is 12:00, standard.
    EXPECT_EQ(local.wHour, 12);
    EXPECT_FALSE(daylight);
    SYSTEMTIME utc;
    LocalToUtcSystemTime(zone, St(2005, 7, 1, 12), TRUE, &utc);
    // TRUE marks the local time as daylight, so 12:00 + 300 - 60 minutes is 16:00 UTC.
    EXPECT_EQ(utc.wHour, 16);
    EXPECT_TRUE(IsDaylightDay(2005, 7, 1, zone));
    EXPECT_FALSE(IsDaylightDay(2005, 12, 1, zone));
    LONG start, end;
    // On the day daylight time begins the bias changes within the day: start keeps the standard
    // 300, while end is 300 + 1440 - 60.
    GetDayBias(2005, 4, 3, zone, &start, &end, &daylight);  // the day daylight time begins
    EXPECT_EQ(start, 300);
    EXPECT_EQ(end, 300 + 1440 - 60);
    EXPECT_TRUE(daylight);
}

}  // namespace
