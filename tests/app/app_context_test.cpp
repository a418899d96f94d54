// The application context: the program folder and the language file it opens from the
// settings, the start without screens, and the formatting of amounts, numbers, dates and names
// by the device's locale.
#include <app/AppContext.h>

#include <context/DisplayState.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/registry.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// With no Language setting stored, LoadLanguage uses the built-in string table. The file and
// registry value written next switch it to the file's strings. Deleting the value at the end makes
// HasLanguageFile false again.
TEST(AppContextTest, LocalizedStringsComeFromTheLanguageFileFirst) {
    g_AppContext.LoadLanguage();
    EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Bank")) << "no language file: the string table";

    // This text has 1100 characters, more than the 1023 that LoadLocalizedString is expected to
    // return for id 40000 below.
    std::string longText(1100, 'x');
    // The file has a settings and a strings section. 33066 is translated, 33067 is left empty to
    // test the fallback, and 40000 holds the long text.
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
    // An id with no entry is expected to give an empty string.
    EXPECT_TRUE(LoadLocalizedString(39999).IsEmpty());
    EXPECT_EQ(LoadLocalizedString(40000).GetLength(), 1023);
    // The table's own lookup returns the empty entry as it is. Only LoadLocalizedString falls back
    // to the built-in text.
    EXPECT_TRUE(g_AppContext.GetLanguageTable().GetString(33067, L"strings", false).IsEmpty());

    key.DeleteValue(L"Language");
    g_AppContext.LoadLanguage();
    EXPECT_FALSE(g_AppContext.GetLanguageTable().HasLanguageFile());
}

namespace {

// The device's locale for one test, with the context's separators read again.
void UseLocale(const wchar_t* name) {
    // On failure, an ASSERT in a void helper ends only the helper, and the calling test goes on.
    // ReadLocale is needed because the context keeps its own copies of the separators.
    ASSERT_TRUE(platform::test::SetLocale(name));
    g_AppContext.ReadLocale();
}

std::wstring Text(const CeString& text) { return text.GetText(); }

}  // namespace

// With 2 decimals in en-US, 1234.500 drops its trailing zeros to 1,234.5 and 12.00 shows as 12.
// fr-FR groups with a no-break space, and a text that is no number gives an empty string.
TEST(AppContextTest, AmountsKeepTheDecimalsTheirValueNeedsInEachLocale) {
    struct Case {
        const wchar_t* locale;
        const wchar_t* text;
        int decimals;
        const wchar_t* shown;
    } cases[] = {
        {L"en-US", L"1234.500", 2, L"1,234.5"}, {L"en-US", L"3.14159", 2, L"3.14"}, {L"en-US", L"12.00", 2, L"12"},
        {L"en-US", L"100", 2, L"100"},          {L"en-US", L"0", 2, L"0"},          {L"en-US", L"0.00", 2, L"0"},
        {L"en-US", L"-2500.25", 2, L"-2,500.25"}, {L"de-DE", L"1234.5", 2, L"1.234,5"}, {L"de-DE", L"0", 2, L"0"},
        {L"fr-FR", L"1234567.5", 2, L"1\u00a0234\u00a0567,5"}, {L"en-US", L"abc", 2, L""},
    };
    for (const Case& c : cases) {
        UseLocale(c.locale);
        EXPECT_EQ(Text(AppContext::FormatAmount(CeString(c.text), c.decimals)), c.shown) << c.locale << " " << c.text;
    }
}

// Unlike FormatAmount, FormatNumber keeps both decimals: 1234.5 becomes 1,234.50 in en-US and
// -1.234,50 in de-DE.
TEST(AppContextTest, NumbersTakeTheLocalesOwnFormat) {
    UseLocale(L"en-US");
    EXPECT_EQ(Text(AppContext::FormatNumber(CeString(L"1234.5"))), L"1,234.50");
    EXPECT_EQ(Text(AppContext::FormatNumber(CeString(L"12x"))), L"") << "no number";
    UseLocale(L"de-DE");
    EXPECT_EQ(Text(AppContext::FormatNumber(CeString(L"-1234.5"))), L"-1.234,50");
}

