// The pop-ups of the entry screens in the started program: the transaction details shown for a
// row, the date picker run by a field, and the currency picker opened on the entry's currency.
#include "lists_fixture.h"

#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/CalendarPopup.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <app/ScreenIds.h>
#include <screens/accounts/TransactionDetailsPopup.h>
#include <screens/accounts/TransferDetailsPopup.h>
#include <screens/accounts/TransferEditScreen.h>
#include <screens/lists/PickerPopups.h>

#include <data/DataManager.h>

#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <optional>
#include <vector>
#include <string>

namespace {

// The menu bar command that leaves an entry screen without saving; each currency picker check
// below ends with it so that the next Enter starts from the home screen.
constexpr UINT kCancel = 32838;

// Runs the entry pop-ups as the program does, from an element acting as the tapped row, and reads
// what they drew; drawn texts are cleared before each run, so later look-ups see only that
// pop-up's output.
class EntryPopupsTest : public lists_test::ListsTest {
protected:
    // The colour the text was last drawn in; none when it was not drawn.
    static std::optional<COLORREF> DrawnColour(const wchar_t* text) {
        // FindDrawnText gives nothing for a text that was not drawn, which becomes nullopt here,
        // so a colour check also fails when the text is missing.
        const auto drawn = platform::test::FindDrawnText(text);
        return drawn ? std::optional<COLORREF>(drawn->color) : std::nullopt;
    }
    // The details pop-up run for that transaction until a tap outside it; its result.
    int ShowDetails(CEOID objectId) {
        // The pop-up is given the transactions table and the id before it runs; an id with no
        // record still runs, falling back to today and Pending, as the next test shows.
        ScreenOf<TransactionDetailsPopup>(kTransactionDetailsScreen)->SetTransaction(&g_DataManager.transactions, objectId);
        CeElement* row = MakeField(4, 120, 200, 14, L"row");
        // Cleared after the pop-up is set up and before it runs, so only what it draws while shown
        // can be found.
        platform::test::ClearDrawnTexts();
        // Armed before RunPicker, which returns only once the pop-up closes; the tap outside is
        // what closes it, with the result -1.
        TapOutsideWhenShown();
        return RunPicker(kTransactionDetailsScreen, row);
    }
    // The same run as ShowDetails, for the transfer pop-up and its two sides.
    int ShowTransfer(CEOID objectId) {
        ScreenOf<TransferDetailsPopup>(kTransferDetailsScreen)->SetTransfer(&g_DataManager.transactions, objectId);
        CeElement* row = MakeField(4, 120, 200, 14, L"row");
        platform::test::ClearDrawnTexts();
        TapOutsideWhenShown();
        return RunPicker(kTransferDetailsScreen, row);
    }
    // Shows the screen over the home screen for the current transaction (0: a new entry).
    static void Enter(int screen, int code, CEOID transaction) {
        // Set before the screen is shown, because the screen takes its transaction from here as it
        // is entered; 0 makes it a new entry.
        g_DisplayState.currentTransactionId = transaction;
        g_AppContext.GetScreenManager().ShowScreen(screen, ScreenManager::kPush, code, true);
        platform::test::PumpUntilIdle();
    }
    // What the picker that a tap on `arrow` opens shows on its selection (the texts drawn there
    // in white); the picker is then closed by a tap outside it.
    static std::vector<std::wstring> SelectedInPicker(int pickerId, const CeElement& arrow) {
        // Only texts drawn after the tap can count as the picker's selection.
        platform::test::ClearDrawnTexts();
        TapMiddleOf(arrow);
        std::vector<std::wstring> selected;
        // Reads the picker's first panel and the drawn texts while the picker is still open,
        // before the tap outside closes it.
        platform::test::Call([&selected, pickerId] {
            RECT picker{};
            GetWindowRect(ScreenOf<CeScreen>(pickerId)->GetPanel(0)->GetHandle(), &picker);
            for (const platform::test::DrawnText& drawn : platform::test::DrawnTexts()) {
                // A text counts when it is white and its centre lies in the picker's panel, e.g.
                // the name and code of the highlighted currency row, in the order they were drawn.
                const POINT centre{(drawn.rect.left + drawn.rect.right) / 2, (drawn.rect.top + drawn.rect.bottom) / 2};
                if (drawn.color == RGB(255, 255, 255) && PtInRect(&picker, centre)) selected.push_back(drawn.text);
            }
        });
        // Closes the picker so the form is current again for the next check or Command(kCancel).
        TapOutsideWhenShown();
        platform::test::PumpUntilIdle();
        return selected;
    }
    static std::vector<std::wstring> SelectedInCurrencyPicker(const CeElement& arrow) {
        return SelectedInPicker(kCurrencyPickerScreen, arrow);
    }
    // Name first, then code, the order the selected row draws them; vector equality makes that
    // order part of each check.
    static std::vector<std::wstring> NameAndCode(const CurrencyRecord& currency) {
        return {currency.name.GetText(), currency.code.GetText()};
    }
};

TEST_F(EntryPopupsTest, TheDetailsShowAnExpenseInRedWithItsCurrencyAndTypedPayee) {
    const AccountRecord euros = AddAccount(L"Euro Savings", L"Bank", Eur());
    const CategoryRecord food = AddCategory(L"Household:Food");
    TransactionRecord t = Transaction(euros, -12.5, Hours(2026, 12, 3), &food);
    t.payee = L"Corner Shop";
    t.state = kStateCleared;
    t.number = L"101";
    t = Add(t);

    // A tap outside is the only way this pop-up closes here, so -1 is its result for that.
    EXPECT_EQ(ShowDetails(t.objectId), -1);
    // As a COLORREF, 0x0000FF is red; the income below must come out in the other colour.
    EXPECT_EQ(DrawnColour(L"-12.50 EUR"), 0x0000FFu);
    for (const wchar_t* shown : {L"Corner Shop", L"Euro Savings", L"Food", L"12/03/26", L"Cleared", L"101", L"Payee "})
        EXPECT_TRUE(platform::test::FindDrawnText(shown)) << std::wstring(shown);

    TransactionRecord income = Add(Transaction(euros, 40.0, Hours(2026, 12, 4), &food));
    ShowDetails(income.objectId);
    EXPECT_EQ(DrawnColour(L"40.00 EUR"), 0xC00000u);
}

// No record has this id, so the pop-up shows today's date on the test clock and the Pending state,
// and no payee.
TEST_F(EntryPopupsTest, DetailsOfATransactionNoLongerThereShowTodayAndPending) {
    EXPECT_EQ(ShowDetails(424242), -1);
    EXPECT_TRUE(platform::test::FindDrawnText(L"12/14/26"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Pending"));
    EXPECT_FALSE(platform::test::FindDrawnText(L"Corner Shop"));
}

// Each side of a transfer shows as stored: its own account From, the other To, its own amount.
TEST_F(EntryPopupsTest, TheTransferDetailsShowEachSideAsStored) {
    const AccountRecord checking = AddAccount(L"Checking"), savings = AddAccount(L"Savings");
    TransactionRecord t = Transfer(checking, savings, -10.0, Hours(2026, 12, 5));
    t.payee = L"Myself";
    // Stored as a transfer, so a partner record is written; its id in partnerObjectId is the other
    // side.
    t = Add(t, true);
    const struct {
        CEOID side;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* amount;
        COLORREF colour;
    } sides[] = {{t.objectId, L"Checking", L"Savings", L"-10.00 USD", 0x0000FF},
                 {t.partnerObjectId, L"Savings", L"Checking", L"10.00 USD", 0xC00000}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::wstring(side.amount));
        EXPECT_EQ(ShowTransfer(side.side), -1);
        // RowOf gives the texts drawn on the row of that label; its first entry is the account
        // name.
        const std::vector<std::wstring> from = RowOf(L"From "), to = RowOf(L"To ");
        ASSERT_FALSE(from.empty());
        ASSERT_FALSE(to.empty());
        EXPECT_EQ(from[0], side.from);
        EXPECT_EQ(to[0], side.to);
        EXPECT_EQ(DrawnColour(side.amount), side.colour);
        EXPECT_TRUE(platform::test::FindDrawnText(L"Myself"));
    }

    // For an unknown id the transfer pop-up shows Pending and a zero amount, and neither account's
    // name.
    EXPECT_EQ(ShowTransfer(424242), -1);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Pending"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"0.00"));
    EXPECT_FALSE(platform::test::FindDrawnText(L"Checking"));
}

TEST_F(EntryPopupsTest, TheDatePickerGivesTheDayTappedTwiceAndNothingForATapOutside) {
    CalendarPopup* picker = ScreenOf<CalendarPopup>(kCalendarScreen);
    ASSERT_NE(picker, nullptr);
    picker->GetCalendar()->SetDate(Hours(2026, 12, 14));
    CeElement* field = MakeField(60, 100, 58, 16, L"12/14/26");

    TapOutsideWhenShown();
    // The calendar was set to Dec 14; a tap outside leaves the date picker with -1 and keeps that
    // date.
    EXPECT_EQ(RunPicker(kCalendarScreen, field), -1);

    // Two taps on the day: the picker returns 1 and takes that day, Dec 22, still in Dec 2026.
    TapTextWhenShown(L"22", 2);
    EXPECT_EQ(RunPicker(kCalendarScreen, field), 1);
    EXPECT_EQ(picker->GetCalendar()->GetDate(), Hours(2026, 12, 22));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Dec 2026"));
}

// The entry screens and the account editor open the currency picker on the currency the entry
// or the account has: an entry's own currency, not its account's; the last currency of the
// table, below the picker's first page, scrolled into view.
TEST_F(EntryPopupsTest, TheCurrencyPickerOpensOnTheCurrencyOfTheEntryOrAccount) {
    // Six more currencies, so the table runs past the picker's first page and its last row must be
    // scrolled into view.
    for (const wchar_t* code : {L"CHF", L"SEK", L"NOK", L"DKK", L"PLN", L"CZK"}) {
        CurrencyRecord currency;
        currency.code = code;
        currency.name = code;
        ASSERT_TRUE(g_DataManager.AddCurrency(currency, true, true));
    }
    ASSERT_GT(g_DataManager.currencies.GetCount(), 7) << "more than a page of the picker";
    const CurrencyRecord last = *g_DataManager.currencies.GetAt(g_DataManager.currencies.GetCount() - 1);
    // The second currency is on the first page; the last is not, so the two cases differ in
    // scrolling.
    const CurrencyRecord second = *g_DataManager.currencies.GetAt(1);
    const AccountRecord far = AddAccount(L"Far Away", L"Bank", last.storedId);
    const AccountRecord near = AddAccount(L"Near By", L"Bank", second.storedId);
    TransactionRecord expense = Transaction(near, -12.5, Hours(2026, 12, 3));
    // The expense's currency is the last one while its account Near By has the second, so the
    // picker must follow the entry and not its account.
    expense.currencyId = last.storedId;
    expense = Add(expense);
    const TransactionRecord transfer = Add(Transfer(far, near, -10.0, Hours(2026, 12, 4)), true);
    g_DataManager.Reload(true, false);

    g_DisplayState.SetCurrentAccountId(far.objectId);
    // A new income on Far Away has no currency of its own yet; the picker opens on the account's,
    // the last one.
    Enter(kIncomeExpenseEditScreen, kEntryKindIncome, 0);
    TransactionForm& entry = ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm();
    EXPECT_EQ(SelectedInCurrencyPicker(*entry.GetChild(kFormCurrencyButton)), NameAndCode(last)) << "a new income";
    Command(kCancel);

    g_DisplayState.SetCurrentAccountId(near.objectId);
    Enter(kIncomeExpenseEditScreen, kEntryKindExpense, expense.objectId);
    EXPECT_EQ(SelectedInCurrencyPicker(*entry.GetChild(kFormCurrencyButton)), NameAndCode(last)) << "a stored expense";
    Command(kCancel);

    // The From arrow shows the From side's currency (Far Away, the last), the To arrow the To
    // side's (Near By, the second).
    Enter(kTransferEditScreen, 0, transfer.objectId);
    TransferForm& form = ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm();
    EXPECT_EQ(SelectedInCurrencyPicker(*form.GetChild(kTransferFromCurrencyArrow)), NameAndCode(last)) << "From";
    EXPECT_EQ(SelectedInCurrencyPicker(*form.GetChild(kTransferToCurrencyArrow)), NameAndCode(second)) << "To";
    Command(kCancel);

    // The account editor, and its wallet picker likewise on the account's wallet.
    WalletRecord travel;
    travel.name = L"Travel";
    ASSERT_TRUE(g_DataManager.AddWallet(travel, true, true));
    AccountRecord changed = *g_DataManager.accounts.FindById(far.objectId);
    // Far Away is given a wallet of its own, so the wallet picker must open on Travel and not on
    // the first wallet.
    changed.walletId = travel.storedId;
    ASSERT_TRUE(g_DataManager.UpdateAccount(changed, true));
    g_DisplayState.SetCurrentAccountId(far.objectId);
    Enter(kAccountEditScreen, 0, 0);
    AccountEditForm& account = *ScreenOf<AccountEditScreen>(kAccountEditScreen)->GetForm();
    EXPECT_EQ(SelectedInCurrencyPicker(*account.GetChild(AccountEditForm::kCurrencyArrow)), NameAndCode(last))
        << "the account editor";
    EXPECT_EQ(SelectedInPicker(kWalletPickerScreen, *account.GetChild(AccountEditForm::kWalletArrow)),
              std::vector<std::wstring>{L"Travel"});
}

}  // namespace
