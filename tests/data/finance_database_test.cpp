// The finance database's location and lifecycle: the fourteen databases, the object store and
// volume locations, emptying, the id counter and the change marker.
#include "data/data_test.h"
#include "platform/refused_reads.h"

#include <data/BulkWriteScope.h>
#include <data/StoredIdCounter.h>

#include <foundation/CeRegKey.h>

#include <platform/host.h>

#include <filesystem>
#include <vector>

namespace {

// One expected database: the name it is opened by and the property ids of its sort orders, in
// stored order. An empty list means the database must have no sort order at all.
struct ExpectedDatabase {
    const wchar_t* name;
    std::vector<CEPROPID> sortOrders;
};

// The stored names and sort orders, by index.
const ExpectedDatabase kExpected[] = {
    {L"OrvikPursa2_Version", {}},
    {L"OrvikPursa21_Account", {0x41020000u | CEVT_LPWSTR}},
    {L"OrvikPursa2_Category", {0x43020000u | CEVT_LPWSTR}},
    {L"OrvikPursa2_Payee", {0x50010000u | CEVT_UI4}},
    {L"OrvikPursa2_Split", {0x54010000u | CEVT_UI4}},
    {L"OrvikPursa21_BalanceAlert", {0x55030000u | CEVT_UI4}},
    {L"OrvikPursa21_Transaction",
     {0x58020000u | CEVT_UI4, 0x58010000u | CEVT_UI4, 0x58030000u | CEVT_UI4, 0x58040000u | CEVT_UI4}},
    {L"OrvikPursa21_Wallet", {CEVT_LPWSTR}},
    {L"OrvikPursa21_Budget", {0x61010000u | CEVT_UI4}},
    {L"OrvikPursa2_BudgetHeader", {0x62010000u | CEVT_UI4}},
    {L"OrvikPursa2_Recur", {}},
    {L"OrvikPursa21_Currencies", {0x64010000u | CEVT_UI4, 0x64020000u | CEVT_LPWSTR, 0x64030000u | CEVT_LPWSTR}},
    {L"OrvikPursa21_Exchanges", {0x65010000u | CEVT_UI4}},
    {L"OrvikPursa21_Entities", {}},
};

// For each of the kFinanceDatabaseCount entries of kExpected on the given volume, this checks that
// the database opens by name and that its stored sort orders match exactly. It also checks that
// the data manager's slot of the same index is marked opened, so slot order must follow table
// order.
void ExpectTheFourteenDatabases(const CEGUID& volume) {
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        SCOPED_TRACE(i);
        const ExpectedDatabase& expected = kExpected[i];
        CEOID oid = 0;
        // Opening with oid 0 and a name looks the database up by name and fills oid, which the
        // info query below needs.
        HANDLE handle = CeOpenDatabaseEx(&volume, &oid, expected.name, 0, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        // Only the oid is needed from here on, so the handle is closed at once.
        CloseHandle(handle);
        CEOIDINFO info{};
        ASSERT_TRUE(CeOidGetInfoEx(&volume, oid, &info));
        // This is ASSERT rather than EXPECT because the loop below indexes rgSortSpecs by the
        // expected count, so a shorter stored list must stop the check first.
        ASSERT_EQ(info.infDatabase.wNumSortOrder, expected.sortOrders.size());
        for (size_t s = 0; s < expected.sortOrders.size(); ++s) {
            EXPECT_EQ(info.infDatabase.rgSortSpecs[s].propid, expected.sortOrders[s]);
            EXPECT_EQ(info.infDatabase.rgSortSpecs[s].dwFlags, 0u);
        }
        EXPECT_TRUE(g_DataManager.liveDatabases[i].opened);
    }
}

using FinanceDatabaseTest = DataTest;

}  // namespace

TEST_F(FinanceDatabaseTest, AFirstStartCreatesTheFourteenDatabasesInTheObjectStore) {
    // A first start keeps the data in the object store, whose volume id is the system guid.
    EXPECT_TRUE(CHECK_SYSTEMGUID(&g_DataManager.liveVolumeId));
    ExpectTheFourteenDatabases(g_DataManager.liveVolumeId);
}

