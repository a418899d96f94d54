// Amounts entered where the screens take an amount or a rate. Beyond what is kept to the cent,
// calculated on the expense's and the transfer's amount and a split row: each is refused with a
// message and nothing of it is stored, while the largest amount kept to the cent is stored as
// typed. In every locale, by the calculator's keys, typed with the locale's own marks and pasted
// (the Edit menu's Paste, control-V), on an entry's amount and rate, a split row, an account's
// balance and a balance alert's limit: the amount shown and stored is the amount entered, and a
// text that is no amount is refused. Typed
// once a second tap on the field closed the calculator, into an expense's and a transfer's
// amount and rate and an account's balance (a split row by the keys): the number typed replaces
// the one the field showed.
#include "data/alert_fixture.h"
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <app/ScreenIds.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransferEditScreen.h>
#include <screens/lists/BalanceAlertsScreen.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
constexpr UINT kNewExpense = 32873;
constexpr UINT kNewTransfer = 32878;
constexpr const wchar_t* kBeyondTheCent = L"99999999999999999999";
// 2^53 cents is 90,071,992,547,409.92: the largest amount below it with two decimals.
constexpr const wchar_t* kLargestKept = L"90071992547409.91";
constexpr const wchar_t* kRefusal = L"This amount is too large to be kept exactly. Please enter a smaller amount.";

class AmountEntryTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        AddCategory(L"Food");
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    static IncomeExpenseEditScreen* Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    static TransferEditScreen* Transfer() { return ScreenOf<TransferEditScreen>(kTransferEditScreen); }

    AccountRecord checking, savings;
};

// A new expense and a new transfer from the New menu, with the amount calculated: saving the
// amount beyond the cent stores nothing and keeps the screen; the largest kept is stored.
TEST_F(AmountEntryTest, AnEntryRefusesAnAmountBeyondTheCentAndStoresTheLargestKept) {
    const struct {
        const wchar_t* name;
        UINT command;
        int screen;
        std::function<CeElement*()> amount;
        std::function<void()> complete;  // picks what the entry needs besides its amount
    } entries[] = {
        {L"expense", kNewExpense, kIncomeExpenseEditScreen, [] { return Entry()->GetForm().GetChild(kFormAmount); },
         [] {
             TapMiddleOf(*Entry()->GetForm().GetChild(kFormCategoryButton));
             TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
         }},
        {L"transfer", kNewTransfer, kTransferEditScreen, [] { return Transfer()->GetForm().GetChild(kTransferAmount); },
         [] {
             TapMiddleOf(*Transfer()->GetForm().GetChild(kTransferToArrow));
             TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
         }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(std::wstring(entry.name));
        Command(entry.command);
        ASSERT_EQ(CurrentScreen(), entry.screen);
        entry.complete();
        platform::test::PumpUntilIdle();
        CalculateOn(*entry.amount(), kBeyondTheCent);
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);
        EXPECT_EQ(Messages(), std::vector<std::wstring>{kRefusal});
        EXPECT_EQ(CurrentScreen(), entry.screen);
        EXPECT_TRUE(Stored().empty());

        CalculateOn(*entry.amount(), kLargestKept);
        Command(kSave);
        EXPECT_NE(CurrentScreen(), entry.screen);
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored[0].amount < 0 ? -stored[0].amount : stored[0].amount, 90071992547409.91);
        // Gone again (a transfer with its other side) for the next entry.
        ASSERT_TRUE(g_DataManager.DeleteTransaction(stored[0].objectId, true, true));
    }
}

