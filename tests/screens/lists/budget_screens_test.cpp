// Keeping budgets from the screens: a budget typed from the New menu (name, calendar dates,
// rows by calculator and pickers) saved, listed and watched; the refusals in their order; a save
// the store refuses halfway, which leaves the stored budget whole; the sums of whole days; a
// relayout or a category made from the picker keeps what was typed; amounts in every locale;
// the name typed as a text after an amount was typed elsewhere; deletes from the list.
#include "category_fixture.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/lists/BudgetEditScreen.h>
#include <screens/lists/BudgetListScreen.h>
#include <screens/lists/CategoryEditScreen.h>
#include <screens/lists/ListGridSupport.h>

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/notify.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <functional>

namespace lists_test {
namespace {

constexpr UINT kNewBudget = 32877;
constexpr UINT kShowBudgets = 32859;
constexpr UINT kSave = 32837;
constexpr UINT kDelete = 32850;

enum { kDeposit = 0, kCategoryArrow = 2, kCurrencyArrow = 4, kExpense = 5, kAlert = 6 };

class BudgetScreensTest : public CategoryScreensTest {
protected:
    void SetUp() override {
        CategoryScreensTest::SetUp();
        Category(L"Food");
        Category(L"Salary", 'I');
    }
    static BudgetEditScreen* Editor() { return ScreenOf<BudgetEditScreen>(kBudgetEditScreen); }
    static BudgetListScreen* List() { return ScreenOf<BudgetListScreen>(kBudgetListScreen); }
    // The first line of the budget row at `index` of the page.
    static CeElement* Cell(int index, int column) { return Editor()->Grid()->GetCell(1 + 2 * index, column); }
    static void TapCell(int index, int column) { TapElement(*Cell(index, column)); }
    // A tap on the cell that opens a pop-up, then what the user does once it is shown.
    static void TapCellThen(int index, int column, std::function<void()> inPopup) {
        TapMiddleOf(*Cell(index, column));
        platform::test::Call(std::move(inPopup));
        platform::test::PumpUntilIdle();
    }
    // Two taps on the drawn text: the first selects, the second picks.
    static std::function<void()> Pick(const wchar_t* text) {
        return [text] {
            const POINT at = CentreOf(text);
            platform::test::Tap(at.x, at.y);
            platform::test::Tap(at.x, at.y);
        };
    }
    static void ChooseDate(int field, DWORD hours) {
        CalendarAnswers(hours, 1);
        TapElement(*Editor()->Form()->GetChild(field));
    }
    // The keys tapped on the calculator, then a tap outside it.
    static void TypeAmount(int index, int column, const wchar_t* keys) { CalculateOn(*Cell(index, column), keys); }
    static void PickCategory(int index, const wchar_t* name) { TapCellThen(index, kCategoryArrow, Pick(name)); }
    static void PickCurrency(int index, const wchar_t* code) { TapCellThen(index, kCurrencyArrow, Pick(code)); }
    // A budget typed as a user does from the New menu: its name and dates, and one watched USD
    // row for the category planning `expense`.
    static void TypeBudget(const wchar_t* name, DWORD from, DWORD to, const wchar_t* category, const wchar_t* expense) {
        Command(kNewBudget);
        ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
        TypeText(name);
        ChooseDate(3, from);
        ChooseDate(5, to);
        TypeAmount(0, kExpense, expense);
        PickCategory(0, category);
        PickCurrency(0, L"USD");
        TapCell(0, kAlert);
    }
    // The same for June 2026 and Food.
    static void TypeJuneBudget(const wchar_t* expense) {
        TypeBudget(L"June", Hours(2026, 6, 1), Hours(2026, 6, 30), L"Food", expense);
    }
    // The texts of the shell's standing notifications.
    static std::vector<std::wstring> Warnings() {
        std::vector<std::wstring> texts;
        for (const auto& n : platform::StandingNotifications()) texts.push_back(n.html);
        return texts;
    }
    static const BudgetHeaderRecord* Budget(const wchar_t* name) {
        for (int i = 0; i < g_DataManager.budgetHeaders.GetCount(); ++i)
            if (g_DataManager.budgetHeaders.GetAt(i)->name.IsEqual(name)) return g_DataManager.budgetHeaders.GetAt(i);
        return nullptr;
    }
    static std::vector<const BudgetRowRecord*> RowsOf(const BudgetHeaderRecord& budget) {
        std::vector<const BudgetRowRecord*> rows;
        for (int i = 0; i < g_DataManager.budgetRows.GetCount(); ++i)
            if (g_DataManager.budgetRows.GetAt(i)->budgetId == budget.storedId) rows.push_back(g_DataManager.budgetRows.GetAt(i));
        return rows;
    }
};

TEST_F(BudgetScreensTest, ABudgetFromTheNewMenuIsSavedListedAndWatched) {
    AddTransaction(L"Food", -150.0, Hours(2026, 6, 10));
    TypeJuneBudget(L"120");
    TypeAmount(1, kDeposit, L"5");  // a second row, started on the empty line
    PickCategory(1, L"Salary");
    PickCurrency(1, L"USD");
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), 0);

