// The income and expense form: what it shows for a new and a stored entry, and what a save
// stores or refuses.
#include "data/alert_fixture.h"
#include "lists_fixture.h"

#include <screens/accounts/EntryState.h>
#include <screens/accounts/TransactionForm.h>

#include <app/AppContext.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>

#include <string>

namespace {

class TransactionFormTest : public lists_test::ListsTest {
public:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        // The locale is read before any entry is built, as the locale test also does after each
        // SetLocale, so dates and amounts are shown in the format these tests expect.
        g_AppContext.ReadLocale();
        // Message boxes shown before this point are cleared, so later counts see only the messages
        // the test's own steps cause.
        platform::test::ClearMessageBoxes();
        checking = AddAccount(L"Checking");
        food = AddCategory(L"Food");
        salary = AddCategory(L"Salary", kIncomeKind);
        // The text rectangle is fixed before the children are created;
        // TheLayoutFollowsTheOrientation checks the bounds this setup gives.
        form.textRect = CeRect(0, 0, 232, 145);
        form.SetChildCount(kFormChildCount, true);
    }

    // A new entry of that kind as the entry screen starts one: reset, loaded, the account preset.
    void NewEntry(LONG kind) {
        form.entry.Reset();
        form.SetEntryKind(kind);
        form.SetTemplateMode(0);
        form.Load(0);
        // The account is preset after Load. The first test expects a new entry then to show
        // Checking, USD and the first stored wallet.
        form.SetAccount(checking.objectId, true, false);
    }
    // A stored transaction opened for editing (activation code 0).
    void Edit(CEOID objectId) {
        form.entry.Reset();
        // An edit passes kind 0. The edit tests still see a stored expense shown unsigned and
        // saved back negative.
        form.SetEntryKind(0);
        form.SetTemplateMode(0);
        form.Load(objectId);
    }
    // What the user types into a field through the in-place editor.
    void Type(int child, const wchar_t* text) { form.SetChildText(child, CeString(text)); }
    // The text as the form formats it, not as the helper typed it: "12.50" typed and "30" typed
    // both come back in the form's own format.
    std::wstring Shown(int child) const { return form.ChildText(child).GetText(); }

