/*
 * Builds the shared fixture for the data-layer tests and its record helpers. SetUp gives each test
 * a new device folder, a fixed zone, locale and clock, an empty message queue and a reset display
 * state, then opens and reloads the location so the default currencies and wallet exist. The
 * record builders rely on that seeded state: USD, the first wallet and the stored ids the data
 * manager assigns. The file helpers work on closed store files with SQLite directly, to count,
 * damage or lock them from outside the data manager. TearDown undoes write refusal and space
 * limits before closing, so the next test starts from a usable store.
 */
#include "data/data_test.h"

#include <platform/paint.h>

#include <foundation/CeRegKey.h>
#include <foundation/DebugLog.h>
#include <foundation/StringUtils.h>

#include <core/store_file.h>

#include <platform/host.h>
#include <platform/queue.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>
#include <platform/test/process.h>
#include <platform/test/store_faults.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

fs::path DataTest::FreshFolder(const char* name) {
    // The base folder is captured once, from the device folder in use at the first call, and the
    // counter is shared by all callers, so each call gets a name no earlier call used, such as
    // "fixture-device-1", then "fixture-device-2".
    static const fs::path base = platform::DeviceFolder().parent_path();
    static int next = 0;
    // The test main names its fresh devices "device-N" in the same folder: these take a prefix of
    // their own, or a later test would open the data an earlier one left under the same name.
    fs::path folder = base / (std::string("fixture-") + name + std::to_string(++next));
    fs::create_directories(folder);
    return folder;
}

void DataTest::SetUp() {
    // Whatever an earlier test of the process left: its device, zone, locale, clock, recording
    // of started programs and messages (the quit message a restore posts), a limit of the room
    // on the device (whose store files are counted from here on).
    platform::test::UnlimitDeviceSpace();
    // The new folder is set as the device before the store is opened below, so Open and Reload
    // create fresh databases instead of reading what an earlier test left.
    platform::SetDeviceFolder(FreshFolder("device-"));
    platform::test::SetTimeZone("UTC");
    platform::test::SetLocale(L"en-US");
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    platform::test::RecordStartedProcesses(false);
    MSG message{};
    // Messages queued by an earlier test are drained, so a test that checks for a posted message
    // sees only its own.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A paint is fetched until its window is valid: a window an earlier fixture left
        // behind unpainted would otherwise be handed out for ever.
        if (message.message == WM_PAINT) ValidateRect(message.hwnd, nullptr);
    }
    StartDebugLogRun();
    g_DisplayState.Reset();
    // The sort order is set before Reload, so the transactions are read in by date, newest first.
    g_DataManager.transactions.sortField = kSortByDate;
    g_DataManager.transactions.sortDirection = kSortDescending;
    ASSERT_TRUE(g_DataManager.Open());
    // The second flag set lets this first reload write the default currencies and wallet into the
    // empty tables; the Usd, Eur and DefaultWallet helpers depend on them.
    g_DataManager.Reload(true, true);
}

void DataTest::TearDown() {
    // Writes are allowed again before closing, so a test that stopped while writes were refused
    // does not leave the object store read-only for CloseLocation or the next test.
    RefuseWrites(false);
    platform::test::UnlimitDeviceSpace();
    g_DataManager.CloseLocation();
}

void DataTest::SetLocation(DWORD type, const wchar_t* file) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"LocType", type);
    if (file) key.SetString(L"DB File", file);
    bool newFile = false;
    // Only a volume file with a path is prepared; the flag telling whether a new file was made is
    // not used.
    if (type == kLocationVolumeFile && file) FinanceDatabase::PrepareVolumeFile(file, newFile);
}

void DataTest::RefuseWrites(bool refuse) {
    // query_only applies to this connection to the object store: while it is on, SQLite rejects
    // every statement that would change the file. The result of sqlite3_exec is not checked.
    sqlite3_exec(platform::core::ObjectStore(), refuse ? "PRAGMA query_only=ON" : "PRAGMA query_only=OFF", nullptr,
                 nullptr, nullptr);
}

