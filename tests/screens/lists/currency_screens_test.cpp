// Keeping currencies from the screens: one home currency after every save, refused saves that
// write nothing, deletes of unused currencies, the home currency refused, and a currency in use
// replaced everywhere; the currency picker and its hold menu.
#include "lists_fixture.h"

#include <screens/lists/CurrencyEditScreen.h>
#include <screens/lists/CurrencyListScreen.h>
#include <screens/lists/ListGridSupport.h>
#include <app/ScreenIds.h>
#include <screens/lists/PickerPopups.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace lists_test {
namespace {

// Command ids sent through Command(); kSave is the one each save test ends on.
constexpr UINT kShowCurrencies = 32880;
constexpr UINT kNewItem = 32823;
constexpr UINT kDelete = 32850;
constexpr UINT kSave = 32837;

// Helpers that read the live currency table by code and collect the codes carrying the home mark.
class CurrencyScreensTest : public ListsTest {
protected:
    // Scans the table in order and returns the first record with this code, or nullptr when none
    // has it. The pointer is the table's own record, so tests read it right after the action they
    // check.
    static CurrencyRecord* Currency(const wchar_t* code) {
        for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i)
            if (g_DataManager.currencies.GetAt(i)->code.IsEqual(code)) return g_DataManager.currencies.GetAt(i);
        return nullptr;
    }
    // Codes of every currency whose home field is 1, in table order. Comparing it with a
    // one-element vector checks both which currency is home and that it is the only one.
    static std::vector<std::wstring> HomeCodes() {
        std::vector<std::wstring> codes;
        for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i)
            if (g_DataManager.currencies.GetAt(i)->home == 1) codes.push_back(g_DataManager.currencies.GetAt(i)->code.GetText());
        return codes;
    }
    // The form of the screen registered under kCurrencyEditScreen; child 1 holds the code text, as
    // the checks below read it.
    static CurrencyEditForm* Form() { return ScreenOf<CurrencyEditScreen>(kCurrencyEditScreen)->Form(); }
    // Fills the open edit screen as a user does: the code is being edited already.
    static void Fill(const wchar_t* code, const wchar_t* name, bool tapHome) {
        // Typed into the code field, which the open edit screen already has in edit mode.
        TypeText(code);
        // Child 3 is tapped to move typing to the name field.
        TapElement(*Form()->GetChild(3));
        TypeText(name);
        // Child 5 toggles the home mark; the refused-save case taps it on USD to take that mark
        // away.
        if (tapHome) TapElement(*Form()->GetChild(5));
    }
};

// A currency made through ScreenOperation::NewCurrency while the entry screen is open. Saving it
// must return to the entry screen with its typed payee still there. It must also move the home
// mark so CHF is the only home currency, and make CHF the display's current currency and the home
// suffix.
TEST_F(CurrencyScreensTest, ANewHomeCurrencyFromAnEntryScreenLeavesOneHomeAndTheEntryIntact) {
    ShowEntryScreen();
    g_AppContext.GetScreenManager().RunOperation(ScreenOperation::NewCurrency);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kCurrencyEditScreen);
    Fill(L"CHF", L"Swiss Franc", true);
    shell_test::Log().clear();
    Command(kSave);
    EXPECT_TRUE(EntryKeptItsInput());
    ASSERT_NE(Currency(L"CHF"), nullptr);
    EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"CHF"});
    // The display state keeps the currency's objectId, not its storedId.
    EXPECT_EQ(g_DisplayState.GetCurrentCurrencyId(), Currency(L"CHF")->objectId);
    EXPECT_EQ(g_DataManager.currencies.HomeCurrencySuffix().GetText(), std::wstring(L" CHF"));
}

