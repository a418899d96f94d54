// The application context's date conversion, labels and localized strings, and the display
// state's reset.
#include <app/AppContext.h>
#include <app/DisplayState.h>
#include <app/LanguageTable.h>

#include <foundation/CeRegKey.h>

#include <platform/host.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
            g_AppContext.HoursToDate(g_AppContext.DateToHours(t), back);
            if (PartsOf(back) != PartsOf(t)) {
                ADD_FAILURE() << PartsOf(t) << " came back as " << PartsOf(back);
                ++failures;
            }
        }
        DWORD hours = g_AppContext.DateToHours(noon);
        if (n > 0 && hours != previous + 24) {
            ADD_FAILURE() << PartsOf(noon) << " is " << hours - previous << " hours after the day before";
            ++failures;
        }
        previous = hours;
        day = CeDateTime(day.GetYear(), day.GetMonth(), day.GetDay() + 1, 12, 0, 0, -1);
    }
}

}  // namespace

TEST(AppContextTest, DatesComeBackFromHoursInZonesWithAndWithoutDaylightSaving) {
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Sydney"})
        ExpectEveryDateToComeBack(zone);
    platform::test::SetTimeZone("UTC");
}

TEST(AppContextTest, HoursCountFromTheStartOf1900PastTheThirtyTwoBitSeconds) {
    platform::test::SetTimeZone("Europe/Berlin");
    EXPECT_EQ(g_AppContext.DateToHours(CeDateTime(1900, 1, 1, 0, 0, 0, -1)), 0u);
    EXPECT_EQ(g_AppContext.DateToHours(CeDateTime(1900, 1, 2, 5, 0, 0, -1)), 29u);
    // 2^32 seconds after the start of 1900 is 7 February 2036, 06:28:16.
    EXPECT_EQ(g_AppContext.DateToHours(CeDateTime(2036, 2, 7, 6, 0, 0, -1)), 1193046u);
    EXPECT_EQ(g_AppContext.DateToHours(CeDateTime(2036, 2, 8, 6, 0, 0, -1)), 1193070u);
    EXPECT_EQ(g_AppContext.DateToHours(CeDateTime(2026, 7, 1, 0, 0, 0, -1)) % 24, 0u)
        << "a summer midnight is a whole day";
    CeDateTime back;
    EXPECT_EQ(PartsOf(g_AppContext.HoursToDate(1193070, back)), (LocalParts{2036, 2, 8, 6}));
    platform::test::SetTimeZone("UTC");
}

TEST(AppContextTest, ALabelResolvesThroughTheMapOrLosesItsFirstCharacter) {
    CeString text;
    g_AppContext.ResolveLabel(CeString(L"@Income"), text);
    EXPECT_TRUE(text.IsEqual(L"Income"));
    g_AppContext.ResolveLabel(CeString(L"@"), text);
    EXPECT_TRUE(text.IsEmpty());
    static const wchar_t mapped[] = L"Einnahme";
    g_AppContext.labelMap.SetAt(L"@Income", const_cast<wchar_t*>(mapped));
    g_AppContext.ResolveLabel(CeString(L"@Income"), text);
    EXPECT_TRUE(text.IsEqual(L"Einnahme"));
    g_AppContext.labelMap.RemoveAll();
}

TEST(AppContextTest, LocalizedStringsComeFromTheLanguageFileFirst) {
    g_AppContext.LoadLanguage();
    EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Bank")) << "no language file: the string table";

    std::string longText(1100, 'x');
    std::ofstream(platform::ProgramFolder() / "deutsch.lang", std::ios::binary)
        << "[settings]\r\nlanguage=\"Deutsch\"\r\n[strings]\r\n33066=\"Konto\"\r\n33067=\"\"\r\n"
        << "40000=\"" << longText << "\"\r\n";
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA", nullptr);
    key.SetString(L"Language", L"deutsch.lang");
    g_AppContext.InitModulePaths();
    EXPECT_TRUE(g_AppContext.GetProgramFolder().IsEqual(L"\\Program Files\\Orvik Pursa\\"));
    g_AppContext.LoadLanguage();
    EXPECT_TRUE(g_AppContext.GetLanguageTable().HasLanguageFile());
    EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Konto"));
    EXPECT_TRUE(LoadLocalizedString(33067).IsEqual(L"Cash")) << "an empty translation falls back";
    EXPECT_TRUE(LoadLocalizedString(39999).IsEmpty());
    EXPECT_EQ(LoadLocalizedString(40000).GetLength(), 1023);
    EXPECT_TRUE(g_AppContext.GetLanguageTable().GetString(33067, L"strings", false).IsEmpty());

    key.DeleteValue(L"Language");
    g_AppContext.LoadLanguage();
    EXPECT_FALSE(g_AppContext.GetLanguageTable().HasLanguageFile());
}

TEST(DisplayStateTest, AResetStartsThePeriodAtZeroAndEndsItWithToday) {
    platform::test::SetLocalTime(2026, 12, 14, 10, 30, 0);
    g_DisplayState.currentWalletId = 9;
    g_DisplayState.Reset();
    EXPECT_EQ(g_DisplayState.periodStart, 0u);
    EXPECT_EQ(g_DisplayState.periodEnd, g_AppContext.DateToHours(CeDateTime(2026, 12, 15, 0, 0, 0, -1)));
    EXPECT_EQ(g_DisplayState.accountOrder, 2);
    EXPECT_EQ(g_DisplayState.currentAccountId, 0xFFFFFFFFu);
    EXPECT_EQ(g_DisplayState.categoryKind, DWORD{'A'});
    EXPECT_EQ(g_DisplayState.currentWalletId, 9u) << "the wallet choice outlives a reset";
    EXPECT_EQ(g_DisplayState.displayScale, 1);
}

TEST(DisplayStateTest, TheDoubledLayoutIsForTheLargerWorkAreas) {
    struct Case {
        int width, height;
        bool vga;
    } cases[] = {{640, 480, true}, {640, 400, true}, {480, 640, true}, {480, 480, true},
                 {240, 320, false}, {480, 600, false}};
    for (const Case& c : cases) {
        g_WorkAreaWidth = c.width;
        g_WorkAreaHeight = c.height;
        EXPECT_EQ(DisplayState::IsVga(), c.vga) << c.width << "x" << c.height;
        if (c.width == 640) {
            EXPECT_EQ(g_WorkAreaHeight, 480);
        }
    }
    g_WorkAreaWidth = 240;
    g_WorkAreaHeight = 320;
}
