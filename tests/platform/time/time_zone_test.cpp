#include <platform/datetime.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rule {
    int month, week, dayOfWeek, hour;
};

struct ZoneCase {
    const char* zone;
    LONG bias;
    LONG daylightBias;
    Rule daylight;  // month 0: no daylight saving
    Rule standard;
    const wchar_t* standardName;
    const wchar_t* daylightName;
    DWORD inDecember;
    DWORD inJuly;
};

void ExpectRule(const SYSTEMTIME& date, const Rule& rule, const char* what) {
    EXPECT_EQ(date.wYear, 0) << what;
    EXPECT_EQ(date.wMonth, rule.month) << what;
    if (rule.month == 0) return;
    EXPECT_EQ(date.wDay, rule.week) << what;
    EXPECT_EQ(date.wDayOfWeek, rule.dayOfWeek) << what;
    EXPECT_EQ(date.wHour, rule.hour) << what;
    EXPECT_EQ(date.wMinute, 0) << what;
}

TEST(TimeZoneTest, RecordFollowsTheHostsRulesForTheCurrentYear) {
    const ZoneCase cases[] = {
        // Daylight saving from the last Sunday of March 02:00 to the last Sunday of October 03:00.
        {"Europe/Berlin", -60, -60, {3, 5, 0, 2}, {10, 5, 0, 3}, L"CET", L"CEST", TIME_ZONE_ID_STANDARD,
         TIME_ZONE_ID_DAYLIGHT},
        // From the second Sunday of March to the first Sunday of November, both at 02:00.
        {"America/New_York", 300, -60, {3, 2, 0, 2}, {11, 1, 0, 2}, L"EST", L"EDT", TIME_ZONE_ID_STANDARD,
         TIME_ZONE_ID_DAYLIGHT},
        // Southern hemisphere: daylight saving spans the turn of the year.
        {"Australia/Sydney", -600, -60, {10, 1, 0, 2}, {4, 1, 0, 3}, L"AEST", L"AEDT", TIME_ZONE_ID_DAYLIGHT,
         TIME_ZONE_ID_STANDARD},
        {"UTC", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, L"UTC", L"", TIME_ZONE_ID_UNKNOWN, TIME_ZONE_ID_UNKNOWN},
        {"Asia/Tokyo", -540, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, L"JST", L"", TIME_ZONE_ID_UNKNOWN, TIME_ZONE_ID_UNKNOWN},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::test::SetTimeZone(c.zone);
        platform::test::SetUnixTime(1797242400);  // 2026-12-14 10:00 UTC
        TIME_ZONE_INFORMATION info;
        EXPECT_EQ(GetTimeZoneInformation(&info), c.inDecember);
        EXPECT_EQ(info.Bias, c.bias);
        EXPECT_EQ(info.StandardBias, 0);
        EXPECT_EQ(info.DaylightBias, c.daylightBias);
        ExpectRule(info.DaylightDate, c.daylight, "daylight");
        ExpectRule(info.StandardDate, c.standard, "standard");
        EXPECT_EQ(std::wstring(info.StandardName), c.standardName);
        EXPECT_EQ(std::wstring(info.DaylightName), c.daylightName);

        platform::test::SetUnixTime(1784116800);  // 2026-07-15 12:00 UTC
        EXPECT_EQ(GetTimeZoneInformation(&info), c.inJuly);
    }
}

TEST(TimeZoneTest, RecordIsForTheYearOfNow) {
    platform::test::SetTimeZone("America/New_York");
    // In 2006 the United States still changed on the first Sunday of April and the last of October.
    platform::test::SetUnixTime(1150000000);  // June 2006
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(GetTimeZoneInformation(&info), static_cast<DWORD>(TIME_ZONE_ID_DAYLIGHT));
    ExpectRule(info.DaylightDate, {4, 1, 0, 2}, "daylight 2006");
    ExpectRule(info.StandardDate, {10, 5, 0, 2}, "standard 2006");
}

}  // namespace
