// Exchange rates typed on the screen and saved: the conversion factors that follow, the rows
// Save refuses, the pairs a row cannot take, what a relayout keeps, a currency deleted from the
// picker, and a refused write.
#include "lists_fixture.h"

#include <screens/lists/CurrencyEditScreen.h>
#include <screens/lists/ExchangeRatesScreen.h>

#include <data/DataManager.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <utility>

namespace lists_test {
namespace {

constexpr UINT kShowRates = 32881;
constexpr UINT kSave = 32837;
constexpr UINT kClose = 32838;
constexpr UINT kDeleteAll = 32856;

class ExchangeRatesTest : public ListsTest {
protected:
    static ExchangeRateGrid* Grid() { return ScreenOf<ExchangeRatesScreen>(kExchangeRatesScreen)->Grid(); }
    // The cell of a record's column (the record count: the new-rate row).
    static CeElement* Cell(int record, int column) { return Grid()->GetCell(1 + record - Grid()->topRecord, column); }
    // Chooses a currency for the record's side (arrow column 1 or 4) in the picker.
    static void ChooseCurrency(int record, int arrowColumn, const wchar_t* name) {
        TapMiddleOf(*Cell(record, arrowColumn));
        TapTextWhenShown(name, 2);
        platform::test::PumpUntilIdle();
    }
    static void TypeAmount(int record, int column, const wchar_t* amount) { CalculateOn(*Cell(record, column), amount); }
    // A full row typed on the new-rate row.
    static void TypeRate(const wchar_t* from, const wchar_t* amountA, const wchar_t* to, const wchar_t* amountB) {
        const int row = Grid()->RecordCount();
        ChooseCurrency(row, 1, from);
        ChooseCurrency(row, 4, to);
        TypeAmount(row, 2, amountA);
        TypeAmount(row, 5, amountB);
    }
};

TEST_F(ExchangeRatesTest, TypedRatesGiveTheFactorsInEveryLocale) {
    // The keys as the calculator labels them: its point key shows the locale's decimal mark.
    for (const auto& [locale, keys] : {std::pair{L"en-US", L"12.50"}, std::pair{L"de-DE", L"12,50"}}) {
        ASSERT_TRUE(platform::test::SetLocale(locale));
        g_AppContext.ReadLocale();
        Command(kShowRates);
        ASSERT_EQ(CurrentScreen(), kExchangeRatesScreen);
        Command(kDeleteAll);
        TypeRate(L"US Dollar", L"1", L"Euro", keys);
        Command(kSave);
        EXPECT_NE(CurrentScreen(), kExchangeRatesScreen);
        EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 12.5) << locale;
        EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Eur(), Usd()), 1 / 12.5) << locale;
        EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), CurrencyId(L"GBP")), 1.0) << locale;

        Command(kShowRates);
        EXPECT_TRUE(platform::test::FindDrawnText(std::wstring(locale) == L"de-DE" ? L"12,5" : L"12.5").has_value());
        Command(kClose);
    }
}

TEST_F(ExchangeRatesTest, CategoryTotalsAreConvertedIntoTheHomeCurrency) {
    const AccountRecord paris = AddAccount(L"Paris", L"Bank", Eur());
    const CategoryRecord food = AddCategory(L"Food");
    Add(Transaction(paris, -10.0, Hours(2026, 12, 10), &food));
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0.5");
    Command(kSave);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindByStoredId(food.storedId)->sumInPeriod, -20.0);
}

TEST_F(ExchangeRatesTest, SaveRefusesARateWhoseAmountsAreNotBothAboveZero) {
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0");
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kExchangeRatesScreen);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextRateAmounts).GetText());
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);
    // Nor is an amount below 0 one: it would turn the money converted around.
    TypeAmount(0, 5, L"2-");
    EXPECT_DOUBLE_EQ(Grid()->Rates().GetAt(0)->amountB, -2.0);
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kExchangeRatesScreen);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextRateAmounts).GetText());
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);

    // A row still without its second currency is no rate and is dropped.
    TypeAmount(0, 5, L"2");
    ChooseCurrency(1, 1, L"Euro");
    Command(kSave);
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
}

TEST_F(ExchangeRatesTest, ARateNamingAGoneCurrencyShowsNoCodeAndIsDropped) {
    ExchangeRateTable rates;
    rates.Append(Rate(Usd(), 1.0, CurrencyId(L"GBP"), 0.8));
    rates.Append(Rate(Usd(), 1.0, Eur(), 0.9));
    ASSERT_TRUE(g_DataManager.ReplaceExchangeRates(rates));
    ASSERT_TRUE(g_DataManager.DeleteCurrency(g_DataManager.currencies.FindByStoredId(CurrencyId(L"GBP"))->objectId));
    Command(kShowRates);
    EXPECT_EQ(std::wstring(Cell(0, 3)->text.GetText()), L"");
    Command(kSave);
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);
}