TEST_F(FinanceDatabaseTest, AVolumeFileThatDoesNotExistIsCreatedWithTheDatabases) {
    g_DataManager.CloseLocation();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Finance.QLXDB");
    ASSERT_TRUE(g_DataManager.Open());
    // A mounted volume file has a guid of its own, not the system one.
    EXPECT_FALSE(CHECK_SYSTEMGUID(&g_DataManager.liveVolumeId));
    // Device paths map onto platform::DeviceFolder(), so the volume is a real file under it.
    EXPECT_TRUE(std::filesystem::exists(platform::DeviceFolder() / "My Documents" / "Finance.QLXDB"));
    ExpectTheFourteenDatabases(g_DataManager.liveVolumeId);
}

TEST_F(FinanceDatabaseTest, DataStoredInAVolumeFileIsThereAtTheNextOpen) {
    g_DataManager.CloseLocation();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Finance.QLXDB");
    ASSERT_TRUE(g_DataManager.Open());
    // Reload fills the in-memory tables that the counts below read.
    g_DataManager.Reload(true, true);
    AccountRecord account = AddAccount(L"Checking");
    Add(Transaction(account, -12.5, Hours(2026, 12, 1)));
    g_DataManager.CloseLocation();

    // Opening with the same setting again must find the account and transaction written before the
    // close.
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    ASSERT_EQ(g_DataManager.accounts.GetCount(false), 1);
    ASSERT_EQ(g_DataManager.transactions.CountLive(), 1);
    EXPECT_EQ(g_DataManager.transactions.GetAt(0)->amount, -12.5);
    // If Open wrote the default currencies again on an existing volume, this count would be higher
    // than four.
    EXPECT_EQ(g_DataManager.currencies.GetCount(), 4) << "the defaults were not written twice";
}

TEST_F(FinanceDatabaseTest, AVolumeThatCannotBeMountedFailsTheOpenAndLeavesEverySlotClosed) {
    g_DataManager.CloseLocation();
    // These three paths cannot be mounted: an empty name, a folder rather than a file, and a file
    // in a folder that does not exist.
    for (const wchar_t* file : {L"", L"\\My Documents", L"\\No Such Folder\\x.QLXDB"}) {
        SCOPED_TRACE(testing::Message() << file);
        SetLocation(kLocationVolumeFile, file);
        EXPECT_FALSE(g_DataManager.Open());
        // After each failed Open, every slot must be both unmarked and holding no open database,
        // so no half-opened set is left behind.
        for (const DatabaseSlot& slot : g_DataManager.liveDatabases) {
            EXPECT_FALSE(slot.opened);
            EXPECT_FALSE(slot.database.IsOpen());
        }
    }
}

TEST_F(FinanceDatabaseTest, AnObjectStoreWhereNoDatabaseCanBeMadeFailsTheOpen) {
    g_DataManager.CloseLocation();
    // A fresh device folder holds no databases, so Open has to create them, and with writes
    // refused each creation fails.
    platform::SetDeviceFolder(FreshFolder("read-only-device-"));
    SetLocation(kLocationObjectStore, nullptr);  // settings that can be read
    RefuseWrites(true);
    EXPECT_FALSE(g_DataManager.Open());
    for (const DatabaseSlot& slot : g_DataManager.liveDatabases) EXPECT_FALSE(slot.opened);
    // The log must name the version database, which is the first entry of kExpected.
    EXPECT_NE(DebugLogText().find("OrvikPursa2_Version"), std::string::npos);
    RefuseWrites(false);
    // Once writes are allowed again, the same Open succeeds and makes all of them, so the failure
    // left nothing that blocks a later open.
    EXPECT_TRUE(g_DataManager.Open());
    ExpectTheFourteenDatabases(g_DataManager.liveVolumeId);
}