    const BudgetHeaderRecord* june = Budget(L"June");
    ASSERT_NE(june, nullptr);
    EXPECT_EQ(june->fromDate, Hours(2026, 6, 1));
    EXPECT_EQ(june->toDate, Hours(2026, 6, 30));
    const auto rows = RowsOf(*june);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->categoryId, Find(L"Food")->storedId);
    EXPECT_EQ(rows[0]->currencyId, CurrencyId(L"USD"));
    EXPECT_DOUBLE_EQ(rows[0]->plannedExpense, 120.0);
    EXPECT_EQ(rows[0]->alert, 1);
    EXPECT_EQ(rows[1]->categoryId, Find(L"Salary")->storedId);
    EXPECT_DOUBLE_EQ(rows[1]->plannedIncome, 5.0);
    EXPECT_EQ(g_DisplayState.GetCurrentBudgetId(), june->objectId);

    // Spending passed the plan: the notification stands.
    bool warned = false;
    for (const auto& n : platform::StandingNotifications())
        warned = warned || n.html.find(L"Category Food has expense 150.00") != std::wstring::npos;
    EXPECT_TRUE(warned);

    Command(kShowBudgets);
    EXPECT_EQ(List()->Grid()->GetCurrentId(), june->objectId);
    EXPECT_EQ(List()->Grid()->selectedRecord, 0);
    const auto name = platform::test::FindDrawnText(L"June");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->color, RGB(255, 255, 255));  // on the selection
}

TEST_F(BudgetScreensTest, SaveRefusesInItsOrderAndWritesNothing) {
    const DWORD june = Hours(2026, 6, 1);
    const BudgetHeaderRecord stored = AddBudget(L"Stored", june, june + 24 * 29, {{Find(L"Food")->storedId, 80.0}});
    Command(kNewBudget);
    NewMessages();
    const auto save = [] {
        Answer(IDOK);
        Command(kSave);
    };
    save();  // no row yet: before the name is looked at
    TypeAmount(0, kExpense, L"10");
    save();  // no name
    TapElement(*Editor()->Form()->GetChild(1));
    TypeText(L"July");
    save();  // both dates at the current hour
    ChooseDate(5, Hours(2030, 7, 31));
    save();  // the row has no category, no currency
    PickCategory(0, L"Food");
    save();  // no currency yet
    EXPECT_EQ(NewMessages(), (std::vector<std::wstring>{Text(33027), Text(32905), Text(32908), Text(33422), Text(33422)}));
    EXPECT_EQ(CurrentScreen(), kBudgetEditScreen);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    Command(32838);

    // A stored budget whose row names a category deleted meanwhile is incomplete too; the
    // stored budget and its row stay as they were.
    Category(L"Gone");
    BudgetListScreen::EditBudget(stored.objectId);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
    Editor()->Grid()->Rows().GetAt(0)->categoryId = Find(L"Gone")->storedId;
    ASSERT_TRUE(g_DataManager.DeleteCategory(Find(L"Gone")->objectId, 0, true));
    save();
    EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(33422)});
    ASSERT_EQ(RowsOf(*Budget(L"Stored")).size(), 1u);
    EXPECT_EQ(RowsOf(*Budget(L"Stored"))[0]->categoryId, Find(L"Food")->storedId);
    EXPECT_EQ(Budget(L"Stored")->objectId, stored.objectId);
}

