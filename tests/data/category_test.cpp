// Categories: parents and leaf names from the full names, the display order, shares, and the
// data manager's category operations on a real location.
#include "data/data_test.h"

#include <data/IconBuffer.h>

#include <context/Labels.h>

#include <string>
#include <vector>

namespace {

using CategoryTest = DataTest;

// Collects the full names of one kind in the order GetAtOfKind hands them out; the test below
// shows 'A' yielding every kind.
std::vector<std::wstring> DisplayOrder(WORD kind) {
    CategoryTable& table = g_DataManager.categories;
    std::vector<std::wstring> names;
    for (int i = 0; i < table.GetCountOfKind(kind); ++i) names.emplace_back(table.GetAtOfKind(i, kind)->fullName.GetText());
    return names;
}

}  // namespace

TEST_F(CategoryTest, AFullNameGivesTheParentAndTheLeaf) {
    CategoryRecord autoCat = AddCategory(L"Auto");
    CategoryRecord fuel = AddCategory(L"Auto:Fuel");
    struct Case {
        const wchar_t* name;
        CEOID parent;
        const wchar_t* leaf;
    } cases[] = {
        {L"Auto:Fuel:Diesel", fuel.objectId, L"Diesel"},
        {L"auto:Repairs", autoCat.objectId, L"Repairs"},
        {L":Fuel", 0, L"Fuel"},
        {L"Fuel", 0, L"Fuel"},
        {L"Nowhere:Thing", 0, L"Thing"},
    };
    // Each case adds the name and checks the parent found and the text after the last colon. The
    // parent is matched without regard to case and is the nearest full prefix (Auto:Fuel for
    // Diesel); it is 0 for a leading colon or for a prefix with no category.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        CategoryRecord added = AddCategory(c.name);
        EXPECT_EQ(added.parentId, c.parent);
        EXPECT_STREQ(added.leafName, c.leaf);
    }
    // ParentNameOf drops the last segment, so A:B:C gives A:B and :B gives an empty name.
    EXPECT_TRUE(CategoryTable::ParentNameOf(CeString(L"A:B:C")).IsEqual(L"A:B"));
    EXPECT_TRUE(CategoryTable::ParentNameOf(CeString(L":B")).IsEmpty());
}

TEST_F(CategoryTest, AddingTrimsTheNameAndHandsBackAnExistingCategory) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* stored;
    } cases[] = {{L"Auto:", L"Auto"}, {L"Auto::", L"Auto:"}, {L"  Gifts  ", L"Gifts"}, {L"Rent: ", L"Rent:"}};
    // Spaces are trimmed at both ends, but a trailing colon is dropped only once and only when it
    // is the last typed character: Auto:: keeps one colon, and Rent: with a space loses only the
    // space.
    for (const Case& c : cases) {
        CategoryRecord category;
        category.fullName = c.typed;
        category.kind = kExpenseKind;
        ASSERT_TRUE(g_DataManager.AddCategory(category, true, true));
        EXPECT_TRUE(category.fullName.IsEqual(c.stored)) << category.fullName.GetText();
    }
    const int stored = StoredCount(kCategoryDatabase);
    CategoryRecord again;
    again.fullName = L"GIFTS";
    // A name matching an existing one without regard to case is not stored again. The record comes
    // back with the stored spelling, and the count is unchanged.
    ASSERT_TRUE(g_DataManager.AddCategory(again, true, true));
    EXPECT_TRUE(again.fullName.IsEqual(L"Gifts")) << "the existing category comes back";
    EXPECT_EQ(StoredCount(kCategoryDatabase), stored);
    CategoryRecord empty;
    EXPECT_FALSE(g_DataManager.AddCategory(empty, true, true));
}