// A location setting that cannot be read (the device's store busy or failing) is no setting
// that is absent: the data is looked for nowhere, the internal database least, where the
// fourteen databases would be made.
TEST_F(FinanceDatabaseTest, ALocationThatCannotBeReadFailsTheOpenAndMakesNothing) {
    g_DataManager.CloseLocation();
    platform::SetDeviceFolder(FreshFolder("unread-location-"));
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
    {
        // Reads of "registry_values" are refused only while this object lives, up to the closing
        // brace.
        RefusedReads unread("registry_values");
        EXPECT_FALSE(g_DataManager.Open());
    }
    // No location is recorded as open, but the error is kept.
    EXPECT_EQ(g_DataManager.openLocation, 0u);
    EXPECT_NE(g_DataManager.openError, 0u);
    // The fresh folder still lacks the version database, so the failed open made nothing in the
    // object store.
    EXPECT_FALSE(DatabaseExists(L"OrvikPursa2_Version"));
}

TEST_F(FinanceDatabaseTest, OpeningAgainAfterEmptyingRecreatesTheDatabasesWithoutTheirData) {
    AddAccount(L"Checking");
    // Emptying removes the databases themselves, not only their records, since the account
    // database is no longer found by name.
    g_DataManager.EmptyAllDatabases();
    EXPECT_FALSE(DatabaseExists(L"OrvikPursa21_Account"));
    ASSERT_TRUE(g_DataManager.Open());
    ExpectTheFourteenDatabases(g_DataManager.liveVolumeId);
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 0);
    // The counter lives in the version database, so removing that database resets it to 0.
    EXPECT_EQ(g_DataManager.ReadLastId(), 0u) << "the id counter starts again";
}

TEST_F(FinanceDatabaseTest, ExistenceTestsTakeNamesOfOneTo31Characters) {
    // The longest name accepted here is 31 characters. Adding one more character must not match,
    // and neither must an empty name.
    std::wstring name31(31, L'n');
    ASSERT_NE(CeCreateDatabase(name31.c_str(), 0, 0, nullptr), 0u);
    EXPECT_TRUE(DatabaseExists(name31.c_str()));
    EXPECT_FALSE(DatabaseExists((name31 + L"n").c_str()));
    EXPECT_FALSE(DatabaseExists(L""));
    // Existence is by exact name, so the first version's account name does not match the current
    // one.
    EXPECT_FALSE(DatabaseExists(L"OrvikPursa_Account"));
    EXPECT_TRUE(DatabaseExistsOnVolume(g_DataManager.liveVolumeId, L"OrvikPursa2_Payee"));
}

TEST_F(FinanceDatabaseTest, EmptyingForTheFirstVersionsImportCanKeepCurrenciesAndWallets) {
    AddAccount(L"Checking");
    // NextId stores the counter, which gives the version database one record before the emptying.
    g_DataManager.NextId();
    g_DataManager.EmptyForVersion1Import(true);
    EXPECT_EQ(StoredCount(kAccountDatabase), 0);
    EXPECT_EQ(StoredCount(kVersionDatabase), 0);
    // With true, the four currencies and the single entity record stay. With false, they go as
    // well.
    EXPECT_EQ(StoredCount(kCurrencyDatabase), 4);
    EXPECT_EQ(StoredCount(kEntityDatabase), 1);
    g_DataManager.EmptyForVersion1Import(false);
    EXPECT_EQ(StoredCount(kCurrencyDatabase), 0);
    EXPECT_EQ(StoredCount(kEntityDatabase), 0);
}

TEST_F(FinanceDatabaseTest, EmptyingForThePreviousVersionsImportEmptiesItsFourDatabases) {
    AccountRecord account = AddAccount(L"Checking");
    Add(Transaction(account, 5, Hours(2026, 1, 1)));
    AddCategory(L"Food");
    g_DataManager.EmptyForVersion20Import();
    EXPECT_EQ(StoredCount(kAccountDatabase), 0);
    EXPECT_EQ(StoredCount(kTransactionDatabase), 0);
    // The category is not among the four databases emptied, so its one record remains.
    EXPECT_EQ(StoredCount(kCategoryDatabase), 1);
}

