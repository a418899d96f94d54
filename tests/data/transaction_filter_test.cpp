// The transaction filter: each test bit and their combinations, as a table of cases.
#include "data/data_test.h"

#include <data/TransactionFilter.h>

namespace {

using TransactionFilterTest = DataTest;

// This is a plain entry that the filter tests can alter field by field. Its object id is nonzero,
// its rate is 1.0 and its date defaults to 100, which is the start of the filter's range below.
TransactionRecord Record(CEOID account, double amount, DWORD date = 100) {
    TransactionRecord t;
    t.objectId = 1;
    t.accountObjectId = account;
    t.amount = amount;
    t.rate = 1.0;
    t.date = date;
    // Every record gets these flags except other, which clears them to 0.
    t.flags = 0x20;
    return t;
}

}  // namespace

TEST_F(TransactionFilterTest, EachTestPassesAndFailsAsItsBitSays) {
    // Income has amount 0 and transfer has transfer account 6. noAccount has account 0. Other
    // differs from plain in every field a test reads: account 7, category 9, payee 11, cleared,
    // flags 0 and template kind 1.
    TransactionRecord plain = Record(5, -10);
    TransactionRecord income = Record(5, 0);
    TransactionRecord transfer = Record(5, -3);
    transfer.transferAccountObjectId = 6;
    TransactionRecord noAccount = Record(0, 4);
    TransactionRecord other = Record(7, 4);
    other.categoryObjectId = 9;
    other.payeeObjectId = 11;
    other.state = kStateCleared;
    other.flags = 0;
    other.templateKind = 1;
    // This record sits on the range's end date of 200 and, as its case expects, fails the date
    // test.
    TransactionRecord atEnd = Record(5, 1, 200);

    struct Case {
        const char* name;
        DWORD tests;
        const TransactionRecord& record;
        bool passes;
    } cases[] = {
        {"no test", 0, other, true},
        {"account equal", FilterAccount, plain, true},
        {"account other", FilterAccount, other, false},
        {"account or none: none", FilterAccount | FilterAccountOrNone, noAccount, true},
        {"account or none: other", FilterAccount | FilterAccountOrNone, other, false},
        {"or none alone tests nothing", FilterAccountOrNone, other, true},
        {"is transfer", FilterIsTransfer, transfer, true},
        {"is transfer: plain", FilterIsTransfer, plain, false},
        {"transfer and not transfer", FilterIsTransfer | FilterNotTransfer, transfer, false},
        {"not transfer", FilterNotTransfer, plain, true},
        {"transfer account", FilterTransferAccount, transfer, true},
        {"transfer account: plain", FilterTransferAccount, plain, false},
        {"category", FilterCategory, other, true},
        {"category: plain", FilterCategory, plain, false},
        {"payee", FilterPayee, other, true},
        {"status equal", FilterStatusEqual, plain, true},
        {"status equal: cleared", FilterStatusEqual, other, false},
        {"status different", FilterStatusDifferent, other, true},
        {"both status tests test nothing", FilterStatusEqual | FilterStatusDifferent, other, true},
        {"flags", FilterFlags, plain, true},
        {"flags 0 fail every mask", FilterFlags, other, false},
        {"date inside", FilterDate, plain, true},
        {"date at the end", FilterDate, atEnd, false},
        {"kind 0: ordinary", FilterKind, plain, true},
        {"kind 0: template", FilterKind, other, false},
        {"income at 0", FilterIncome, income, true},
        {"income: expense", FilterIncome, plain, false},
        {"expense", FilterExpense, plain, true},
        {"income and expense", FilterIncome | FilterExpense, plain, false},
    };
    // Every case uses a fresh filter with the same targets: account 5, transfer account 6,
    // category 9, payee 11 and dates 100 to 200. Only the test bits change from case to case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionFilter filter;
        filter.tests = c.tests;
        filter.accountObjectId = 5;
        filter.transferAccountObjectId = 6;
        filter.categoryObjectId = 9;
        filter.payeeObjectId = 11;
        filter.dateFrom = 100;
        filter.dateTo = 200;
        EXPECT_EQ(filter.Matches(c.record), c.passes);
    }
}

