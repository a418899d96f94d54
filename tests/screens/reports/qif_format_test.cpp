// The QIF format's own forms of dates, amounts and account type words.
#include "screens/reports/qif_test.h"

#include <platform/test/locale.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <random>
#include <vector>

namespace {

using QifFormatTest = QifTest;

// Each case reads one text in one date order and checks both that it is accepted or refused and,
// when accepted, which day it names. The orders are 1 for day first, 2 for month first and 3 for
// year first, as the cases show.
TEST_F(QifFormatTest, DatesReadInEachOrderAndForm) {
    struct Case {
        DWORD order;
        const wchar_t* text;
        // A year of 0 marks a text that must be refused, and its month and day are then unused.
        int year, month, day;  // 0: refused
    };
    // A two-digit year after a slash pivots at 50, so "50" reads as 2050 and "51" as 1951. After
    // an apostrophe the year always counts from 2000, which is how "'100" gives 2100.
    const Case cases[] = {
        // Month first, as programs of the United States write them.
        {2, L"1/5'03", 2003, 1, 5},
        {2, L"1/5'3", 2003, 1, 5},
        {2, L" 1/ 5'03", 2003, 1, 5},
        {2, L"12/31/99", 1999, 12, 31},
        {2, L"12/31/1999", 1999, 12, 31},
        {2, L"12.31.1999", 1999, 12, 31},
        {2, L"1/5/50", 2050, 1, 5},
        {2, L"1/5/51", 1951, 1, 5},
        {2, L"1/5'51", 2051, 1, 5},   // after an apostrophe always the 2000s
        {2, L"1/5'99", 2099, 1, 5},
        {2, L"1/5'100", 2100, 1, 5},
        {2, L"01-05-2003", 2003, 1, 5},
        {2, L"2003-01-05", 2003, 1, 5},  // four leading digits are the year in any order
        {2, L"2/29/2000", 2000, 2, 29},
        {2, L"2/29/1900", 0, 0, 0},  // no leap day in 1900: refused, never moved to March
        {2, L"2/30'03", 0, 0, 0},
        {2, L"13/1/2003", 0, 0, 0},
        {2, L"0/1/2003", 0, 0, 0},
        // Day first.
        {1, L"5/1'3", 2003, 1, 5},
        {1, L"31/12/1999", 1999, 12, 31},
        {1, L"31.12.1999", 1999, 12, 31},
        {1, L"5.1.03", 2003, 1, 5},
        {1, L"12/31/1999", 0, 0, 0},
        {1, L"31/4/2003", 0, 0, 0},
        // Year first.
        {3, L"2003/1/5", 2003, 1, 5},
        {3, L"3/1/5", 2003, 1, 5},
        {3, L"99/12/31", 1999, 12, 31},
        // Not dates at all.
        {1, L"", 0, 0, 0},
        {1, L"5/1", 0, 0, 0},
        {1, L"5/1/2003/4", 0, 0, 0},
        {1, L"5 January 2003", 0, 0, 0},
        {1, L"5/1/203", 0, 0, 0},
    };
    for (const Case& c : cases) {
        DWORD hours = 0;
        // The day comes back as a count of hours in the out-parameter, and is compared only when
        // the read succeeds.
        const bool read = QifEngine::ParseDate(c.text, c.order, hours);
        // The order and the text go into the failure message so that the failing row of the table
        // can be named.
        EXPECT_EQ(c.year != 0, read) << c.order << " " << c.text;
        if (read && c.year) {
            EXPECT_EQ(Hours(c.year, c.month, c.day), hours) << c.order << " " << c.text;
        }
    }
}

// FittingDateOrder is given a text and the order it was refused in, and returns an order that
// reads it. For "2/30/2003" it returns 0, because no order gives a real day.
TEST_F(QifFormatTest, ARefusedDateNamesTheOrderItReadsIn) {
    EXPECT_EQ(2u, QifEngine::FittingDateOrder(L"12/31/1999", 1));
    EXPECT_EQ(1u, QifEngine::FittingDateOrder(L"31/12/1999", 2));
    EXPECT_EQ(0u, QifEngine::FittingDateOrder(L"2/30/2003", 2));
}

TEST_F(QifFormatTest, DatesAreWrittenInTheOrderAndReadBack) {
    EXPECT_STREQ(L"5/1'3", QifEngine::FormatDate(Hours(2003, 1, 5), 1).GetText());
    EXPECT_STREQ(L"1/5'3", QifEngine::FormatDate(Hours(2003, 1, 5), 2).GetText());
    EXPECT_STREQ(L"2003/1/5", QifEngine::FormatDate(Hours(2003, 1, 5), 3).GetText());
    EXPECT_STREQ(L"12/31/1999", QifEngine::FormatDate(Hours(1999, 12, 31), 2).GetText());
    // An order outside 1 to 3 is written as order 1.
    EXPECT_STREQ(L"5/1'3", QifEngine::FormatDate(Hours(2003, 1, 5), 7).GetText());  // outside 1 to 3: 1

    // Every day of 1950 to 2099 in every order comes back as the same day.
    for (DWORD order = 1; order <= 3; ++order) {
        // The loop steps 24 hours at a time, so it covers all 54,787 days from 1950 to 2099 in
        // each of the three orders.
        for (DWORD hours = Hours(1950, 1, 1); hours <= Hours(2099, 12, 31); hours += 24) {
            const CeString text = QifEngine::FormatDate(hours, order);
            DWORD back = 0;
            // ASSERT stops at the first day that fails, instead of reporting a flood of failures
            // across the whole range.
            ASSERT_TRUE(QifEngine::ParseDate(text.GetText(), order, back)) << order << " " << text.GetText();
            ASSERT_EQ(hours, back) << order << " " << text.GetText();
        }
    }
}

TEST_F(QifFormatTest, AmountsReadInEveryLocaleAndForm) {
    struct Case {
        const wchar_t* locale;
        DWORD form;
        const wchar_t* text;
        double amount;
        bool read;
    };
    // Each case names its locale, because the separators come from the locale that SetLocale makes
    // current.
    const Case cases[] = {
        {L"en-US", 1, L"-1,234.56", -1234.56, true},
        {L"en-US", 2, L"-1,234.56", -1234.56, true},
        {L"de-DE", 1, L"-1.234,56", -1234.56, true},
        {L"de-DE", 2, L"-1.234,56", -1234.56, true},
        {L"en-US", 2, L"1,234,567", 1234567.0, true},
        {L"en-US", 2, L"12.5", 12.5, true},
        {L"de-DE", 2, L"12,5", 12.5, true},
        {L"fr-FR", 2, L"1\u00a0234,56", 1234.56, true},
        {L"fr-FR", 1, L"1 234,56", 1234.56, true},
        {L"en-US", 2, L"(45.10)", -45.10, true},
        {L"en-US", 2, L"45.10-", -45.10, true},
        {L"en-US", 2, L"+7", 7.0, true},
        {L"en-US", 2, L".5", 0.5, true},
        // Blanks and apostrophes group digits; around the number they are passed over.
        {L"en-US", 2, L"1'234.50", 1234.5, true},
        {L"en-US", 2, L" - 12 345.5 ", -12345.5, true},
        // A single separator before exactly three digits: the setting decides.
        {L"en-US", 2, L"1,234", 1234.0, true},
        {L"en-US", 2, L"1.234", 1.234, true},
        {L"de-DE", 2, L"1.234", 1234.0, true},
        {L"de-DE", 2, L"1,234", 1.234, true},
        {L"fr-FR", 2, L"1,234", 1.234, true},
        {L"de-DE", 1, L"1.234", 1.234, true},
        {L"de-DE", 1, L"1,234", 1234.0, true},
        // No number.
        {L"en-US", 2, L"", 0.0, false},
        {L"en-US", 2, L"abc", 0.0, false},
        {L"en-US", 2, L"12-3", 0.0, false},
        {L"en-US", 2, L"1.2.3,4,5", 0.0, false},
        {L"en-US", 2, L"$12", 0.0, false},
        {L"en-US", 2, L"--5", 0.0, false},
    };
    for (const Case& c : cases) {
        // The locale is set before each read, so a case never depends on the locale of the case
        // before it.
        platform::test::SetLocale(c.locale);
        double amount = 0.0;
        const bool read = QifEngine::ParseAmount(c.text, c.form, amount);
        EXPECT_EQ(c.read, read) << c.locale << " " << c.form << " " << c.text;
        if (read) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so 1.234 parsed from text
            // still matches the literal 1.234.
            EXPECT_DOUBLE_EQ(c.amount, amount) << c.locale << " " << c.form << " " << c.text;
        }
    }
}

