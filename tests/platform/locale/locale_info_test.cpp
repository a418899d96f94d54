/*
 * Checks the locale table behind GetLocaleInfoW: every listed item for four locales, how the
 * default-locale aliases follow the locale chosen through the test helper, how
 * LocaleFromEnvironment picks a locale from PURSA_LOCALE and LANG, and the call's buffer and error
 * rules. Item wraps the call and records a failure for any zero return, so a missing item in the
 * table test is reported with its item number.
 */
#include "locale/locale_table.h"

#include <platform/errors.h>
#include <platform/localeinfo.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The count includes the terminator, so an item whose value is empty, such as the de-DE and fr-FR
// time markers, returns 1 and becomes an empty string rather than a failure.
std::wstring Item(LCID locale, LCTYPE item) {
    wchar_t buffer[80];
    int n = GetLocaleInfoW(locale, item, buffer, 80);
    EXPECT_GT(n, 0) << item;
    return n > 0 ? std::wstring(buffer, n - 1) : L"<failed>";
}

TEST(LocaleInfoTest, ConventionsOfEachLocale) {
    struct Row {
        LCTYPE item;
        const wchar_t* values[4];  // en-US, en-GB, de-DE, fr-FR
    };
    const Row rows[] = {
        {LOCALE_SDECIMAL, {L".", L".", L",", L","}},
        {LOCALE_STHOUSAND, {L",", L",", L".", L"\u00a0"}},
        {LOCALE_SGROUPING, {L"3;0", L"3;0", L"3;0", L"3;0"}},
        {LOCALE_IDIGITS, {L"2", L"2", L"2", L"2"}},
        {LOCALE_ILZERO, {L"1", L"1", L"1", L"1"}},
        {LOCALE_INEGNUMBER, {L"1", L"1", L"1", L"1"}},
        {LOCALE_SNATIVEDIGITS, {L"0123456789", L"0123456789", L"0123456789", L"0123456789"}},
        {LOCALE_SNEGATIVESIGN, {L"-", L"-", L"-", L"-"}},
        {LOCALE_SCURRENCY, {L"$", L"\u00a3", L"\u20ac", L"\u20ac"}},
        {LOCALE_SINTLSYMBOL, {L"USD", L"GBP", L"EUR", L"EUR"}},
        {LOCALE_SMONDECIMALSEP, {L".", L".", L",", L","}},
        {LOCALE_SMONTHOUSANDSEP, {L",", L",", L".", L"\u00a0"}},
        {LOCALE_ICURRDIGITS, {L"2", L"2", L"2", L"2"}},
        {LOCALE_ICURRENCY, {L"0", L"0", L"3", L"3"}},
        {LOCALE_INEGCURR, {L"0", L"1", L"8", L"8"}},
        {LOCALE_SDATE, {L"/", L"/", L".", L"/"}},
        {LOCALE_SSHORTDATE, {L"M/d/yyyy", L"dd/MM/yyyy", L"dd.MM.yyyy", L"dd/MM/yyyy"}},
        {LOCALE_SLONGDATE, {L"dddd, MMMM d, yyyy", L"dd MMMM yyyy", L"dddd, d. MMMM yyyy", L"dddd d MMMM yyyy"}},
        {LOCALE_IDATE, {L"0", L"1", L"1", L"1"}},
        {LOCALE_STIME, {L":", L":", L":", L":"}},
        {LOCALE_STIMEFORMAT, {L"h:mm:ss tt", L"HH:mm:ss", L"HH:mm:ss", L"HH:mm:ss"}},
        {LOCALE_ITIME, {L"0", L"1", L"1", L"1"}},
        {LOCALE_S1159, {L"AM", L"AM", L"", L""}},
        {LOCALE_S2359, {L"PM", L"PM", L"", L""}},
        {LOCALE_IFIRSTDAYOFWEEK, {L"6", L"0", L"0", L"0"}},
        {LOCALE_SDAYNAME1, {L"Monday", L"Monday", L"Montag", L"lundi"}},
        {LOCALE_SDAYNAME7, {L"Sunday", L"Sunday", L"Sonntag", L"dimanche"}},
        {LOCALE_SABBREVDAYNAME3, {L"Wed", L"Wed", L"Mi", L"mer."}},
        {LOCALE_SMONTHNAME3, {L"March", L"March", L"M\u00e4rz", L"mars"}},
        {LOCALE_SMONTHNAME12, {L"December", L"December", L"Dezember", L"d\u00e9cembre"}},
        {LOCALE_SABBREVMONTHNAME2, {L"Feb", L"Feb", L"Feb", L"f\u00e9vr."}},
        {LOCALE_SABBREVMONTHNAME10, {L"Oct", L"Oct", L"Okt", L"oct."}},
        {LOCALE_ILANGUAGE, {L"0409", L"0809", L"0407", L"040c"}},
    };
    // Position i of each row's values belongs to locales[i], so both lists must keep the same
    // order; LOCALE_ILANGUAGE comes back as four lowercase hex digits, hence 040c.
    const LCID locales[] = {0x0409, 0x0809, 0x0407, 0x040C};
    for (const Row& row : rows)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Item(locales[i], row.item), row.values[i]) << std::hex << row.item << " " << locales[i];
}

