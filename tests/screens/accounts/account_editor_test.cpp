// The account editor as the user drives it from the home screen: a new account with its opening
// balance typed on the calculator, an existing one adjusted to a new balance, one reconciled to a
// statement at a date picked on the calendar, a balance too large to keep to the cent, a name
// that is taken, texts typed up to what the account keeps, New and the commands that need a
// saved account, the bank texts of the second page, and an icon file that cannot be used.
#include "accounts_fixture.h"

#include "screens/accounts/AccountEditScreen.h"
#include "screens/accounts/AccountInfoScreen.h"
#include "screens/accounts/AccountSummaryScreen.h"
#include "screens/accounts/CalculatorPopup.h"

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <fstream>

namespace {

constexpr UINT kNewCommand = 32823;
constexpr UINT kSaveCommand = 32837;
constexpr UINT kDeleteCommand = 32850;
constexpr UINT kTransactionsCommand = 32855;

class AccountEditorTest : public AccountsTest {
protected:
    static AccountEditScreen* Editor() {
        return dynamic_cast<AccountEditScreen*>(g_AppContext.GetScreenManager().GetScreen(2));
    }
    static CeElement* Field(int child) { return Editor()->GetForm()->GetChild(child); }
    // Taps the middle of a field of the editor's form.
    static void TapField(int child) {
        TapMiddleOf(*Field(child));
        Pump();
    }
    // Types into a text field as the user does: a tap starts the editor on it.
    static void TypeInto(int child, const wchar_t* text) {
        TapField(child);
        platform::test::Type(text);
        Pump();
    }
    // Opens the calculator on a field by a tap, presses the keys and closes it by a tap outside.
    static void Calculate(int child, const std::vector<std::wstring>& keys) {
        TapMiddleOf(*Field(child));
        auto* calculator = dynamic_cast<CalculatorPopup*>(g_AppContext.GetScreenManager().GetScreen(30));
        ASSERT_NE(calculator, nullptr);
        for (const std::wstring& key : keys) {
            platform::test::Call([calculator, key] {
                CalculatorKeypadPanel* keypad = calculator->GetKeypad();
                for (int i = 0; i < keypad->GetChildCount(); ++i) {
                    if (key != keypad->GetChild(i)->text.GetText()) continue;
                    TapMiddleOf(*keypad->GetChild(i));
                    return;
                }
            });
        }
        platform::test::Call([] { platform::test::Tap(230, 300); });
        Pump();
    }
    // Opens the editor on the account, as the user selects it and chooses "Edit && Reconcile"
    // from the "Actions" menu.
    static void EditAccount(const wchar_t* name) {
        TapText(name);
        Pump();
        platform::test::AnswerPopupMenu(5);
        TapText(L"Actions");
        Pump();
        ASSERT_EQ(CurrentScreen(), 2);
    }
    // The home screen's New button.
    static void TapNew() {
        auto* home = dynamic_cast<AccountSummaryScreen*>(g_AppContext.GetScreenManager().GetScreen(0));
        TapMiddleOf(*home->GetHeaderBar()->GetChild(1));
        Pump();
    }
    // Chooses the entry showing `text` in the picker a tap on the field opens.
    static void Pick(int child, const std::wstring& text) {
        TapMiddleOf(*Field(child));
        // A tap selects the entry, a second one on it chooses it.
        platform::test::Call([text] { TapText(text); });
        platform::test::Call([text] { TapText(text); });
        Pump();
    }
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // The account's transactions as "payee amount state".
    static std::vector<std::wstring> Bookings(const wchar_t* account) {
        std::vector<std::wstring> lines;
        const AccountRecord* found = StoredAccount(account);
        if (!found) return lines;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
            const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
            if (t.objectId == 0 || t.accountObjectId != found->objectId) continue;
            CeString amount;
            amount.Format(L"%.2f", t.amount);
            lines.push_back(std::wstring(t.payee.GetText()) + L" " + amount.GetText() + L" " + wchar_t(t.state));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(AccountEditorTest, ANewAccountWithItsOpeningBalanceTypedOnTheCalculator) {
    StartProgram();
    TapNew();
    ASSERT_EQ(CurrentScreen(), 2);
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), 0u);
    EXPECT_TRUE(WasDrawn(L"New Account"));
    TypeInto(AccountEditForm::kName, L"Savings");
    platform::test::AnswerPopupMenu(2);  // "Bank" in the type menu
    TapField(AccountEditForm::kType);
    Pick(AccountEditForm::kCurrency, L"EUR");
    Pick(AccountEditForm::kWallet, g_DataManager.wallets.GetAt(0, false)->name.GetText());
    // The calculator on the balance: 200 + 50, closed by a tap outside it.
    Calculate(AccountEditForm::kBalance, {L"2", L"0", L"0", L"+", L"5", L"0"});
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalance)->text.GetText()), L"250.00");

    Command(kSaveCommand);
    EXPECT_TRUE(Messages().empty());
    const AccountRecord* savings = StoredAccount(L"Savings");
    ASSERT_NE(savings, nullptr);
    EXPECT_EQ(std::wstring(savings->type), L"Bank");
    EXPECT_EQ(savings->currencyId, Eur());
    EXPECT_EQ(savings->walletId, g_DataManager.wallets.GetAt(0, false)->storedId);
    EXPECT_EQ(Bookings(L"Savings"), (std::vector<std::wstring>{L"Opening Balance 250.00 X"}));
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), savings->objectId);
    EXPECT_TRUE(WasDrawn(L"250.00 EUR"));
}

