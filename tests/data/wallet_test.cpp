// Wallets: the table with its all-wallets entry, the default wallet and the data manager's
// wallet operations on a real location.
#include "data/data_test.h"

namespace {

using WalletTest = DataTest;

// Only the name is set. The tests read storedId and objectId from the same record after AddWallet,
// so they rely on AddWallet writing the ids back into the record it is given.
WalletRecord Wallet(const wchar_t* name) {
    WalletRecord wallet;
    wallet.name = name;
    return wallet;
}

}  // namespace

// The fixture starts with just the Default wallet. GetAt's second argument, when true, shifts
// indexes by one: index 0 becomes the all-wallets entry and the real wallet moves to index
// GetCount(), here 1. FindById knows the all-wallets id, but FindByStoredId does not, as that
// entry has no stored row.
TEST_F(WalletTest, TheAllWalletsEntryComesFirstOnlyWhenAskedFor) {
    WalletTable& table = g_DataManager.wallets;
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_TRUE(table.GetAt(0, false)->name.IsEqual(L"Default"));
    WalletRecord* all = table.GetAt(0, true);
    EXPECT_EQ(all->objectId, kAllWalletsId);
    EXPECT_TRUE(all->name.IsEqual(L"<All Wallets>"));
    EXPECT_EQ(table.GetAt(table.GetCount(), true), table.GetAt(0, false));
    EXPECT_EQ(table.GetAt(table.GetCount(), false), nullptr);
    EXPECT_EQ(table.FindById(kAllWalletsId), all);
    EXPECT_EQ(table.FindByStoredId(kAllWalletsId), nullptr);
}

// "Bank" comes first and "Default" last. The two Cash spellings tie on name, so the larger stored
// id goes first, and the test expects that to be second, added after first.
TEST_F(WalletTest, WalletsSortByNameThenByTheLargerStoredId) {
    WalletRecord first = Wallet(L"Cash");
    WalletRecord second = Wallet(L"cash");
    WalletRecord third = Wallet(L"Bank");
    for (WalletRecord* w : {&first, &second, &third}) ASSERT_TRUE(g_DataManager.AddWallet(*w, false, true));
    // Reloading reads the wallets back from the database, so the order checked is the order the
    // table builds on load.
    g_DataManager.Reload(true, false);
    WalletTable& table = g_DataManager.wallets;
    ASSERT_EQ(table.GetCount(), 4);
    EXPECT_TRUE(table.GetAt(0, false)->name.IsEqual(L"Bank"));
    EXPECT_EQ(table.GetAt(1, false)->storedId, second.storedId);
    EXPECT_EQ(table.GetAt(2, false)->storedId, first.storedId);
    EXPECT_TRUE(table.GetAt(3, false)->name.IsEqual(L"Default"));
}

// After the databases are emptied and reopened, a reload with a false second flag leaves the table
// empty. Only Reload(true, true) writes a Default wallet, which gets a nonzero stored id.
TEST_F(WalletTest, TheDefaultWalletIsWrittenOnlyWithTheSeedFlag) {
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.wallets.GetCount(), 0);
    g_DataManager.Reload(true, true);
    ASSERT_EQ(g_DataManager.wallets.GetCount(), 1);
    EXPECT_NE(g_DataManager.wallets.GetAt(0, false)->storedId, 0u);
}

// Each change is checked after a reload, so the rename and the delete must have reached storage.
// The object id stays the lookup key across the rename.
TEST_F(WalletTest, UpdatingAndDeletingReachTheDatabase) {
    WalletRecord wallet = Wallet(L"Travel");
    ASSERT_TRUE(g_DataManager.AddWallet(wallet, false, true));
    wallet.name = L"Trips";
    ASSERT_TRUE(g_DataManager.UpdateWallet(wallet, false));
    g_DataManager.Reload(true, false);
    EXPECT_TRUE(g_DataManager.wallets.FindById(wallet.objectId)->name.IsEqual(L"Trips"));
    ASSERT_TRUE(g_DataManager.DeleteWallet(wallet.objectId));
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.wallets.FindById(wallet.objectId), nullptr);
}