TEST_F(FinanceDatabaseTest, TheIdCounterStartsAtOneAndIsStoredInTheVersionDatabase) {
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    EXPECT_EQ(g_DataManager.ReadLastId(), 0u);
    // Reading the counter on an empty version database gives 0 without writing a record.
    EXPECT_EQ(StoredCount(kVersionDatabase), 0) << "reading the counter creates nothing";
    // The first draw is 1, each later draw is one higher, and ReadLastId returns the last id
    // drawn.
    EXPECT_EQ(g_DataManager.NextId(), 1u);
    EXPECT_EQ(g_DataManager.NextId(), 2u);
    EXPECT_EQ(g_DataManager.ReadLastId(), 2u);
    // The single version record holds the counter next to a version number, which is checked here.
    CeDatabase& version = g_DataManager.liveDatabases[kVersionDatabase].database;
    ASSERT_NE(version.SeekFirst(), 0u);
    CeRecord read;
    ASSERT_TRUE(version.ReadRecord(read, 0, nullptr));
    DWORD value = 0;
    EXPECT_TRUE(read.GetInt32(VersionProperty::VersionNumber, &value));
    EXPECT_EQ(value, 0x1000u);
}

TEST_F(FinanceDatabaseTest, NextIdDrawsNothingWhileTheCounterCannotBeWritten) {
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    RefuseWrites(true);
    // While the counter cannot be written, NextId returns 0 and does not advance, so the first
    // draw after writes return is still 1.
    EXPECT_EQ(g_DataManager.NextId(), 0u) << "no counter can be created";
    EXPECT_EQ(g_DataManager.NextId(), 0u);
    RefuseWrites(false);
    EXPECT_EQ(g_DataManager.NextId(), 1u);
    RefuseWrites(true);
    // The same holds once the record exists: the refused draw of 2 is not kept, so the next
    // successful draw is 2.
    EXPECT_EQ(g_DataManager.NextId(), 0u) << "an id that is not stored would be handed out twice";
    RefuseWrites(false);
    EXPECT_EQ(g_DataManager.NextId(), 2u);
    EXPECT_NE(DebugLogText().find("NextId"), std::string::npos);
}

// The counter as the version database stores it.
static DWORD StoredLastId() {
    // This reads the counter straight from the first version record, not from memory as ReadLastId
    // may. An empty database or a failed read gives 0.
    CeDatabase& version = g_DataManager.liveDatabases[kVersionDatabase].database;
    CeRecord read;
    DWORD value = 0;
    if (version.SeekFirst() == 0 || !version.ReadRecord(read, 0, nullptr)) return 0;
    read.GetInt32(VersionProperty::LastId, &value);
    return value;
}

TEST_F(FinanceDatabaseTest, AHeldCounterIsWrittenOnceWithTheHighestIdDrawnOrRaised) {
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    ASSERT_EQ(g_DataManager.NextId(), 1u);
    {
        // During a hold, draws are counted in memory and written only when the outermost hold
        // stores.
        HeldIds ids(g_DataManager);
        {
            HeldIds inner(g_DataManager);
            EXPECT_EQ(g_DataManager.NextId(), 2u);
            // Store on an inner hold returns true without writing anything, so the stored value is
            // still 1 below.
            EXPECT_TRUE(inner.Store()) << "an inner hold leaves the storing to the outer one";
        }
        EXPECT_EQ(g_DataManager.NextId(), 3u);
        EXPECT_EQ(StoredLastId(), 1u) << "the ids of a hold are counted in memory";
        EXPECT_EQ(g_DataManager.ReadLastId(), 3u);
        // The raise lifts the counter to 40, so the next draw is 41. A raise to 10 is below that
        // and keeps 41.
        EXPECT_TRUE(RaiseIdCounter(g_DataManager, g_DataManager.liveDatabases, 40));
        EXPECT_EQ(g_DataManager.NextId(), 41u);
        EXPECT_TRUE(RaiseIdCounter(g_DataManager, g_DataManager.liveDatabases, 10)) << "a lower raise changes nothing";
        EXPECT_TRUE(ids.Store());
    }
    // The outer Store wrote the highest value, 41, in a single write.
    EXPECT_EQ(StoredLastId(), 41u);
    EXPECT_EQ(g_DataManager.NextId(), 42u) << "after the hold every id is stored again";
    // Outside a hold, each draw is written at once.
    EXPECT_EQ(StoredLastId(), 42u);
}

