#include "category_fixture.h"

#include <screens/accounts/MonthCalendarPanel.h>
#include <screens/lists/CategoryListGrid.h>
#include <screens/lists/PickerPopups.h>
#include <screens/ScreenTable.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace lists_test {
namespace {

// The category picker as its host shows it: the category list in a modal pop-up; a second tap
// on a row ends it with the row.
class CategoryPickerStandIn : public PickerPopup {
public:
    CategoryPickerStandIn() : PickerPopup(3) {}

protected:
    CeGridView* MakeList() override { return new CategoryListGrid; }
    // The first and last columns are fixed at 12 and 50 units times the display scale, and the
    // middle one takes the rest, so the three always sum to width: 240 at scale 2 gives {24, 116,
    // 100}.
    std::vector<int> ColumnWidths(int width) const override {
        const LONG s = g_DisplayState.displayScale;
        return {12 * s, width - 12 * s - 50 * s, 50 * s};
    }
    void PrepareList() override { list_->Layout(false); }
};

// The calendar's scripted reply: hours is the date written into the panel, and code is what
// ShowPanels returns.
struct Answer {
    DWORD hours = 0;
    int code = 0;
};
// Shared by CalendarAnswers and CalendarStandIn. SetUp zeroes it, so unless a test sets it, a run
// returns 0 and leaves the panel's date alone.
Answer g_calendar;

// The calendar: its first element is the month calendar the caller sets and reads.
class CalendarStandIn : public CeScreen {
public:
    ~CalendarStandIn() override { delete panel_; }
    void CreateControls() override {
        panel_ = new MonthCalendarPanel;
        // The panel is the only element, so a caller reading elements[0] gets the
        // MonthCalendarPanel it sets and reads.
        elements = new CeElement*[1]{panel_};
        elementCount = 1;
    }
    void Layout() override {}
    void Activate(bool, int) override {}
    void PlacePopupNear(CeElement*) override {}
    // Only mode 1 answers; every other mode returns 0 and leaves the panel untouched.
    int ShowPanels(bool, int, int, int mode) override {
        if (mode != 1) return 0;
        // The date is written only for code 1, so a caller that reads the panel after a result of
        // 1 sees the scripted hours; any other code returns with the date unchanged.
        if (g_calendar.code == 1) panel_->SetDate(g_calendar.hours);
        return g_calendar.code;
    }

private:
    MonthCalendarPanel* panel_ = nullptr;
};

// Index into MessageBoxes() of the first box not yet returned by NewMessages.
size_t g_seenMessages = 0;

}  // namespace

void CategoryScreensTest::SetUp() {
    shell_test::ShellTest::SetUp();
    ScreenManager& screens = g_AppContext.GetScreenManager();
    RegisterScreens(screens);
    if (!screens.GetScreen(kCategoryPickerScreen))
        screens.RegisterScreen(kCategoryPickerScreen, [] { return new CategoryPickerStandIn; });
    screens.RegisterScreen(29, [] { return new CalendarStandIn; });
    platform::test::ClearDrawnTexts();
    // An ASSERT failing in SetUp returns from it at once, so nothing after a failed start runs.
    ASSERT_TRUE(Start());
    // Always deletes the row at storage index 0, since the remaining rows move up after each
    // delete; a failed delete ends SetUp instead of looping forever.
    while (g_DataManager.categories.GetCount() > 0)
        ASSERT_TRUE(g_DataManager.DeleteCategory(g_DataManager.categories.GetAtStorage(0)->objectId, 0, true));
    g_calendar = {};
    g_seenMessages = platform::test::MessageBoxes().size();
}

CategoryRecord* CategoryScreensTest::Find(const wchar_t* fullName) { return g_DataManager.categories.FindByFullName(fullName); }

// The EXPECT does not stop the test, so a refused add returns whatever Find gives for that name,
// possibly null.
CategoryRecord* CategoryScreensTest::Category(const wchar_t* fullName, WORD kind) {
    CategoryRecord record;
    record.fullName = fullName;
    record.kind = kind;
    EXPECT_TRUE(g_DataManager.AddCategory(record, true, true));
    return Find(fullName);
}

TransactionRecord CategoryScreensTest::AddTransaction(const wchar_t* category, double amount, DWORD date) {
    // Creates Checking only when there is no account; the transaction always goes to the first
    // stored account.
    if (g_DataManager.accounts.GetCount(false) == 0) AddAccount(L"Checking");
    const AccountRecord& account = *g_DataManager.accounts.GetAtStorage(0, false);
    // The category must already exist, since Find's result is dereferenced. Transaction gets a
    // pointer to this local copy, which lives until Add returns.
    CategoryRecord copy(*Find(category));
    return Add(Transaction(account, amount, date, &copy));
}

BudgetHeaderRecord CategoryScreensTest::AddBudget(const wchar_t* name, DWORD from, DWORD to,
                                                std::initializer_list<std::pair<DWORD, double>> expenses) {
    BudgetHeaderRecord budget;
    budget.name = name;
    budget.fromDate = from;
    budget.toDate = to;
    // The header is stored first because its storedId, filled in by this call, is what the rows
    // are tied to below.
    EXPECT_TRUE(g_DataManager.AddBudgetHeader(budget, true));
    BudgetRowTable rows;
    // Every row is in USD with the alert flag set; an empty list still writes an empty row table
    // for the budget.
    for (const auto& [category, expense] : expenses) {
        BudgetRowRecord row;
        row.categoryId = category;
        row.currencyId = CurrencyId(L"USD");
        row.plannedExpense = expense;
        row.alert = 1;
        rows.Add(row);
    }
    rows.SetBudgetId(budget.storedId);
    EXPECT_TRUE(g_DataManager.WriteBudgetRows(rows));
    return budget;
}

void CategoryScreensTest::AddSplit(const TransactionRecord& entry, const wchar_t* category, double amount) {
    SplitTable splits;
    SplitRecord split;
    split.transactionId = entry.storedId;
    splits.SetTransactionId(entry.storedId);
    // The category must exist, since Find's result is dereferenced.
    split.categoryId = Find(category)->storedId;
    split.amount = amount;
    splits.Add(split, false);
    EXPECT_TRUE(g_DataManager.SaveSplits(splits, true));
}

std::vector<std::wstring> CategoryScreensTest::NewMessages() {
    std::vector<std::wstring> texts;
    const auto& boxes = platform::test::MessageBoxes();
    // Boxes come back in the order shown; a call with no new boxes returns an empty vector and
    // leaves the counter where it was.
    for (size_t i = g_seenMessages; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
    g_seenMessages = boxes.size();
    return texts;
}

// With code 1 the next mode-1 run sets the panel to hours; other codes only make ShowPanels return
// them.
void CategoryScreensTest::CalendarAnswers(DWORD hours, int code) { g_calendar = {hours, code}; }

}  // namespace lists_test