// Each case shows a message and stays on the edit screen. The currency count must stay the same
// and USD must stay the only home, even when USD itself lost its mark on the form.
TEST_F(CurrencyScreensTest, RefusedSavesWriteNothing) {
    struct Case {
        const wchar_t* code;
        const wchar_t* name;
        bool editUsd;  // the home currency opened and its mark taken away
        UINT message;
    };
    // The cases are an empty code, a name of spaces only, and the home mark removed from the only
    // home currency.
    const Case cases[] = {
        {L"", L"Swiss Franc", false, 33321},
        {L"CHF", L"  ", false, 33322},
        {L"", L"", true, 33364},
    };
    for (const Case& c : cases) {
        // Counted again for each case, since the cases run one after another in the same program.
        const int before = g_DataManager.currencies.GetCount();
        if (c.editUsd) {
            CurrencyListScreen::EditCurrency(Currency(L"USD")->objectId);
            platform::test::PumpUntilIdle();
            TapElement(*Form()->GetChild(5));
        } else {
            CurrencyListScreen::NewCurrency();
            platform::test::PumpUntilIdle();
            Fill(c.code, c.name, false);
        }
        // Armed before the save, so the message box the refusal raises is answered and the save
        // returns.
        Answer(IDOK);
        Command(kSave);
        EXPECT_EQ(CurrentScreen(), kCurrencyEditScreen);
        // The last message shown must be this case's text, loaded through Text().
        EXPECT_EQ(MessageTexts().back(), Text(c.message));
        EXPECT_EQ(g_DataManager.currencies.GetCount(), before);
        EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"USD"});
        Command(32838);
    }
}

// Writes refused during the save of a new home CHF: the message names the currency as not saved,
// CHF is absent, USD keeps the mark, and the form still shows the typed code.
TEST_F(CurrencyScreensTest, AFailedWriteKeepsTheHomeMarkWhereItWas) {
    CurrencyListScreen::NewCurrency();
    platform::test::PumpUntilIdle();
    Fill(L"CHF", L"Swiss Franc", true);
    RefuseWrites(true);
    Answer(IDOK);
    Command(kSave);
    // Turned off at once, so the checks and teardown that follow write normally.
    RefuseWrites(false);
    EXPECT_EQ(MessageTexts().back(), Text(kTextCurrencyNotSaved));
    EXPECT_EQ(Currency(L"CHF"), nullptr);
    EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"USD"});
    EXPECT_EQ(std::wstring(Form()->GetChild(1)->text.GetText()), L"CHF");
}

// A new home currency is three writes (its id, the currency, the mark taken from the old home):
// refused at each in turn, the save stores none of them, until it goes through whole.
TEST_F(CurrencyScreensTest, ANewHomeCurrencyRefusedAtAnyWriteLeavesTheHomeWhereItWas) {
    CurrencyListScreen::NewCurrency();
    platform::test::PumpUntilIdle();
    Fill(L"CHF", L"Swiss Franc", true);
    // Read before any attempt, to show that no refused attempt used up an id.
    const DWORD lastId = g_DataManager.ReadLastId();
    // Writes are refused after 0, 1, 2 and so on. The lambda checks memory and store after each
    // refused attempt, and the loop stops once the save leaves the edit screen, or after 10
    // attempts.
    const int refused = SaveRefusedAtEachWrite(
        kCurrencyEditScreen,
        [&] {
            EXPECT_EQ(Currency(L"CHF"), nullptr);
            EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"USD"});
            // Reading from the store again checks what was stored, not just what memory holds.
            g_DataManager.Reload(true, false);
            EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"USD"}) << "as stored";
            EXPECT_EQ(g_DataManager.ReadLastId(), lastId) << "no id drawn";
        },
        10);
    // Refusals after 0, 1 and 2 writes count 3. With three writes allowed, the save goes through
    // and the screen changes.
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(HomeCodes(), std::vector<std::wstring>{L"CHF"});
}

// USD is the home currency here, so its delete shows message 33363 and leaves it in place. EUR,
// with the confirmation answered IDYES, is deleted, and the list stays open.
TEST_F(CurrencyScreensTest, DeletesFromTheList) {
    Command(kShowCurrencies);
    ASSERT_EQ(CurrentScreen(), kCurrencyListScreen);
    TapText(L"US Dollar");
    Answer(IDOK);
    Command(kDelete);
    EXPECT_EQ(MessageTexts().back(), Text(33363));
    EXPECT_NE(Currency(L"USD"), nullptr);

    TapText(L"Euro");
    Answer(IDYES);
    Command(kDelete);
    EXPECT_EQ(Currency(L"EUR"), nullptr);
    EXPECT_EQ(CurrentScreen(), kCurrencyListScreen);
}

