/*
 * Sets up and serves the QIF tests. Each SetUp moves the program onto a device folder of its own,
 * fixes zone, locale and clock, opens and reloads the finance data and empties the staging list.
 * TearDown lifts any write refusal first, then clears staging and closes the location. The helpers
 * lay files into "My Documents" and read them back, keep QIF settings in the settings key, limit
 * the object store through SQLite, and add or inspect records through g_DataManager, so they need
 * a location opened by SetUp.
 */
#include "screens/reports/qif_test.h"

#include <app/AppContext.h>
#include <context/DisplayState.h>

#include <foundation/CeDateTime.h>
#include <foundation/CeRegKey.h>
#include <foundation/StringUtils.h>

#include <core/store_file.h>

#include <platform/host.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

void QifTest::SetUp() {
    // The counter gives each SetUp, including repeated calls inside one test, a folder not used
    // before in this run. It sits beside the previous device folder, so the first call makes
    // qif-device-1.
    static int next = 0;
    const fs::path device = platform::DeviceFolder().parent_path() / ("qif-device-" + std::to_string(++next));
    fs::create_directories(device / "My Documents");
    platform::SetDeviceFolder(device);
    // Tests that need another locale must set it after SetUp, which always sets en-US.
    platform::test::SetTimeZone("UTC");
    platform::test::SetLocale(L"en-US");
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    g_DisplayState.Reset();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    g_QifEngine.ClearStaging();
}

void QifTest::TearDown() {
    // The refusal holds on the store connection, so it is lifted first; otherwise clearing the
    // staging rows below could not write.
    RefuseWrites(false);
    g_QifEngine.ClearStaging();
    g_DataManager.CloseLocation();
}

fs::path QifTest::HostPath(const std::wstring& name) { return platform::DeviceFolder() / "My Documents" / name; }

std::wstring QifTest::Put(const std::wstring& name, const std::string& bytes) {
    std::ofstream out(HostPath(name), std::ios::binary);
    out << bytes;
    return DevicePath(name);
}

std::string QifTest::Bytes(const std::wstring& name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    // Reading through stream iterators keeps every byte, a mark included.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QifReadResult QifTest::Read(const std::string& bytes) {
    return g_QifEngine.ReadFile(Put(L"in.qif", bytes).c_str(), kQifStaged, true);
}

namespace {

void SetSetting(const wchar_t* name, DWORD value) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(name, value);
}

}  // namespace

void QifTest::SetDateOrder(DWORD order) { SetSetting(L"QIFDate", order); }

void QifTest::SetNumberForm(DWORD form) { SetSetting(L"QIFNumFormat", form); }

void QifTest::RefuseWrites(bool refuse) {
    sqlite3* store = platform::core::ObjectStore();
    // The trigger is dropped either way, so RefuseWrites(false) also ends a limit set by
    // RefuseInsertsAfter.
    sqlite3_exec(store, "DROP TRIGGER IF EXISTS temp.refuse_inserts", nullptr, nullptr, nullptr);
    sqlite3_exec(store, refuse ? "PRAGMA query_only=ON" : "PRAGMA query_only=OFF", nullptr, nullptr, nullptr);
}

void QifTest::RefuseInsertsAfter(int inserts) {
    sqlite3* store = platform::core::ObjectStore();
    sqlite3_stmt* count = nullptr;
    // The highest oid so far is the base. With a max of 40 and inserts 2, the limit is 42: inserts
    // pass while the max stays below 42, and if each insert takes the next oid, the third raises
    // 'full'. A BEFORE INSERT trigger leaves deletes and updates alone.
    sqlite3_prepare_v2(store, "SELECT coalesce(max(oid), 0) FROM pdb_objects", -1, &count, nullptr);
    sqlite3_step(count);
    const long long limit = sqlite3_column_int64(count, 0) + inserts;
    sqlite3_finalize(count);
    const std::string trigger = "CREATE TEMP TRIGGER refuse_inserts BEFORE INSERT ON main.pdb_objects "
                                "WHEN (SELECT coalesce(max(oid), 0) FROM main.pdb_objects) >= " +
                                std::to_string(limit) + " BEGIN SELECT RAISE(ABORT, 'full'); END";
    // The trigger is TEMP, so it lives only on this connection. Creating it again without
    // RefuseWrites in between fails here, because the name is taken.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(store, trigger.c_str(), nullptr, nullptr, nullptr));
}

