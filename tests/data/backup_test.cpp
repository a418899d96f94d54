// Backup and restore: the copy of every kind into a volume file and back into a fresh device,
// a second backup into the same file, the refused locations, and the id counter that a copy
// carries.
#include "data/alert_fixture.h"

#include <data/IconBuffer.h>
#include <data/StoredIdCounter.h>

#include <foundation/StringUtils.h>

#include <core/store_file.h>

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/queue.h>
#include <platform/test/store_faults.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kBackup = L"\\Backup.QLXDB";

std::wstring IconText(const BYTE* data, DWORD size) {
    std::wostringstream out;
    out << size << ':';
    for (DWORD i = 0; i < size; ++i) out << int{data[i]} << ',';
    return out.str();
}

// Every stored record of every kind, read back from the live databases, as sorted lines that
// leave out the object ids (which a copy changes).
std::vector<std::wstring> Snapshot() {
    g_DataManager.Reload(true, false);
    DataManager& m = g_DataManager;
    std::vector<std::wstring> lines;
    auto line = [&lines](auto&&... parts) {
        std::wostringstream out;
        ((out << parts << L'|'), ...);
        lines.push_back(out.str());
    };
    for (int i = 0; i < m.accounts.GetCount(false); ++i) {
        const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
        line(L"account", a.storedId, a.name, a.description, a.type, a.balanceDate, a.balance, a.creditLimit, a.flags,
             a.phone, a.info, a.routing, a.address, a.currencyId, a.walletId, IconText(a.iconData, a.iconSize));
    }
    for (int i = 0; i < m.categories.GetCount(); ++i) {
        const CategoryRecord& c = *m.categories.GetAtStorage(i);
        line(L"category", c.storedId, c.fullName.GetText(), c.kind, IconText(c.iconData, c.iconSize));
    }
    for (int i = 0; i < m.payees.GetCount(); ++i) line(L"payee", m.payees.GetAt(i)->storedId, m.payees.GetAt(i)->name);
    for (int i = 0; i < m.allSplits.GetCount(); ++i) {
        const SplitRecord& s = *m.allSplits.GetAt(i);
        line(L"split", s.transactionId, s.order, s.categoryId, s.amount);
    }
    for (int i = 0; i < m.balanceAlerts.GetCount(); ++i) {
        const BalanceAlertRecord& a = *m.balanceAlerts.GetAt(i);
        line(L"alert", a.accountId, a.currencyId, a.sortKey, a.limit);
    }
    for (int i = 0; i < m.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *m.transactions.GetAt(i);
        line(L"transaction", t.storedId, t.partnerId, t.accountId, t.transferAccountId, t.categoryId, t.date, t.amount,
             t.rate, t.state, t.number.GetText(), t.payee.GetText(), t.memo.GetText(), t.hasSplits, t.flags,
             t.templateKind, t.recurrenceId, t.currencyId, t.transferCurrencyId, t.walletId, t.transferWalletId,
             t.partnerObjectId != 0);
    }
    for (int i = 0; i < m.budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& r = *m.budgetRows.GetAt(i);
        line(L"budget row", r.sortKey, r.budgetId, r.reserved, r.categoryId, r.currencyId, r.plannedIncome,
             r.plannedExpense, r.alert);
    }
    for (int i = 0; i < m.budgetHeaders.GetCount(); ++i) {
        const BudgetHeaderRecord& b = *m.budgetHeaders.GetAt(i);
        line(L"budget", b.storedId, b.name.GetText(), b.fromDate, b.toDate);
    }
    for (int i = 0; i < m.recurrences.GetCount(); ++i) {
        const RecurrenceRecord& r = *m.recurrences.GetAt(i);
        line(L"recurrence", r.recurrenceId, r.period, r.mode);
    }
    for (int i = 0; i < m.currencies.GetCount(); ++i) {
        const CurrencyRecord& c = *m.currencies.GetAt(i);
        line(L"currency", c.storedId, c.code.GetText(), c.name.GetText(), c.home);
    }
    for (int i = 0; i < m.exchangeRates.GetCount(); ++i) {
        const ExchangeRateRecord& r = *m.exchangeRates.GetAt(i);
        line(L"rate", r.storedId, r.currencyA, r.amountA, r.currencyB, r.amountB);
    }
    for (int i = 0; i < m.wallets.GetCount(); ++i)
        line(L"wallet", m.wallets.GetAt(i, false)->storedId, m.wallets.GetAt(i, false)->name.GetText());
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool QuitPosted() {
    MSG msg{};
    return PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT;
}

class BackupTest : public DataTest {
protected:
    // An account "Bulk" with `count` transactions, each with a memo of 1000 characters: data that
    // takes many pages to copy.
    void AddBulkTransactions(int count) {
        const AccountRecord bulk = AddAccount(L"Bulk");
        for (int i = 0; i < count; ++i) {
            TransactionRecord t = Transaction(bulk, -1.0 - i, Hours(2026, 10, 1 + i % 28));
            t.memo = std::wstring(1000, L'm').c_str();
            Add(t);
        }
    }

    // Records of every kind: accounts and categories with icons (one of an odd size), an
    // expense, a split transaction, a transfer, a template, a recurring series, alerts, a budget
    // with rows, a further currency, wallet and exchange rate.
    void StoreEveryKind() {
        CurrencyRecord chf;
        chf.code = L"CHF";
        chf.name = L"Swiss Franc";
        ASSERT_TRUE(g_DataManager.AddCurrency(chf, true, true));
        WalletRecord travel;
        travel.name = L"Travel";
        ASSERT_TRUE(g_DataManager.AddWallet(travel, true, true));
        ExchangeRateTable rates;
        ExchangeRateRecord rate = Rate(Eur(), 1.0, Usd(), 1.1);
        rate.storedId = 77;
        rates.Append(rate);
        ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));

        const BYTE picture[] = {'G', 'I', 'F', '8', '9'};
        AccountRecord card;
        CopyTextN(card.name, 128, L"Card", -1);
        CopyTextN(card.type, 128, L"CCard", -1);
        CopyTextN(card.phone, 30, L"555-0100", -1);
        card.creditLimit = 2500.0;
        card.balance = 12.5;
        card.currencyId = Usd();
        card.walletId = travel.storedId;
        card.iconData = DuplicateIcon(picture, sizeof picture);
        card.iconSize = sizeof picture;
        ASSERT_TRUE(g_DataManager.AddAccount(card, true, true));
        card.FreeIcon();
        AccountRecord checking = AddAccount(L"Checking");
        AccountRecord euros = AddAccount(L"Euros", L"Cash", Eur());

        CategoryRecord food;
        food.fullName = L"Food";
        food.kind = kExpenseKind;
        const BYTE bitmap[] = {'B', 'M', 1, 2, 3, 4};
        food.iconData = DuplicateIcon(bitmap, sizeof bitmap);
        food.iconSize = sizeof bitmap;
        ASSERT_TRUE(g_DataManager.AddCategory(food, false, true));
        food.FreeIcon();
        CategoryRecord snacks = AddCategory(L"Food:Snacks");
        CategoryRecord salary = AddCategory(L"Salary", kIncomeKind);

        TransactionRecord lunch = Transaction(card, -12.5, Hours(2026, 11, 3, 12), &snacks);
        lunch.payee = L"Deli";
        lunch.number = L"101";
        lunch.memo = L"with Ann";
        lunch.state = kStateCleared;
        Add(lunch);
        Add(Transaction(checking, 2000.0, Hours(2026, 11, 1), &salary));
        TransactionRecord shop = Add(Transaction(checking, -90.0, Hours(2026, 11, 5)));
        SplitTable rows;
        FillSplits(rows, shop.storedId, {{food.storedId, -60.0}, {snacks.storedId, -30.0}});
        ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
        Add(Transfer(checking, euros, -300.0, Hours(2026, 11, 7)), true);
        TransactionRecord pattern = Transaction(checking, -45.0, 0, &food);
        pattern.templateKind = 1;
        Add(pattern);
        RecurrenceRecord monthly;
        monthly.period = kRecurMonthly;
        monthly.mode = 1;
        ASSERT_TRUE(g_DataManager.AddRecurrence(monthly, 0, true));
        TransactionRecord rent = Transaction(checking, -700.0, Hours(2026, 12, 1, 2));
        rent.recurrenceId = monthly.recurrenceId;
        Add(rent);

        SaveBalanceAlerts({Alert(card.storedId, -100.0, Usd()), Alert(kAllAccountsId, 50.0, Usd())});
        SaveNewBudget(L"November", Hours(2026, 11, 1), Hours(2026, 11, 30),
                      {Row(food.storedId, Usd(), 0.0, 200.0), Row(salary.storedId, Eur(), 1500.0, 0.0, 0)});
    }

    // Moves the test onto a fresh device whose only file is a copy of the backup.
    void MoveToFreshDevice() {
        fs::path backup = platform::DeviceFolder() / "Backup.QLXDB";
        g_DataManager.CloseLocation();
        fs::path fresh = FreshFolder("fresh-device-");
        fs::copy_file(backup, fresh / "Backup.QLXDB");
        platform::SetDeviceFolder(fresh);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
    }
};

