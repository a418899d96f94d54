// Accepting staged rows: the checks before the question, the rows stored with their split
// rows, the register cleared for the same dates, a failed write taken back.
#include "screens/reports/qif_fixtures.h"
#include "screens/reports/qif_test.h"

namespace {

using QifAcceptTest = QifTest;

// Each refusal is brought about by one faulty input while the rest stay valid, so the result names
// that one cause; nothing is staged yet, so the first call refuses Checking even with a full
// choice.
TEST_F(QifAcceptTest, EachCheckNamesItsMessageBeforeAnythingIsAsked) {
    const AccountRecord checking = AddAccount(L"Checking");
    QifImportChoice none;
    QifImportChoice walletOnly = Choice();
    walletOnly.currencyId = walletOnly.currencyObjectId = 0;
    EXPECT_EQ(QifAcceptCheck::NothingToImport, g_QifEngine.CheckAccept(checking.objectId, Choice()));

    SetDateOrder(2);
    // Every test that reads kSingleAccount sets date order 2 just before reading it.
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());
    // Rows without account: all accounts cannot take them.
    EXPECT_EQ(QifAcceptCheck::NoAccount, g_QifEngine.CheckAccept(kAllAccountsId, Choice()));
    // Account 0 is refused with the same NoAccount as the all-accounts id.
    EXPECT_EQ(QifAcceptCheck::NoAccount, g_QifEngine.CheckAccept(0, Choice()));
    // A default-built choice fails on the wallet; walletOnly keeps Choice()'s wallet but zeroes
    // both currency ids, so it passes the wallet check and fails the currency check.
    EXPECT_EQ(QifAcceptCheck::NoWallet, g_QifEngine.CheckAccept(checking.objectId, none));
    EXPECT_EQ(QifAcceptCheck::NoCurrency, g_QifEngine.CheckAccept(checking.objectId, walletOnly));
    EXPECT_EQ(QifAcceptCheck::Ready, g_QifEngine.CheckAccept(checking.objectId, Choice()));

    // The snapshot taken before is compared after a refused AcceptRows: a failed check changes
    // nothing stored, even with clear mode All.
    const std::wstring before = Snapshot();
    EXPECT_FALSE(g_QifEngine.AcceptRows(kAllAccountsId, Choice(), QifClearMode::All).ok);
    EXPECT_EQ(before, Snapshot());
}

TEST_F(QifAcceptTest, RowsAreStoredIntoTheChosenAccountWithTheirSplits) {
    const AccountRecord checking = AddAccount(L"Checking");
    SetDateOrder(2);
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());
    const QifImportChoice eur = Choice(L"EUR");
    // QifClearMode::None leaves the account's existing register alone, so only the four staged
    // rows land in Checking.
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(checking.objectId, eur, QifClearMode::None);
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(4, accepted.stored);
    EXPECT_TRUE(Staged().empty());

    // What the databases hold, read afresh.
    g_DataManager.Reload(true, false);
    // Reload(true, false) rereads the data, so the balance and flags come from what was written,
    // not from memory.
    EXPECT_NEAR(1084.33, Balance(checking), 0.001);  // worked out in the fixture
    const TransactionRecord* market = nullptr;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
        // Entries with object id 0 are skipped here and in the later loops.
        if (t.objectId == 0) continue;
        EXPECT_EQ(kQifImported, t.flags);
        EXPECT_EQ(eur.currencyId, t.currencyId);
        EXPECT_EQ(eur.walletId, t.walletId);
        EXPECT_DOUBLE_EQ(1.0, t.rate);
        if (t.payee.IsEqual(L"Market")) market = &t;
    }
    ASSERT_TRUE(market);
    // hasSplits holds the split count; the splits are looked up by the stored id, the first is
    // -80.00 and all three sum to -120.00.
    EXPECT_EQ(3u, market->hasSplits);
    SplitTable splits;
    g_DataManager.allSplits.CollectForTransaction(market->storedId, splits);
    ASSERT_EQ(3, splits.GetCount());
    EXPECT_DOUBLE_EQ(-80.0, splits.GetAt(0)->amount);
    EXPECT_DOUBLE_EQ(-120.0, splits.SumAmounts());
}

