// The transfer form: what it shows for a new and a stored transfer, and the pair of records a
// save stores or the message it refuses with.
#include "lists_fixture.h"

#include <screens/accounts/EntryState.h>
#include <screens/accounts/TransferForm.h>

#include <app/AppContext.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/notify.h>
#include <platform/test/clock.h>
#include <platform/test/modal.h>

#include <string>
#include <vector>

namespace {

// One message shared by the unreadable amount case and the unreadable rate case.
constexpr const wchar_t* kNotAnAmount =
    L"This is not an amount. Please type digits, with the decimal mark and the thousands separators this device uses.";

// Fixture with two accounts, Checking and Savings, and a TransferForm laid out in a fixed text
// rectangle.
class TransferFormTest : public lists_test::ListsTest {
public:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        g_AppContext.ReadLocale();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        form.textRect = CeRect(0, 0, 232, 162);
        form.SetChildCount(kTransferChildCount, true);
    }
    // A new transfer as the screen starts one, from `from` to `to`.
    void NewTransfer(const AccountRecord& from, const AccountRecord& to) {
        form.SetTemplateMode(0);
        form.Load(0);
        form.SetFromAccount(from.objectId, true, false);
        form.SetToAccount(to.objectId, true, false);
        // The rate is updated after both accounts are set, so it reflects the pair's currencies:
        // USD to EUR shows 0.8 in the currency test.
        form.UpdateRate();
    }
    void Type(int child, const wchar_t* text) { form.SetChildText(child, CeString(text)); }
    std::wstring Shown(int child) const { return form.ChildText(child).GetText(); }
    bool Save() {
        platform::test::ClearMessageBoxes();
        const bool saved = form.ValidateAndSave();
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
        return saved;
    }
    // Returns the first record on that account, skipping any whose objectId is 0.
    static const TransactionRecord* On(const AccountRecord& account) {
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
            if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
                t->objectId && t->accountObjectId == account.objectId)
                return t;
        return nullptr;
    }
    static double Balance(const AccountRecord& account) { return g_DataManager.accounts.FindById(account.objectId)->sumAll; }

    AccountRecord checking, savings;
    TransferForm form;
};

TEST_F(TransferFormTest, ANewTransferShowsTodayTheRefTransferAndRateOne) {
    form.Load(0);
    EXPECT_EQ(Shown(kTransferDate), L"12/14/26");
    EXPECT_EQ(Shown(kTransferRef), L"Transfer");
    EXPECT_EQ(Shown(kTransferStatus), L"Pending");
    EXPECT_EQ(Shown(kTransferAmount), L"0.00");
    EXPECT_EQ(Shown(kTransferRate), L"1");
    EXPECT_EQ(Shown(kTransferFrom), L"");
    EXPECT_EQ(Shown(kTransferFromLabel), L"From:");

    // The all-accounts id is not kept as a From account, so the form reports 0 instead.
    form.SetFromAccount(kAllAccountsId, true, false);
    EXPECT_EQ(form.GetFromAccount(), 0u);
}

// Typed with either sign, a transfer moves the money from From to To; the record typed lies on
// the account its sign names and the data manager writes its partner.
TEST_F(TransferFormTest, ATransferStoresALinkedPairWhicheverSignIsTyped) {
    const struct {
        const wchar_t* typed;
        bool mainOnTo;
    } cases[] = {{L"100", true}, {L"-100", false}};
    double moved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        NewTransfer(checking, savings);
        Type(kTransferAmount, c.typed);
        Type(kTransferPayee, L"Myself");
        ASSERT_TRUE(Save());
        moved += 100;
        const TransactionRecord* main = g_DataManager.transactions.FindById(form.record.objectId);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->accountObjectId, c.mainOnTo ? savings.objectId : checking.objectId);
        EXPECT_TRUE(main->flags & 32);
        const TransactionRecord* partner = g_DataManager.transactions.FindById(main->partnerObjectId);
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->partnerObjectId, main->objectId);
        EXPECT_EQ(partner->amount, -main->amount);
        EXPECT_EQ(g_DisplayState.currentTransactionId, main->objectId);
        // Both cases move 100 the same way, so after two saves Checking is at -200 and Savings at
        // 200.
        EXPECT_DOUBLE_EQ(Balance(checking), -moved);
        EXPECT_DOUBLE_EQ(Balance(savings), moved);
    }
    EXPECT_NE(g_DataManager.payees.FindByName(L"Myself"), nullptr);
}