// The one reader of typed amounts: grouping only where it groups, one decimal mark, one sign in
// front; everything else is no amount (empty), never another number.
TEST(AppContextTest, TypedAmountsBecomePlainNumbersOrNothing) {
    // Grouping is accepted only in groups of three. In en-US, 1,250 becomes 1250, but 12,5 and
    // 1234,567 are empty. In de-DE the point groups, so 12.5 is empty and 1.250 is 1250.
    // Surrounding spaces are trimmed, and a bare decimal mark is completed: .5 becomes 0.5 and 12.
    // becomes 12.
    struct Case {
        const wchar_t* locale;
        const wchar_t* typed;
        const wchar_t* plain;
    } cases[] = {
        {L"en-US", L"1,234.56", L"1234.56"}, {L"en-US", L"12.5", L"12.5"},   {L"en-US", L" -7 ", L"-7"},
        {L"en-US", L"1,250", L"1250"},       {L"en-US", L".5", L"0.5"},      {L"en-US", L"12.", L"12"},
        {L"en-US", L"12,5", L""},            {L"en-US", L"12,5,3", L""},     {L"en-US", L"1.2.3", L""},
        {L"en-US", L"$1,234.56", L""},       {L"en-US", L"1234,567", L""},   {L"en-US", L"1,234.5,6", L""},
        {L"en-GB", L"1,250.00", L"1250.00"}, {L"en-GB", L"12,5", L""},
        {L"de-DE", L"1.234,56", L"1234.56"}, {L"de-DE", L"12,5", L"12.5"},   {L"de-DE", L"1.250", L"1250"},
        {L"de-DE", L"-1.250.000,5", L"-1250000.5"},
        {L"de-DE", L"12.5", L""},            {L"de-DE", L"12.50", L""},      {L"de-DE", L"1.2.3", L""},
        {L"de-DE", L"12,5,3", L""},          {L"de-DE", L"12,5 EUR", L""},   {L"de-DE", L"4-2", L""},
        {L"de-DE", L"abc", L""},             {L"de-DE", L"-", L""},          {L"de-DE", L",", L""},
        {L"de-DE", L"1.234.5", L""},         {L"de-DE", L"1.234,5.6", L""},
        {L"fr-FR", L"1\u00a0234,56", L"1234.56"}, {L"fr-FR", L"12,5", L"12.5"},
        {L"fr-FR", L"12.5", L""},            {L"fr-FR", L"1\u00a02,5", L""},
    };
    for (const Case& c : cases) {
        UseLocale(c.locale);
        EXPECT_EQ(Text(AppContext::NormalizeAmountText(CeString(c.typed))), c.plain) << c.locale << " " << c.typed;
    }
    // What the calculator writes is read back as the number it was in every locale.
    for (const wchar_t* locale : {L"en-US", L"en-GB", L"de-DE", L"fr-FR"}) {
        UseLocale(locale);
        for (const wchar_t* plain : {L"1234.50", L"-0.5", L"12.5000", L"7"})
            EXPECT_EQ(Text(AppContext::NormalizeAmountText(AppContext::LocalizeAmountText(CeString(plain)))), plain)
                << locale;
    }
    // The locale is still fr-FR, the last one in the loop, so the decimal mark becomes a comma and
    // no grouping is added.
    EXPECT_EQ(Text(AppContext::LocalizeAmountText(CeString(L"-1234.5"))), L"-1234,5") << "fr-FR, no grouping";
    UseLocale(L"en-US");
}

TEST(AppContextTest, StrippingTheThousandsSeparatorStopsAtTheCapacity) {
    UseLocale(L"en-US");
    wchar_t stripped[8];
    // The capacity is 7 in an 8-character buffer. 1234567.5 without its commas is cut to 7
    // characters, while the return value is 11, the length of the input.
    EXPECT_EQ(StripThousandsSeparator(L"1,234,567.5", stripped, 7), 11);
    EXPECT_STREQ(stripped, L"1234567") << "cut to the capacity";
}

TEST(AppContextTest, ShortDatesFollowTheLocalesOrderAndSeparator) {
    // DateToHours converts by the time zone, so the zone is set before the hour count is taken and
    // set back to UTC at the end.
    platform::test::SetTimeZone("Europe/Berlin");
    const DWORD march5 = g_AppContext.DateToHours(CeDateTime(2007, 3, 5, 15, 0, 0, -1));
    UseLocale(L"en-US");
    EXPECT_STREQ(g_AppContext.FormatShortDate(march5), L"03/05/07");
    UseLocale(L"de-DE");
    EXPECT_STREQ(g_AppContext.FormatShortDate(march5), L"05.03.07");
    // Setting the globals directly after ReadLocale overrides the locale. Order '2' with '-' gives
    // year-month-day: 07-03-05.
    g_DateOrder = L'2';
    g_DateSeparator = L'-';
    EXPECT_STREQ(g_AppContext.FormatShortDate(march5), L"07-03-05");
    EXPECT_STREQ(g_AppContext.FormatShortDate(g_AppContext.DateToHours(CeDateTime(1999, 12, 31, 0, 0, 0, -1))),
                 L"99-12-31");
    platform::test::SetTimeZone("UTC");
}