TEST_F(QifFormatTest, AmountsAreWrittenInTheSettingsFormAndReadBack) {
    // The plain form rounds the stored binary value as printf's "%.2f" does: a tie to the even
    // cent, a value a little below or above a half cent to its side, a minus kept on zero.
    const struct {
        double amount;
        const wchar_t* text;
    } plain[] = {{12.5, L"12.50"}, {0.125, L"0.12"}, {0.375, L"0.38"}, {2.675, L"2.67"}, {1.005, L"1.00"},
                 {1.015, L"1.01"}, {-0.001, L"-0.00"}, {1e20, L"100000000000000000000.00"}};
    // 2.675 is stored as slightly less than 2.675 and so gives "2.67". 0.125 is an exact tie and
    // goes to the even cent, "0.12".
    for (const auto& p : plain) EXPECT_STREQ(p.text, QifEngine::FormatAmount(p.amount, 1).GetText());
    EXPECT_STREQ(L"-1234.56", QifEngine::FormatAmount(-1234.56, 1).GetText());
    // Form 2 groups thousands as the locale does. The locale here is whatever the fixture left
    // current, which is en-US as the comma and dot show, before de-DE is set below.
    EXPECT_STREQ(L"-1,234.56", QifEngine::FormatAmount(-1234.56, 2).GetText());
    platform::test::SetLocale(L"de-DE");
    EXPECT_STREQ(L"-1.234,56", QifEngine::FormatAmount(-1234.56, 2).GetText());
    const double amounts[] = {0.0, 0.01, -0.5, 1.234, 999.99, 1000.0, -1234.56, 1234567.89, -0.07};
    for (const wchar_t* locale : {L"en-US", L"en-GB", L"de-DE", L"fr-FR"}) {
        platform::test::SetLocale(locale);
        for (DWORD form = 1; form <= 2; ++form) {
            for (double amount : amounts) {
                const CeString text = QifEngine::FormatAmount(amount, form);
                // back starts far from any amount, so a read that leaves it untouched fails the
                // check below.
                double back = 1e9;
                ASSERT_TRUE(QifEngine::ParseAmount(text.GetText(), form, back)) << locale << " " << text.GetText();
                // The text holds whole cents, so the value read back may be off by up to half a
                // cent. For example, 1.234 is written as "1.23".
                EXPECT_NEAR(amount, back, 0.005) << locale << " " << form << " " << text.GetText();
            }
        }
    }
}