TEST_F(AccountEditorTest, APickerEndedWithoutAChoiceLeavesTheCurrencyAndWalletAsTheyWere) {
    StartProgram();
    TapNew();
    // A tap outside the list, the program ending the pop-up, and a request of a second start of
    // the program, which ends any open picker before it is handled.
    enum class Ending { TapOutside, ByProgram, SecondStart };
    for (int field : {int(AccountEditForm::kCurrency), int(AccountEditForm::kWallet)}) {
        for (Ending ending : {Ending::TapOutside, Ending::ByProgram, Ending::SecondStart}) {
            TapMiddleOf(*Field(field));
            const int picker = field == AccountEditForm::kCurrency ? 27 : 28;
            platform::test::Call([picker, ending] {
                if (ending == Ending::ByProgram)
                    g_AppContext.GetScreenManager().GetScreen(picker)->GetPanel(0)->EndPopupByProgram();
                else if (ending == Ending::SecondStart)
                    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestActivation, 0);
                else
                    platform::test::Tap(230, 300);
            });
            Pump();
            EXPECT_TRUE(Field(field)->text.IsEmpty()) << field << " " << static_cast<int>(ending);
            EXPECT_EQ(CurrentScreen(), 2) << "the editor stays";
        }
    }
    EXPECT_EQ(Editor()->GetForm()->GetAccount().currencyId, 0u);
    EXPECT_EQ(Editor()->GetForm()->GetAccount().walletId, 0u);
}

TEST_F(AccountEditorTest, TheNameAndDescriptionTakeNoMoreThanTheAccountKeeps) {
    StartProgram();
    TapNew();
    const std::wstring typed(150, L'n');
    for (int field : {int(AccountEditForm::kName), int(AccountEditForm::kDescription)}) {
        TypeInto(field, typed.c_str());
        EXPECT_EQ(EditorText(), typed.substr(0, 127)) << field;
    }
}

TEST_F(AccountEditorTest, SavingChecksEachFieldAndRefusesANameThatIsTaken) {
    AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
    StartProgram();
    TapNew();
    struct Step {
        std::function<void()> act;
        const wchar_t* message;
    };
    const Step steps[] = {
        {[] {}, L"Please enter account name."},
        {[] { TypeInto(AccountEditForm::kName, L"Checking"); }, L"Please enter account type."},
        {[] {
             platform::test::AnswerPopupMenu(2);
             TapField(AccountEditForm::kType);
         },
         L"Please select account currency."},
        {[] { Pick(AccountEditForm::kCurrency, L"USD"); }, L"Please select account wallet."},
        {[] {
             Pick(AccountEditForm::kWallet, g_DataManager.wallets.GetAt(0, false)->name.GetText());
             Calculate(AccountEditForm::kBalance, {L"5", L"0", L"0"});
         },
         L"An account with this name already exists."},
    };
    for (const Step& step : steps) {
        platform::test::ClearMessageBoxes();
        step.act();
        platform::test::AnswerMessageBox(IDOK);
        Command(kSaveCommand);
        EXPECT_EQ(Messages(), (std::vector<std::wstring>{step.message}));
        EXPECT_EQ(CurrentScreen(), 2) << "the editor stays";
    }
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
    EXPECT_EQ(Bookings(L"Checking"), (std::vector<std::wstring>{L"Salary 100.00 P"})) << "nothing of it changed";
}