std::string DataTest::DebugLogText() {
    // A missing log file leaves the stream failed, so the result is an empty string; tests compare
    // the length before and after an operation.
    std::ifstream in(platform::DeviceFolder() / "HalvornDebugLog.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scan goes in table order and returns the first match; 0 means no currency has the code, as
// before the defaults are written.
DWORD DataTest::CurrencyId(const wchar_t* code) {
    for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i)
        if (g_DataManager.currencies.GetAt(i)->code.IsEqual(code)) return g_DataManager.currencies.GetAt(i)->storedId;
    return 0;
}

AccountRecord DataTest::AddAccount(const wchar_t* name, const wchar_t* type, DWORD currency) {
    AccountRecord account;
    CopyTextN(account.name, 128, name, -1);
    CopyTextN(account.type, 128, type, -1);
    // A currency of 0 falls back to USD, so this works only after the seeded reload.
    account.currencyId = currency ? currency : CurrencyId(L"USD");
    account.walletId = DefaultWallet();
    EXPECT_TRUE(g_DataManager.AddAccount(account, true, true));
    // AddAccount sets the object id; the returned copy is read back from the table by that id, so
    // it also carries the stored id the table gave it.
    return *g_DataManager.accounts.FindById(account.objectId);
}

CategoryRecord DataTest::AddCategory(const wchar_t* fullName, WORD kind) {
    CategoryRecord category;
    category.fullName = fullName;
    category.kind = kind;
    EXPECT_TRUE(g_DataManager.AddCategory(category, false, true));
    return *g_DataManager.categories.FindById(category.objectId);
}

PayeeRecord DataTest::AddPayee(const wchar_t* name) {
    PayeeRecord payee;
    payee.SetName(name);
    EXPECT_TRUE(g_DataManager.AddPayee(payee, true)) << name;
    return payee;
}

BudgetHeaderRecord DataTest::AddBudget(const wchar_t* name) {
    BudgetHeaderRecord budget;
    budget.name = name;
    EXPECT_TRUE(g_DataManager.AddBudgetHeader(budget, true)) << name;
    return budget;
}

void DataTest::FillSplits(SplitTable& rows, DWORD transactionId, std::initializer_list<SplitPart> parts) {
    for (const SplitPart& part : parts) {
        SplitRecord row;
        // Numbering continues from rows already in the table: two parts added to an empty table
        // get order 1 and 2.
        row.order = static_cast<DWORD>(rows.GetCount() + 1);
        row.categoryId = part.categoryId;
        row.amount = part.amount;
        rows.Add(row, false);
    }
    // The transaction id is set once after all rows are added, on both the rows and the table.
    rows.SetTransactionId(transactionId);
}

TransactionRecord DataTest::Transaction(const AccountRecord& account, double amount, DWORD date,
                                        const CategoryRecord* category) {
    TransactionRecord t;
    t.accountObjectId = account.objectId;
    t.accountId = account.storedId;
    t.amount = amount;
    t.rate = 1.0;
    t.date = date;
    // Both sides get the account's currency and wallet, so a plain transaction's transfer fields
    // match its own; Transfer overwrites them.
    t.currencyId = t.transferCurrencyId = account.currencyId;
    t.walletId = t.transferWalletId = account.walletId;
    t.flags = 0x20;
    if (category) {
        t.categoryId = category->storedId;
        t.categoryObjectId = category->objectId;
    }
    return t;
}

TransactionRecord DataTest::Transfer(const AccountRecord& from, const AccountRecord& to, double amount, DWORD date) {
    TransactionRecord t = Transaction(from, amount, date);
    t.transferAccountObjectId = to.objectId;
    t.transferAccountId = to.storedId;
    // Amount, date and source-side fields come from the source account; only the receiving side
    // uses the destination account's currency and wallet.
    t.transferCurrencyId = to.currencyId;
    t.transferWalletId = to.walletId;
    return t;
}

ExchangeRateRecord DataTest::Rate(DWORD a, double amountA, DWORD b, double amountB) {
    ExchangeRateRecord rate;
    rate.currencyA = a;
    rate.amountA = amountA;
    rate.currencyB = b;
    rate.amountB = amountB;
    return rate;
}

TransactionRecord DataTest::Add(TransactionRecord record, bool transfer) {
    EXPECT_TRUE(g_DataManager.AddTransaction(record, transfer, true));
    return record;
}

int DataTest::SumOnThreadsAtOnce(int threads, const std::function<int()>& work) {
    // Each thread waits at the latch until all `threads` have arrived, so no thread starts `work`
    // before the last one is created. The lambdas capture the latch and the sum by reference, and
    // every thread is joined before the sum is read.
    std::latch start(threads);
    std::atomic<int> sum = 0;
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            start.arrive_and_wait();
            sum += work();
        });
    for (std::thread& thread : running) thread.join();
    return sum;
}

