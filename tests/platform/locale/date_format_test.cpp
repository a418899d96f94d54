/*
 * Checks the platform's date and time formatting calls against fixed results for four locales, for
 * custom pictures and flags, for the current time when no date is given, and for the errors they
 * set. Make builds the SYSTEMTIME inputs, and Date and Time wrap the two calls so that each check
 * compares plain strings, with "<failed>" standing for a zero return.
 */
#include "../system_time_of.h"

#include <platform/datetime.h>
#include <platform/errors.h>
#include <platform/localeinfo.h>
#include <platform/test/clock.h>

#include <gtest/gtest.h>

#include <string>

namespace {

SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st = SystemTimeOf(y, mo, d, h, mi, s);
    st.wDayOfWeek = 3;  // deliberately wrong: the calls compute the day themselves
    return st;
}

// The count the call returns includes the terminator, so n - 1 characters are kept; a zero return,
// for whatever reason, becomes "<failed>" so the mismatch shows in the test output.
std::wstring Date(LCID locale, DWORD flags, const SYSTEMTIME* date, const wchar_t* picture = nullptr) {
    wchar_t buffer[80];
    int n = GetDateFormatW(locale, flags, date, picture, buffer, 80);
    return n > 0 ? std::wstring(buffer, n - 1) : L"<failed>";
}

std::wstring Time(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* picture = nullptr) {
    wchar_t buffer[80];
    int n = GetTimeFormatW(locale, flags, time, picture, buffer, 80);
    return n > 0 ? std::wstring(buffer, n - 1) : L"<failed>";
}

TEST(DateFormatTest, EachLocalesDatesAndTimes) {
    struct Row {
        LCID locale;
        const wchar_t* shortDate;
        const wchar_t* longDate;
        const wchar_t* yearMonth;
        const wchar_t* time;
        const wchar_t* timeWithoutSeconds;
    };
    const Row rows[] = {
        {0x0409, L"3/5/2007", L"Monday, March 5, 2007", L"March 2007", L"2:05:09 PM", L"2:05 PM"},
        {0x0809, L"05/03/2007", L"05 March 2007", L"March 2007", L"14:05:09", L"14:05"},
        {0x0407, L"05.03.2007", L"Montag, 5. M\u00e4rz 2007", L"M\u00e4rz 2007", L"14:05:09", L"14:05"},
        {0x040C, L"05/03/2007", L"lundi 5 mars 2007", L"mars 2007", L"14:05:09", L"14:05"},
    };
    // 5 March 2007 is a Monday, so the long dates show Monday although Make sets the day of week
    // to 3; an afternoon hour with one-digit minutes and seconds tells the 12-hour and 24-hour
    // forms and their padding apart.
    const SYSTEMTIME when = Make(2007, 3, 5, 14, 5, 9);
    for (const Row& row : rows) {
        // Flags of 0 must give the same text as DATE_SHORTDATE, and a time flag of 0 the locale's
        // full time with seconds.
        EXPECT_EQ(Date(row.locale, 0, &when), row.shortDate);
        EXPECT_EQ(Date(row.locale, DATE_SHORTDATE, &when), row.shortDate);
        EXPECT_EQ(Date(row.locale, DATE_LONGDATE, &when), row.longDate);
        EXPECT_EQ(Date(row.locale, DATE_YEARMONTH, &when), row.yearMonth);
        EXPECT_EQ(Time(row.locale, 0, &when), row.time);
        EXPECT_EQ(Time(row.locale, TIME_NOSECONDS, &when), row.timeWithoutSeconds);
    }
}

TEST(DateFormatTest, DatePictures) {
    // 14 December 2026 is a Monday; the January date has a one-digit day, month and short year, so
    // padded and unpadded letters give different text.
    const SYSTEMTIME december = Make(2026, 12, 14);
    const SYSTEMTIME january = Make(2005, 1, 5);
    struct Row {
        const SYSTEMTIME* date;
        const wchar_t* picture;
        const wchar_t* expected;
    };
    // Single letters leave numbers unpadded, and y gives the last two digits of the year unpadded,
    // so 2005 prints as 5. Quoted text is literal, '' gives one apostrophe inside or outside
    // quotes, an unclosed quote runs to the end, and time letters such as h and tt are not special
    // in a date picture.
    const Row rows[] = {
        {&december, L"d/M/y", L"14/12/26"},
        {&january, L"d/M/y", L"5/1/5"},
        {&january, L"dd/MM/yy", L"05/01/05"},
        {&december, L"ddd, dddd", L"Mon, Monday"},
        {&december, L"MMM MMMM", L"Dec December"},
        {&december, L"yyyy-MM-dd", L"2026-12-14"},
        {&december, L"'Day' d 'of' MMMM", L"Day 14 of December"},
        {&december, L"'it''s' yyyy, d''M", L"it's 2026, 14'12"},
        {&december, L"'unterminated d", L"unterminated d"},
        {&december, L"h:mm tt", L"h:mm tt"},
    };
    for (const Row& row : rows) EXPECT_EQ(Date(0x0409, 0, row.date, row.picture), row.expected) << row.picture;
}