TEST_F(QifAcceptTest, AllAccountsTakeEachRowIntoItsOwnAndLinkTheTransfer) {
    const QifReadResult read = Read(qif_fixtures::kWholeFile);
    ASSERT_TRUE(read.Ok());
    const QifImportChoice choice = Choice();
    // With all accounts chosen, each row goes to the account it was read under, and the accounts
    // created by the read take the choice's wallet and currency.
    ASSERT_TRUE(g_QifEngine.AcceptRows(kAllAccountsId, choice, QifClearMode::None).ok);
    g_DataManager.Reload(true, false);
    AccountList& accounts = g_DataManager.accounts;
    // Balances worked out in the fixture.
    EXPECT_NEAR(1780.0, Balance(*accounts.FindByName(L"Checking")), 0.001);
    EXPECT_NEAR(500.0, Balance(*accounts.FindByName(L"Savings")), 0.001);
    EXPECT_NEAR(100.0, Balance(*accounts.FindByName(L"Brokerage")), 0.001);
    // The accounts the read created were given the chosen wallet and currency, in the database.
    for (const wchar_t* name : {L"Checking", L"Savings", L"Brokerage"}) {
        EXPECT_EQ(choice.walletId, accounts.FindByName(name)->walletId) << name;
        EXPECT_EQ(choice.currencyId, accounts.FindByName(name)->currencyId) << name;
    }
    // Both halves of the transfer name each other.
    int linked = 0;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
        // Only transfer rows are counted; 2 means the transfer was stored as two halves, each with
        // a partner set.
        if (t.objectId != 0 && t.transferAccountId != 0) {
            EXPECT_NE(0u, t.partnerObjectId) << t.payee.GetText();
            ++linked;
        }
    }
    EXPECT_EQ(2, linked);
}

TEST_F(QifAcceptTest, RowsOfAnotherAccountStayStaged) {
    ASSERT_TRUE(Read(qif_fixtures::kWholeFile).Ok());
    const AccountRecord savings = *g_DataManager.accounts.FindByName(L"Savings");
    // One account chosen from the whole file: its single row is stored and the other six stay
    // staged for later.
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(savings.objectId, Choice(), QifClearMode::None);
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(1, accepted.stored);
    EXPECT_EQ(6u, Staged().size());
    EXPECT_NEAR(500.0, Balance(savings), 0.001);
}

TEST_F(QifAcceptTest, ClearingDeletesTheRegisterOfTheImportedDatesOnly) {
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord savings = AddAccount(L"Savings");
    // The imported dates run from 5 to 31 January 2003.
    const TransactionRecord before = AddTransaction(checking, -1.0, Hours(2003, 1, 4), kQifImported);
    const TransactionRecord inside = AddTransaction(checking, -2.0, Hours(2003, 1, 10), kQifImported);
    const TransactionRecord changed = AddTransaction(checking, -4.0, Hours(2003, 1, 31), kQifChanged);
    const TransactionRecord exported = AddTransaction(checking, -8.0, Hours(2003, 1, 20), kQifExported);
    const TransactionRecord other = AddTransaction(savings, -16.0, Hours(2003, 1, 10), kQifImported);
    const TransactionRecord transfer = AddTransaction(checking, -32.0, Hours(2003, 1, 12), kQifCreated, &savings);
    SetDateOrder(2);
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());

    DWORD first = 0;
    DWORD last = 0;
    // The range spans the dates of the rows staged for that account, given in the same hours as
    // Hours().
    ASSERT_TRUE(g_QifEngine.ComputeImportRange(checking.objectId, first, last));
    EXPECT_EQ(Hours(2003, 1, 5), first);
    EXPECT_EQ(Hours(2003, 1, 31), last);
    // True because of changed, which falls on 31 January, the last day of the range.
    EXPECT_TRUE(g_QifEngine.HasChangedInRange(checking.objectId));

    const QifAcceptResult accepted = g_QifEngine.AcceptRows(checking.objectId, Choice(), QifClearMode::KeepChanged);
    ASSERT_TRUE(accepted.ok);
    // KeepChanged spares changed; before is out of range, other is in another account and
    // transfer's flag is kQifCreated, so just inside and exported are deleted.
    EXPECT_EQ(2, accepted.cleared);  // inside and exported
    g_DataManager.Reload(true, false);
    TransactionList& list = g_DataManager.transactions;
    EXPECT_TRUE(list.FindByStoredId(before.storedId));
    EXPECT_FALSE(list.FindByStoredId(inside.storedId));
    EXPECT_TRUE(list.FindByStoredId(changed.storedId));
    EXPECT_FALSE(list.FindByStoredId(exported.storedId));
    EXPECT_TRUE(list.FindByStoredId(other.storedId));
    // -1 + -4 kept, -32 the kept transfer side, + 1,084.33 imported.
    EXPECT_NEAR(-1.0 - 4.0 - 32.0 + 1084.33, Balance(checking), 0.001);
    // Savings keeps its own -16 and the +32 half of the kept transfer: 16.
    EXPECT_NEAR(-16.0 + 32.0, Balance(savings), 0.001);
}