int DataTest::StoredCount(int database) {
    CEOIDINFO info{};
    CEOID oid = g_DataManager.liveDatabases[database].database.GetOid();
    // -1 tells a failed lookup of the database object apart from an empty database.
    if (!CeOidGetInfoEx(&g_DataManager.liveVolumeId, oid, &info)) return -1;
    return info.infDatabase.wNumRecords;
}

void DataTest::ZeroRootPage(const fs::path& file, const char* table) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                        "WHERE name = '") + table + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const std::int64_t page = sqlite3_column_int64(st, 0), size = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    // The SQLite handle is closed before the raw write, so the file is changed through the stream
    // alone.
    sqlite3_close(db);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers pages from 1, so a root page 3 with a page size of 4096 is zeroed at byte
    // offset 8192.
    f.seekp((page - 1) * size);
    const std::string zeros(static_cast<std::size_t>(size), '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(f.good());
}

long long DataTest::RecordsInFile(const wchar_t* file, int database) {
    CEGUID volume{};
    // -1 is returned when the mount fails, when opening or counting fails, or when the volume does
    // not unmount, so a count is reported only after the volume was released.
    if (!CeMountDBVol(&volume, file, OPEN_EXISTING)) return -1;
    CEOID oid = 0;
    HANDLE handle = CeOpenDatabaseEx(&volume, &oid, FinanceSchema(database).name, 0, 0, nullptr);
    DWORD count = 0;
    const bool counted = handle != INVALID_HANDLE_VALUE && CeCountDatabaseRecords(handle, &count);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    const bool unmounted = CeUnmountDBVol(&volume);
    return counted && unmounted ? static_cast<long long>(count) : -1;
}

bool DataTest::PassesQuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // The steps stop at the first failure; finalize and close accept the null handles that leaves.
    // quick_check returns the single row "ok" for a sound file and otherwise a description of the
    // first problem, so only an exact "ok" counts as sound.
    bool sound = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return sound;
}

std::string DataTest::FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file yields an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void DataTest::DamageStoredRecords(const fs::path& file, const char* database, int count, const char* bytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Records are matched to their database through the parent oid and taken lowest oid first. The
    // `bytes` literal is pasted into the SQL as written.
    const std::string sql = std::string("UPDATE pdb_objects SET data = ") + bytes +
                            " WHERE oid IN (SELECT o.oid FROM pdb_objects AS o"
                            " JOIN pdb_databases AS d ON o.parent = d.oid WHERE d.name = '" +
                            database + "' ORDER BY o.oid LIMIT " + std::to_string(count) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Requiring exactly `count` changed rows makes the test fail when the database holds fewer
    // records than asked.
    EXPECT_EQ(sqlite3_changes(db), count);
    sqlite3_close(db);
}

DataTest::WriteLock::WriteLock(const std::filesystem::path& file, bool exclusive) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock while readers may still read; exclusive locking mode
    // with BEGIN EXCLUSIVE keeps the lock against readers too, until the rollback in Release.
    const char* take = exclusive ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
    EXPECT_EQ(sqlite3_exec(db_, take, nullptr, nullptr, nullptr), SQLITE_OK);
}

void DataTest::WriteLock::Release() {
    // The null check makes Release callable more than once, so calling it before the destructor
    // runs is harmless.
    if (!db_) return;
    // Rolling back ends the transaction without writing anything, which releases the lock before
    // the connection closes.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}