// On the split page the row refuses the amount at once and keeps what it had.
TEST_F(AmountEntryTest, ASplitRowRefusesAnAmountBeyondTheCent) {
    Command(kNewExpense);
    TapText(L"Split");
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    SplitRowsGrid& grid = ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid();
    CalculateOn(*grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn), L"12");
    ASSERT_EQ(grid.Rows().GetCount(), 1);
    Answer(IDOK);
    CalculateOn(*grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn), kBeyondTheCent);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{kRefusal});
    ASSERT_EQ(grid.Rows().GetCount(), 1);
    EXPECT_EQ(grid.Rows().GetAt(0)->amount, 12.0);
    EXPECT_EQ(std::wstring(grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn)->text.GetText()), L"12.00");
    // A new row from the blank one is not made of it either.
    Answer(IDOK);
    CalculateOn(*grid.GetCell(grid.headerRows + 1, SplitRowsGrid::kAmountColumn), kBeyondTheCent);
    EXPECT_EQ(grid.Rows().GetCount(), 1);
    Command(kCancel);
}

// How an amount reaches its field: by the calculator's keys (a tap on the field, the keys by
// their labels, a tap outside it), typed over what the field shows (a tap on the field, the
// calculator closed at once, the keys typed: the field opens for typing with its number
// selected), or pasted over it from the clipboard (a text another program copied) by the Edit
// menu's Paste or by control-V.
enum class Entered { Keys, Typed, Pasted, PastedByKey };

struct EnteredAmount {
    const wchar_t* locale;
    Entered how;
    const wchar_t* input;
    double stored;  // 0: refused with a message, nothing stored
    const wchar_t* shown = nullptr;      // an amount field's text once the calculator closed
    const wchar_t* shownRate = nullptr;  // a rate field's
};

constexpr double kRefused = 0.0;

// Each locale's decimal mark and thousands separator, where they belong and where they do not.
const EnteredAmount kEnteredAmounts[] = {
    {L"en-US", Entered::Keys, L"12.5", 12.5, L"12.50", L"12.5"},
    {L"en-US", Entered::Keys, L"7", 7.0, L"7.00", L"7"},
    {L"en-US", Entered::Keys, L"1234.5", 1234.5, L"1,234.50", L"1,234.5"},
    {L"en-US", Entered::Typed, L"12.5", 12.5, L"12.50", L"12.5"},
    {L"en-US", Entered::Typed, L"1,250.00", 1250.0, L"1,250.00", L"1,250"},
    {L"en-US", Entered::Typed, L"12,5", kRefused},
    {L"en-US", Entered::Typed, L"12.5.3", kRefused},
    {L"en-US", Entered::Typed, L"1,2,3", kRefused},
    {L"en-US", Entered::Pasted, L"abc", kRefused},
    {L"en-US", Entered::Pasted, L"37.5", 37.5, L"37.50", L"37.5"},
    {L"en-US", Entered::PastedByKey, L"37.5", 37.5, L"37.50", L"37.5"},
    {L"en-US", Entered::PastedByKey, L"37.5 USD", kRefused},
    {L"en-GB", Entered::Keys, L"12.5", 12.5, L"12.50", L"12.5"},
    {L"en-GB", Entered::Typed, L"1,250.00", 1250.0, L"1,250.00", L"1,250"},
    {L"en-GB", Entered::Typed, L"12,5", kRefused},
    {L"de-DE", Entered::Keys, L"12,5", 12.5, L"12,50", L"12,5"},
    {L"de-DE", Entered::Keys, L"7", 7.0, L"7,00", L"7"},
    {L"de-DE", Entered::Keys, L"1234,5", 1234.5, L"1.234,50", L"1.234,5"},
    {L"de-DE", Entered::Typed, L"12,5", 12.5, L"12,50", L"12,5"},
    {L"de-DE", Entered::Typed, L"1.250,00", 1250.0, L"1.250,00", L"1.250"},
    {L"de-DE", Entered::Typed, L"12.5", kRefused},
    {L"de-DE", Entered::Typed, L"12,5,3", kRefused},
    {L"de-DE", Entered::Typed, L"1.2.3", kRefused},
    {L"de-DE", Entered::Pasted, L"12,5 EUR", kRefused},
    {L"de-DE", Entered::PastedByKey, L"1.250,75", 1250.75, L"1.250,75", L"1.250,75"},
    {L"fr-FR", Entered::Keys, L"12,5", 12.5, L"12,50", L"12,5"},
    {L"fr-FR", Entered::Keys, L"1234,5", 1234.5, L"1\u00a0234,50", L"1\u00a0234,5"},
    {L"fr-FR", Entered::Typed, L"12,5", 12.5, L"12,50", L"12,5"},
    {L"fr-FR", Entered::Typed, L"1\u00a0250,00", 1250.0, L"1\u00a0250,00", L"1\u00a0250"},
    {L"fr-FR", Entered::Typed, L"12.5", kRefused},
    {L"fr-FR", Entered::Typed, L"12,5,3", kRefused},
    {L"fr-FR", Entered::Pasted, L"abc", kRefused},
};

