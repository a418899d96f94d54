// Payees: the table, its name order and AddPayee on a real location.
#include "data/data_test.h"

#include <platform/textcase.h>

#include <string>
#include <vector>

namespace {

using PayeeTest = DataTest;

PayeeRecord Payee(const wchar_t* name) {
    PayeeRecord payee;
    payee.SetName(name);
    return payee;
}

}  // namespace

TEST_F(PayeeTest, AddingKeepsOnePayeePerExactName) {
    PayeeRecord baker = Payee(L"Baker");
    ASSERT_TRUE(g_DataManager.AddPayee(baker, true));
    PayeeRecord again = Payee(L"Baker");
    ASSERT_TRUE(g_DataManager.AddPayee(again, true));
    EXPECT_EQ(again.objectId, baker.objectId);
    EXPECT_EQ(again.storedId, baker.storedId);
    PayeeRecord lower = Payee(L"baker");
    ASSERT_TRUE(g_DataManager.AddPayee(lower, true));
    EXPECT_NE(lower.objectId, baker.objectId) << "the name test counts case";
    PayeeRecord empty = Payee(L"");
    EXPECT_FALSE(g_DataManager.AddPayee(empty, true));
    EXPECT_EQ(StoredCount(kPayeeDatabase), 2);
    PayeeRecord upper = Payee(L"BAKER");
    ASSERT_TRUE(g_DataManager.AddPayee(upper, true));
    PayeeRecord apple = Payee(L"Apple");
    ASSERT_TRUE(g_DataManager.AddPayee(apple, true));
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.payees.GetCount(), 4);
    EXPECT_EQ(g_DataManager.payees.FindIdByName(L"Nobody"), 0u);
    // Names equal but for case keep the order they were added in.
    std::vector<std::wstring> names;
    for (int i = 0; i < g_DataManager.payees.GetCount(); ++i) names.emplace_back(g_DataManager.payees.GetAt(i)->name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Apple", L"Baker", L"baker", L"BAKER"}));
}

TEST_F(PayeeTest, ANameIsKeptToSixtyThreeCharacters) {
    std::wstring name(70, L'q');
    PayeeRecord payee = Payee(name.c_str());
    ASSERT_TRUE(g_DataManager.AddPayee(payee, true));
    g_DataManager.Reload(true, false);
    EXPECT_EQ(std::wstring(g_DataManager.payees.GetAt(0)->name), name.substr(0, 63));
}

TEST_F(PayeeTest, ManyPayeesAddedOneByOneAreAllFoundInNameOrder) {
    PayeeTable& table = g_DataManager.payees;
    for (int i = 40; i > 0; --i) {
        PayeeRecord payee = Payee((L"Payee " + std::to_wstring(i)).c_str());
        ASSERT_TRUE(g_DataManager.AddPayee(payee, false));
        ASSERT_EQ(table.FindById(payee.objectId), table.GetAt(table.GetCount() - 1));
    }
    ASSERT_EQ(table.GetCount(), 40);
    table.Sort();
    for (int i = 1; i < table.GetCount(); ++i)
        EXPECT_LT(_wcsicmp(table.GetAt(i - 1)->name, table.GetAt(i)->name), 0);
    EXPECT_NE(table.FindByName(L"Payee 17"), nullptr);
    EXPECT_EQ(table.GetAt(40), nullptr);
}

// Payees added between lookups are found at once, by their exact text: case and the form of an
// accent count, and of two records of one name the first is found.
TEST_F(PayeeTest, NamesAddedAfterALookupAreFoundByTheirExactText) {
    PayeeTable table;
    table.Add(1, Payee(L"Caf\u00e9"));
    ASSERT_EQ(table.FindIdByName(L"Caf\u00e9"), 1u);
    table.Add(2, Payee(L"caf\u00e9"));
    table.Add(3, Payee(L"Caf\u00e9"));
    table.Add(4, Payee(L"Cafe\u0301"));
    const struct {
        const wchar_t* name;
        CEOID found;
    } lookups[] = {{L"Caf\u00e9", 1}, {L"caf\u00e9", 2}, {L"Cafe\u0301", 4}, {L"CAF\u00c9", 0}, {L"Cafe", 0}};
    for (const auto& lookup : lookups) EXPECT_EQ(table.FindIdByName(lookup.name), lookup.found) << lookup.found;
}

// The first lookups of a table come from several threads at once, as in a load: each finds
// every name, the lookup by name built once among them, again after every change.
TEST_F(PayeeTest, LookupsFromSeveralThreadsAtOnceFindEveryName) {
    PayeeTable table;
    std::vector<std::wstring> names;
    for (int round = 0; round < 10; ++round) {
        for (const size_t last = names.size() + 2000; names.size() < last;) {
            names.push_back(L"Payee " + std::to_wstring(names.size()));
            table.Add(static_cast<CEOID>(names.size()), Payee(names.back().c_str()));
        }
        table.Sort();  // a change the lookup does not keep up with
        const int wrong = SumOnThreadsAtOnce(8, [&] {
            int missed = 0;
            for (const std::wstring& name : names) {
                const PayeeRecord* found = table.FindByName(name.c_str());
                missed += !found || name != found->name;
            }
            return missed;
        });
        EXPECT_EQ(wrong, 0) << "round " << round;
    }
}

TEST_F(PayeeTest, UpdateAndRemoveWorkByObjectId) {
    PayeeTable table;
    table.Add(3, Payee(L"C"));
    table.Add(1, Payee(L"A"));
    table.Add(2, Payee(L"B"));
    PayeeRecord renamed = Payee(L"Z");
    renamed.objectId = 1;
    table.Update(1, renamed);
    EXPECT_STREQ(table.FindById(1)->name, L"Z");
    EXPECT_EQ(table.FindByName(L"A"), nullptr);
    table.RemoveById(3);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_STREQ(table.GetAt(0)->name, L"Z");
    EXPECT_EQ(table.FindIdByName(L"B"), 2u);
}