TEST_F(QifAcceptTest, ClearingOneAccountDeletesOnlyItsSideAndTheOtherSideLinksToTheImportedHalf) {
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord savings = AddAccount(L"Savings");
    // Adding a transfer stores both halves, and the sent half carries the Savings half's object id
    // as its partner.
    const TransactionRecord sent = AddTransaction(checking, -500.0, Hours(2004, 2, 3), kQifCreated, &savings);
    ASSERT_NE(0u, sent.partnerObjectId);
    // The same transfer comes back from Checking's export of another program.
    ASSERT_TRUE(Read("!Type:Bank\nD03/02/2004\nT-500.00\nPTo savings\nL[Savings]\n^\n").Ok());
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(checking.objectId, Choice(), QifClearMode::All);
    ASSERT_TRUE(accepted.ok);
    // Only Checking's side of the earlier transfer is cleared; the Savings half survives and is
    // relinked to the newly imported Checking row.
    EXPECT_EQ(1, accepted.cleared);
    g_DataManager.Reload(true, false);
    EXPECT_NEAR(-500.0, Balance(checking), 0.001);
    EXPECT_NEAR(500.0, Balance(savings), 0.001);  // Savings' side stays
    const TransactionRecord* kept = nullptr;
    const TransactionRecord* imported = nullptr;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
        if (t.objectId == 0) continue;
        if (t.accountObjectId == savings.objectId) kept = &t;
        if (t.accountObjectId == checking.objectId) imported = &t;
    }
    ASSERT_TRUE(kept && imported);
    // The kept half keeps its object id, while both partner ids now point at the other half's
    // stored id.
    EXPECT_EQ(sent.partnerObjectId, kept->objectId);
    EXPECT_EQ(imported->storedId, kept->partnerId);
    EXPECT_EQ(kept->storedId, imported->partnerId);
}

TEST_F(QifAcceptTest, AFailedWriteTakesBackTheRowsAndLeavesAllElse) {
    const AccountRecord checking = AddAccount(L"Checking");
    AddTransaction(checking, -2.0, Hours(2003, 1, 10), kQifImported);
    SetDateOrder(2);
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());
    const std::wstring before = Snapshot();
    // Two rows are written, the third is refused.
    RefuseInsertsAfter(2);
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(checking.objectId, Choice(), QifClearMode::All);
    RefuseWrites(false);
    EXPECT_FALSE(accepted.ok);
    // Two rows were already written and mode All would have cleared the -2.0 row, yet the snapshot
    // is unchanged: all of it is taken back.
    EXPECT_EQ(before, Snapshot());
    EXPECT_EQ(4u, Staged().size());
    g_DataManager.Reload(true, false);
    EXPECT_NEAR(-2.0, Balance(checking), 0.001);
    // Nothing is lost for a second try.
    ASSERT_TRUE(g_QifEngine.AcceptRows(checking.objectId, Choice(), QifClearMode::All).ok);
    // This time All clears the -2.0 row of 10 January, which lies in the range, leaving just the
    // 1,084.33 imported.
    EXPECT_NEAR(1084.33, Balance(checking), 0.001);
}

TEST_F(QifAcceptTest, ADeletedRowIsNotStored) {
    const AccountRecord checking = AddAccount(L"Checking");
    SetDateOrder(2);
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());
    // Staged()[1] is the 1,500.00 row; deleting it returns true, while an id that matches nothing
    // returns false.
    ASSERT_TRUE(g_QifEngine.DeleteStagedRow(Staged()[1].objectId));  // the 1,500.00
    EXPECT_FALSE(g_QifEngine.DeleteStagedRow(999));
    ASSERT_TRUE(g_QifEngine.AcceptRows(checking.objectId, Choice(), QifClearMode::None).ok);
    // 1084.33 - 1500.00 = -415.67, the balance without the deleted row.
    EXPECT_NEAR(1084.33 - 1500.0, Balance(checking), 0.001);
}

}  // namespace