TEST_F(CategoryTest, TheDisplayOrderPutsIncomeFirstAndChildrenUnderTheirParents) {
    // Categories are added out of order, so loading the table has to put them in display order.
    AddCategory(L"Auto Club");
    AddCategory(L"Auto:Fuel");
    AddCategory(L"Auto");
    AddCategory(L"Salary", kIncomeKind);
    g_DataManager.LoadCategories(g_DataManager.categories);
    CategoryTable& table = g_DataManager.categories;
    using Names = std::vector<std::wstring>;
    // A plain character comparison would put Auto Club before Auto:Fuel, since a space sorts
    // before a colon; the display order keeps the child right under its parent, indented 8 where
    // the top level has 0.
    EXPECT_EQ(DisplayOrder('A'), (Names{L"Salary", L"Auto", L"Auto:Fuel", L"Auto Club"}));
    EXPECT_EQ(table.GetIncomeCount(), 1);
    EXPECT_EQ(DisplayOrder('I'), (Names{L"Salary"}));
    EXPECT_EQ(DisplayOrder('E'), (Names{L"Auto", L"Auto:Fuel", L"Auto Club"}));
    EXPECT_EQ(table.GetAtOfKind(0, 'E')->indent, 0);
    EXPECT_EQ(table.GetAtOfKind(1, 'E')->indent, 8);
    // A position past the kind's count, or a kind that matches none, gives nullptr and a count of
    // 0.
    EXPECT_EQ(table.GetAtOfKind(1, 'I'), nullptr);
    EXPECT_EQ(table.GetAtOfKind(0, 'X'), nullptr);
    EXPECT_EQ(table.GetCountOfKind('X'), 0);
    EXPECT_TRUE(table.GetAtOfKind(0, 'I')->GetTypeLabel().IsEqual(g_IncomeLabel.GetText()));
}

// The first lookups of a table come from several threads at once, as in a load: each finds
// every stored id, the lookup by stored id built once among them, again after every change.
TEST_F(CategoryTest, LookupsFromSeveralThreadsAtOnceFindEveryStoredId) {
    CategoryTable table;
    DWORD count = 0;
    for (int round = 0; round < 40; ++round) {
        // Each round adds 500 categories whose stored ids continue from the last round, with
        // object id equal to stored id plus 100, for 20000 by the end.
        for (const DWORD last = count + 500; count < last;) {
            CategoryRecord category;
            category.storedId = ++count;
            category.fullName = (L"Category " + std::to_wstring(count)).c_str();
            table.Add(count + 100, category);
        }
        // Eight threads look up every stored id at once, each counting the ids not mapped back to
        // their object id, and the counts are summed.
        const int wrong = SumOnThreadsAtOnce(8, [&] {
            int missed = 0;
            for (DWORD id = 1; id <= count; ++id) missed += table.FindIdByStoredId(id) != id + 100;
            return missed;
        });
        EXPECT_EQ(wrong, 0) << "round " << round;
    }
}

TEST_F(CategoryTest, ACategoryIsALeafWhenNoCategoryIsItsChild) {
    CategoryRecord autoCat = AddCategory(L"Auto");
    CategoryRecord club = AddCategory(L"Auto Club");
    CategoryRecord fuel = AddCategory(L"Auto:Fuel");
    CategoryTable& table = g_DataManager.categories;
    // Auto is no leaf because Auto:Fuel names it as parent, even though Auto Club lies between
    // them in plain name order.
    EXPECT_FALSE(table.IsLeaf(autoCat.objectId)) << "a sibling name between them hides nothing";
    EXPECT_TRUE(table.IsLeaf(club.objectId));
    EXPECT_TRUE(table.IsLeaf(fuel.objectId));
    // An object id with no category is not a leaf.
    EXPECT_FALSE(table.IsLeaf(12345));
    g_DataManager.LoadCategories(table);
    EXPECT_FALSE(table.IsLeaf(autoCat.objectId));
}

