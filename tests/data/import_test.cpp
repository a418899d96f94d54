// The import of the earlier versions' data, from databases the test writes in the earlier
// versions' schemas: the ids moved by the offsets, the chosen wallet and currency, the split
// counts, the id counter past every imported id, "Imported21" and the deletion of the old data;
// the previous version's shared records copied into a volume file; and an import that cannot be
// stored, which changes nothing.
#include "data/alert_fixture.h"

#include <data/StoredIdCounter.h>

#include <foundation/CeRegKey.h>

#include <platform/errors.h>
#include <platform/test/store_faults.h>

#include <cwchar>
#include <functional>
#include <sstream>
#include <string>

namespace {

CEPROPVAL Ui4(WORD number, DWORD value) {
    CEPROPVAL p{};
    p.propid = MakePropertyId(number, CEVT_UI4);
    p.val.ulVal = value;
    return p;
}
CEPROPVAL I2(WORD number, SHORT value) {
    CEPROPVAL p{};
    p.propid = MakePropertyId(number, CEVT_I2);
    p.val.iVal = value;
    return p;
}
CEPROPVAL R8(WORD number, double value) {
    CEPROPVAL p{};
    p.propid = MakePropertyId(number, CEVT_R8);
    p.val.dblVal = value;
    return p;
}
CEPROPVAL Text(WORD number, const wchar_t* value) {
    CEPROPVAL p{};
    p.propid = MakePropertyId(number, CEVT_LPWSTR);
    p.val.lpwstr = const_cast<wchar_t*>(value);
    return p;
}

// One database of an earlier version in the object store, written record by record.
class OldDatabase {
public:
    explicit OldDatabase(const wchar_t* name) {
        EXPECT_NE(CeCreateDatabase(name, 0, 0, nullptr), 0u);
        CEOID oid = 0;
        handle_ = CeOpenDatabase(&oid, name, 0, 0, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
    }
    ~OldDatabase() { CloseHandle(handle_); }
    OldDatabase& Write(std::vector<CEPROPVAL> values) {
        EXPECT_NE(CeWriteRecordProps(handle_, 0, static_cast<WORD>(values.size()), values.data()), 0u);
        return *this;
    }

private:
    HANDLE handle_;
};

// A transaction of either earlier format: ids, date, texts and amount, then three values whose
// types differ from the current schema's and are not taken over, and the split count.
std::vector<CEPROPVAL> OldTransaction(DWORD id, DWORD date, DWORD account, DWORD category, DWORD transfer,
                                      DWORD partner, const wchar_t* payee, double amount) {
    return {Ui4(0x5801, id),       Ui4(0x5802, date),     Ui4(0x5803, account), Ui4(0x5804, category),
            Ui4(0x5805, transfer), Ui4(0x5806, partner),  Text(0x5807, payee),  Text(0x5808, L"77"),
            R8(0x5809, amount),    I2(0x580A, 3),         Ui4(0x580B, 'X'),     Ui4(0x580C, 0)};
}

DWORD Imported21() {
    CeRegKey key(1);
    DWORD value = 0;
    if (!key.Open(HKEY_CURRENT_USER, kSettingsKey) || key.QueryDword(L"Imported21", &value) != 0) return 0;
    return value;
}

class ImportTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        wallet = g_DataManager.wallets.GetAt(0, false)->objectId;
        euro = g_DataManager.currencies.FindByStoredId(Eur())->objectId;
    }
    bool Import(bool deleteOldData) {
        return g_DataManager.ImportOldData(DefaultWallet(), wallet, Eur(), euro, deleteOldData);
    }
    const TransactionRecord* ByStoredId(DWORD id) { return g_DataManager.transactions.FindByStoredId(id); }
    // Every transaction of the list has what the import gives imported transactions.
    void ExpectImportedTransactions() {
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
            const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
            SCOPED_TRACE(t.storedId);
            EXPECT_EQ(t.rate, 1.0);
            EXPECT_EQ(t.flags, 44u);
            EXPECT_EQ(t.state, kStatePending);
            EXPECT_EQ(t.currencyId, Eur());
            EXPECT_EQ(t.transferCurrencyId, Eur());
            EXPECT_EQ(t.walletId, DefaultWallet());
            EXPECT_EQ(t.transferWalletId, DefaultWallet());
        }
    }
    CEOID wallet = 0, euro = 0;
};