// The data is in the internal database, and another program writes to the device's store while
// the backup runs: the backup only reads the data there, and waits for nothing.
TEST_F(BackupTest, ABackupRestoresEveryKindIntoAFreshDevice) {
    StoreEveryKind();
    const std::vector<std::wstring> before = Snapshot();
    const DWORD counter = g_DataManager.ReadLastId();
    {
        WriteLock other(platform::DeviceFolder() / "Windows/objectstore.db");
        int waits = 0;  // the store's waits for the lock that ran out
        platform::test::ShortenStoreWaits(0, [&waits] { ++waits; });
        const bool backedUp = g_DataManager.BackupToFile(kLocationVolumeFile, kBackup);
        platform::test::ShortenStoreWaits(-1);
        ASSERT_TRUE(backedUp) << GetLastError();
        EXPECT_EQ(waits, 0);
    }
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(Snapshot(), before);  // the live data is as it was

    MoveToFreshDevice();
    ASSERT_NE(Snapshot(), before);
    ASSERT_TRUE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(Snapshot(), before);
    // The fresh device's counter had issued only its default currencies and wallet: it now
    // stands past every restored id, so the next id is new.
    const DWORD highest = HighestStoredId(g_DataManager.liveDatabases);
    EXPECT_GE(highest, counter - 1);
    EXPECT_GT(g_DataManager.NextId(), highest);
}

