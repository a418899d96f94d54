/*
 * Builds a seeded finance location once per run in a temporary device folder, keeps it open in
 * g_DataManager for the benchmarks, and reads the process's memory figures from /proc.
 * BuildFinanceLocation adds currencies, accounts, categories and payees through g_DataManager. It
 * then writes transactions and split rows straight into the databases and reads every table again
 * once at the end. UseFinanceLocation builds on its first call and afterwards only reopens when
 * the device folder was changed. BenchFolder's static folder is made on its first call and removed
 * at program exit.
 */
#include "finance_location.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <foundation/CeRegKey.h>
#include <foundation/StringUtils.h>

#include <platform/host.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A small fixed generator, so that every run writes the same data.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Steps a 64-bit linear congruential state and returns its bits 33 to 63, so each value is
    // below 2^31.
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // n must be positive, and the result lies in [0, n); with n = 4, as for the state letters
    // below, it is 0 to 3.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_;
};

// Writes one record straight into the transaction database through its write template, not through
// AddTransaction, so no re-sort or totals run per record; memory sees it only after the Reload
// that ends BuildFinanceLocation.
void WriteTransaction(const TransactionRecord& t) {
    g_DataManager.FillTransactionProperties(t);
    g_DataManager.liveDatabases[kTransactionDatabase].database.WriteNewRecord(
        g_DataManager.writeTemplates[kTransactionDatabase]);
}

}  // namespace