TEST_F(CategoryTest, SharesDivideEachKindsPeriodTotal) {
    CategoryTable& table = g_DataManager.categories;
    CategoryRecord salary = AddCategory(L"Salary", kIncomeKind);
    CategoryRecord bonus = AddCategory(L"Bonus", kIncomeKind);
    CategoryRecord food = AddCategory(L"Food");
    table.Sort();
    table.FindById(salary.objectId)->sumInPeriod = 300;
    table.FindById(bonus.objectId)->sumInPeriod = 100;
    table.FindById(food.objectId)->sumInPeriod = -50;
    // Each share is a category's sum over its kind's total. Income of 300 and 100 out of 400 gives
    // 0.75 and 0.25, and Food, the only expense, holds all of its -50, giving 1.0.
    table.ComputeShares();
    EXPECT_DOUBLE_EQ(table.FindById(salary.objectId)->share, 0.75);
    EXPECT_DOUBLE_EQ(table.FindById(bonus.objectId)->share, 0.25);
    EXPECT_DOUBLE_EQ(table.FindById(food.objectId)->share, 1.0);
    table.FindById(salary.objectId)->sumInPeriod = 0;
    table.FindById(bonus.objectId)->sumInPeriod = -1;
    // With income summing to -1, there is nothing positive to divide by, so the shares stay as
    // last computed and Salary's inShare is false.
    table.ComputeShares();
    EXPECT_DOUBLE_EQ(table.FindById(salary.objectId)->share, 0.75) << "no income keeps the shares";
    EXPECT_FALSE(table.FindById(salary.objectId)->inShare);
}

TEST_F(CategoryTest, UpdatingRefusesTheNameOfAnotherCategory) {
    CategoryRecord food = AddCategory(L"Food");
    AddCategory(L"Rent");
    CategoryRecord changed = food;
    changed.fullName = L"rent";
    // The name of another category is refused whatever its case, while the category's own name in
    // another case is accepted.
    EXPECT_FALSE(g_DataManager.UpdateCategory(changed, true));
    changed.fullName = L"FOOD";
    changed.reserved2 = 0x20;
    EXPECT_TRUE(g_DataManager.UpdateCategory(changed, true));
    g_DataManager.Reload(true, false);
    CategoryRecord* read = g_DataManager.categories.FindById(food.objectId);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->fullName.IsEqual(L"FOOD"));
    EXPECT_EQ(read->reserved2, 0x20u) << "stored and read as it is";
}