TEST_F(TransferFormTest, ATransferBetweenTwoCurrenciesCarriesTheRateOnBothSides) {
    const AccountRecord euros = AddAccount(L"Euro Savings", L"Bank", Eur());
    ExchangeRateTable rates;
    // One USD is 0.8 EUR, so 100 taken from Checking arrives as 80 on the euro account, and both
    // records carry the rate 0.8.
    rates.Append(Rate(Usd(), 1.0, Eur(), 0.8));
    ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));
    NewTransfer(checking, euros);
    EXPECT_EQ(Shown(kTransferRate), L"0.8");
    EXPECT_EQ(Shown(kTransferFromCurrency), L"USD");
    EXPECT_EQ(Shown(kTransferToCurrency), L"EUR");
    Type(kTransferAmount, L"100");
    ASSERT_TRUE(Save());
    ASSERT_EQ(Stored().size(), 2u);
    for (const TransactionRecord& side : Stored()) EXPECT_DOUBLE_EQ(side.rate, 0.8);
    EXPECT_DOUBLE_EQ(Balance(checking), -100.0);
    EXPECT_DOUBLE_EQ(Balance(euros), 80.0);
}

TEST_F(TransferFormTest, EitherSideOpensWithTheSameFromAndToAndAnUnsignedAmount) {
    NewTransfer(checking, savings);
    Type(kTransferAmount, L"100");
    ASSERT_TRUE(Save());
    // The typed 100 was positive, so the record typed lies on Savings and its partner on Checking.
    const TransactionRecord main = *On(savings);
    const TransactionRecord partner = *On(checking);
    for (CEOID side : {main.objectId, partner.objectId}) {
        form.Load(side);
        EXPECT_EQ(Shown(kTransferFrom), L"Checking");
        EXPECT_EQ(Shown(kTransferTo), L"Savings");
        EXPECT_EQ(Shown(kTransferAmount), L"100.00");
    }

    // Saving the opened side again replaces the pair.
    Type(kTransferAmount, L"40");
    ASSERT_TRUE(Save());
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(g_DataManager.transactions.FindById(main.objectId), nullptr);
    EXPECT_TRUE(g_DataManager.transactions.FindById(form.record.objectId)->flags & 8);
    EXPECT_DOUBLE_EQ(Balance(checking), -40.0);
    EXPECT_DOUBLE_EQ(Balance(savings), 40.0);
}