TEST_F(BudgetScreensTest, AWriteTheStoreRefusesIsReportedAndTheBudgetStaysOnScreen) {
    TypeJuneBudget(L"120");
    NewMessages();
    RefuseWrites(true);
    Answer(IDOK);
    Command(kSave);
    RefuseWrites(false);
    EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(kTextBudgetNotSaved)});
    EXPECT_EQ(CurrentScreen(), kBudgetEditScreen);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 0);
    EXPECT_EQ(g_DataManager.budgetRows.GetCount(), 0);
    // What was typed is still there: the next save stores it.
    Command(kSave);
    ASSERT_NE(Budget(L"June"), nullptr);
    EXPECT_EQ(RowsOf(*Budget(L"June")).size(), 1u);
}

// A stored budget of three rows changed and saved while the store refuses a write: first with
// two of the three rows written and the third refused, then left with Cancel; then refused at
// each write of the save in turn. After every refusal the stored budget keeps its header and
// all three rows as they were, until a save goes through whole.
TEST_F(BudgetScreensTest, ASaveRefusedHalfwayLeavesTheStoredBudgetWhole) {
    const DWORD june = Hours(2026, 6, 1);
    Category(L"Fuel");
    Category(L"Rent");
    AddBudget(L"Stored", june, june + 24 * 29,
              {{Find(L"Food")->storedId, 80.0}, {Find(L"Fuel")->storedId, 30.0}, {Find(L"Rent")->storedId, 500.0}});
    auto planned = [] {
        std::vector<double> amounts;
        if (const BudgetHeaderRecord* budget = Budget(L"Stored"))
            for (const BudgetRowRecord* row : RowsOf(*budget)) amounts.push_back(row->plannedExpense);
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    };
    auto expectStoredAsItWas = [&] {
        EXPECT_EQ(planned(), (std::vector<double>{30.0, 80.0, 500.0}));
        g_DataManager.Reload(true, false);
        EXPECT_EQ(planned(), (std::vector<double>{30.0, 80.0, 500.0})) << "as stored";
    };
    // Opens the budget from the list and plans 450 in place of the 500.
    auto changeRent = [] {
        Command(kShowBudgets);
        HoldText(L"Stored", 2);
        ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
        BudgetRowTable& rows = Editor()->Grid()->Rows();
        for (int i = 0; i < rows.GetCount(); ++i)
            if (rows.GetAt(i)->plannedExpense == 500.0) TypeAmount(i, kExpense, L"450");
    };
    changeRent();
    NewMessages();
    // The new header, the three old rows and the old header deleted, two rows written.
    SaveRefusingWritesAfter(6);
    EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(kTextStorageFull)});
    EXPECT_EQ(CurrentScreen(), kBudgetEditScreen);
    Command(32838);
    expectStoredAsItWas();

    changeRent();
    const int refused = SaveRefusedAtEachWrite(kBudgetEditScreen, expectStoredAsItWas);
    EXPECT_GT(refused, 6);
    EXPECT_EQ(planned(), (std::vector<double>{30.0, 80.0, 450.0}));
}