TEST_F(AccountEditorTest, AnExistingAccountIsAdjustedToTheBalanceUpToItsDate) {
    AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
    AddTransaction(checking, -30.0, Hours(2026, 12, 5), L"Grocer");
    AddTransaction(checking, 5.0, Hours(2026, 12, 20), L"Later");  // after the balance date
    StartProgram();
    EditAccount(L"Checking");
    EXPECT_TRUE(WasDrawn(L"Account Edit"));
    // The balance shown is the one of the date shown: today's, without the later booking.
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalanceDate)->text.GetText()), L"12/14/26");
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalance)->text.GetText()), L"70.00");

    // Saved unchanged: no adjustment, nothing reconciled.
    Command(kSaveCommand);
    EXPECT_EQ(Bookings(L"Checking"), (std::vector<std::wstring>{L"Grocer -30.00 P", L"Later 5.00 P", L"Salary 100.00 P"}));

    // Still the current account: the menu edits it again (a tap on it now would open its
    // register).
    platform::test::AnswerPopupMenu(5);
    TapText(L"Actions");
    Pump();
    ASSERT_EQ(CurrentScreen(), 2);
    Calculate(AccountEditForm::kBalance, {L"1", L"0", L"0"});
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalance)->text.GetText()), L"100.00");
    platform::test::AnswerMessageBox(IDYES);
    Command(kSaveCommand);
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Do you want to insert adjustment to balance this account?"}));
    EXPECT_EQ(Bookings(L"Checking"), (std::vector<std::wstring>{L"Balance Adjustment 30.00 X", L"Grocer -30.00 X",
                                                                 L"Later 5.00 P", L"Salary 100.00 X"}));
}

// An account whose balance was last set on the 1st is reconciled to a statement of the 10th:
// the date is picked on the calendar, the balance shown follows it, and the adjustment is made
// at that date, for the difference to the transactions up to it.
TEST_F(AccountEditorTest, ReconcilingToAStatementAdjustsAtTheDatePicked) {
    AccountRecord checking = AddAccount(L"Checking");
    checking.balanceDate = Hours(2026, 12, 1);
    ASSERT_TRUE(g_DataManager.UpdateAccount(checking, true));
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Opening Balance", kStateReconciled);
    AddTransaction(checking, -30.0, Hours(2026, 12, 5), L"Grocer");
    AddTransaction(checking, 5.0, Hours(2026, 12, 12), L"Later");  // after the statement
    StartProgram();
    EditAccount(L"Checking");
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalanceDate)->text.GetText()), L"12/01/26");
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalance)->text.GetText()), L"100.00");

    TapMiddleOf(*Field(AccountEditForm::kBalanceDate));
    // The day is tapped twice on the calendar: the first selects it, the second picks it.
    platform::test::Call([] { TapText(L"10"); });
    platform::test::Call([] { TapText(L"10"); });
    Pump();
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalanceDate)->text.GetText()), L"12/10/26");
    EXPECT_EQ(std::wstring(Field(AccountEditForm::kBalance)->text.GetText()), L"70.00");

    Calculate(AccountEditForm::kBalance, {L"6", L"5"});  // the statement's balance
    platform::test::AnswerMessageBox(IDYES);
    Command(kSaveCommand);
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Do you want to insert adjustment to balance this account?"}));
    EXPECT_EQ(Bookings(L"Checking"), (std::vector<std::wstring>{L"Balance Adjustment -5.00 X", L"Grocer -30.00 X",
                                                                 L"Later 5.00 P", L"Opening Balance 100.00 X"}));
    const AccountRecord* stored = StoredAccount(L"Checking");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->balanceDate, Hours(2026, 12, 10));
    EXPECT_DOUBLE_EQ(stored->balance, 65.0);
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
        if (t->payee.IsEqual(L"Balance Adjustment")) {
            EXPECT_EQ(t->date, Hours(2026, 12, 10));
        }
    }
}

TEST_F(AccountEditorTest, ABalanceBeyondTheCentIsRefusedAndNothingWritten) {
    AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
    StartProgram();
    EditAccount(L"Checking");
    Calculate(AccountEditForm::kBalance, std::vector<std::wstring>(20, L"9"));
    platform::test::AnswerMessageBox(IDOK);
    Command(kSaveCommand);
    EXPECT_EQ(Messages(),
              (std::vector<std::wstring>{L"This amount is too large to be kept exactly. Please enter a smaller amount."}));
    EXPECT_EQ(CurrentScreen(), 2) << "the editor stays";
    EXPECT_EQ(Bookings(L"Checking"), (std::vector<std::wstring>{L"Salary 100.00 P"}));
    EXPECT_EQ(StoredAccount(L"Checking")->balance, checking.balance);
}