constexpr const wchar_t* kNotAnAmount =
    L"This is not an amount. Please type digits, with the decimal mark and the thousands separators this device uses.";
constexpr UINT kPaste = 32831;
constexpr UINT kShowAlerts = 32858;
constexpr UINT kHome = 32777;

// One kind of amount field, as the user reaches it and saves it.
struct AmountField {
    const char* name;
    bool typedInPlace;  // the field is typed in after the calculator closes
    bool rate;
    std::function<CeElement*()> open;  // shows the field on its screen
    std::function<CeElement*()> field;
    std::function<const CeElement*()> label;  // a tap on it ends the field's edit
    // Saves as the screen does: the amount stored, or none when nothing was stored. Leaves the
    // data as it was before the field was opened.
    std::function<std::optional<double>()> save;
    bool takesNegative = false;  // a negative amount is stored as entered
};

// What the user types once the calculator, opened by a tap on the field, is closed by a second
// tap on the field, in a locale that writes the decimal point and one that writes a comma.
struct TypedOver {
    const wchar_t* locale;
    const wchar_t* typed;
    double stored;
};
const TypedOver kTypedOver[] = {
    {L"en-US", L"25", 25.0}, {L"en-US", L"12.5", 12.5}, {L"en-US", L"-12", -12.0},
    {L"de-DE", L"25", 25.0}, {L"de-DE", L"12,5", 12.5}, {L"de-DE", L"-12", -12.0},
};

class EnteredAmountTest : public AmountEntryTest {
protected:
    // Every amount of the table entered into the field and saved, in its locale: the field
    // shows it and the amount stored is the amount entered, also after the calculator opened
    // and closed on it without a key; a text that is no amount is refused with a message and
    // nothing is stored.
    void EnterEachAmountInto(const AmountField& kind) {
        for (const EnteredAmount& c : kEnteredAmounts) {
            if (c.how != Entered::Keys && !kind.typedInPlace) continue;
            SCOPED_TRACE(std::wstring(c.locale) + L" " + c.input);
            ASSERT_TRUE(platform::test::SetLocale(c.locale));
            g_AppContext.ReadLocale();
            CeElement* field = kind.open();
            ASSERT_NE(field, nullptr);
            if (c.how == Entered::Keys) {
                CalculateOn(*field, c.input);
            } else {
                CalculateOn(*field, L"");
                if (c.how == Entered::Typed) {
                    TypeText(c.input);
                } else {
                    PutOnClipboard(c.input);
                    if (c.how == Entered::Pasted) ChooseFromEditMenu(kPaste);
                    else TypeText(L"\x16");  // control-V
                }
            }
            if (c.stored != kRefused) {
                const std::wstring shown = kind.rate ? c.shownRate : c.shown;
                if (kind.label) TapElement(*kind.label());  // the field's edit ends
                if (c.how == Entered::Keys) {
                    EXPECT_EQ(std::wstring(kind.field()->text.GetText()), shown);
                }
                // Opened and closed without a key, the calculator leaves the number as it was.
                CalculateOn(*kind.field(), L"");
                if (kind.typedInPlace) {
                    EXPECT_EQ(std::wstring(kind.field()->text.GetText()), shown);
                }
            }
            platform::test::ClearMessageBoxes();
            Answer(IDOK);
            const std::optional<double> stored = kind.save();
            platform::test::ClearAnswers();
            if (c.stored == kRefused) {
                EXPECT_EQ(Messages(), std::vector<std::wstring>{kNotAnAmount});
                EXPECT_EQ(stored, std::nullopt);
            } else {
                EXPECT_EQ(Messages(), std::vector<std::wstring>{});
                EXPECT_EQ(stored, c.stored);
            }
        }
    }