// A refused transfer names its first failing check and writes nothing: no side, no payee, no
// recurrence.
TEST_F(TransferFormTest, ARefusedTransferShowsItsMessageAndWritesNothing) {
    // Each case starts from a valid transfer of 25 and breaks one thing. An empty rate counts as
    // zero, while "1,5" is refused as unreadable.
    struct Case {
        const char* name;
        void (*spoil)(TransferFormTest&);
        const wchar_t* message;
    } cases[] = {
        {"no from currency", [](TransferFormTest& t) { t.form.record.currencyId = 0; },
         L"Please select transfer \"from\" currency."},
        {"no from wallet", [](TransferFormTest& t) { t.form.record.walletId = 0; },
         L"Please select transfer \"from\" wallet."},
        {"no to currency", [](TransferFormTest& t) { t.form.record.transferCurrencyId = 0; },
         L"Please select transfer \"to\" currency."},
        {"no to wallet", [](TransferFormTest& t) { t.form.record.transferWalletId = 0; },
         L"Please select transfer \"to\" wallet."},
        {"no from account", [](TransferFormTest& t) { t.form.SetFromAccount(0, false, false); },
         L"Please select from account."},
        {"all accounts as from", [](TransferFormTest& t) { t.form.SetFromAccount(kAllAccountsId, false, false); },
         L"Please select from account."},
        {"no to account", [](TransferFormTest& t) { t.form.SetToAccount(0, false, false); },
         L"Please select to account."},
        {"a deleted to account",
         [](TransferFormTest& t) { ASSERT_TRUE(g_DataManager.DeleteAccount(t.savings.objectId, true)); },
         L"Please select to account."},
        {"zero amount", [](TransferFormTest& t) { t.Type(kTransferAmount, L"0"); }, L"Please enter a non-zero amount."},
        {"unreadable amount", [](TransferFormTest& t) { t.Type(kTransferAmount, L"abc"); }, kNotAnAmount},
        {"unreadable rate", [](TransferFormTest& t) { t.Type(kTransferRate, L"1,5"); }, kNotAnAmount},
        {"zero rate", [](TransferFormTest& t) { t.Type(kTransferRate, L""); }, L"Please enter a non-zero exchange rate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewTransfer(checking, savings);
        Type(kTransferAmount, L"25");
        Type(kTransferPayee, L"Somebody New");
        g_RecurPeriod = kRecurMonthly;
        c.spoil(*this);
        platform::test::ClearMessageBoxes();
        // OK is queued before the save because the message box is modal and takes the queued
        // answer when it appears.
        platform::test::AnswerMessageBox(IDOK);
        EXPECT_FALSE(form.ValidateAndSave());
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(g_DataManager.payees.FindByName(L"Somebody New"), nullptr);
        EXPECT_EQ(g_DataManager.recurrences.GetCount(), 0);
        // Only the deleted-account case removes Savings; it is added again so that later cases
        // have a To account.
        if (!g_DataManager.accounts.FindById(savings.objectId)) savings = AddAccount(L"Savings");
    }
}

TEST_F(TransferFormTest, AMonthlyTransferEntersBothSidesOfEachOccurrence) {
    // The same registry setup as RecurringEntryTest, done inline here.
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", nullptr);
    key.SetString(L"AppPath", L"\\Program Files\\Orvik");
    NewTransfer(checking, savings);
    // Dated on the first at hour 9, so the wakeup falls on the first of the next month.
    form.SetDate(Hours(2026, 12, 1, 9), false);
    Type(kTransferAmount, L"50");
    g_RecurPeriod = kRecurMonthly;
    ASSERT_TRUE(Save());
    ASSERT_EQ(platform::TimedNotifications().size(), 1u);
    EXPECT_EQ(platform::TimedNotifications()[0].start.wMonth, 1);

    // With the clock a day past the occurrence, the run enters one linked pair dated the first.
    // Balances then reflect 50 moved twice: -100 and 100.
    platform::test::SetLocalTime(2027, 1, 2, 10, 0, 0);
    g_DataManager.CreateDueRecurringTransactions();
    std::vector<TransactionRecord> january;
    for (const TransactionRecord& t : Stored())
        if (t.date >= Hours(2027, 1, 1) && t.date < Hours(2027, 1, 2)) january.push_back(t);
    ASSERT_EQ(january.size(), 2u);
    // The two new records point at each other and carry opposite amounts, like a pair saved from
    // the form.
    EXPECT_EQ(january[0].partnerObjectId, january[1].objectId);
    EXPECT_EQ(january[0].amount, -january[1].amount);
    EXPECT_DOUBLE_EQ(Balance(checking), -100.0);
    EXPECT_DOUBLE_EQ(Balance(savings), 100.0);
}

TEST_F(TransferFormTest, TheLandscapeLayoutPutsPayeeBesideFrom) {
    const int width = g_WorkAreaWidth, height = g_WorkAreaHeight;
    g_WorkAreaWidth = 320;
    g_WorkAreaHeight = 214;
    // Landscape layout: the payee label sits beside From at x = 140, and From's frame ends at 320
    // - 192 = 128.
    form.SetChildCount(kTransferChildCount, false);
    EXPECT_EQ(form.GetChild(kTransferPayeeLabel)->bounds, CeRect(140, 4, 196, 20));
    EXPECT_EQ(form.GetChild(kTransferFrom)->frameRect, CeRect(60, 4, 320 - 192, 20));
    g_WorkAreaWidth = width;
    g_WorkAreaHeight = height;
    // Restoring the size and laying the form out again puts the payee label back at x = 0, on a
    // row of its own.
    form.SetChildCount(kTransferChildCount, false);
    EXPECT_EQ(form.GetChild(kTransferPayeeLabel)->bounds, CeRect(0, 4, 56, 20));
}

}  // namespace