TEST_F(BackupTest, AVolumeFileIsBackedUpAndRestoredWhole) {
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    StoreEveryKind();
    const std::vector<std::wstring> before = Snapshot();
    const DWORD counter = g_DataManager.ReadLastId();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup)) << GetLastError() << DebugLogText();
    EXPECT_EQ(Snapshot(), before);
    for (const char* left : {"Backup.QLXDB.new", "Backup.QLXDB-wal", "Backup.QLXDB.new-wal"})
        EXPECT_FALSE(fs::exists(platform::DeviceFolder() / left)) << left;

    // Into a device whose data is in a volume file of its own, with a counter further on.
    MoveToFreshDevice();
    SetLocation(kLocationVolumeFile, L"\\Live.QLXDB");
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    for (int i = 0; i < 50; ++i) g_DataManager.NextId();
    const DWORD liveCounter = g_DataManager.ReadLastId();
    ASSERT_GT(liveCounter, counter);
    ASSERT_TRUE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup)) << GetLastError() << DebugLogText();
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(g_DataManager.ReadLastId(), liveCounter) << "the next id continues the live counter";
    // The location takes changes again, its new records apart from the restored ones.
    const AccountRecord after = AddAccount(L"After");
    EXPECT_GT(after.storedId, liveCounter);
    EXPECT_EQ(Snapshot().size(), before.size() + 1);
}