namespace {

// Made on first use; removed by its destructor when the program ends.
struct TemporaryFolder {
    TemporaryFolder() {
        char pattern[] = "/tmp/pursa-data-bench-XXXXXX";
        // mkdtemp replaces the six X in place; without a folder no benchmark can run, so the
        // process stops.
        if (!::mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& BenchFolder() {
    // A function-local static is made on the first call only and destroyed at exit, when its
    // destructor removes the folder and everything in it.
    static const TemporaryFolder folder;
    return folder.path;
}

const std::filesystem::path& FinanceLocationDevice() {
    static const std::filesystem::path device = BenchFolder() / "device";
    return device;
}

std::filesystem::path FinanceLocationFile() { return FinanceLocationDevice() / "My Documents" / "Bench.QLXDB"; }

void UseFinanceLocation() {
    const std::filesystem::path& device = FinanceLocationDevice();
    // When the folder is still the device, the open location is left as it is, with its read
    // tables and totals.
    static bool built = false;
    if (!built) {
        BuildFinanceLocation(device);
        built = true;
    } else if (platform::DeviceFolder() != device) {
        OpenFinanceLocationAfresh();
    }
}

void OpenFinanceLocationAfresh() {
    // Closes before the device folder changes, so the old location's files are let go; then the
    // display state is reset before Open and Reload, in the same order as BuildFinanceLocation.
    g_DataManager.CloseLocation();
    platform::SetDeviceFolder(FinanceLocationDevice());
    g_DisplayState.Reset();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
}

namespace {

double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // A line such as "VmRSS:   20480 kB" gives stod the text after the field; stod skips the
    // spaces and stops at the unit, so this yields 20480 / 1024 = 20.0 MB, and a missing field
    // yields 0.
    const size_t length = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(length)) / 1024.0;
    return 0.0;
}

}  // namespace

double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }

double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

// This write resets the VmHWM figure that PeakResidentMegabytes reads.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BuildFinanceLocation(const std::filesystem::path& folder, const FinanceLocationSize& size) {
    platform::SetDeviceFolder(folder);
    // Selects the volume file in the settings first, so that Open and Reload below work on this
    // location.
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"LocType", kLocationVolumeFile);
    key.SetString(L"DB File", L"\\My Documents\\Bench.QLXDB");
    bool newFile = false;
    FinanceDatabase::PrepareVolumeFile(L"\\My Documents\\Bench.QLXDB", newFile);
    g_DisplayState.Reset();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    // A fixed seed makes the same size give the same records on every run.
    Random random(20261214);

    CurrencyRecord franc;
    franc.code = L"CHF";
    franc.name = L"Swiss Franc";
    g_DataManager.AddCurrency(franc, false, true);
    // Holds every currency's stored id once the franc is added; index 0 is the currency that the
    // others' rates point to.
    std::vector<DWORD> currencies;
    for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i)
        currencies.push_back(g_DataManager.currencies.GetAt(i)->storedId);
    const double toDollar[] = {1.0, 1.1, 1.3, 0.0067, 1.05};
    ExchangeRateTable rates;
    for (size_t i = 1; i < currencies.size(); ++i) {
        ExchangeRateRecord rate;
        rate.storedId = static_cast<DWORD>(i);
        rate.currencyA = currencies[i];
        rate.amountA = 1.0;
        rate.currencyB = currencies[0];
        rate.amountB = toDollar[i];
        rates.Append(rate);
    }
    g_DataManager.WriteExchangeRates(rates);

    const wchar_t* types[] = {L"Bank", L"Cash", L"CCard", L"Asset", L"Oth L", L"Oth A", L"Port", L"Invst"};
    std::vector<AccountRecord> accounts;
    for (int i = 0; i < size.accounts; ++i) {
        AccountRecord account;
        CopyTextN(account.name, 128, (L"Account " + std::to_wstring(i)).c_str(), -1);
        CopyTextN(account.type, 128, types[i % 8], -1);
        // Every fourth account (i % 4 == 3) gets currency 1, 2 or 3 in turn and the rest get
        // currency 0: i = 3 gives 1, i = 7 gives 2, i = 11 gives 3, and i = 15 gives 1 again, so
        // index 4 is never chosen.
        account.currencyId = currencies[i % 4 == 3 ? 1 + i % 3 : 0];
        account.walletId = g_DataManager.wallets.GetAt(0, false)->storedId;
        g_DataManager.AddAccount(account, false, true);
        // The copies are kept after AddAccount, and their storedId and currencyId are what the
        // transactions below name.
        accounts.push_back(account);
    }
    std::vector<CategoryRecord> categories;
    for (int i = 0; i < size.categories; ++i) {
        CategoryRecord category;
        // There are ten categories per group: i % 10 == 0 is the group itself and the others are
        // its items, so i = 23 is "Group 2:Item 3". Groups 0 to 4, the first 50 categories, are
        // income.
        const int top = i / 10;
        category.fullName = (L"Group " + std::to_wstring(top)).c_str();
        if (i % 10) category.fullName += (L":Item " + std::to_wstring(i % 10)).c_str();
        category.kind = top < 5 ? kIncomeKind : kExpenseKind;
        g_DataManager.AddCategory(category, false, true);
        categories.push_back(category);
    }
    std::vector<std::wstring> payees;
    for (int i = 0; i < size.payees; ++i) {
        PayeeRecord payee;
        payees.push_back(L"Payee " + std::to_wstring(i));
        payee.SetName(payees.back().c_str());
        g_DataManager.AddPayee(payee, false);
    }

    // The transactions and their split rows are written as records, with stored ids drawn
    // once for all.
    DWORD nextId = g_DataManager.ReadLastId();
    // Dates are stored in hours, so each transaction falls at midnight on one of 3,650 days from
    // this first date.
    const DWORD firstDate = DateToStoredHours(CeDateTime(2016, 12, 14, 0, 0, 0, -1));
    const DWORD days = 3650;
    SplitTable rows;
    // n counts the records written, and a transfer adds two. After the first ten, each run of ten
    // n holds kinds 1 to 8 and one transfer pair, and kind 4 is the split.
    for (int n = 0; n < size.transactions;) {
        const AccountRecord& account = accounts[static_cast<size_t>(random.Below(size.accounts))];
        TransactionRecord t;
        t.storedId = ++nextId;
        t.date = firstDate + static_cast<DWORD>(random.Below(static_cast<int>(days))) * 24;
        t.accountId = account.storedId;
        t.currencyId = t.transferCurrencyId = account.currencyId;
        t.walletId = t.transferWalletId = account.walletId;
        t.rate = 1.0;
        // One of four state letters, with 'P' twice as likely as each of the others.
        t.state = "PP*X"[random.Below(4)];
        t.flags = 0x20;
        t.payee = payees[static_cast<size_t>(random.Below(size.payees))].c_str();
        t.number = std::to_wstring(random.Below(1000)).c_str();
        const int kind = n % 10;
        // A transfer needs room for two records, so at the last n kind 9 falls through to an
        // ordinary transaction. The partner account is offset by 1 to accounts - 1 from this one
        // and is never the same: with 20 accounts, index 18 and a draw of 3 give (3 + 1 + 18) % 20
        // = 2. This needs at least two accounts.
        if (kind == 9 && n + 1 < size.transactions) {
            // A transfer: two sides on two accounts, naming each other.
            const AccountRecord& other = accounts[static_cast<size_t>((random.Below(size.accounts - 1) + 1 +
                                                                         (&account - accounts.data())) %
                                                                        size.accounts)];
            t.payee.Empty();
            // Transfer amounts run from -0.01 to -500.00, and the partner side carries the
            // opposite sign.
            t.amount = -(1 + random.Below(50000)) / 100.0;
            t.transferAccountId = other.storedId;
            t.transferCurrencyId = other.currencyId;
            TransactionRecord side = t;
            side.storedId = ++nextId;
            side.accountId = other.storedId;
            side.transferAccountId = account.storedId;
            side.amount = -t.amount;
            t.partnerId = side.storedId;
            side.partnerId = t.storedId;
            // Sides in different currencies get a rate of 0.9 on both records.
            if (t.currencyId != t.transferCurrencyId) t.rate = side.rate = 0.9;
            WriteTransaction(t);
            WriteTransaction(side);
            n += 2;
            continue;
        }
        const CategoryRecord& category = categories[static_cast<size_t>(random.Below(size.categories))];
        // The sign follows the drawn category's kind: 0.01 to 2,000.00 for income and the negative
        // range for expense. A split keeps that sign, though its rows name other categories.
        t.amount = (category.kind == kIncomeKind ? 1 : -1) * (1 + random.Below(200000)) / 100.0;
        if (kind == 4) {
            // A split over two to four categories.
            rows.Clear();
            // Two to four rows, each an equal share, so -30.00 over three rows gives -10.00 each.
            // The transaction then names no category itself, only hasSplits as the row count.
            const int parts = 2 + random.Below(3);
            for (int p = 0; p < parts; ++p) {
                SplitRecord row;
                row.order = static_cast<DWORD>(p + 1);
                row.categoryId = categories[static_cast<size_t>(random.Below(size.categories))].storedId;
                row.amount = t.amount / parts;
                rows.Add(row, true);
            }
            rows.SetTransactionId(t.storedId);
            t.hasSplits = static_cast<DWORD>(rows.GetCount());
            g_DataManager.WriteSplits(rows);
        } else {
            t.categoryId = category.storedId;
        }
        WriteTransaction(t);
        ++n;
    }
    // The counter goes past every id written.
    CeDatabase& version = g_DataManager.liveDatabases[kVersionDatabase].database;
    CeRecord counter;
    // LastId in the version database's first record moves to the last id drawn, so later additions
    // draw above every record written here; if that record can't be read, the counter stays as it
    // was.
    if (version.SeekFirst() && version.ReadRecord(counter, 0, nullptr)) {
        counter.SetInt32(VersionProperty::LastId, nextId);
        version.UpdateRecord(counter);
    }
    // Reads every table again, so the transactions and splits written directly reach memory.
    g_DataManager.Reload(true, true);
}