TEST(LocaleInfoTest, DefaultLocalesFollowTheChosenOne) {
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);  // pinned for every test
    // After SetLocale both the user and the system default move to the chosen locale.
    ASSERT_TRUE(platform::test::SetLocale(L"de-DE"));
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0407u);
    // Each alias resolves to the chosen locale, so all three give the de-DE decimal comma.
    for (LCID alias : {LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL})
        EXPECT_EQ(Item(alias, LOCALE_SDECIMAL), L",");
    EXPECT_EQ(Item(0x0409, LOCALE_SDECIMAL), L".");  // a named locale stays itself
    // LOCALE_NOUSEROVERRIDE combined into the item still yields the chosen locale's value, here
    // the euro sign.
    EXPECT_EQ(Item(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY | LOCALE_NOUSEROVERRIDE), L"\u20ac");
    // A tag the table does not know is refused and leaves the earlier choice in place.
    EXPECT_FALSE(platform::test::SetLocale(L"xx-YY"));
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
}

TEST(LocaleInfoTest, EnvironmentChoosesTheLocale) {
    struct Case {
        const char* pursaLocale;  // null: unset
        const char* lang;
        LCID expected;
    };
    // PURSA_LOCALE wins when it names a known locale, and an unknown one such as ja-JP falls back
    // to LANG. LANG may carry a codeset or an @ suffix, a bare de or fr gives that language's
    // listed locale, en_AU gives 0x0409, and C or no LANG at all gives 0x0409 too.
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", 0x0407}, {nullptr, "fr_FR@euro", 0x040C}, {"en-GB", "de_DE.UTF-8", 0x0809},
        {"fr", nullptr, 0x040C},          {nullptr, "de", 0x0407},         {nullptr, "en_AU.UTF-8", 0x0409},
        {nullptr, "C", 0x0409},           {nullptr, nullptr, 0x0409},      {"ja-JP", "en_GB", 0x0809},
    };
    // Both variables are set or cleared on every pass, so no case sees a value left from the case
    // before.
    for (const Case& c : cases) {
        if (c.pursaLocale) ::setenv("PURSA_LOCALE", c.pursaLocale, 1);
        else ::unsetenv("PURSA_LOCALE");
        if (c.lang) ::setenv("LANG", c.lang, 1);
        else ::unsetenv("LANG");
        EXPECT_EQ(platform::locale::LocaleFromEnvironment()->id, c.expected)
            << (c.pursaLocale ? c.pursaLocale : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(LocaleInfoTest, BufferRuleAndErrors) {
    // A null buffer with a size of 0 returns the length needed.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SMONTHNAME9, nullptr, 0), 10);  // "September" and the terminator
    wchar_t small[4] = {L'#', L'#', L'#', L'#'};
    SetLastError(0);
    // Four characters cannot hold those ten, so the call fails and, as the checks below show, sets
    // ERROR_INSUFFICIENT_BUFFER and writes nothing into the buffer.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SMONTHNAME9, small, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[0], L'#');

    wchar_t buffer[16];
    EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_SDECIMAL, buffer, 16), 0);  // a locale the layer does not know
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // An item number the table does not know is reported as a flags error, not a parameter error.
    EXPECT_EQ(GetLocaleInfoW(0x0409, 0x7777, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    // A null buffer is refused when the size claims room for output.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SDECIMAL, nullptr, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