// Every step shown lands at midnight of the new date: a day step from 13:00 goes to the next day,
// and a week step goes seven days on. Month and quarter steps clamp to the month's last day, 28
// February even in 2024. The 0x10000 flag leaves the quarter step as it is here, and the unknown
// kind 'X' returns the start unchanged, hour included.
TEST(AppContextTest, RecurrencesStepByDayWeekMonthAndQuarter) {
    platform::test::SetTimeZone("Europe/Berlin");
    auto hours = [](int y, int m, int d, int h = 0) { return g_AppContext.DateToHours(CeDateTime(y, m, d, h, 0, 0, -1)); };
    struct Case {
        DWORD from;
        DWORD kind;
        DWORD to;
    } cases[] = {
        {hours(2025, 1, 31, 13), 'D', hours(2025, 2, 1)},    {hours(2025, 3, 28, 9), 'W', hours(2025, 4, 4)},
        {hours(2025, 1, 31), 'M', hours(2025, 2, 28)},       {hours(2024, 1, 31), 'M', hours(2024, 2, 28)},
        {hours(2025, 11, 30), 'Q', hours(2026, 2, 28)},      {hours(2025, 12, 15, 8), 'M', hours(2026, 1, 15)},
        {hours(2025, 10, 15), 0x10000 | 'Q', hours(2026, 1, 15)}, {hours(2025, 5, 5, 5), 'X', hours(2025, 5, 5, 5)},
    };
    for (const Case& c : cases) {
        CeDateTime from, to;
        g_AppContext.HoursToDate(c.from, from);
        EXPECT_EQ(g_AppContext.NextRecurrenceDate(c.from, c.kind), c.to)
            << from.GetYear() << "-" << from.GetMonth() << "-" << from.GetDay() << " " << static_cast<char>(c.kind);
    }
    platform::test::SetTimeZone("UTC");
}

// Month numbers start at 1, and day numbers run from 0 for Monday to 6 for Sunday; 13 and -1 give
// an empty name. ToLocaleWeekday keeps the Monday-based number in de-DE and shifts it by one in
// en-US, so Sunday 6 becomes 0 and Monday 0 becomes 1.
TEST(AppContextTest, DayAndMonthNamesComeFromTheLocale) {
    UseLocale(L"de-DE");
    EXPECT_STREQ(g_AppContext.GetShortMonthName(3), L"Mär");
    EXPECT_STREQ(g_AppContext.GetMonthName(12), L"Dezember");
    EXPECT_STREQ(g_AppContext.GetShortDayName(0), L"Mo");
    EXPECT_STREQ(g_AppContext.GetDayName(6), L"Sonntag");
    EXPECT_STREQ(g_AppContext.GetShortMonthName(13), L"");
    EXPECT_STREQ(g_AppContext.GetShortDayName(-1), L"");
    EXPECT_EQ(AppContext::ToLocaleWeekday(2), 2) << "weeks start on Monday";
    UseLocale(L"en-US");
    EXPECT_EQ(AppContext::ToLocaleWeekday(6), 0) << "Sunday starts the week";
    EXPECT_EQ(AppContext::ToLocaleWeekday(0), 1);
}

// InitWithoutScreens sets the labels, fonts, display state and program folder without building
// screens. The marker label is expected to stay empty.
TEST(AppContextTest, TheStartWithoutScreensResolvesTheLabelsAndMakesTheFonts) {
    g_AppContext.InitWithoutScreens();
    EXPECT_TRUE(g_IncomeLabel.IsEqual(L"Income"));
    EXPECT_TRUE(g_ExpenseLabel.IsEqual(L"Expense"));
    EXPECT_TRUE(g_MarkerLabel.IsEmpty());
    EXPECT_NE(g_AppContext.GetFontSet().GetFont(0), nullptr);
    EXPECT_EQ(g_DisplayState.currentAccountId, 0xFFFFFFFFu) << "the display state is reset";
    EXPECT_TRUE(g_AppContext.GetProgramFolder().IsEqual(L"\\Program Files\\Orvik Pursa\\"));
}

// LoadLanguage must refuse three kinds of file: binary bytes with NUL characters, UTF-16 with its
// byte order mark but an odd byte count, and UTF-16 without the mark. Each time the built-in
// strings stay, and exactly one message box names the file.
TEST(AppContextTest, ADamagedLanguageFileLeavesTheOwnTextsAndSaysSo) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"UTF-16 cut in the middle", std::string("\xff\xfe[\0s\0]", 7)},
        {"UTF-16 without its mark", std::string("[\0s\0]\0", 6)},
    };
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA", nullptr);
    key.SetString(L"Language", L"broken.lang");
    g_AppContext.InitModulePaths();
    for (const Case& c : cases) {
        std::ofstream(platform::ProgramFolder() / "broken.lang", std::ios::binary | std::ios::trunc) << c.bytes;
        // Earlier boxes are cleared so that the size check counts only this load's box, which the
        // queued IDOK answers.
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        g_AppContext.LoadLanguage();
        EXPECT_FALSE(g_AppContext.GetLanguageTable().HasLanguageFile()) << c.what;
        EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Bank")) << c.what;
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u) << c.what;
        EXPECT_NE(platform::test::MessageBoxes()[0].text.find(L"broken.lang"), std::wstring::npos) << c.what;
        EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Orvik Pursa");
    }
}