TEST_F(BudgetScreensTest, TheSumsCoverWholeDays) {
    // Dates typed as the current hour carry 9 o'clock: still whole days are counted.
    const BudgetHeaderRecord june =
        AddBudget(L"June", Hours(2026, 6, 1, 9), Hours(2026, 6, 30, 9), {{Find(L"Food")->storedId, 80.0}});
    AddTransaction(L"Food", -10.0, Hours(2026, 6, 1, 0));
    AddTransaction(L"Food", -20.0, Hours(2026, 6, 30, 14));
    AddTransaction(L"Food", -1000.0, Hours(2026, 7, 1, 0));
    AddTransaction(L"Food", -1000.0, Hours(2026, 5, 31, 23));
    BudgetListScreen::EditBudget(june.objectId);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(std::wstring(Editor()->Grid()->GetCell(2, kExpense)->text.GetText()), L"30.00");
    EXPECT_EQ(std::wstring(Editor()->Grid()->GetCell(2, kDeposit)->text.GetText()), L"0.00");
}

// Two budgets watch Fuel, one of them beyond its plan: saving the second, which is not, leaves
// the category's alert standing, and it tells of the one beyond.
TEST_F(BudgetScreensTest, ACategoryStaysWarnedWhileAnyOfItsBudgetsIsBeyondItsPlan) {
    Category(L"Fuel");
    AddTransaction(L"Fuel", -850.0, Hours(2026, 12, 5));
    const std::vector<std::wstring> beyond = {
        L"Budget alert! Category Fuel has expense 850.00 that's more than budget planned value of 700.00"};
    TypeBudget(L"Dec", Hours(2026, 12, 1), Hours(2026, 12, 31), L"Fuel", L"700");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), 0);
    EXPECT_EQ(Warnings(), beyond);

    TypeBudget(L"Car", Hours(2026, 1, 1), Hours(2026, 12, 31), L"Fuel", L"1000");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), 0);
    ASSERT_NE(Budget(L"Car"), nullptr);
    EXPECT_EQ(Warnings(), beyond);
}

TEST_F(BudgetScreensTest, ARelayoutOrACategoryMadeFromThePickerKeepsTheBudgetBeingTyped) {
    Command(kNewBudget);
    TypeText(L"Trip");
    ChooseDate(5, Hours(2030, 7, 31));
    TypeAmount(0, kExpense, L"40");
    g_MainFrame->RelayoutCurrentScreen();
    platform::test::PumpUntilIdle();
    EXPECT_EQ(std::wstring(Editor()->Form()->GetChild(1)->text.GetText()), L"Trip");
    ASSERT_EQ(Editor()->Grid()->Rows().GetCount(), 1);

    // In the picker, the hold menu's New: the picker ends without a pick, the category editor
    // opens, and its save comes back here with everything typed so far.
    TapCellThen(0, kCategoryArrow, [] {
        const POINT at = CentreOf(L"Food");
        platform::test::AnswerPopupMenu(1);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
    // The pop-up gave the focus back as it closed: the name is tapped before it is typed.
    TapElement(*ScreenOf<CategoryEditScreen>(kCategoryEditScreen)->Form()->GetChild(1));
    TypeText(L"Travel");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
    EXPECT_NE(Find(L"Travel"), nullptr);
    EXPECT_EQ(std::wstring(Editor()->Form()->GetChild(1)->text.GetText()), L"Trip");
    EXPECT_EQ(Editor()->Form()->GetChild(5)->value, Hours(2030, 7, 31));
    ASSERT_EQ(Editor()->Grid()->Rows().GetCount(), 1);
    EXPECT_EQ(Editor()->Grid()->Rows().GetAt(0)->categoryId, 0u);
    EXPECT_DOUBLE_EQ(Editor()->Grid()->Rows().GetAt(0)->plannedExpense, 40.0);
}

TEST_F(BudgetScreensTest, AmountsAreReadAsTheCalculatorWritesThemInEveryLocale) {
    struct Case {
        const wchar_t* locale;
        const wchar_t* keys;  // nullptr: the program ends the calculator
        double stored;
        const wchar_t* shown;
        bool refused = false;  // told that it is too large to be kept to the cent
    };
    const Case cases[] = {
        {L"en-US", L"1234.5", 1234.5, L"1,234.50"},
        {L"de-DE", L"1234,5", 1234.5, L"1.234,50"},  // the point key shows and writes the comma
        {L"de-DE", L"12,5", 12.5, L"12,50"},
        {L"de-DE", L"1/0=", 7.0, L"7,00"},  // the calculator's error mark
        {L"en-US", nullptr, 7.0, L"7.00"},
        {L"en-US", L"99999999999999999999", 7.0, L"7.00", true},
    };
    NewMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.locale) + L" " + (c.keys ? c.keys : L"ended"));
        platform::test::SetLocale(c.locale);
        g_AppContext.ReadLocale();
        Command(kNewBudget);
        TypeAmount(0, kDeposit, L"7");
        if (c.refused) Answer(IDOK);
        if (c.keys) {
            TypeAmount(0, kDeposit, c.keys);
        } else {
            TapCellThen(0, kDeposit, [] { EndPickerByProgram(kCalculatorScreen); });
        }
        ASSERT_EQ(Editor()->Grid()->Rows().GetCount(), 1);
        EXPECT_DOUBLE_EQ(Editor()->Grid()->Rows().GetAt(0)->plannedIncome, c.stored);
        EXPECT_EQ(std::wstring(Cell(0, kDeposit)->text.GetText()), c.shown);
        EXPECT_EQ(NewMessages(), c.refused ? std::vector<std::wstring>{Text(34050)} : std::vector<std::wstring>{});
        Command(32838);
    }
}