DWORD QifTest::Hours(int year, int month, int day) {
    return g_AppContext.DateToHours(CeDateTime(year, month, day, 0, 0, 0, -1));
}

QifImportChoice QifTest::Choice(const wchar_t* currencyCode) {
    QifImportChoice choice;
    // The wallet at index 0 stands for the default wallet. If several currencies share the code,
    // the last one wins; with no match, the currency ids keep their defaults.
    const WalletRecord& wallet = *g_DataManager.wallets.GetAt(0, false);
    choice.walletId = wallet.storedId;
    choice.walletObjectId = wallet.objectId;
    for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i) {
        const CurrencyRecord& c = *g_DataManager.currencies.GetAt(i);
        if (c.code.IsEqual(currencyCode)) {
            choice.currencyId = c.storedId;
            choice.currencyObjectId = c.objectId;
        }
    }
    return choice;
}

AccountRecord QifTest::AddAccount(const wchar_t* name, const wchar_t* type) {
    const QifImportChoice usd = Choice();
    AccountRecord account;
    CopyTextN(account.name, 128, name, -1);
    CopyTextN(account.type, 128, type, -1);
    account.currencyId = usd.currencyId;
    account.currencyObjectId = usd.currencyObjectId;
    account.walletId = usd.walletId;
    account.walletObjectId = usd.walletObjectId;
    EXPECT_TRUE(g_DataManager.AddAccount(account, true, true));
    // The row is looked up by the objectId the add left in the record, so the copy returned is the
    // one the table holds.
    return *g_DataManager.accounts.FindById(account.objectId);
}

TransactionRecord QifTest::AddTransaction(const AccountRecord& account, double amount, DWORD date, DWORD flags,
                                          const AccountRecord* transferTo) {
    TransactionRecord t;
    t.accountObjectId = account.objectId;
    t.accountId = account.storedId;
    t.amount = amount;
    // Rate 1 and equal sides make a plain single-currency entry. The second argument of the add is
    // true only when transferTo is given.
    t.rate = 1.0;
    t.date = date;
    t.currencyId = t.transferCurrencyId = account.currencyId;
    t.walletId = t.transferWalletId = account.walletId;
    t.flags = flags;
    if (transferTo) {
        t.transferAccountObjectId = transferTo->objectId;
        t.transferAccountId = transferTo->storedId;
    }
    EXPECT_TRUE(g_DataManager.AddTransaction(t, transferTo != nullptr, true));
    return t;
}

std::wstring QifTest::Snapshot() {
    DataManager& m = g_DataManager;
    std::wostringstream out;
    for (int i = 0; i < m.accounts.GetCount(false); ++i) {
        const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
        out << L"account " << a.objectId << L' ' << a.name << L' ' << a.walletId << L' ' << a.currencyId << L'\n';
    }
    for (int i = 0; i < m.categories.GetCount(); ++i)
        out << L"category " << m.categories.GetAtStorage(i)->fullName.GetText() << L'\n';
    for (int i = 0; i < m.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *m.transactions.GetAt(i);
        // Rows with objectId 0 are not live and are skipped, as in Balance and Staged. Splits are
        // only counted, so a changed split row with the same count goes unseen.
        if (t.objectId == 0) continue;
        out << L"transaction " << t.objectId << L' ' << t.accountId << L' ' << t.amount << L' ' << t.flags << L' '
            << t.partnerId << L'\n';
    }
    for (int i = 0; i < m.importRows.GetCount(); ++i) {
        const TransactionRecord& t = *m.importRows.GetAt(i);
        if (t.objectId == 0) continue;
        out << L"staged " << t.objectId << L' ' << t.amount << L'\n';
    }
    out << L"splits " << m.allSplits.GetCount() << L'\n';
    for (int i = 0; i < m.payees.GetCount(); ++i) out << L"payee " << m.payees.GetAt(i)->name << L'\n';
    return out.str();
}

double QifTest::Balance(const AccountRecord& account) {
    double sum = 0.0;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
        // The stored amount is summed as it is, with no rate applied.
        if (t.objectId != 0 && t.accountObjectId == account.objectId) sum += t.amount;
    }
    return sum;
}

std::vector<TransactionRecord> QifTest::Staged() {
    std::vector<TransactionRecord> rows;
    for (int i = 0; i < g_DataManager.importRows.GetCount(); ++i)
        if (g_DataManager.importRows.GetAt(i)->objectId != 0) rows.push_back(*g_DataManager.importRows.GetAt(i));
    return rows;
}