TEST_F(ImportTest, NothingToImportChangesNothing) {
    AccountRecord kept = AddAccount(L"Kept");
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(false));
    EXPECT_FALSE(Import(false));
    EXPECT_NE(g_DataManager.accounts.FindById(kept.objectId), nullptr);
    EXPECT_EQ(Imported21(), 0u);
}

TEST_F(ImportTest, PreviousVersionDataMovesPastTheCurrentIds) {
    CategoryRecord food = AddCategory(L"Food");  // the category database is shared
    AccountRecord dropped = AddAccount(L"Current");
    RaiseIdCounter(g_DataManager, g_DataManager.liveDatabases, 100);
    {
        OldDatabase accounts(L"OrvikPursa2_Account");
        accounts.Write({Ui4(0x4101, 7), Text(0x4102, L"Old checking"), Text(0x4104, L"Bank"), R8(0x4106, 10.0)});
        accounts.Write({Ui4(0x4101, 8), Text(0x4102, L"Old savings"), Text(0x4104, L"Bank")});
        OldDatabase alerts(L"OrvikPursa2_BalanceAlert");
        alerts.Write({Ui4(0x5501, 7), Ui4(0x5502, 3), R8(0x5503, -50.0)});
        alerts.Write({Ui4(0x5501, kAllAccountsId), Ui4(0x5502, 4), R8(0x5503, 25.0)});
        OldDatabase transactions(L"OrvikPursa2_Transaction");
        transactions.Write(OldTransaction(20, Hours(2005, 3, 1), 7, food.storedId, 0, 0, L"Grocer", -30.0));
        transactions.Write(OldTransaction(21, Hours(2005, 3, 2), 7, 0, 8, 22, L"", -100.0));
        transactions.Write(OldTransaction(22, Hours(2005, 3, 2), 8, 0, 7, 21, L"", 100.0));
        OldDatabase budget(L"OrvikPursa2_Budget");
        budget.Write({Ui4(0x6101, 9), Ui4(0x6102, 40), Ui4(0x6103, 2), Ui4(0x6104, food.storedId), R8(0x6105, 0.0),
                      R8(0x6106, 75.0), I2(0x6107, 1)});
    }
    // The shared split database holds the rows of the old transaction 20.
    SplitTable rows;
    FillSplits(rows, 20, {{food.storedId, -15.0}, {0, -15.0}});
    ASSERT_TRUE(g_DataManager.WriteSplits(rows));
    g_DataManager.Reload(true, false);
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(true));

    ASSERT_TRUE(Import(false));
    EXPECT_EQ(g_DataManager.accounts.FindById(dropped.objectId), nullptr);
    ASSERT_EQ(g_DataManager.accounts.GetCount(false), 2);
    const AccountRecord* checking = g_DataManager.accounts.FindByStoredId(107);
    ASSERT_NE(checking, nullptr);
    EXPECT_STREQ(checking->name, L"Old checking");
    EXPECT_EQ(checking->currencyId, Eur());
    EXPECT_EQ(checking->walletId, DefaultWallet());

    ASSERT_EQ(g_DataManager.transactions.CountLive(), 3);
    ExpectImportedTransactions();
    const TransactionRecord* grocer = ByStoredId(120);
    ASSERT_NE(grocer, nullptr);
    EXPECT_EQ(grocer->accountId, 107u);
    EXPECT_EQ(grocer->accountObjectId, checking->objectId);
    EXPECT_EQ(grocer->categoryId, food.storedId);  // categories keep their ids
    EXPECT_EQ(grocer->hasSplits, 2u);             // from the rows, now under id 120
    SplitTable split;
    g_DataManager.allSplits.CollectForTransaction(120, split);
    EXPECT_EQ(split.GetCount(), 2);
    const TransactionRecord* sent = ByStoredId(121);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->transferAccountId, 108u);
    EXPECT_EQ(sent->partnerId, 122u);
    EXPECT_EQ(ByStoredId(122)->partnerObjectId, sent->objectId);
    EXPECT_EQ(grocer->transferAccountId, 0u);  // no transfer stays no transfer
    EXPECT_EQ(grocer->partnerId, 0u);

    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->accountId, 107u);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->currencyId, Eur());
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(1)->accountId, kAllAccountsId);
    ASSERT_EQ(g_DataManager.budgetRows.GetCount(), 1);
    const BudgetRowRecord& budgetRow = *g_DataManager.budgetRows.GetAt(0);
    EXPECT_EQ(budgetRow.sortKey, 100u);
    EXPECT_EQ(budgetRow.currencyId, Eur());
    EXPECT_EQ(budgetRow.budgetId, 40u);
    EXPECT_EQ(budgetRow.reserved, 2u);
    EXPECT_EQ(budgetRow.plannedExpense, 75.0);

    // No new record takes an imported id.
    EXPECT_GT(g_DataManager.NextId(), 122u);
    EXPECT_EQ(Imported21(), 1u);
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(true));
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(false));  // the old databases are still there
    EXPECT_TRUE(DatabaseExists(L"OrvikPursa2_Account"));
}