    // An entry's save: the screen goes and the entry is stored, or it stays and nothing is
    // stored; the entry is taken away again.
    std::optional<double> SaveEntry(const std::function<double(const TransactionRecord&)>& read) {
        Command(kSave);
        const std::vector<TransactionRecord> stored = Stored();
        if (CurrentScreen() == kIncomeExpenseEditScreen) {
            EXPECT_TRUE(stored.empty());
            Command(kCancel);
            return std::nullopt;
        }
        if (stored.size() != 1u) {
            ADD_FAILURE() << stored.size() << " entries stored";
            return std::nullopt;
        }
        // The account's balance takes the amount at the rate (the expense takes it off).
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, stored[0].amount * stored[0].rate);
        const double value = read(stored[0]);
        EXPECT_TRUE(g_DataManager.DeleteTransaction(stored[0].objectId, true, true));
        return value;
    }
    CeElement* NewExpense() {
        Command(kNewExpense);
        TapMiddleOf(*Entry()->GetForm().GetChild(kFormCategoryButton));
        TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
        platform::test::PumpUntilIdle();
        return Entry()->GetForm().GetChild(kFormAmount);
    }
    static SplitRowsGrid& SplitGrid() { return ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid(); }
    static AccountEditForm& AccountForm() { return *ScreenOf<AccountEditScreen>(kAccountEditScreen)->GetForm(); }
    static BalanceAlertGrid& Alerts() { return *ScreenOf<BalanceAlertsScreen>(kBalanceAlertsScreen)->Grid(); }

    // A new transfer from Checking to Savings; its amount field.
    static CeElement* NewTransfer() {
        Command(kNewTransfer);
        TapMiddleOf(*Transfer()->GetForm().GetChild(kTransferToArrow));
        TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
        platform::test::PumpUntilIdle();
        return Transfer()->GetForm().GetChild(kTransferAmount);
    }
    // A transfer's save: the screen goes and both sides are stored, or it stays and nothing is
    // stored; `read` takes the value from the side the form wrote, which carries the amount and
    // the rate as typed (the other side is its partner). The transfer is taken away again.
    std::optional<double> SaveTransfer(const std::function<double(const TransactionRecord&)>& read) {
        Command(kSave);
        const std::vector<TransactionRecord> stored = Stored();
        if (CurrentScreen() == kTransferEditScreen) {
            EXPECT_TRUE(stored.empty());
            Command(kCancel);
            return std::nullopt;
        }
        if (stored.size() != 2u) {
            ADD_FAILURE() << stored.size() << " sides stored";
            return std::nullopt;
        }
        const TransactionRecord* typed = g_DataManager.transactions.FindById(g_DisplayState.currentTransactionId);
        if (!typed) {
            ADD_FAILURE() << "the side written is not the current transaction";
            return std::nullopt;
        }
        const double value = read(*typed);
        EXPECT_TRUE(g_DataManager.DeleteTransaction(stored[0].objectId, true, true));
        return value;
    }

    AmountField ExpenseAmount() {
        return {"the expense's amount", true, false, [this] { return NewExpense(); },
                [] { return Entry()->GetForm().GetChild(kFormAmount); },
                [] { return Entry()->GetForm().GetChild(kFormAmountLabel); },
                [this] { return SaveEntry([](const TransactionRecord& t) { return -t.amount; }); }};
    }
    // A rate converts between two currencies: the entry's (or the transfer's "to") currency is
    // picked other than its account's.
    static void PickEuro(int arrow, CeCompositeElement& form) {
        TapMiddleOf(*form.GetChild(arrow));
        TapPickerRowWhenShown(kCurrencyPickerScreen, L"EUR");
        platform::test::PumpUntilIdle();
    }
    AmountField ExpenseRate() {
        return {"the expense's rate", true, true,
                [this] {
                    CalculateOn(*NewExpense(), L"1");
                    PickEuro(kFormCurrencyButton, Entry()->GetForm());
                    return Entry()->GetForm().GetChild(kFormRate);
                },
                [] { return Entry()->GetForm().GetChild(kFormRate); },
                [] { return Entry()->GetForm().GetChild(kFormAmountLabel); },
                [this] { return SaveEntry([](const TransactionRecord& t) { return t.rate; }); }};
    }
    // Typed with either sign, the transfer moves the amount from Checking to Savings.
    AmountField TransferAmount() {
        return {"the transfer's amount", true, false, [] { return NewTransfer(); },
                [] { return Transfer()->GetForm().GetChild(kTransferAmount); },
                [] { return Transfer()->GetForm().GetChild(kTransferAmountLabel); },
                [this] {
                    return SaveTransfer([this](const TransactionRecord& typed) {
                        const double received = g_DataManager.accounts.FindById(savings.objectId)->sumAll;
                        EXPECT_DOUBLE_EQ(received, std::fabs(typed.amount));
                        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -received);
                        return typed.amount;
                    });
                },
                true};
    }
    AmountField TransferRate() {
        return {"the transfer's rate", true, true,
                [] {
                    CalculateOn(*NewTransfer(), L"1");
                    PickEuro(kTransferToCurrencyArrow, Transfer()->GetForm());
                    return Transfer()->GetForm().GetChild(kTransferRate);
                },
                [] { return Transfer()->GetForm().GetChild(kTransferRate); },
                [] { return Transfer()->GetForm().GetChild(kTransferAmountLabel); },
                [this] { return SaveTransfer([](const TransactionRecord& t) { return t.rate; }); }};
    }
    // The split page keeps its rows until the entry is saved: what it keeps is the row's amount.
    static AmountField SplitRow() {
        return {"a split row's amount", false, false,
                [] {
                    Command(kNewExpense);
                    TapText(L"Split");
                    EXPECT_EQ(CurrentScreen(), kSplitPageScreen);
                    return SplitGrid().GetCell(SplitGrid().headerRows, SplitRowsGrid::kAmountColumn);
                },
                [] { return SplitGrid().GetCell(SplitGrid().headerRows, SplitRowsGrid::kAmountColumn); }, nullptr,
                [] {
                    std::optional<double> kept;
                    if (SplitGrid().Rows().GetCount() == 1) kept = SplitGrid().Rows().GetAt(0)->amount;
                    Command(kCancel);
                    return kept;
                }};
    }
    // The balance an account is edited to; an account may be overdrawn.
    AmountField AccountBalance() {
        return {"an account's balance", true, false,
                [] {
                    Command(kHome);  // Checking is the current account
                    platform::test::AnswerPopupMenu(5);  // "Edit && Reconcile"
                    TapText(L"Actions");
                    EXPECT_EQ(CurrentScreen(), kAccountEditScreen);
                    return AccountForm().GetChild(AccountEditForm::kBalance);
                },
                [] { return AccountForm().GetChild(AccountEditForm::kBalance); },
                [] { return AccountForm().GetChild(AccountEditForm::kBalance - 1); },
                [this]() -> std::optional<double> {
                    const double before = g_DataManager.accounts.FindById(checking.objectId)->balance;
                    Command(kSave);
                    const double after = g_DataManager.accounts.FindById(checking.objectId)->balance;
                    const std::vector<TransactionRecord> stored = Stored();
                    if (CurrentScreen() == kAccountEditScreen) {
                        EXPECT_TRUE(stored.empty());
                        EXPECT_EQ(after, before);
                        Command(kCancel);
                        return std::nullopt;
                    }
                    // The opening balance booked for it goes again.
                    for (const TransactionRecord& t : stored)
                        EXPECT_TRUE(g_DataManager.DeleteTransaction(t.objectId, true, true));
                    return after;
                },
                true};
    }

    // Each amount of kTypedOver that the field takes, entered as the user does and saved: a tap
    // on the field opens the calculator, a second tap on the field closes it and opens the
    // field for typing, the keys go in. What is typed replaces the number the field showed; a
    // field that is not typed in place takes the same amount by the calculator's keys, whose
    // first one replaces the number too.
    void TypeEachAmountOver(const AmountField& kind) {
        for (const TypedOver& c : kTypedOver) {
            if (c.stored < 0 && !kind.takesNegative) continue;
            SCOPED_TRACE(std::wstring(c.locale) + L" " + c.typed);
            ASSERT_TRUE(platform::test::SetLocale(c.locale));
            g_AppContext.ReadLocale();
            CeElement* field = kind.open();
            ASSERT_NE(field, nullptr);
            if (!kind.typedInPlace) CalculateOn(*field, L"7");  // a row to change
            EXPECT_FALSE(field->text.IsEmpty()) << "a number is shown";
            TapMiddleOf(*field);
            if (kind.typedInPlace) {
                platform::test::Call([field] { TapMiddleOf(*field); });
                platform::test::PumpUntilIdle();
                ASSERT_EQ(CeInPlaceEdit::GetShared()->GetEditedElement(), field);
                TypeText(c.typed);
                EXPECT_EQ(EditorText(), c.typed);
            } else {
                CalculatorKeysWhenShown(c.typed);
                platform::test::PumpUntilIdle();
            }
            platform::test::ClearMessageBoxes();
            EXPECT_EQ(kind.save(), c.stored);
            EXPECT_EQ(Messages(), std::vector<std::wstring>{});
        }
    }
};