TEST_F(CategoryTest, DeletingWithAReplacementMovesTransactionsSplitRowsAndBudgetRows) {
    AccountRecord account = AddAccount(L"Checking");
    CategoryRecord fuel = AddCategory(L"Fuel");
    CategoryRecord car = AddCategory(L"Car");
    CategoryRecord food = AddCategory(L"Food");
    TransactionRecord plain = Add(Transaction(account, -30, Hours(2026, 3, 1), &fuel));
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 3, 2)));
    SplitTable rows;
    // The -100 transaction splits into Fuel -60, Car -25 and Food -15.
    FillSplits(rows, split.storedId, {{fuel.storedId, -60.0}, {car.storedId, -25.0}, {food.storedId, -15.0}});
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    // Budget 1 has rows for Fuel (income 10) and Car (income 5), and budget 2 has a Fuel row
    // alone, so the replacement meets an existing row in one budget only.
    for (auto [category, income] : {std::pair{fuel.storedId, 10.0}, {car.storedId, 5.0}}) {
        BudgetRowRecord row;
        row.budgetId = 1;
        row.categoryId = category;
        row.currencyId = Usd();
        row.plannedIncome = income;
        ASSERT_TRUE(g_DataManager.WriteNewBudgetRow(row));
    }
    BudgetRowRecord otherBudget;
    otherBudget.budgetId = 2;
    otherBudget.categoryId = fuel.storedId;
    otherBudget.currencyId = Usd();
    ASSERT_TRUE(g_DataManager.WriteNewBudgetRow(otherBudget));
    // The tables are reloaded so they hold all that was written directly before the deletion runs.
    g_DataManager.Reload(true, false);

    ASSERT_TRUE(g_DataManager.DeleteCategory(fuel.objectId, car.objectId, true));
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.categories.FindById(fuel.objectId), nullptr);
    // The plain transaction moves to Car and keeps its stored id.
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(plain.storedId)->categoryId, car.storedId);
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(plain.storedId)->storedId, plain.storedId);
    SplitTable moved;
    g_DataManager.allSplits.CollectForTransaction(split.storedId, moved);
    ASSERT_EQ(moved.GetCount(), 2) << "the moved row joined the row of the replacement";
    EXPECT_EQ(moved.GetAt(0)->categoryId, car.storedId);
    // Fuel's -60 added to Car's -25 gives -85, and the transaction's split count drops from 3 to
    // 2.
    EXPECT_DOUBLE_EQ(moved.GetAt(0)->amount, -85.0);
    EXPECT_EQ(moved.GetAt(1)->categoryId, food.storedId);
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(split.storedId)->hasSplits, 2u);
    BudgetRowTable& budget = g_DataManager.budgetRows;
    ASSERT_EQ(budget.GetCount(), 2);
    for (int i = 0; i < budget.GetCount(); ++i) {
        EXPECT_EQ(budget.GetAt(i)->categoryId, car.storedId);
        if (budget.GetAt(i)->budgetId == 1) {
            // In budget 1 the two rows merge into one Car row with income 10 + 5 = 15, and budget
            // 2's Fuel row becomes a Car row, leaving two rows.
            EXPECT_DOUBLE_EQ(budget.GetAt(i)->plannedIncome, 15.0);
        }
    }
    EXPECT_EQ(g_DataManager.categories.FindById(car.objectId)->countAll, 2u) << "totals recomputed";
}

TEST_F(CategoryTest, DeletingWithoutAReplacementDeletesTheTransactionsAndTheirPartners) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    CategoryRecord fees = AddCategory(L"Fees");
    Add(Transaction(a, -3, Hours(2026, 3, 1), &fees));
    TransactionRecord transfer = Transfer(a, b, -10, Hours(2026, 3, 2));
    transfer.categoryId = fees.storedId;
    transfer.categoryObjectId = fees.objectId;
    Add(transfer, true);
    TransactionRecord kept = Add(Transaction(a, -4, Hours(2026, 3, 3)));
    // With no replacement, the Fees transactions go, along with the transfer's other side, so only
    // the unrelated transaction is left stored.
    ASSERT_TRUE(g_DataManager.DeleteCategory(fees.objectId, 0, true));
    EXPECT_EQ(g_DataManager.transactions.CountLive(), 1);
    EXPECT_EQ(StoredCount(kTransactionDatabase), 1);
    EXPECT_NE(g_DataManager.transactions.FindById(kept.objectId), nullptr);
    EXPECT_EQ(StoredCount(kCategoryDatabase), 0);
}

TEST_F(CategoryTest, AnIconSurvivesAWriteAndAReload) {
    CategoryRecord category;
    category.fullName = L"Pets";
    category.kind = kExpenseKind;
    category.reserved1 = -3;
    const BYTE icon[] = {'B', 'M', 9};
    // The record is given its own copy of the three icon bytes.
    category.iconData = DuplicateIcon(icon, sizeof icon);
    category.iconSize = sizeof icon;
    ASSERT_TRUE(g_DataManager.AddCategory(category, true, true));
    g_DataManager.Reload(true, false);
    CategoryRecord* read = g_DataManager.categories.FindById(category.objectId);
    ASSERT_NE(read, nullptr);
    // The size and the last byte come back as written, and the negative reserved1 keeps its sign.
    ASSERT_EQ(read->iconSize, sizeof icon);
    EXPECT_EQ(read->iconData[2], 9);
    EXPECT_EQ(read->reserved1, -3);
    EXPECT_EQ(read->kind, kExpenseKind);
}