// A currency deleted from the picker's hold menu while an unsaved rate names it: the other
// edits stay, and Save stores them without a rate for the gone currency.
TEST_F(ExchangeRatesTest, ACurrencyDeletedFromThePickerTakesNoRateIntoTheStore) {
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0.9");
    TypeRate(L"US Dollar", L"1", L"Japanese Yen", L"150");
    platform::test::ClearDrawnTexts();
    Answer(IDYES);
    TapMiddleOf(*Cell(2, 4));
    platform::test::Call([] {
        const POINT at = CentreOf(L"Japanese Yen");
        platform::test::AnswerPopupMenu(3);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    platform::test::PumpUntilIdle();
    ASSERT_EQ(g_DataManager.currencies.FindByStoredId(CurrencyId(L"JPY")), nullptr);
    ASSERT_EQ(CurrentScreen(), kExchangeRatesScreen);
    ASSERT_EQ(Grid()->RecordCount(), 2);
    EXPECT_EQ(std::wstring(Cell(1, 3)->text.GetText()), L"");

    Command(kSave);
    EXPECT_NE(CurrentScreen(), kExchangeRatesScreen);
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
    ASSERT_EQ(g_DataManager.exchangeRates.GetCount(), 1);
    EXPECT_EQ(g_DataManager.exchangeRates.GetAt(0)->currencyB, Eur());
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);
}

TEST_F(ExchangeRatesTest, ARowCannotTakeAPairThatExistsAndShowsWhatItHolds) {
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0.9");
    TypeRate(L"US Dollar", L"1", L"British Pound", L"0.8");
    ChooseCurrency(1, 4, L"Euro");
    EXPECT_EQ(Grid()->Rates().GetAt(1)->currencyB, CurrencyId(L"GBP"));
    EXPECT_EQ(std::wstring(Cell(1, 3)->text.GetText()), L"GBP");
    ChooseCurrency(1, 4, L"US Dollar");
    EXPECT_EQ(Grid()->Rates().GetAt(1)->currencyB, CurrencyId(L"GBP"));
    // The reverse pair is another pair.
    ChooseCurrency(1, 1, L"Euro");
    ChooseCurrency(1, 4, L"US Dollar");
    EXPECT_EQ(Grid()->Rates().GetAt(1)->currencyA, Eur());
    EXPECT_EQ(Grid()->Rates().GetAt(1)->currencyB, Usd());
}

TEST_F(ExchangeRatesTest, ARelayoutWithThePickerOpenKeepsTheEdits) {
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0.9");
    TapMiddleOf(*Cell(1, 1));
    platform::test::Call([] { g_MainFrame->RelayoutCurrentScreen(); });
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kExchangeRatesScreen);
    ASSERT_EQ(Grid()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Grid()->Rates().GetAt(0)->amountB, 0.9);

    // The calculator ended by a relayout changes nothing, and the rows stay.
    TapMiddleOf(*Cell(0, 2));
    platform::test::Call([] {
        ASSERT_TRUE(g_CalculatorPopup->GetPanel(0)->IsPopupActive());
        g_MainFrame->RelayoutCurrentScreen();
    });
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kExchangeRatesScreen);
    ASSERT_EQ(Grid()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Grid()->Rates().GetAt(0)->amountA, 1.0);

    // A result that is no number ("E" after a division by zero) changes nothing either.
    TypeAmount(0, 2, L"1/0=");
    EXPECT_DOUBLE_EQ(Grid()->Rates().GetAt(0)->amountA, 1.0);
}

TEST_F(ExchangeRatesTest, ANewCurrencyFromThePickersHoldMenuComesBackToTheUnsavedRates) {
    Command(kShowRates);
    TypeRate(L"US Dollar", L"1", L"Euro", L"0.9");
    // On the new row's arrow: the picker opens, a hold on a currency offers New.
    TapMiddleOf(*Cell(1, 1));
    platform::test::Call([] {
        const POINT at = CentreOf(L"Euro");
        platform::test::AnswerPopupMenu(1);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kCurrencyEditScreen);
    EXPECT_EQ(Grid()->RecordCount(), 1);  // the picker's end by the program chose nothing
    TypeText(L"CHF");
    TapElement(*ScreenOf<CurrencyEditScreen>(kCurrencyEditScreen)->Form()->GetChild(3));
    TypeText(L"Swiss Franc");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), kExchangeRatesScreen);
    ASSERT_EQ(Grid()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Grid()->Rates().GetAt(0)->amountB, 0.9);
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);
}

TEST_F(ExchangeRatesTest, DeleteAllThenSaveRemovesEveryRateAndARefusedWriteKeepsThem) {
    ExchangeRateTable rates;
    rates.Append(Rate(Usd(), 1.0, Eur(), 0.9));
    ASSERT_TRUE(g_DataManager.ReplaceExchangeRates(rates));
    Command(kShowRates);
    EXPECT_EQ(Grid()->RecordCount(), 1);
    TypeRate(L"US Dollar", L"1", L"British Pound", L"0.8");
    RefuseWrites(true);
    Answer(IDOK);
    Command(kSave);
    RefuseWrites(false);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextNotSaved).GetText());
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);
    // On a full disk the commit stores none of it, and the message says the storage is full.
    platform::test::SetStoreDiskFull(true);
    Answer(IDOK);
    Command(kSave);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextStorageFull).GetText());
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);

    Command(kDeleteAll);
    Command(kSave);
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 1.0);
}

}  // namespace
}  // namespace lists_test