    // A save that shows no message.
    bool Save() {
        platform::test::ClearMessageBoxes();
        const bool saved = form.ValidateAndSave();
        // A save that shows any message fails the test even if it returns true, so Save only fits
        // paths with no dialog.
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
        return saved;
    }
    // A save refused with one message, which the user answers; the texts shown.
    std::vector<std::wstring> Refused(int answer = IDOK) {
        platform::test::ClearMessageBoxes();
        // The answer is queued before the save because the message box is modal and takes the
        // queued answer when it appears.
        platform::test::AnswerMessageBox(answer);
        EXPECT_FALSE(form.ValidateAndSave());
        std::vector<std::wstring> texts;
        // Every text is returned, not just the first, so callers can check that exactly one
        // message was shown.
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // Copies of the fixture's records. `food` is reassigned in the refusal test after one case
    // deletes the Food category.
    AccountRecord checking;
    CategoryRecord food, salary;
    TransactionForm form;
};

TEST_F(TransactionFormTest, ANewEntryShowsTodayPendingAndTheAccountsCurrencyAndWallet) {
    NewEntry(kEntryKindExpense);
    EXPECT_EQ(Shown(kFormAccount), L"Checking");
    EXPECT_EQ(Shown(kFormCurrency), L"USD");
    EXPECT_EQ(Shown(kFormWallet), std::wstring(g_DataManager.wallets.GetAt(0, false)->name.GetText()));
    EXPECT_EQ(Shown(kFormDate), L"12/14/26");
    EXPECT_EQ(Shown(kFormAmount), L"0.00");
    EXPECT_EQ(Shown(kFormRate), L"1");
    // A new entry starts Pending with no category, an amount of 0.00 and a rate of 1.
    EXPECT_EQ(Shown(kFormStatus), L"Pending");
    EXPECT_EQ(Shown(kFormCategory), L"");
    EXPECT_EQ(Shown(kFormAccountLabel), L"Account:");
    // A new entry counts as modified before anything is typed; a stored entry opened for editing
    // does not (see the edit test).
    EXPECT_TRUE(form.modified);
}

TEST_F(TransactionFormTest, SavingANewExpenseStoresItWithItsPayeeAndLowersTheBalance) {
    NewEntry(kEntryKindExpense);
    form.SetCategory(food.objectId, false);
    Type(kFormPayee, L"Grocer");
    // Typed unsigned. The expense kind gives the stored sign, so 12.50 becomes -12.5.
    Type(kFormAmount, L"12.50");
    Type(kFormRef, L"ATM");
    // The memo comes from the global g_MemoText, not from a form child.
    g_MemoText = L"weekly shop";
    ASSERT_TRUE(Save());

    std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    const TransactionRecord& t = stored[0];
    EXPECT_EQ(t.amount, -12.5);
    EXPECT_EQ(t.rate, 1.0);
    // Only bit 32 is checked; the replaced record in the edit test is checked for bit 8 instead.
    EXPECT_TRUE(t.flags & 32);
    EXPECT_NE(t.storedId, 0u);
    // The category link holds Food's storedId, while the payee link below holds the payee's
    // objectId.
    EXPECT_EQ(t.categoryId, food.storedId);
    EXPECT_EQ(std::wstring(t.payee.GetText()), L"Grocer");
    EXPECT_EQ(std::wstring(t.memo.GetText()), L"weekly shop");
    EXPECT_EQ(std::wstring(t.number.GetText()), L"ATM");
    EXPECT_EQ(t.templateKind, 0);
    // The save adds the typed payee to the payee table and links the record to it.
    const PayeeRecord* grocer = g_DataManager.payees.FindByName(L"Grocer");
    ASSERT_NE(grocer, nullptr);
    EXPECT_EQ(t.payeeObjectId, grocer->objectId);
    // No recurrence switched on: no recurrence record.
    EXPECT_EQ(t.recurrenceId, 0u);
    EXPECT_EQ(g_DataManager.recurrences.GetCount(), 0);
    // The account sum and the category sum both fall by the 12.5 expense.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -12.5);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(food.objectId)->sumAll, -12.5);
}

TEST_F(TransactionFormTest, AnIncomeKeepsItsSignAndAnExceededBudgetRaisesItsAlert) {
    // A Food budget row is saved before anything else. The income to Salary below leaves Food's
    // alert off, and a 25 expense to Food then raises it.
    SaveNewBudget(L"December", Hours(2026, 12, 1), Hours(2026, 12, 31), {Row(food.storedId, Usd(), 0.0, 10.0)});
    NewEntry(kEntryKindIncome);
    form.SetCategory(salary.objectId, false);
    // Typed with a grouping separator: "1,200.00" is read as 1200 and kept positive because the
    // kind is income.
    Type(kFormAmount, L"1,200.00");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored().at(0).amount, 1200.0);
    EXPECT_FALSE(Standing(kBudgetExpenseClass, food.storedId));

    NewEntry(kEntryKindExpense);
    form.SetCategory(food.objectId, false);
    Type(kFormAmount, L"25");
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Standing(kBudgetExpenseClass, food.storedId));
}

