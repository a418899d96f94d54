// The rate of an income, an expense and a transfer, entered as a user enters it: a rate of 0 or
// below is refused with a message and nothing is stored; within one currency the amount moves
// whole whatever the rate field says, between two it is converted at the rate; an entry an
// earlier version stored with a rate below 0 opens on the side its amount names, and its rate
// (a split entry's too) can be corrected.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/ScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
constexpr UINT kNewExpense = 32873;
constexpr UINT kNewTransfer = 32878;
constexpr int kEditButton = 2;
constexpr const wchar_t* kRateBelowZero = L"The exchange rate should be greater than zero.";
constexpr const wchar_t* kRateZero = L"Please enter a non-zero exchange rate.";

class EntryRatesTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        euro = AddAccount(L"Euro", L"Bank", Eur());
        food = AddCategory(L"Food");
        salary = AddCategory(L"Salary", kIncomeKind);
        bonus = AddCategory(L"Bonus", kIncomeKind);
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static IncomeExpenseEditScreen* Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    static TransactionForm& EntryForm() { return Entry()->GetForm(); }
    static TransferForm& TransferFields() { return ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm(); }

    // A pick in the picker that the form's child opens.
    static void Pick(const CeElement& opener, int picker, const wchar_t* row, int taps = 2) {
        TapMiddleOf(opener);
        TapPickerRowWhenShown(picker, row, taps);
        platform::test::PumpUntilIdle();
    }
    // A new expense of Checking from the menu: Food, the amount on the calculator, the
    // currency picked.
    static void NewExpense(const wchar_t* amount, const wchar_t* currency) {
        Command(kNewExpense);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        Pick(*EntryForm().GetChild(kFormCategoryButton), kCategoryPickerScreen, L"Food");
        CalculateOn(*EntryForm().GetChild(kFormAmount), amount);
        Pick(*EntryForm().GetChild(kFormCurrencyButton), kCurrencyPickerScreen, currency);
    }
    // A new transfer from the menu between the accounts picked, the amount on the calculator.
    static void NewTransfer(const wchar_t* from, const wchar_t* to, const wchar_t* amount) {
        Command(kNewTransfer);
        ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
        // The account picker takes the row tapped at once.
        Pick(*TransferFields().GetChild(kTransferFromArrow), kAccountPickerScreen, from, 1);
        Pick(*TransferFields().GetChild(kTransferToArrow), kAccountPickerScreen, to, 1);
        CalculateOn(*TransferFields().GetChild(kTransferAmount), amount);
        EXPECT_EQ(std::wstring(TransferFields().ChildText(kTransferFrom).GetText()), from);
        EXPECT_EQ(std::wstring(TransferFields().ChildText(kTransferTo).GetText()), to);
    }
    // The rate field opened with a tap: the number on the calculator's keys, or typed once the
    // calculator closed without a key.
    static void EnterRate(CeElement& field, const wchar_t* keys, const wchar_t* typed) {
        CalculateOn(field, keys);
        if (*typed) TypeText(typed);
    }
    // Save, with the message it brings answered: the texts shown.
    static std::vector<std::wstring> SaveAnswered() {
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);
        platform::test::ClearAnswers();
        return MessageTexts();
    }
    double Balance(const AccountRecord& account) const { return g_DataManager.accounts.FindById(account.objectId)->sumAll; }
    // The texts the register of the account draws in its grid, the header left out.
    static std::vector<std::wstring> RegisterTexts(const wchar_t* account) {
        platform::test::ClearDrawnTexts();
        OpenRegister(account);
        const CeElement* grid = ScreenOf<TransactionListScreen>(kTransactionListScreen)->GetRegister();
        RECT area = grid->bounds;
        grid->MapFromPanel(area, false);
        return platform::test::TextsIn(area);
    }
    // The stored entry with that payee, opened for editing from the Checking register.
    static void OpenFromRegister(const wchar_t* payee) {
        OpenRegister(L"Checking");
        const TransactionRecord* selected = g_DataManager.transactions.FindById(g_DisplayState.currentTransactionId);
        if (!selected || !selected->payee.IsEqual(payee)) TapText(payee);
        TapRegisterButton(kEditButton);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    }

    AccountRecord checking, savings, euro;
    CategoryRecord food, salary, bonus;
};