TEST_F(TransactionFilterTest, AnEmptyDateRangePassesNothing) {
    TransactionFilter filter;
    filter.tests = FilterDate;
    // When the start and end dates are equal, not even an entry on that date passes, because the
    // end date is excluded.
    filter.dateFrom = filter.dateTo = 100;
    EXPECT_FALSE(filter.Matches(Record(5, 1, 100)));
}

TEST_F(TransactionFilterTest, AResetFilterPassesEverythingAndAssignCopiesAll) {
    TransactionFilter filter;
    filter.tests = FilterWallet | FilterDate;
    filter.dateTo = 7;
    filter.status = 'X';
    TransactionFilter copy;
    // Assign copies every field that is read here: the test bits, the end date and the status.
    copy.Assign(filter);
    EXPECT_EQ(copy.tests, filter.tests);
    EXPECT_EQ(copy.dateTo, 7u);
    EXPECT_EQ(copy.status, 'X');
    // Reset sets the status back to 'P' and the flag mask to all ones, so the default entry
    // passes.
    filter.Reset();
    EXPECT_EQ(filter.status, 'P');
    EXPECT_EQ(filter.flagMask, 0xFFFFFFFFu);
    TransactionRecord empty;
    EXPECT_TRUE(filter.Matches(empty)) << "empty entries pass a filter without tests";
}

TEST_F(TransactionFilterTest, TheWalletTestLooksUpTheTransactionsWallet) {
    WalletRecord second;
    second.name = L"Second";
    ASSERT_TRUE(g_DataManager.AddWallet(second, false, true));
    // The filter holds a wallet's object id and the entry holds a stored id. Matches has to find
    // the wallet to compare them.
    WalletRecord* first = g_DataManager.wallets.FindByStoredId(DefaultWallet());
    TransactionRecord t = Record(5, 1);
    t.walletId = first->storedId;
    TransactionRecord unknown = Record(5, 1);
    unknown.walletId = 999;

    TransactionFilter filter;
    filter.tests = FilterWallet;
    // Both 0 and kAllWalletsId pass any wallet, even a stored id that no wallet has.
    for (CEOID any : {CEOID{0}, kAllWalletsId}) {
        filter.walletObjectId = any;
        EXPECT_TRUE(filter.Matches(unknown));
    }
    filter.walletObjectId = first->objectId;
    EXPECT_TRUE(filter.Matches(t));
    // An unknown wallet id fails once a real wallet is asked for.
    EXPECT_FALSE(filter.Matches(unknown));
    filter.walletObjectId = second.objectId;
    EXPECT_FALSE(filter.Matches(t));
}

TEST_F(TransactionFilterTest, TheListFillsItsViewWithTheMatchingEntries) {
    AccountRecord account = AddAccount(L"Checking");
    Add(Transaction(account, -5, Hours(2026, 1, 1)));
    Add(Transaction(account, 5, Hours(2026, 1, 2)));
    Add(Transaction(account, -6, Hours(2026, 1, 3)));
    TransactionFilter expenses;
    // With these test bits and the account, the test expects only the two negative amounts to
    // pass.
    expenses.tests = 0x2D00 | FilterAccount;
    expenses.accountObjectId = account.objectId;
    TransactionList& list = g_DataManager.transactions;
    // FilterByMatch returns the number of entries in the filtered view. That view lists the later
    // entry (-6) before the earlier one (-5).
    ASSERT_EQ(list.FilterByMatch(expenses), 2);
    EXPECT_EQ(list.GetFilteredAt(0)->amount, -6.0);
    EXPECT_EQ(list.GetFilteredAt(1)->amount, -5.0);
}