// Each refused save names its first failing check and writes nothing: no transaction, no payee,
// no recurrence.
TEST_F(TransactionFormTest, ARefusedSaveShowsItsMessageAndWritesNothing) {
    // Each case starts from a valid expense and breaks one or more things, so the message shown
    // identifies which check failed first.
    struct Case {
        const char* name;
        void (*spoil)(TransactionFormTest&);
        const wchar_t* message;
    } cases[] = {
        {"no currency", [](TransactionFormTest& t) { t.form.entry.currencyId = 0; },
         L"Please select transaction currency."},
        {"no currency wins over no account",
         [](TransactionFormTest& t) {
             t.form.entry.currencyId = 0;
             t.form.SetAccount(0, false, false);
             // Currency, account and amount are all broken here, yet only the currency message
             // appears, so currency is checked before the account and the amount.
             t.Type(kFormAmount, L"");
         },
         L"Please select transaction currency."},
        {"no wallet", [](TransactionFormTest& t) { t.form.entry.walletId = 0; }, L"Please select transaction wallet."},
        {"zero amount", [](TransactionFormTest& t) { t.Type(kFormAmount, L"0"); }, L"Please enter a non-zero amount."},
        {"empty amount", [](TransactionFormTest& t) { t.Type(kFormAmount, L""); }, L"Please enter a non-zero amount."},
        {"negative amount", [](TransactionFormTest& t) { t.Type(kFormAmount, L"-5"); },
         L"Transaction amount should be greater than zero."},
        {"no category", [](TransactionFormTest& t) { t.form.SetCategory(0, false); }, L"Please select a category."},
        {"no account", [](TransactionFormTest& t) { t.form.SetAccount(0, false, false); }, L"Please select an account."},
        {"all accounts", [](TransactionFormTest& t) { t.form.SetAccount(kAllAccountsId, false, false); },
         L"Please select an account."},
        {"deleted category",
         [](TransactionFormTest& t) { ASSERT_TRUE(g_DataManager.DeleteCategory(t.food.objectId, 0, true)); },
         L"Please select a category."},
        {"zero rate", [](TransactionFormTest& t) { t.Type(kFormRate, L"0"); }, L"Please enter a non-zero exchange rate."},
        {"incomplete split rows",
         [](TransactionFormTest& t) {
             // A split row with an amount but no category counts as unfilled. hasSplits = 1 makes
             // the form check that row.
             SplitRecord row;
             row.amount = 5.0;
             g_SplitsToSave.Add(row, false);
             t.form.entry.hasSplits = 1;
         },
         L"Please fill all split rows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEntry(kEntryKindExpense);
        form.SetCategory(food.objectId, false);
        Type(kFormPayee, L"Someone New");
        Type(kFormAmount, L"12.50");
        // A monthly recurrence is switched on before each spoil, so every refusal must also skip
        // creating the recurrence record, as checked below.
        g_RecurPeriod = kRecurMonthly;
        c.spoil(*this);
        // Answered with OK. The form still returns false, and the loop requires exactly one
        // message.
        const std::vector<std::wstring> messages = Refused();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(g_DataManager.payees.FindByName(L"Someone New"), nullptr);
        EXPECT_EQ(g_DataManager.recurrences.GetCount(), 0);
        // Only the "deleted category" case removes Food. It is added again so that later cases
        // still have a category to set; the other cases keep the same record.
        food = g_DataManager.categories.FindById(food.objectId) ? food : AddCategory(L"Food");
    }
}

// "Garden" matches no category, so the save offers to create it instead of storing the entry.
TEST_F(TransactionFormTest, ATypedCategoryNameAsksToCreateItAndStoresNothing) {
    NewEntry(kEntryKindExpense);
    Type(kFormCategory, L"Garden");
    Type(kFormAmount, L"3");
    Type(kFormPayee, L"Nursery");
    // Answered Cancel: one message, and resumeEntry stays 0.
    EXPECT_EQ(Refused(IDCANCEL).size(), 1u);
    EXPECT_EQ(g_DisplayState.resumeEntry, 0);

    // Answered OK: the save is still refused, but the display state keeps the typed name and the
    // entry kind with resumeEntry set to 1. No transaction or payee is written either way.
    const std::vector<std::wstring> messages = Refused();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], L"The category does not exist. Do you want to create a new category?");
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Category");
    EXPECT_EQ(g_DisplayState.resumeEntry, 1);
    EXPECT_EQ(std::wstring(g_DisplayState.pendingCategoryName.GetText()), L"Garden");
    EXPECT_EQ(g_DisplayState.pendingEntryKind, kEntryKindExpense);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(g_DataManager.payees.FindByName(L"Nursery"), nullptr);
}

TEST_F(TransactionFormTest, ALongPayeeNameIsStoredCutAndFoundAgain) {
    // Eighty characters, longer than kMaxPayeeName.
    const std::wstring longName(80, L'p');
    NewEntry(kEntryKindExpense);
    form.SetCategory(food.objectId, false);
    Type(kFormPayee, longName.c_str());
    Type(kFormAmount, L"1");
    ASSERT_TRUE(Save());
    // Both the payee table and the transaction's own payee text hold only the first kMaxPayeeName
    // characters.
    const std::wstring cut = longName.substr(0, kMaxPayeeName);
    const PayeeRecord* payee = g_DataManager.payees.FindByName(cut.c_str());
    ASSERT_NE(payee, nullptr);
    EXPECT_EQ(Stored().at(0).payeeObjectId, payee->objectId);
    EXPECT_EQ(std::wstring(Stored().at(0).payee.GetText()), cut);

    // The same long name again finds the payee instead of adding it once more.
    const int payees = g_DataManager.payees.GetCount();
    NewEntry(kEntryKindExpense);
    form.SetCategory(food.objectId, false);
    Type(kFormPayee, longName.c_str());
    Type(kFormAmount, L"2");
    ASSERT_TRUE(Save());
    EXPECT_EQ(g_DataManager.payees.GetCount(), payees);
}