// A new balance saved with its adjustment while the store refuses a write, at each write of the
// save in turn: the account and its bookings stay as they were, until the save goes through.
TEST_F(AccountEditorTest, AnAdjustmentRefusedAtAnyWriteLeavesTheAccountAsItWas) {
    AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
    AddTransaction(checking, -30.0, Hours(2026, 12, 5), L"Grocer");
    StartProgram();
    EditAccount(L"Checking");
    TypeInto(AccountEditForm::kDescription, L"Pay goes here");
    Calculate(AccountEditForm::kBalance, {L"1", L"0", L"0"});
    const std::vector<std::wstring> before = {L"Grocer -30.00 P", L"Salary 100.00 P"};
    int refused = 0;
    for (int writes = 0; CurrentScreen() == 2; ++writes) {
        ASSERT_LT(writes, 20);
        SCOPED_TRACE(writes);
        platform::test::AnswerMessageBox(IDYES);  // the adjustment is wanted
        platform::test::AnswerMessageBox(IDOK);
        platform::test::RefuseStoreWritesAfter(writes);
        Command(kSaveCommand);
        platform::test::RefuseStoreWritesAfter(-1);
        if (CurrentScreen() != 2) break;
        ++refused;
        EXPECT_EQ(Messages().back(), L"The storage is full, so nothing was saved. Free some space and try again.");
        g_DataManager.Reload(true, false);
        EXPECT_EQ(Bookings(L"Checking"), before);
        EXPECT_EQ(std::wstring(StoredAccount(L"Checking")->description), L"");
    }
    EXPECT_GT(refused, 3);
    EXPECT_EQ(Bookings(L"Checking"),
              (std::vector<std::wstring>{L"Balance Adjustment 30.00 X", L"Grocer -30.00 X", L"Salary 100.00 X"}));
    EXPECT_EQ(std::wstring(StoredAccount(L"Checking")->description), L"Pay goes here");
}

TEST_F(AccountEditorTest, NewLeavesNoAccountForDeleteAndTransactions) {
    AccountRecord checking = AddAccount(L"Checking");
    StartProgram();
    EditAccount(L"Checking");
    ASSERT_EQ(Editor()->GetAccountId(), checking.objectId);
    Command(kNewCommand);
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), 0u);
    EXPECT_TRUE(Field(AccountEditForm::kName)->text.IsEmpty());
    platform::test::ClearMessageBoxes();
    Command(kDeleteCommand);
    EXPECT_TRUE(Messages().empty()) << "no question: there is nothing to delete";
    EXPECT_NE(StoredAccount(L"Checking"), nullptr);
    platform::test::AnswerMessageBox(IDOK);
    Command(kTransactionsCommand);
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Please save account information first."}));
    EXPECT_EQ(CurrentScreen(), 2);
}

TEST_F(AccountEditorTest, DeletingFromTheEditorLeavesItOnANewAccount) {
    AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
    StartProgram();
    EditAccount(L"Checking");
    platform::test::AnswerMessageBox(IDYES);
    platform::test::ClearDrawnTexts();
    Command(kDeleteCommand);
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                              L"Are you sure you want to delete this account? All its transactions will be deleted also!"}));
    EXPECT_EQ(StoredAccount(L"Checking"), nullptr);
    EXPECT_EQ(g_DataManager.transactions.CountLive(), 0);
    EXPECT_EQ(CurrentScreen(), 2);
    EXPECT_TRUE(WasDrawn(L"New Account"));
    EXPECT_TRUE(Field(AccountEditForm::kName)->text.IsEmpty());
}

TEST_F(AccountEditorTest, TheBankTextsOfTheSecondPageAreWrittenWithTheAccount) {
    AccountRecord checking = AddAccount(L"Checking");
    StartProgram();
    EditAccount(L"Checking");
    TapText(L"Additional Info");
    Pump();
    ASSERT_EQ(CurrentScreen(), 3);
    // The editor starts on the Phone field; of 31 characters typed it takes 29.
    platform::test::Type(L"0123456789012345678901234567890");
    Pump();
    EXPECT_EQ(EditorText(), L"01234567890123456789012345678");
    Command(kSaveCommand);
    ASSERT_EQ(CurrentScreen(), 2);
    EXPECT_EQ(std::wstring(AccountBankTexts.phone), L"01234567890123456789012345678");
    EXPECT_EQ(std::wstring(StoredAccount(L"Checking")->phone), L"") << "written only when the account is";
    Command(kSaveCommand);
    EXPECT_EQ(std::wstring(StoredAccount(L"Checking")->phone), L"01234567890123456789012345678");
}

TEST_F(AccountEditorTest, AnIconFileThatCannotBeReadKeepsTheIconAndSaysSo) {
    StartProgram();
    TapNew();
    AccountEditForm* form = Editor()->GetForm();
    const auto folder = platform::DeviceFolder() / "My Documents";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "small.gif", std::ios::binary) << "GIF89a-not-really";
    ASSERT_TRUE(form->LoadIconFile(L"\\My Documents\\small.gif"));
    EXPECT_EQ(form->GetAccount().iconSize, 17u);
    platform::test::AnswerMessageBox(IDOK);
    EXPECT_FALSE(form->LoadIconFile(L"\\My Documents\\missing.gif"));
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"The picture file cannot be used as an icon."}));
    EXPECT_EQ(form->GetAccount().iconSize, 17u);
}

}  // namespace