TEST(DateFormatTest, TimePicturesAndFlags) {
    struct Row {
        SYSTEMTIME time;
        DWORD flags;
        const wchar_t* picture;
        const wchar_t* expected;
    };
    // h is the 12-hour clock, with hours 0 and 12 both shown as 12; H is the 24-hour clock and t a
    // one-letter marker. TIME_NOTIMEMARKER drops the marker with the space beside it,
    // TIME_NOMINUTESORSECONDS drops minutes and seconds with their separators, and a null picture
    // takes the locale's own h:mm:ss tt, whose h TIME_FORCE24HOURFORMAT turns into 21.
    const Row rows[] = {
        {Make(2000, 1, 1, 9, 5, 3), 0, L"h:m:s t", L"9:5:3 A"},
        {Make(2000, 1, 1, 9, 5, 3), 0, L"hh:mm:ss tt", L"09:05:03 AM"},
        {Make(2000, 1, 1, 9, 5, 3), 0, L"H|HH", L"9|09"},
        {Make(2000, 1, 1, 0, 0, 0), 0, L"h tt", L"12 AM"},
        {Make(2000, 1, 1, 12, 0, 0), 0, L"h tt", L"12 PM"},
        {Make(2000, 1, 1, 23, 0, 0), 0, L"'at' hh 'o''clock'", L"at 11 o'clock"},
        {Make(2000, 1, 1, 9, 5, 3), TIME_NOTIMEMARKER, L"tt h:mm", L"9:05"},
        {Make(2000, 1, 1, 9, 5, 3), TIME_NOTIMEMARKER, L"h:mm:ss tt", L"9:05:03"},
        {Make(2000, 1, 1, 9, 5, 3), TIME_NOMINUTESORSECONDS, L"HH:mm:ss", L"09"},
        {Make(2000, 1, 1, 21, 5, 3), TIME_FORCE24HOURFORMAT, nullptr, L"21:05:03 PM"},  // the marker stays
        {Make(2000, 1, 1, 21, 5, 3), TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, nullptr, L"21:05:03"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Time(0x0409, row.flags, &row.time, row.picture), row.expected) << (row.picture ? row.picture : L"-");
}

// A null date makes both calls use the current time from the test clock, converted to local time.
TEST(DateFormatTest, NoDateMeansNowInLocalTime) {
    platform::test::SetUnixTime(1797242400);  // 2026-12-14 10:00:00 UTC; the zone is UTC
    EXPECT_EQ(Date(0x0409, DATE_LONGDATE, nullptr), L"Monday, December 14, 2026");
    EXPECT_EQ(Time(0x0407, 0, nullptr), L"10:00:00");
}

TEST(DateFormatTest, Errors) {
    wchar_t out[32];
    // 2001 is not a leap year, so 29 February is refused just as month 13 and day 0 are.
    const SYSTEMTIME bad[] = {Make(2001, 2, 29), Make(2001, 13, 1), Make(2001, 1, 0)};
    for (const SYSTEMTIME& date : bad) {
        SetLastError(0);
        EXPECT_EQ(GetDateFormatW(0x0409, 0, &date, nullptr, out, 32), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // Hour 24 is one past the last valid hour, so the time call refuses it.
    SYSTEMTIME lateHour = Make(2001, 1, 1, 24);
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &lateHour, nullptr, out, 32), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    const SYSTEMTIME good = Make(2001, 1, 1);
    // DATE_SHORTDATE and DATE_LONGDATE together, and the single bit 0x400, are each refused as
    // flags rather than as parameters.
    for (DWORD flags : {DATE_SHORTDATE | DATE_LONGDATE, 0x400}) {
        SetLastError(0);
        EXPECT_EQ(GetDateFormatW(0x0409, flags, &good, nullptr, out, 32), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    }
    EXPECT_EQ(GetDateFormatW(0x0409, DATE_LONGDATE, &good, L"d", out, 32), 0);  // a picture and a picture flag
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    // No buffer and a size of 0 ask only for the length needed, which the call returns instead of
    // failing.
    EXPECT_EQ(GetDateFormatW(0x0409, DATE_LONGDATE, &good, nullptr, nullptr, 0), 24);  // "Monday, January 1, 2001" and the terminator
}

}  // namespace