TEST_F(QifFormatTest, PlainAmountsOfEveryMagnitudeMatchPrintf) {
    // Amounts of random cents and fractions of cents, from tiny to beyond what 64-bit cents
    // hold, either sign, with the exact half cents among them.
    std::mt19937_64 random(7);
    std::vector<double> amounts = {0.0, -0.0, 0.005, -0.015, 0.045, 1e-300, 5e-3, 92233720368547.75, 1e15, 1e17, -1e19};
    for (int i = 0; i < 20000; ++i) {
        // random() % 20 - 3 runs from -3 to 16, so the scale runs from 10^-3 to 10^16.
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 20) - 3);
        // The top 53 bits of the random word, times 2^-53, give a fraction in [0, 1) that a double
        // holds exactly.
        const double amount = std::ldexp(static_cast<double>(random() >> 11), -53) * magnitude;
        amounts.push_back(random() % 2 ? amount : -amount);
        // An integer from -1,000,000 to 1,000,000, divided by 200, gives steps of 0.005 between
        // -5000 and 5000. These are the half cents on which rounding ties.
        amounts.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) / 200);
    }
    wchar_t expected[kQifAmountLength];
    for (double amount : amounts) {
        // The expected text comes from the C library's own "%.2f", so FormatAmount must match it
        // character for character.
        std::swprintf(expected, kQifAmountLength, L"%.2f", amount);
        ASSERT_STREQ(expected, QifEngine::FormatAmount(amount, kQifPlainNumbers).GetText()) << amount;
    }
}

// The header word and the file word can differ, as "Asset" shows, giving "Oth A" and "Asset". A
// stored word the table does not know, and the empty word, fall back to "Bank".
TEST_F(QifFormatTest, TypeWordsAreTheFixedEnglishOnes) {
    struct Case {
        const wchar_t* stored;
        const wchar_t* header;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"Asset", L"Oth A", L"Asset"}, {L"Port", L"Invst", L"Port"},   {L"Bank", L"Bank", L"Bank"},
        {L"CCard", L"CCard", L"CCard"}, {L"Oth L", L"Oth L", L"Oth L"}, {L"Mutual", L"Bank", L"Bank"},
        {L"", L"Bank", L"Bank"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.header, QifEngine::GetQifTypeName(c.stored).GetText()) << c.stored;
        EXPECT_STREQ(c.file, QifEngine::FileTypeWord(c.stored).GetText()) << c.stored;
    }
    // StoredTypeWord matches regardless of case, so "ccard" gives "CCard". A word it does not
    // know, such as "401(k)", becomes "Bank".
    EXPECT_STREQ(L"CCard", QifEngine::StoredTypeWord(L"ccard").GetText());
    EXPECT_STREQ(L"Bank", QifEngine::StoredTypeWord(L"401(k)").GetText());
}

}  // namespace