TEST_F(CurrencyScreensTest, ACurrencyInUseIsReplacedEverywhere) {
    // Accounts, transfers and rates refer to a currency by storedId, so that id is what is checked
    // as gone.
    const DWORD gbp = Currency(L"GBP")->storedId;
    const DWORD usd = Usd();
    AccountRecord london = AddAccount(L"London", L"Bank", gbp);
    AccountRecord home = AddAccount(L"Home", L"Bank", usd);
    TransactionRecord transfer = Transfer(home, london, -50.0, Hours(2026, 12, 2));
    Add(transfer, true);
    ExchangeRateRecord rate = Rate(gbp, 1.0, Eur(), 1.2);
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(rate));
    // The in-memory rate table is loaded again so the new rate is among the uses the delete sees.
    g_DataManager.LoadExchangeRates(g_DataManager.exchangeRates);

    Command(kShowCurrencies);
    TapText(L"British Pound");
    Answer(IDOK);
    Command(kDelete);
    // Deleting a currency in use opens the replacement screen instead of deleting it.
    ASSERT_EQ(CurrentScreen(), kCurrencyReplacementScreen);
    // A delete from here would push this screen onto itself: the hold menu grays it.
    HoldText(L"Euro", 0);
    ASSERT_FALSE(platform::test::PopupMenus().empty());
    const auto& items = platform::test::PopupMenus().back().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[1].grayed);
    EXPECT_TRUE(items[2].grayed);
    // Selecting US Dollar and deleting again replaces GBP with it and returns to the list.
    TapText(L"US Dollar");
    Command(kDelete);
    EXPECT_EQ(CurrentScreen(), kCurrencyListScreen);
    EXPECT_EQ(Currency(L"GBP"), nullptr);
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"London")->currencyId, usd);
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* record = g_DataManager.transactions.GetAt(i);
        // Rows with objectId 0 are skipped, as Stored() in the fixture also does.
        if (!record->objectId) continue;
        EXPECT_NE(record->currencyId, gbp);
        EXPECT_NE(record->transferCurrencyId, gbp);
    }
    // The GBP rate is removed, not given another currency.
    EXPECT_EQ(g_DataManager.exchangeRates.GetCount(), 0);
    EXPECT_TRUE(g_DataManager.IsCurrencyUnused(gbp));
}

// Four added currencies make eight in all.
TEST_F(CurrencyScreensTest, ThePickerScrollsToThePresetAndItsHoldMenuIsNoChoice) {
    for (const wchar_t* code : {L"CHF", L"SEK", L"NOK", L"DKK"}) {
        CurrencyRecord currency;
        currency.code = code;
        currency.name = code;
        ASSERT_TRUE(g_DataManager.AddCurrency(currency, true, true));
    }
    auto* picker = ScreenOf<CurrencyPickerPopup>(kCurrencyPickerScreen);
    CeElement* field = MakeField(20, 60, 120, 16, L"USD");
    picker->SetSelectedCurrency(Currency(L"DKK")->objectId);
    // Queued to run once the picker is up, so the scroll position is read from the shown list.
    platform::test::Call([picker] {
        // Eight currencies in seven rows: the preset is the last row shown.
        EXPECT_EQ(picker->List()->topRecord, 1);
        EXPECT_EQ(picker->List()->selectedRecord, 7);
    });
    TapTextWhenShown(L"DKK");
    // The tap on DKK ends the picker with its record index, 7, and makes DKK the current currency.
    EXPECT_EQ(RunPicker(kCurrencyPickerScreen, field), 7);
    EXPECT_EQ(g_DisplayState.GetCurrentCurrencyId(), Currency(L"DKK")->objectId);

    // Hold menu item 2 on Euro ends the picker with no choice (kPopupEndedByProgram) and opens
    // Euro in the edit screen, where the code field reads EUR.
    platform::test::Call([] {
        const POINT at = CentreOf(L"Euro");
        platform::test::AnswerPopupMenu(2);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    EXPECT_EQ(RunPicker(kCurrencyPickerScreen, field), CeElementPanel::kPopupEndedByProgram);
    EXPECT_EQ(CurrentScreen(), kCurrencyEditScreen);
    EXPECT_EQ(std::wstring(Form()->GetChild(1)->text.GetText()), L"EUR");
}

}  // namespace
}  // namespace lists_test