// Only the transfer side names spare. The accounts stay in the default wallet, which the replace
// test below also relies on, so both wallets count as used.
TEST_F(WalletTest, AWalletIsUsedByAccountsAndBothTransactionSides) {
    WalletRecord spare = Wallet(L"Spare");
    ASSERT_TRUE(g_DataManager.AddWallet(spare, false, true));
    EXPECT_TRUE(g_DataManager.IsWalletUnused(spare.storedId));
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    TransactionRecord transfer = Transfer(a, b, -3, Hours(2026, 1, 1));
    transfer.transferWalletId = spare.storedId;
    Add(transfer, false);
    EXPECT_FALSE(g_DataManager.IsWalletUnused(spare.storedId)) << "the transfer side's wallet counts";
    EXPECT_FALSE(g_DataManager.IsWalletUnused(DefaultWallet()));
}

// Replacing onto the all-wallets id or onto an id with no wallet fails and leaves the old wallet
// in place. A successful replace deletes the old wallet and moves account, own-side and
// transfer-side wallet ids to the target. It keeps stored ids, the split row and the transfer
// partner, and resets the current wallet to 0.
TEST_F(WalletTest, ReplacingMovesEveryReferenceAndForgetsTheCurrentWallet) {
    WalletRecord target = Wallet(L"Target");
    ASSERT_TRUE(g_DataManager.AddWallet(target, false, true));
    WalletRecord* old = g_DataManager.wallets.FindByStoredId(DefaultWallet());
    const CEOID oldObject = old->objectId;
    const DWORD oldStored = old->storedId;
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    TransactionRecord own = Add(Transaction(a, -5, Hours(2026, 1, 1)));
    // A one-row split saved for own lets the test check that replacing keeps hasSplits and the
    // split table intact.
    SplitTable rows;
    SplitRecord row;
    row.categoryId = 3;
    row.amount = -5;
    rows.Add(row, false);
    rows.SetTransactionId(own.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    TransactionRecord side = Add(Transfer(a, b, -9, Hours(2026, 1, 2)), true);
    // Making the old wallet current lets the test see ReplaceWallet reset the current wallet to 0.
    g_DisplayState.SetCurrentWalletId(oldObject);

    EXPECT_FALSE(g_DataManager.ReplaceWallet(oldObject, kAllWalletsId)) << "not onto the all-wallets entry";
    EXPECT_FALSE(g_DataManager.ReplaceWallet(oldObject, 4242));
    EXPECT_NE(g_DataManager.wallets.FindById(oldObject), nullptr);
    ASSERT_TRUE(g_DataManager.ReplaceWallet(oldObject, target.objectId));
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), 0u);
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.wallets.FindById(oldObject), nullptr);
    EXPECT_TRUE(g_DataManager.IsWalletUnused(oldStored));
    for (CEOID account : {a.objectId, b.objectId})
        EXPECT_EQ(g_DataManager.accounts.FindById(account)->walletId, target.storedId);
    const TransactionRecord* ownRead = g_DataManager.transactions.FindByStoredId(own.storedId);
    ASSERT_NE(ownRead, nullptr) << "the stored id stays";
    EXPECT_EQ(ownRead->walletId, target.storedId);
    EXPECT_EQ(ownRead->hasSplits, 1u);
    EXPECT_EQ(g_DataManager.allSplits.GetCount(), 1);
    const TransactionRecord* sideRead = g_DataManager.transactions.FindByStoredId(side.storedId);
    ASSERT_NE(sideRead, nullptr);
    EXPECT_EQ(sideRead->transferWalletId, target.storedId);
    EXPECT_EQ(sideRead->amount, -9.0);
    EXPECT_NE(sideRead->partnerObjectId, 0u);
}