TEST_F(TransactionFormTest, EditingReplacesTheStoredEntryAndShowsItsAmountUnsigned) {
    // Stored as -20 in Food, as an expense.
    TransactionRecord stored = Add(Transaction(checking, -20.0, Hours(2026, 12, 1), &food));
    Edit(stored.objectId);
    // Opened for editing, the entry shows 20.00 without a sign and is not yet marked modified.
    EXPECT_EQ(Shown(kFormAmount), L"20.00");
    EXPECT_EQ(Shown(kFormCategory), L"Food");
    EXPECT_FALSE(form.modified);
    Type(kFormAmount, L"30");
    ASSERT_TRUE(Save());
    std::vector<TransactionRecord> now = Stored();
    ASSERT_EQ(now.size(), 1u);
    // The typed 30 keeps the expense sign.
    EXPECT_EQ(now[0].amount, -30.0);
    EXPECT_TRUE(now[0].flags & 8);
    // The save stores a new record (new objectId, bit 8 set) in place of the old one. Only one
    // record remains, and the balance is -30, not -50.
    EXPECT_NE(now[0].objectId, stored.objectId);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -30.0);
}

// A stored amount opened and saved unchanged stays the same in every locale.
TEST_F(TransactionFormTest, AmountsSurviveARoundTripInEveryLocale) {
    // 4 locales times 3 amounts gives 12 rounds. Each round adds one more record.
    for (const wchar_t* locale : {L"en-US", L"en-GB", L"de-DE", L"fr-FR"}) {
        for (double amount : {100.0, 1234.56, 0.05}) {
            SCOPED_TRACE(std::wstring(locale) + L" " + std::to_wstring(amount));
            platform::test::SetLocale(locale);
            g_AppContext.ReadLocale();
            TransactionRecord euros = Transaction(checking, -amount, Hours(2026, 12, 1), &food);
            euros.currencyId = Eur();  // a rate converts between two currencies
            const TransactionRecord stored = Add(euros);
            Edit(stored.objectId);
            // The rate is set directly. The amount is left exactly as loaded, and must still be
            // stored as -amount whichever decimal mark and grouping the locale uses.
            form.SetRate(1.25, false);
            ASSERT_TRUE(Save());
            // After a save, form.entry.objectId names the record just written, not the one opened.
            const TransactionRecord* saved = g_DataManager.transactions.FindById(form.entry.objectId);
            ASSERT_NE(saved, nullptr);
            EXPECT_DOUBLE_EQ(saved->amount, -amount);
            EXPECT_DOUBLE_EQ(saved->rate, 1.25);
        }
    }
    // The locale is restored to en-US so that tests run afterwards see the format they expect.
    platform::test::SetLocale(L"en-US");
    g_AppContext.ReadLocale();
}

