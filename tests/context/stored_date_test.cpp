// The stored date format: local dates to hours since 1900 and back, in zones with and without
// daylight saving.
#include <context/StoredDate.h>

#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LocalParts {
    int year, month, day, hour;
    bool operator==(const LocalParts&) const = default;
};

LocalParts PartsOf(const CeDateTime& t) {
    return {t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour()};
}

std::ostream& operator<<(std::ostream& out, const LocalParts& p) {
    return out << p.year << '-' << p.month << '-' << p.day << ' ' << p.hour << ":00";
}

// Every day from 1900 to 2100 at an hour that walks round the clock, and every hour of the
// days on which the zone changes its offset, converted to hours and back.
void ExpectEveryDateToComeBack(const char* zone) {
    platform::test::SetTimeZone(zone);
    SCOPED_TRACE(zone);
    int failures = 0;
    CeDateTime day(1900, 1, 1, 12, 0, 0, -1);
    DWORD previous = 0;
    for (int n = 0; day.GetYear() <= 2100 && failures < 5; ++n) {
        CeDateTime noon(day.GetYear(), day.GetMonth(), day.GetDay(), 12, 0, 0, -1);
        CeDateTime early(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 30, 0, -1);
        CeDateTime late(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 30, 0, -1);
        // A day whose length is not 24 hours is a day the zone changes its offset on.
        const bool changeDay = (late - early).GetTotalSeconds() != 23 * 3600;
        for (int hour = 0; hour < 24; ++hour) {
            if (!changeDay && hour != n % 24) continue;
            CeDateTime t(day.GetYear(), day.GetMonth(), day.GetDay(), hour, 0, 0, -1);
            CeDateTime back;
            StoredHoursToDate(DateToStoredHours(t), back);
            if (PartsOf(back) != PartsOf(t)) {
                ADD_FAILURE() << PartsOf(t) << " came back as " << PartsOf(back);
                ++failures;
            }
        }
        DWORD hours = DateToStoredHours(noon);
        if (n > 0 && hours != previous + 24) {
            ADD_FAILURE() << PartsOf(noon) << " is " << hours - previous << " hours after the day before";
            ++failures;
        }
        previous = hours;
        day = CeDateTime(day.GetYear(), day.GetMonth(), day.GetDay() + 1, 12, 0, 0, -1);
    }
}

}  // namespace

TEST(StoredDateTest, DatesComeBackFromHoursInZonesWithAndWithoutDaylightSaving) {
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Sydney"})
        ExpectEveryDateToComeBack(zone);
    platform::test::SetTimeZone("UTC");
}

TEST(StoredDateTest, HoursCountFromTheStartOf1900PastTheThirtyTwoBitSeconds) {
    platform::test::SetTimeZone("Europe/Berlin");
    EXPECT_EQ(DateToStoredHours(CeDateTime(1900, 1, 1, 0, 0, 0, -1)), 0u);
    EXPECT_EQ(DateToStoredHours(CeDateTime(1900, 1, 2, 5, 0, 0, -1)), 29u);
    // 2^32 seconds after the start of 1900 is 7 February 2036, 06:28:16.
    EXPECT_EQ(DateToStoredHours(CeDateTime(2036, 2, 7, 6, 0, 0, -1)), 1193046u);
    EXPECT_EQ(DateToStoredHours(CeDateTime(2036, 2, 8, 6, 0, 0, -1)), 1193070u);
    EXPECT_EQ(DateToStoredHours(CeDateTime(2026, 7, 1, 0, 0, 0, -1)) % 24, 0u)
        << "a summer midnight is a whole day";
    CeDateTime back;
    EXPECT_EQ(PartsOf(StoredHoursToDate(1193070, back)), (LocalParts{2036, 2, 8, 6}));
    platform::test::SetTimeZone("UTC");
}