TEST_F(EnteredAmountTest, WhatIsTypedAfterTheCalculatorReplacesTheNumberShown) {
    for (const AmountField& kind :
         {ExpenseAmount(), ExpenseRate(), TransferAmount(), TransferRate(), SplitRow(), AccountBalance()}) {
        SCOPED_TRACE(kind.name);
        TypeEachAmountOver(kind);
    }
}

TEST_F(EnteredAmountTest, AnExpensesAmount) { EnterEachAmountInto(ExpenseAmount()); }

TEST_F(EnteredAmountTest, AnExpensesRate) { EnterEachAmountInto(ExpenseRate()); }

TEST_F(EnteredAmountTest, ATransfersAmount) { EnterEachAmountInto(TransferAmount()); }

TEST_F(EnteredAmountTest, ASplitRowsAmount) { EnterEachAmountInto(SplitRow()); }

TEST_F(EnteredAmountTest, AnAccountsBalance) { EnterEachAmountInto(AccountBalance()); }

TEST_F(EnteredAmountTest, ABalanceAlertsLimit) {
    SaveBalanceAlerts({Alert(checking.storedId, 100.0, Usd())});
    EnterEachAmountInto({"a balance alert's limit", false, false,
                         [] {
                             Command(kShowAlerts);
                             EXPECT_EQ(CurrentScreen(), kBalanceAlertsScreen);
                             return Alerts().GetCell(Alerts().headerRows, 4);
                         },
                         [] { return Alerts().GetCell(Alerts().headerRows, 4); }, nullptr,
                         [] {
                             Command(kSave);
                             EXPECT_NE(CurrentScreen(), kBalanceAlertsScreen);
                             return std::optional<double>(g_DataManager.balanceAlerts.GetAt(0)->limit);
                         }});
}

}  // namespace