TEST_F(ImportTest, FirstVersionDataIsImportedWholeAndDeletedWhenAsked) {
    RaiseIdCounter(g_DataManager, g_DataManager.liveDatabases, 20);
    const DWORD keptCurrencies = g_DataManager.currencies.GetCount();
    AddCategory(L"Dropped");
    {
        OldDatabase version(L"OrvikPursa_Version");
        version.Write({Ui4(0x5601, 1), Ui4(0x5602, 50)});
        OldDatabase accounts(L"OrvikPursa_Account");
        accounts.Write({Ui4(0x4101, 3), Text(0x4102, L"Wallet cash"), Text(0x4104, L"Cash")});
        OldDatabase categories(L"OrvikPursa_Category");
        categories.Write({Ui4(0x4301, 4), Text(0x4302, L"Books"), I2(0x4303, 0)});
        OldDatabase payees(L"OrvikPursa_Payee");
        payees.Write({Ui4(0x5001, 2), Text(0x5002, L"Bookshop")});
        OldDatabase splits(L"OrvikPursa_Split");
        splits.Write({Ui4(0x5401, 9), Ui4(0x5402, 1), Ui4(0x5403, 4), R8(0x5404, -8.0)});
        splits.Write({Ui4(0x5401, 9), Ui4(0x5402, 2), Ui4(0x5403, 4), R8(0x5404, -4.0)});
        OldDatabase transactions(L"OrvikPursa_Transaction");
        transactions.Write(OldTransaction(9, Hours(1999, 5, 1), 3, 4, 0, 0, L"Bookshop", -12.0));
    }
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(true));
    ASSERT_TRUE(Import(true));

    // The offset is the old counter, 50: the current counter went with the emptying.
    const AccountRecord* cash = g_DataManager.accounts.FindByStoredId(53);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
    ASSERT_EQ(g_DataManager.categories.GetCount(), 1);
    const CategoryRecord* books = g_DataManager.categories.FindByStoredId(54);
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->kind, kExpenseKind);
    ASSERT_NE(g_DataManager.payees.FindByName(L"Bookshop"), nullptr);
    EXPECT_EQ(g_DataManager.payees.FindByName(L"Bookshop")->storedId, 52u);
    const TransactionRecord* bought = ByStoredId(59);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->accountObjectId, cash->objectId);
    EXPECT_EQ(bought->categoryId, 54u);
    EXPECT_EQ(bought->categoryObjectId, books->objectId);
    EXPECT_EQ(bought->hasSplits, 2u);
    ExpectImportedTransactions();
    SplitTable split;
    g_DataManager.allSplits.CollectForTransaction(59, split);
    ASSERT_EQ(split.GetCount(), 1);  // one row per category is collected
    EXPECT_EQ(split.GetAt(0)->categoryId, 54u);
    EXPECT_EQ(StoredCount(kSplitDatabase), 2);
    // The currencies and wallets stay, with their ids.
    EXPECT_EQ(g_DataManager.currencies.GetCount(), keptCurrencies);
    EXPECT_NE(g_DataManager.currencies.FindByStoredId(Eur()), nullptr);

    EXPECT_GT(g_DataManager.NextId(), 59u);  // not 1: no new record takes an imported id
    EXPECT_EQ(Imported21(), 1u);
    for (const wchar_t* name : {L"OrvikPursa_Version", L"OrvikPursa_Account", L"OrvikPursa_Category",
                                L"OrvikPursa_Payee", L"OrvikPursa_Split", L"OrvikPursa_Transaction"})
        EXPECT_FALSE(DatabaseExists(name)) << name;
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(false));
}