// A budget opened after an amount was typed on another screen: its name opens as a text, with
// nothing selected, so what is typed goes in front of it and replaces none of it.
TEST_F(BudgetScreensTest, ABudgetsNameOpensAsATextAfterAnAmountWasTyped) {
    const DWORD june = Hours(2026, 6, 1);
    AddBudget(L"June", june, june + 24 * 29, {{Find(L"Food")->storedId, 80.0}});
    AddAccount(L"Checking");
    g_DataManager.Reload(true, false);
    Command(32873);  // New Expense
    CeElement* amount = ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().GetChild(kFormAmount);
    TapMiddleOf(*amount);  // the calculator, closed by a second tap on the field
    platform::test::Call([amount] { TapMiddleOf(*amount); });
    platform::test::PumpUntilIdle();
    TypeText(L"5");
    Command(32838);  // Cancel
    Command(kShowBudgets);
    HoldText(L"June", 2);
    ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
    TypeText(L"x");
    EXPECT_EQ(EditorText(), L"xJune");
}

TEST_F(BudgetScreensTest, TheListDeletesTheHeldBudgetAndItsRows) {
    const DWORD june = Hours(2026, 6, 1);
    AddBudget(L"June", june, june + 24 * 29, {{Find(L"Food")->storedId, 80.0}});
    const BudgetHeaderRecord july = AddBudget(L"July", june + 24 * 30, june + 24 * 60, {{Find(L"Food")->storedId, 90.0}});
    Command(kShowBudgets);
    // A hold below the budgets selects nothing: Edit and Delete act on no budget.
    const auto last = platform::test::FindDrawnText(L"July");
    ASSERT_TRUE(last.has_value());
    platform::test::AnswerPopupMenu(3);
    platform::test::PenDown(last->rect.left + 2, last->rect.bottom + 30);
    platform::test::Hold(1500);
    platform::test::PenUp(last->rect.left + 2, last->rect.bottom + 30);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 2);

    Answer(IDNO);
    HoldText(L"June", 3);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 2);
    Answer(IDYES);
    HoldText(L"June", 3);
    ASSERT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    EXPECT_EQ(Budget(L"July")->objectId, july.objectId);
    EXPECT_EQ(g_DataManager.budgetRows.GetCount(), 1);
    EXPECT_EQ(g_DisplayState.GetCurrentBudgetId(), 0u);

    // A budget no longer in the table opens as a new one and is saved as such.
    g_DisplayState.SetCurrentBudgetId(12345);
    BudgetListScreen::EditBudget(12345);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Editor()->Form()->Record().objectId, 0u);
    EXPECT_EQ(Editor()->Grid()->Rows().GetCount(), 0);
}

}  // namespace
}  // namespace lists_test