TEST_F(FinanceDatabaseTest, AHeldCounterThatCannotBeWrittenFailsTheRunAndIsWrittenWhenTheHoldEnds) {
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    ASSERT_EQ(g_DataManager.NextId(), 1u);
    {
        HeldIds ids(g_DataManager);
        EXPECT_EQ(g_DataManager.NextId(), 2u);
        RefuseWrites(true);
        // A refused Store returns false and the stored value stays 1, though 2 was drawn in
        // memory.
        EXPECT_FALSE(ids.Store());
        RefuseWrites(false);
        EXPECT_EQ(StoredLastId(), 1u);
    }
    {
        // A run that ends without storing (it is being taken back) still keeps its ids drawn.
        HeldIds ids(g_DataManager);
        // The next hold draws 2 again, because the id drawn in the failed hold was not kept.
        EXPECT_EQ(g_DataManager.NextId(), 2u);
        EXPECT_EQ(g_DataManager.NextId(), 3u);
    }
    // Ending this hold without Store still writes its last id, 3.
    EXPECT_EQ(StoredLastId(), 3u);
    EXPECT_EQ(g_DataManager.NextId(), 4u);
    {
        // Inside a run of one commit the counter that cannot be written keeps the run from
        // being stored, though no other write of it failed.
        BulkWriteScope bulk(g_DataManager);
        HeldIds ids(g_DataManager);
        EXPECT_EQ(g_DataManager.NextId(), 5u);
        RefuseWrites(true);
        EXPECT_FALSE(ids.Store());
        RefuseWrites(false);
        EXPECT_FALSE(bulk.Commit());
    }
    EXPECT_EQ(StoredLastId(), 4u);
}

TEST_F(FinanceDatabaseTest, EmptyingStopsAtTheFirstRecordThatCannotBeDeleted) {
    for (int i = 0; i < 3; ++i) {
        // Three rates are written so that the deletes below have records to refuse.
        ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Usd(), 1, Eur(), 0.9 + i)));
    }
    RefuseWrites(true);
    // With writes refused, both the delete of one database and the whole emptying report false.
    EXPECT_FALSE(g_DataManager.DeleteAllExchangeRates());
    EXPECT_FALSE(g_DataManager.EmptyAllDatabases());
    RefuseWrites(false);
    // All three rates remain, so the emptying stopped at its first refused deletion.
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 3) << "nothing was lost on the way";
    EXPECT_TRUE(g_DataManager.DeleteAllExchangeRates());
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);
}

TEST_F(FinanceDatabaseTest, AccountAndTransactionWritesSetTheDirtyValue) {
    // This reads "Dirty" under kSettingsKey. An unopenable key or a failed query gives 0, since
    // QueryDword returns 0 on success.
    auto dirty = [] {
        CeRegKey key(1);
        DWORD value = 0;
        return key.Open(HKEY_CURRENT_USER, kSettingsKey) && key.QueryDword(L"Dirty", &value) == 0 ? value : 0u;
    };
    // A fresh fixture starts with Dirty at 0 or unset.
    EXPECT_EQ(dirty(), 0u);
    AccountRecord checking = AddAccount(L"Checking");
    EXPECT_EQ(dirty(), 1u);
    // Whoever reset it (a desktop that took the changes), the next write sets it again.
    auto reset = [] {
        CeRegKey key(1);
        ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kSettingsKey));
        key.SetDword(L"Dirty", 0);
    };
    // The value is cleared before each write so that each write must set it again by itself.
    reset();
    TransactionRecord t = Add(Transaction(checking, -5.0, Hours(2026, 12, 1)));
    EXPECT_EQ(dirty(), 1u);
    reset();
    // Deleting a transaction also sets the value, and deleting an account does the same below.
    ASSERT_TRUE(g_DataManager.DeleteTransaction(t.objectId, true, true));
    EXPECT_EQ(dirty(), 1u);
    reset();
    ASSERT_TRUE(g_DataManager.DeleteAccount(checking.objectId, true));
    EXPECT_EQ(dirty(), 1u);
}