// The rates a user can type that are not a rate: each refused on Save, the screen kept and
// nothing stored; on the expense and on the transfer, between two currencies.
TEST_F(EntryRatesTest, ARateAtOrBelowZeroIsRefusedOnTheEntryAndTheTransfer) {
    const struct {
        const wchar_t* keys;   // on the calculator ('-' the sign key)
        const wchar_t* typed;  // then typed in place
        const wchar_t* message;
    } rates[] = {
        {L"12-", L"", kRateBelowZero},
        {L"", L"-1", kRateBelowZero},
        {L"", L"-0.5", kRateBelowZero},
        {L"0", L"", kRateZero},
    };
    for (const bool transfer : {false, true}) {
        for (const auto& r : rates) {
            SCOPED_TRACE(std::wstring(transfer ? L"transfer " : L"expense ") + r.keys + r.typed);
            const int screen = transfer ? kTransferEditScreen : kIncomeExpenseEditScreen;
            if (transfer)
                NewTransfer(L"Euro", L"Checking", L"10");
            else
                NewExpense(L"25", L"EUR");
            CeElement& rate = transfer ? *TransferFields().GetChild(kTransferRate) : *EntryForm().GetChild(kFormRate);
            EnterRate(rate, r.keys, r.typed);
            EXPECT_EQ(SaveAnswered(), std::vector<std::wstring>{r.message});
            EXPECT_EQ(CurrentScreen(), screen);
            EXPECT_TRUE(Stored().empty());
            EXPECT_EQ(Balance(checking), 0.0);
            EXPECT_EQ(Balance(euro), 0.0);
            Command(kCancel);
        }
    }
}

// Within one currency the amount leaves and arrives whole, whatever the rate field says, and
// the rows and the balances read it alike; between two currencies the giving side falls by the
// amount and the receiving side gains it at the rate.
TEST_F(EntryRatesTest, ATransferMovesItsAmountWholeWithinOneCurrencyAndAtTheRateBetweenTwo) {
    using Texts = std::vector<std::wstring>;
    const struct {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* amount;
        const wchar_t* rate;
        double rateStored;
        double given;
        double received;
        // Each register's row: the amount in the transfer's currency, the balance after it in
        // the account's.
        Texts givingRow;
        Texts receivingRow;
    } cases[] = {
        {L"Savings", L"Checking", L"25", L"25", 1.0, -25.0, 25.0, {L"-25.00 USD", L"-25.00 USD"},
         {L"25.00 USD", L"25.00 USD"}},
        {L"Euro", L"Checking", L"100", L"1.1", 1.1, -100.0, 110.0, {L"-100.00 EUR", L"-100.00 EUR"},
         {L"100.00 EUR", L"110.00 USD"}},
    };
    // Whether every expected text was drawn, as often as it is expected.
    auto drawn = [](const Texts& shown, const Texts& expected) {
        return std::all_of(expected.begin(), expected.end(), [&](const std::wstring& text) {
            return std::count(shown.begin(), shown.end(), text) >= std::count(expected.begin(), expected.end(), text);
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.from) + L" to " + c.to);
        const AccountRecord& from = std::wstring(c.from) == L"Euro" ? euro : savings;
        NewTransfer(c.from, c.to, c.amount);
        EnterRate(*TransferFields().GetChild(kTransferRate), c.rate, L"");
        EXPECT_EQ(SaveAnswered(), std::vector<std::wstring>{});
        const std::vector<TransactionRecord> sides = Stored();
        ASSERT_EQ(sides.size(), 2u);
        for (const TransactionRecord& side : sides) EXPECT_DOUBLE_EQ(side.rate, c.rateStored);
        EXPECT_DOUBLE_EQ(Balance(from), c.given);
        EXPECT_DOUBLE_EQ(Balance(checking), c.received);
        EXPECT_TRUE(drawn(RegisterTexts(c.from), c.givingRow));
        EXPECT_TRUE(drawn(RegisterTexts(c.to), c.receivingRow));
        for (const TransactionRecord& side : sides) g_DataManager.DeleteTransaction(side.objectId, true, true);
    }
}