TEST_F(BackupTest, ABackupHoldsTheCounterAndNoWallets) {
    StoreEveryKind();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    CEGUID volume;
    ASSERT_TRUE(CeMountDBVol(&volume, kBackup, OPEN_EXISTING));
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        SCOPED_TRACE(i);
        CEOID oid = 0;
        HANDLE handle = CeOpenDatabaseEx(&volume, &oid, FinanceSchema(i).name, 0, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        CloseHandle(handle);
        CEOIDINFO info{};
        ASSERT_TRUE(CeOidGetInfoEx(&volume, oid, &info));
        int live = StoredCount(i);
        if (i == kWalletDatabase) live = 0;
        if (i == kVersionDatabase) live = 1;
        EXPECT_EQ(info.infDatabase.wNumRecords, live);
    }
    DatabaseSlot slot;
    ASSERT_TRUE(slot.database.OpenOnVolume(volume, FinanceSchema(kVersionDatabase).name, 0, 0));
    slot.database.SeekFirst();
    CeRecord read;
    ASSERT_TRUE(slot.database.ReadRecord(read, 0, nullptr));
    DWORD last = 0;
    ASSERT_TRUE(read.GetInt32(VersionProperty::LastId, &last));
    EXPECT_EQ(last, g_DataManager.ReadLastId());
    slot.database.Close();
    CeUnmountDBVol(&volume);
}

TEST_F(BackupTest, ASecondBackupHoldsExactlyTheCurrentData) {
    StoreEveryKind();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    const TransactionRecord gone = *g_DataManager.transactions.GetAt(0);
    ASSERT_TRUE(g_DataManager.DeleteTransaction(gone.objectId, true, true));
    SaveBalanceAlerts({});
    const std::vector<std::wstring> current = Snapshot();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));

    MoveToFreshDevice();
    ASSERT_TRUE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    EXPECT_EQ(Snapshot(), current);
}

TEST_F(BackupTest, DataMovedIntoTheObjectStoreGoesOnWithNewIds) {
    const wchar_t* file = L"\\Finance.qlxdb";
    SetLocation(kLocationVolumeFile, file);
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    StoreEveryKind();
    const std::vector<std::wstring> before = Snapshot();
    const DWORD highest = HighestStoredId(g_DataManager.liveDatabases);

    // The object store already holds the defaults of the first start, with ids of its own.
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationObjectStore, nullptr));
    SetLocation(kLocationObjectStore, nullptr);
    ASSERT_TRUE(g_DataManager.Open());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_GT(g_DataManager.NextId(), highest);
}

TEST_F(BackupTest, ABackupThatCannotCompleteLeavesThePreviousOneWhole) {
    StoreEveryKind();
    const std::vector<std::wstring> first = Snapshot();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    ASSERT_TRUE(g_DataManager.DeleteTransaction(g_DataManager.transactions.GetAt(0)->objectId, true, true));
    // The new file the backup is written into cannot be made.
    fs::create_directory(platform::DeviceFolder() / "Backup.QLXDB.new");
    EXPECT_FALSE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    fs::remove(platform::DeviceFolder() / "Backup.QLXDB.new");

    MoveToFreshDevice();
    ASSERT_TRUE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    EXPECT_EQ(Snapshot(), first);
}

TEST_F(BackupTest, ADamagedBackupIsReplacedByAWholeOne) {
    StoreEveryKind();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    const fs::path file = platform::DeviceFolder() / "Backup.QLXDB";
    {
        // All of it past the file header is garbage: its tables cannot even be found.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        const std::string garbage(fs::file_size(file) - 100, '\x5A');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const std::vector<std::wstring> before = Snapshot();
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup)) << GetLastError();
    MoveToFreshDevice();
    ASSERT_TRUE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BackupTest, ABackupReplacesTheFileWholeAndLeavesNoWorkingFile) {
    StoreEveryKind();
    std::ofstream(platform::DeviceFolder() / "Backup.QLXDB.new") << "left by an interrupted backup";
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    for (const char* left : {"Backup.QLXDB.new", "Backup.QLXDB-wal", "Backup.QLXDB.new-wal"})
        EXPECT_FALSE(fs::exists(platform::DeviceFolder() / left)) << left;
}