// A split entry's total, as the rows were entered, is stored with the sign of the entry's kind;
// the rows are stored as the split page hands them over, with that sign already.
TEST_F(TransactionFormTest, ASplitEntryIsStoredWithTheSignOfItsKind) {
    const CategoryRecord rent = AddCategory(L"Rent"), fuel = AddCategory(L"Fuel");
    struct Case {
        LONG kind;
        // The rows as the split page hands them over, already signed. The third case mixes signs:
        // -40 + 15 - 5 = -30.
        double rows[3];
        const wchar_t* total;
        double stored;
    } cases[] = {
        {kEntryKindExpense, {-10.0, -15.0, -5.0}, L"30.00", -30.0},
        {kEntryKindIncome, {10.0, 15.0, 5.0}, L"30.00", 30.0},
        {kEntryKindExpense, {-40.0, 15.0, -5.0}, L"30.00", -30.0},
    };
    // Records pile up across cases, so the expected balance is a running sum: -30, then 0, then
    // -30.
    double balance = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NewEntry(c.kind);
        const CategoryRecord* categories[] = {&food, &rent, &fuel};
        for (int i = 0; i < 3; ++i) {
            SplitRecord row;
            row.order = static_cast<DWORD>(i + 1);
            row.categoryId = categories[i]->storedId;
            row.amount = c.rows[i];
            // Each row goes to g_SplitsToSave, whose rows are stored on save, and to editSplits,
            // whose sum makes the total.
            g_SplitsToSave.Add(row, false);
            g_DataManager.editSplits.Add(row, false);
        }
        // As the screen takes the rows over on the split page's return.
        form.entry.hasSplits = 3;
        // EntrySign times the rows' sum gives the unsigned total. Expense rows -10, -15, -5 sum to
        // -30, the field shows 30.00, and the save stores -30.
        form.SetAmount(form.EntrySign() * g_DataManager.editSplits.SumAmounts(), false);
        // With splits present, category 0 shows "-- split --" instead of the "Please select a
        // category" refusal seen when there are no splits.
        form.SetCategory(0, false);
        EXPECT_EQ(Shown(kFormAmount), c.total);
        EXPECT_EQ(Shown(kFormCategory), L"-- split --");
        ASSERT_TRUE(Save());
        const TransactionRecord* saved = g_DataManager.transactions.FindById(form.entry.objectId);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->amount, c.stored);
        EXPECT_EQ(saved->hasSplits, 3u);
        SplitTable rows;
        // Rows are found by the saved record's storedId and keep their amounts as given, the +15
        // in the mixed case included.
        g_DataManager.allSplits.CollectForTransaction(saved->storedId, rows);
        ASSERT_EQ(rows.GetCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rows.GetAt(i)->amount, c.rows[i]);
        balance += c.stored;
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, balance);
    }
}

TEST_F(TransactionFormTest, AStoredSplitExpenseShowsItsTotalAsEntered) {
    NewEntry(kEntryKindExpense);
    SplitRecord row;
    row.order = 1;
    row.categoryId = food.storedId;
    row.amount = -12.5;
    g_SplitsToSave.Add(row, false);
    form.entry.hasSplits = 1;
    // The total is handed over unsigned. The expense kind stores it as -12.5, and reopening shows
    // 12.50 again.
    form.SetAmount(12.5, false);
    form.SetCategory(0, false);
    ASSERT_TRUE(Save());
    EXPECT_EQ(g_DataManager.transactions.FindById(form.entry.objectId)->amount, -12.5);
    Edit(form.entry.objectId);
    EXPECT_EQ(Shown(kFormAmount), L"12.50");
    EXPECT_EQ(Shown(kFormCategory), L"-- split --");
    EXPECT_EQ(g_SplitsToSave.GetCount(), 1);
}

// Recurring saves are tested with an AppPath string written into the current user's registry
// before anything else.
class RecurringEntryTest : public TransactionFormTest {
protected:
    void SetUp() override {
        TransactionFormTest::SetUp();
        CeRegKey key(1);
        key.Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", nullptr);
        key.SetString(L"AppPath", L"\\Program Files\\Orvik");
    }
    // A monthly expense of 50 dated `date`, saved.
    void SaveMonthly(DWORD date) {
        NewEntry(kEntryKindExpense);
        form.SetCategory(food.objectId, false);
        form.SetDate(date, false);
        Type(kFormAmount, L"50");
        g_RecurPeriod = kRecurMonthly;
        ASSERT_TRUE(Save());
    }
};

TEST_F(RecurringEntryTest, AMonthlyEntryGetsItsSeriesAndOneWakeupForTheNextOccurrence) {
    // Dated on the tenth at hour 9; the series' next occurrence falls a month later.
    SaveMonthly(Hours(2026, 12, 10, 9));
    ASSERT_EQ(g_DataManager.recurrences.GetCount(), 1);
    const RecurrenceRecord* series = g_DataManager.recurrences.GetAt(0);
    EXPECT_EQ(series->period, kRecurMonthly);
    EXPECT_EQ(Stored().at(0).recurrenceId, series->recurrenceId);
    std::vector<platform::TimedNotification> wakeups = platform::TimedNotifications();
    ASSERT_EQ(wakeups.size(), 1u);
    // There is one wakeup, carrying "cr_recur" as its arguments, set for the tenth of the
    // following month.
    EXPECT_EQ(wakeups[0].arguments, L"cr_recur");
    EXPECT_EQ(wakeups[0].start.wMonth, 1);
    EXPECT_EQ(wakeups[0].start.wDay, 10);

    // A second save replaces the wakeup instead of adding one.
    SaveMonthly(Hours(2026, 12, 12, 9));
    // A second series dated the twelfth still leaves one wakeup, and it stays on the tenth: the
    // earlier of the two series' next dates.
    ASSERT_EQ(platform::TimedNotifications().size(), 1u);
    EXPECT_EQ(platform::TimedNotifications()[0].start.wDay, 10);

    // When the clock passes the date, the run that the wakeup starts enters the occurrence.
    platform::test::SetLocalTime(2027, 1, 10, 10, 0, 0);
    g_DataManager.CreateDueRecurringTransactions();
    int january = 0;
    for (const TransactionRecord& t : Stored())
        if (t.date >= Hours(2027, 1, 10) && t.date < Hours(2027, 1, 11)) ++january;
    EXPECT_EQ(january, 1);
}

