// A write that the database refuses: the operation reports it and writes it to the debug log,
// and its table stays as it was (no record without an object id enters it). Accounts,
// transactions, split rows, budgets and recurrences have tests of their own beside their kinds.
#include "data/data_test.h"

#include <functional>
#include <sstream>
#include <string>

namespace {

using FailedWriteTest = DataTest;

// What the tables of the kinds below hold: object id and name of every record, in table order.
std::wstring Tables() {
    DataManager& m = g_DataManager;
    std::wostringstream out;
    for (int i = 0; i < m.categories.GetCount(); ++i)
        out << m.categories.GetAtStorage(i)->objectId << m.categories.GetAtStorage(i)->fullName.GetText() << L';';
    for (int i = 0; i < m.payees.GetCount(); ++i) out << m.payees.GetAt(i)->objectId << m.payees.GetAt(i)->name << L';';
    for (int i = 0; i < m.currencies.GetCount(); ++i)
        out << m.currencies.GetAt(i)->objectId << m.currencies.GetAt(i)->code.GetText() << m.currencies.GetAt(i)->home
            << L';';
    for (int i = 0; i < m.wallets.GetCount(); ++i)
        out << m.wallets.GetAt(i, false)->objectId << m.wallets.GetAt(i, false)->name.GetText() << L';';
    for (int i = 0; i < m.budgetHeaders.GetCount(); ++i)
        out << m.budgetHeaders.GetAt(i)->objectId << m.budgetHeaders.GetAt(i)->name.GetText() << L';';
    return out.str();
}

TEST_F(FailedWriteTest, ARefusedWriteIsReportedAndLeavesItsTable) {
    DataManager& m = g_DataManager;
    const CategoryRecord food = AddCategory(L"Food");
    PayeeRecord deli;
    deli.SetName(L"Deli");
    ASSERT_TRUE(m.AddPayee(deli, true));
    BudgetHeaderRecord year;
    year.name = L"Year";
    ASSERT_TRUE(m.AddBudgetHeader(year, true));
    const CurrencyRecord usd = *m.currencies.FindByStoredId(Usd());
    const WalletRecord wallet = *m.wallets.GetAt(0, false);

    struct Case {
        const char* write;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"AddCategory",
         [&] {
             CategoryRecord c;
             c.fullName = L"Travel";
             return m.AddCategory(c, true, true);
         }},
        {"UpdateCategory",
         [&] {
             CategoryRecord c = food;
             c.fullName = L"Groceries";
             return m.UpdateCategory(c, true);
         }},
        {"DeleteCategory", [&] { return m.DeleteCategory(food.objectId, 0, true); }},
        {"AddPayee",
         [&] {
             PayeeRecord p;
             p.SetName(L"Bakery");
             return m.AddPayee(p, true);
         }},
        {"AddCurrency",
         [&] {
             CurrencyRecord c;
             c.code = L"CHF";
             return m.AddCurrency(c, true, true);
         }},
        {"UpdateCurrency",
         [&] {
             CurrencyRecord c = usd;
             c.code = L"USN";
             return m.UpdateCurrency(c, true);
         }},
        {"DeleteCurrency", [&] { return m.DeleteCurrency(usd.objectId); }},
        {"AddWallet",
         [&] {
             WalletRecord w;
             w.name = L"Travel";
             return m.AddWallet(w, true, true);
         }},
        {"UpdateWallet",
         [&] {
             WalletRecord w = wallet;
             w.name = L"Renamed";
             return m.UpdateWallet(w, true);
         }},
        {"DeleteWallet", [&] { return m.DeleteWallet(wallet.objectId); }},
        {"AddBudgetHeader",
         [&] {
             BudgetHeaderRecord b;
             b.name = L"Trip";
             return m.AddBudgetHeader(b, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        const std::wstring before = Tables();
        const size_t logged = DebugLogText().size();
        RefuseWrites(true);
        EXPECT_FALSE(c.run());
        RefuseWrites(false);
        EXPECT_EQ(Tables(), before);
        EXPECT_GT(DebugLogText().size(), logged) << "the failure is in the debug log";
        m.Reload(true, false);
        EXPECT_EQ(Tables(), before) << "nothing of it was stored";
    }
}

}  // namespace