TEST_F(BackupTest, ARestoreThatCannotCompleteLeavesTheLiveDataAsItWas) {
    StoreEveryKind();
    // Enough data that the restore must grow the live file.
    AddBulkTransactions(40);
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    MoveToFreshDevice();
    const std::vector<std::wstring> before = Snapshot();
    // The live file may not grow: the restore runs out of room part of the way through.
    sqlite3* store = platform::core::ObjectStore();
    sqlite3_exec(store, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    EXPECT_FALSE(QuitPosted());
    sqlite3_exec(store, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr);
    EXPECT_EQ(Snapshot(), before);
    // The location still takes changes through the databases it had.
    AddAccount(L"After");
    EXPECT_EQ(Snapshot().size(), before.size() + 1);
}

// Where the live data is while a backup or a restore runs: the object store (copied record by
// record) or a volume file (copied page by page).
struct LiveLocation {
    const char* name;
    const wchar_t* file;  // null: the object store
};
constexpr LiveLocation kLiveLocations[] = {{"object store", nullptr}, {"volume file", L"\\Live.QLXDB"}};

class FullDiskTest : public BackupTest {
protected:
    // Opens the live data at the location, on a device of its own, with records of every kind
    // and enough transactions with memos that a copy takes many pages.
    void OpenWithData(const LiveLocation& live) {
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(FreshFolder("full-disk-"));
        SetLocation(live.file ? kLocationVolumeFile : kLocationObjectStore, live.file);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        StoreEveryKind();
        AddBulkTransactions(60);
    }
};

TEST_F(FullDiskTest, ABackupOnADiskThatFillsIsWholeOrLeavesThePreviousOne) {
    for (const LiveLocation& live : kLiveLocations) {
        SCOPED_TRACE(live.name);
        OpenWithData(live);
        ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
        const std::uintmax_t size = fs::file_size(platform::DeviceFolder() / "Backup.QLXDB");
        long long inBackup = RecordsInFile(kBackup, kTransactionDatabase);
        ASSERT_GT(inBackup, 60);
        ASSERT_TRUE(g_DataManager.DeleteTransaction(g_DataManager.transactions.GetAt(0)->objectId, true, true));
        const long long current = StoredCount(kTransactionDatabase);

        // From too little room for a log of the copy, over room for the log but not for the
        // file it goes back into, to room enough.
        int made = 0, refused = 0;
        for (std::uintmax_t room = size / 4; room <= 3 * size; room += size / 4) {
            SCOPED_TRACE(room);
            platform::test::LimitDeviceSpace(room);
            const bool done = g_DataManager.BackupToFile(kLocationVolumeFile, kBackup);
            const DWORD error = GetLastError();
            platform::test::UnlimitDeviceSpace();
            if (done) {
                ++made;
                inBackup = current;
            } else {
                ++refused;
                EXPECT_EQ(error, DWORD{ERROR_DISK_FULL}) << DebugLogText();
            }
            EXPECT_EQ(RecordsInFile(kBackup, kTransactionDatabase), inBackup)
                << "the backup holds the data of the last one made, whole";
            for (const char* left : {"Backup.QLXDB.new", "Backup.QLXDB.new-wal", "Backup.QLXDB-wal"})
                EXPECT_FALSE(fs::exists(platform::DeviceFolder() / left)) << left;
        }
        EXPECT_GT(made, 0);
        EXPECT_GT(refused, 0);
    }
}

TEST_F(FullDiskTest, ARestoreOnAFullDiskLeavesTheDataAsItWas) {
    for (const LiveLocation& live : kLiveLocations) {
        SCOPED_TRACE(live.name);
        OpenWithData(live);
        ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
        fs::path backup = platform::DeviceFolder() / "Backup.QLXDB";
        g_DataManager.CloseLocation();
        fs::path fresh = FreshFolder("full-disk-restore-");
        fs::copy_file(backup, fresh / "Backup.QLXDB");
        platform::SetDeviceFolder(fresh);
        SetLocation(live.file ? kLocationVolumeFile : kLocationObjectStore, live.file);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        AddAccount(L"Kept");
        const std::vector<std::wstring> before = Snapshot();

        platform::test::LimitDeviceSpace(16384);
        EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
        platform::test::UnlimitDeviceSpace();
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(Snapshot(), before);
        AddAccount(L"After");
        EXPECT_EQ(Snapshot().size(), before.size() + 1) << "the location takes changes as before";
    }
}

TEST_F(FullDiskTest, ARestoreFromABackupWithDamagedRecordsChangesNothing) {
    for (const LiveLocation& live : kLiveLocations) {
        SCOPED_TRACE(live.name);
        OpenWithData(live);
        ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
        DamageStoredRecords(platform::DeviceFolder() / "Backup.QLXDB", "OrvikPursa21_Transaction", 1);
        AddAccount(L"Kept");
        const std::vector<std::wstring> before = Snapshot();
        EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_CORRUPT});
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(Snapshot(), before);
    }
}

class RefusedCopyTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        StoreEveryKind();
        before = Snapshot();
        PutUpNotification(kBalanceAlertClass, 1);
        standing = platform::StandingNotifications().size();
    }
    // Nothing of the live data, its notifications or the program's run changed.
    void ExpectUnchanged() {
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(platform::StandingNotifications().size(), standing);
        EXPECT_FALSE(QuitPosted());
    }
    std::vector<std::wstring> before;
    size_t standing = 0;
};

TEST_F(RefusedCopyTest, TheLiveVolumeUnderAnySpellingIsNoBackup) {
    fs::create_directories(platform::DeviceFolder() / "Data");
    SetLocation(kLocationVolumeFile, L"\\Data\\Live.qlxdb");
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    StoreEveryKind();
    before = Snapshot();
    standing = platform::StandingNotifications().size();
    for (const wchar_t* spelling : {L"\\Data\\Live.qlxdb", L"\\DATA\\LIVE.QLXDB", L"\\data\\live.QLXDB"}) {
        SCOPED_TRACE(spelling);
        EXPECT_FALSE(g_DataManager.BackupToFile(kLocationVolumeFile, spelling));
        EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, spelling));
        ExpectUnchanged();
    }
    // The live volume is still mounted once: closing the location lets it go.
    CEGUID live = g_DataManager.liveVolumeId;
    g_DataManager.CloseLocation();
    EXPECT_FALSE(CeUnmountDBVol(&live));
}

TEST_F(RefusedCopyTest, TheObjectStoreIsNoBackupOfItself) {
    EXPECT_FALSE(g_DataManager.BackupToFile(kLocationObjectStore, nullptr));
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationObjectStore, nullptr));
    ExpectUnchanged();
    // Nor is its file, which the save dialog reaches, under any spelling.
    for (const wchar_t* spelling : {L"\\Windows\\objectstore.db", L"\\WINDOWS\\OBJECTSTORE.DB", L"/windows/ObjectStore.db"}) {
        SCOPED_TRACE(spelling);
        EXPECT_FALSE(g_DataManager.BackupToFile(kLocationVolumeFile, spelling));
        EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, spelling));
        ExpectUnchanged();
    }
}

TEST_F(RefusedCopyTest, AMissingFileIsNotRestoredNorMade) {
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, L"\\Nowhere.QLXDB"));
    ExpectUnchanged();
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "Nowhere.QLXDB"));
}

TEST_F(RefusedCopyTest, OnlyABackupOfOursIsRestored) {
    // A volume that holds some of the databases only.
    CEGUID volume;
    ASSERT_TRUE(CeMountDBVol(&volume, L"\\Partial.QLXDB", CREATE_NEW));
    for (int i : {kAccountDatabase, kTransactionDatabase}) {
        CEDBASEINFO info{};
        info.dwFlags = CEDB_VALIDNAME;
        wcscpy(info.szDbaseName, FinanceSchema(i).name);
        ASSERT_NE(CeCreateDatabaseEx(&volume, &info), 0u);
    }
    CeUnmountDBVol(&volume);
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, L"\\Partial.QLXDB"));
    ExpectUnchanged();

    // A file that is no volume at all.
    std::ofstream(platform::DeviceFolder() / "Notes.QLXDB") << "not a database";
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, L"\\Notes.QLXDB"));
    ExpectUnchanged();
    std::ifstream notes(platform::DeviceFolder() / "Notes.QLXDB");
    std::string text;
    std::getline(notes, text);
    EXPECT_EQ(text, "not a database");
}

TEST_F(RefusedCopyTest, ALocationThatTakesNoChangesIsNotRestoredInto) {
    ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, kBackup));
    RefuseWrites(true);
    EXPECT_FALSE(g_DataManager.RestoreFromFile(kLocationVolumeFile, kBackup));
    RefuseWrites(false);
    ExpectUnchanged();
}

}  // namespace
