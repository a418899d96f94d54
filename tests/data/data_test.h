// The fixture of the data layer's tests: every test gets a device of its own with the finance
// databases opened in its object store and the tables read, and a few builders of records.
#pragma once

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <foundation/CeDateTime.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

struct sqlite3;

class DataTest : public ::testing::Test {
protected:
    // A fresh device folder (its store files counted against the room a test may limit with
    // platform::test::LimitDeviceSpace), the time zone UTC, the locale en-US and the clock at
    // 2026-12-14 10:00, the display state reset, the location opened and read (with the default
    // currencies and wallet).
    void SetUp() override;
    void TearDown() override;

    // A new empty folder beside the test's device folder, named `name` and a number.
    static std::filesystem::path FreshFolder(const char* name);
    // The settings values "LocType" and "DB File", as the user's choice of a location leaves
    // them: a volume file chosen where none is yet, in a folder that is there, is made.
    static void SetLocation(DWORD type, const wchar_t* file);
    // From now on the object store refuses every write, as a read-only volume would.
    static void RefuseWrites(bool refuse);
    // The lines of the debug log written so far.
    static std::string DebugLogText();

    // Hours since 1900 of a local date and hour.
    static DWORD Hours(int year, int month, int day, int hour = 0) {
        return DateToStoredHours(CeDateTime(year, month, day, hour, 0, 0, -1));
    }

    // Stored ids of the default currencies and wallet written by the first reload.
    DWORD Usd() const { return CurrencyId(L"USD"); }
    DWORD Eur() const { return CurrencyId(L"EUR"); }
    static DWORD CurrencyId(const wchar_t* code);
    static DWORD DefaultWallet() { return g_DataManager.wallets.GetAt(0, false)->storedId; }

    // Adds an account (a fresh stored id) and returns its copy from the table.
    static AccountRecord AddAccount(const wchar_t* name, const wchar_t* type = L"Bank", DWORD currency = 0);
    // Adds a category (a fresh stored id) and returns its copy from the table.
    static CategoryRecord AddCategory(const wchar_t* fullName, WORD kind = kExpenseKind);
    // Adds a payee (reloading the payees) and returns it as written (its ids set).
    static PayeeRecord AddPayee(const wchar_t* name);
    // Adds a budget (a fresh stored id) and returns its header as written (its ids set).
    static BudgetHeaderRecord AddBudget(const wchar_t* name);
    // A category and an amount of one split row.
    struct SplitPart {
        DWORD categoryId;
        double amount;
    };
    // Appends one row a part to `rows`, numbered 1, 2, ... in the order listed, and makes every
    // row and the table the transaction of stored id `transactionId`: ready for SaveSplits or
    // WriteSplits. No row is refused.
    static void FillSplits(SplitTable& rows, DWORD transactionId, std::initializer_list<SplitPart> parts);
    // A transaction on the account, ready for AddTransaction: in the account's currency, rate
    // 1, pending, flagged as created on the device.
    static TransactionRecord Transaction(const AccountRecord& account, double amount, DWORD date,
                                         const CategoryRecord* category = nullptr);
    // The same as a transfer to another account.
    static TransactionRecord Transfer(const AccountRecord& from, const AccountRecord& to, double amount, DWORD date);
    // A rate: `amountA` units of currency `a` are worth `amountB` units of currency `b`.
    static ExchangeRateRecord Rate(DWORD a, double amountA, DWORD b, double amountB);
    // Adds the transaction with re-sort; returns it as written (its ids set).
    static TransactionRecord Add(TransactionRecord record, bool transfer = false);
    // The number of stored records of a live database.
    static int StoredCount(int database);
    // Runs `work` on `threads` threads that start it together, as the threads of a load do;
    // returns the sum of what they return.
    static int SumOnThreadsAtOnce(int threads, const std::function<int()>& work);
    // Replaces the stored form of the first `count` records of the database named `database`
    // in the store file `file` (closed) by bytes that are no record, as damage would, or by
    // `bytes` (an SQL blob literal).
    static void DamageStoredRecords(const std::filesystem::path& file, const char* database, int count,
                                    const char* bytes = "x'FF'");
    // Zeroes the first page of the table `table` in the store file `file` (closed), as damage
    // would: SQLite finds the file malformed where it reads that page.
    static void ZeroRootPage(const std::filesystem::path& file, const char* table);
    // The records of the database of that index in the volume file at the device path `file`;
    // -1 when the file does not open or they cannot be counted.
    static long long RecordsInFile(const wchar_t* file, int database);
    // Whether SQLite's quick check finds the host file sound.
    static bool PassesQuickCheck(const std::filesystem::path& file);
    // The bytes of a host file; empty when there is none.
    static std::string FileBytes(const std::filesystem::path& file);

    // Another program's write on the SQLite file (a store file): its write lock, held from
    // construction until Release or the end; `exclusive`, a lock that keeps readers out as well.
    class WriteLock {
    public:
        explicit WriteLock(const std::filesystem::path& file, bool exclusive = false);
        ~WriteLock() { Release(); }
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        void Release();

    private:
        sqlite3* db_ = nullptr;
    };
};