TEST_F(ImportTest, ImportedIsSetAfterTheFirstImportOnly) {
    { OldDatabase(L"OrvikPursa2_Account").Write({Ui4(0x4101, 1), Text(0x4102, L"A")}); }
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(true));
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"Imported21", 1);
    EXPECT_FALSE(g_DataManager.HasOldDataToImport(true));
    EXPECT_TRUE(g_DataManager.HasOldDataToImport(false));
}

// Into a volume file, the previous version's categories, payees, split rows, budgets and
// recurrences (which it kept in the databases the current schema shares, in the object store)
// are copied in: a category onto the live one of its name, the others under ids moved past the
// live ones, and every record that names them names the copies.
TEST_F(ImportTest, IntoAVolumeFileThePreviousVersionsSharedRecordsComeAlong) {
    DataManager& m = g_DataManager;
    // What the previous version left in the shared databases of the object store.
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord travel = AddCategory(L"Travel");
    AddPayee(L"Grocer");
    const BudgetHeaderRecord year = AddBudget(L"Year");
    RecurrenceRecord monthly;
    monthly.period = kRecurMonthly;
    ASSERT_TRUE(m.AddRecurrence(monthly, 0, true));
    SplitTable rows;
    FillSplits(rows, 20, {{food.storedId, -10.0}, {travel.storedId, -20.0}});
    ASSERT_TRUE(m.WriteSplits(rows));
    {
        OldDatabase accounts(L"OrvikPursa2_Account");
        accounts.Write({Ui4(0x4101, 7), Text(0x4102, L"Old checking"), Text(0x4104, L"Bank")});
        OldDatabase transactions(L"OrvikPursa2_Transaction");
        transactions.Write(OldTransaction(20, Hours(2005, 3, 1), 7, travel.storedId, 0, 0, L"Grocer", -30.0));
        OldDatabase budget(L"OrvikPursa2_Budget");
        budget.Write({Ui4(0x6101, 9), Ui4(0x6102, year.storedId), Ui4(0x6103, 0), Ui4(0x6104, food.storedId),
                      R8(0x6105, 0.0), R8(0x6106, 75.0), I2(0x6107, 1)});
    }
    // The live data in a volume file, with a "Food" of its own.
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
    m.CloseLocation();
    ASSERT_TRUE(m.Open());
    m.Reload(true, true);
    const CategoryRecord liveFood = AddCategory(L"Food");
    const DWORD offset = m.ReadLastId();

    ASSERT_TRUE(Import(false));
    const TransactionRecord* spent = ByStoredId(20 + offset);
    ASSERT_NE(spent, nullptr);
    const CategoryRecord* copiedTravel = m.categories.FindByFullName(L"Travel");
    ASSERT_NE(copiedTravel, nullptr);
    EXPECT_EQ(copiedTravel->storedId, travel.storedId + offset);
    EXPECT_EQ(spent->categoryObjectId, copiedTravel->objectId) << "the transaction's category is there";
    int foods = 0;
    for (int i = 0; i < m.categories.GetCount(); ++i) foods += m.categories.GetAtStorage(i)->fullName.IsEqual(L"Food");
    EXPECT_EQ(foods, 1) << "the old Food is the live one";
    ASSERT_NE(m.payees.FindByName(L"Grocer"), nullptr);
    EXPECT_EQ(spent->payeeObjectId, m.payees.FindByName(L"Grocer")->objectId);

    EXPECT_EQ(spent->hasSplits, 2u);
    SplitTable split;
    m.allSplits.CollectForTransaction(spent->storedId, split);
    ASSERT_EQ(split.GetCount(), 2);
    EXPECT_EQ(split.GetAt(0)->categoryId, liveFood.storedId);
    EXPECT_EQ(split.GetAt(1)->categoryId, copiedTravel->storedId);

    ASSERT_EQ(m.budgetHeaders.GetCount(), 1);
    const BudgetHeaderRecord& budget = *m.budgetHeaders.GetAt(0);
    EXPECT_TRUE(budget.name.IsEqual(L"Year"));
    ASSERT_EQ(m.budgetRows.GetCount(), 1);
    EXPECT_EQ(m.budgetRows.GetAt(0)->budgetId, budget.storedId);
    EXPECT_EQ(m.budgetRows.GetAt(0)->categoryId, liveFood.storedId);
    ASSERT_EQ(m.recurrences.GetCount(), 1);
    EXPECT_EQ(m.recurrences.GetAt(0)->period, kRecurMonthly);
    EXPECT_GT(m.NextId(), 20 + offset) << "no new record takes a copied id";
}