TEST_F(RecurringEntryTest, SwitchingTheRecurrenceOffStopsTheSeries) {
    SaveMonthly(Hours(2026, 12, 10, 9));
    // After a recurring save, g_RecurrenceId holds the new series' id.
    const DWORD series = g_RecurrenceId;
    Edit(form.entry.objectId);
    // Opening the entry restores the series' period into g_RecurPeriod.
    EXPECT_EQ(g_RecurPeriod, kRecurMonthly);
    g_RecurPeriod = kRecurNone;
    ASSERT_TRUE(Save());
    // Switching the recurrence off keeps the series record and sets its period to none, rather
    // than deleting it or adding a new one.
    EXPECT_EQ(g_DataManager.recurrences.FindByRecurrenceId(series)->period, kRecurNone);
    EXPECT_EQ(g_DataManager.recurrences.GetCount(), 1);
}

TEST_F(TransactionFormTest, OnlyAFormInTemplateModeStoresATemplate) {
    // -1, 0 and 1: only a positive mode stores templateKind 1, and the other two store 0.
    for (LONG flag : {-1L, 0L, 1L}) {
        NewEntry(kEntryKindExpense);
        form.SetTemplateMode(flag);
        form.SetCategory(food.objectId, false);
        Type(kFormAmount, L"4");
        ASSERT_TRUE(Save());
        EXPECT_EQ(g_DataManager.transactions.FindById(form.entry.objectId)->templateKind, flag > 0 ? 1 : 0) << flag;
    }
}

TEST_F(TransactionFormTest, TheChequeReferenceFollowsTheAccountsHighestNumber) {
    // Of "101", "ATM" and "99", the highest number is 101, so cheque reference type 1 suggests
    // 102. Reference type 3 shows "-None-".
    for (const wchar_t* number : {L"101", L"ATM", L"99"}) {
        TransactionRecord t = Transaction(checking, -1.0, Hours(2026, 12, 1), &food);
        t.number = number;
        Add(t);
    }
    NewEntry(kEntryKindExpense);
    form.SetRefType(1, false);
    EXPECT_EQ(Shown(kFormRef), L"102");
    form.SetRefType(3, false);
    EXPECT_EQ(Shown(kFormRef), L"-None-");

    // With no account there is nothing to number from: asking for a cheque number shows one
    // message and leaves "-None-".
    form.SetAccount(0, false, false);
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);  // the one message it shows
    form.SetRefType(1, false);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please select an account.");
    EXPECT_EQ(Shown(kFormRef), L"-None-");
}

TEST_F(TransactionFormTest, TheLayoutFollowsTheOrientation) {
    // Portrait layout: the payee field ends 32 pixels short of the work area's width.
    EXPECT_EQ(form.GetChild(kFormAmountLabel)->bounds, CeRect(0, 89, 56, 105));
    EXPECT_EQ(form.GetChild(kFormPayee)->frameRect, CeRect(60, 4, g_WorkAreaWidth - 32, 20));
    const int width = g_WorkAreaWidth, height = g_WorkAreaHeight;
    g_WorkAreaWidth = 320;
    g_WorkAreaHeight = 214;
    form.SetChildCount(kFormChildCount, false);
    // At 320 by 214, the amount label moves right, to x = 140.
    EXPECT_EQ(form.GetChild(kFormAmountLabel)->bounds, CeRect(140, 72, 196, 88));
    EXPECT_EQ(form.GetChild(kFormStatusLabel)->bounds.top, 89);
    // The globals are restored for later tests. This form is not laid out again, as it is
    // discarded with the test.
    g_WorkAreaWidth = width;
    g_WorkAreaHeight = height;
}

}  // namespace