// An expense in its account's own currency takes the amount whole; in another currency the
// rate converts it into the account's.
TEST_F(EntryRatesTest, AnExpenseIsConvertedAtItsRateOnlyFromAnotherCurrency) {
    const struct {
        const wchar_t* currency;
        double rateStored;
        double balance;
    } cases[] = {{L"USD", 1.0, -25.0}, {L"EUR", 1.2, -30.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.currency));
        NewExpense(L"25", c.currency);
        EnterRate(*EntryForm().GetChild(kFormRate), L"1.2", L"");
        EXPECT_EQ(SaveAnswered(), std::vector<std::wstring>{});
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_DOUBLE_EQ(stored[0].amount, -25.0);
        EXPECT_DOUBLE_EQ(stored[0].rate, c.rateStored);
        EXPECT_DOUBLE_EQ(Balance(checking), c.balance);
        g_DataManager.DeleteTransaction(stored[0].objectId, true, true);
    }
}

// Entries an earlier version stored with a rate below 0: an expense in euros, and a split income
// whose rate was typed before its split page. Each opens on the side its amount names, with its
// rate shown; a save keeping the rate is refused, and the rate corrected on the calculator (the
// split entry's as well, whose amount opens its page) stores the entry as entered.
TEST_F(EntryRatesTest, AnEntryStoredWithARateBelowZeroOpensOnItsSideAndItsRateIsCorrected) {
    TransactionRecord grocer = Transaction(checking, -25.0, Hours(2026, 12, 1), &food);
    grocer.payee = L"Grocer";
    grocer.currencyId = Eur();
    grocer.rate = -12.0;
    Add(grocer);
    TransactionRecord payroll = Transaction(checking, 150.0, Hours(2026, 12, 2));
    payroll.payee = L"Payroll";
    payroll.rate = -1.0;
    payroll.hasSplits = 2;
    const TransactionRecord stored = Add(payroll);
    SplitTable rows;
    FillSplits(rows, stored.storedId, {{salary.storedId, 100.0}, {bonus.storedId, 50.0}});
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    g_DataManager.Reload(true, false);

    // As stored, the expense raised the account by 300 and the income lowered it by 150.
    EXPECT_DOUBLE_EQ(Balance(checking), 150.0);

    const struct {
        const wchar_t* payee;
        const wchar_t* title;
        const wchar_t* amountShown;
        const wchar_t* rateShown;
        const wchar_t* corrected;
        double amount;
        double rate;
        double balance;  // once corrected
    } cases[] = {
        {L"Grocer", L"Edit Expense", L"25.00", L"-12", L"12", -25.0, 12.0, -300.0 - 150.0},
        {L"Payroll", L"Edit Income", L"150.00", L"-1", L"1", 150.0, 1.0, -300.0 + 150.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.payee));
        OpenFromRegister(c.payee);
        EXPECT_EQ(std::wstring(Entry()->GetTitle().GetText()), c.title);
        EXPECT_EQ(std::wstring(EntryForm().ChildText(kFormAmount).GetText()), c.amountShown);
        EXPECT_EQ(std::wstring(EntryForm().ChildText(kFormRate).GetText()), c.rateShown);
        EXPECT_EQ(SaveAnswered(), std::vector<std::wstring>{kRateBelowZero});
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);

        CalculateOn(*EntryForm().GetChild(kFormRate), c.corrected);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen) << "the rate is edited here";
        EXPECT_EQ(SaveAnswered(), std::vector<std::wstring>{});
        EXPECT_NE(CurrentScreen(), kIncomeExpenseEditScreen);
        std::vector<TransactionRecord> saved = Stored();
        std::erase_if(saved, [&c](const TransactionRecord& t) { return !t.payee.IsEqual(c.payee); });
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_DOUBLE_EQ(saved[0].amount, c.amount);
        EXPECT_DOUBLE_EQ(saved[0].rate, c.rate);
        EXPECT_DOUBLE_EQ(Balance(checking), c.balance);
    }
    // The split income's rows are kept, each counted as income.
    const TransactionRecord* income = nullptr;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i); t->objectId && t->payee.IsEqual(L"Payroll"))
            income = t;
    ASSERT_NE(income, nullptr);
    SplitTable kept;
    g_DataManager.allSplits.CollectForTransaction(income->storedId, kept);
    ASSERT_EQ(kept.GetCount(), 2);
    EXPECT_DOUBLE_EQ(kept.GetAt(0)->amount, 100.0);
    EXPECT_DOUBLE_EQ(kept.GetAt(1)->amount, 50.0);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(salary.objectId)->sumAll, 100.0);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(bonus.objectId)->sumAll, 50.0);
}

}  // namespace