// What the tables hold, a line a record, to compare before and after an import that must
// change nothing.
std::wstring Tables() {
    DataManager& m = g_DataManager;
    std::wostringstream out;
    for (int i = 0; i < m.accounts.GetCount(false); ++i) out << m.accounts.GetAtStorage(i, false)->name << L';';
    for (int i = 0; i < m.transactions.GetCount(); ++i)
        if (m.transactions.GetAt(i)->objectId) out << m.transactions.GetAt(i)->storedId << L';';
    for (int i = 0; i < m.categories.GetCount(); ++i) out << m.categories.GetAtStorage(i)->fullName.GetText() << L';';
    out << m.allSplits.GetCount() << L' ' << m.balanceAlerts.GetCount() << L' ' << m.budgetRows.GetCount() << L' '
        << m.ReadLastId();
    return out.str();
}

// An import that cannot be stored, whether a write of it is refused or its commit fails on a
// full disk, and whether the live data is in the object store or in a volume file: the current
// data stays, the old data stays, "Imported21" stays unset, and the caller is told why.
TEST_F(ImportTest, AnImportThatCannotBeStoredChangesNothingAndKeepsTheOldData) {
    DataManager& m = g_DataManager;
    const CategoryRecord food = AddCategory(L"Food");
    {
        OldDatabase accounts(L"OrvikPursa2_Account");
        accounts.Write({Ui4(0x4101, 7), Text(0x4102, L"Old checking"), Text(0x4104, L"Bank")});
        OldDatabase transactions(L"OrvikPursa2_Transaction");
        for (DWORD i = 0; i < 40; ++i)
            transactions.Write(OldTransaction(20 + i, Hours(2005, 3, 1), 7, food.storedId, 0, 0, L"", -1.0 - i));
        OldDatabase alerts(L"OrvikPursa2_BalanceAlert");
        alerts.Write({Ui4(0x5501, 7), Ui4(0x5502, 3), R8(0x5503, -50.0)});
    }
    struct Case {
        const char* name;
        std::function<void(bool)> fail;  // on, and off again
    };
    const Case cases[] = {
        {"the eleventh write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 10 : -1); }},
        {"the disk full at the commit", [](bool on) { platform::test::SetStoreDiskFull(on); }},
    };
    for (bool volume : {false, true}) {
        if (volume) {
            SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
            m.CloseLocation();
            ASSERT_TRUE(m.Open());
            m.Reload(true, true);
        }
        AccountRecord current = AddAccount(L"Current");
        Add(Transaction(current, -5.0, Hours(2026, 12, 1)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(volume ? "volume file, " : "object store, ") + c.name);
            const std::wstring before = Tables();
            c.fail(true);
            DWORD error = 0;
            EXPECT_FALSE(m.ImportOldData(DefaultWallet(), wallet, Eur(), euro, true, &error));
            c.fail(false);
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
            EXPECT_EQ(Tables(), before);
            m.Reload(true, false);
            EXPECT_EQ(Tables(), before) << "nothing of it was stored";
            EXPECT_EQ(Imported21(), 0u);
            EXPECT_TRUE(m.HasOldDataToImport(true));
            for (const wchar_t* name : {L"OrvikPursa2_Account", L"OrvikPursa2_Transaction", L"OrvikPursa2_BalanceAlert"})
                EXPECT_TRUE(DatabaseExists(name)) << name;
        }
    }
    // Once it can be stored, the import goes through whole.
    ASSERT_TRUE(Import(true));
    EXPECT_EQ(m.transactions.CountLive(), 40);
    EXPECT_FALSE(DatabaseExists(L"OrvikPursa2_Transaction"));
}

}  // namespace
