// The Memo and Misc pages of the entry screens in the started program, opened from the entry
// screens and driven by taps, typing and the menu bar's Save and Cancel.
#include "lists_fixture.h"

#include <app/ScreenIds.h>
#include <screens/accounts/EntryState.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransferEditScreen.h>
#include <screens/accounts/TransactionMemoScreen.h>
#include <screens/accounts/TransactionMiscScreen.h>

#include <data/RecurrenceTable.h>

#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;

class EntryPagesTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ResetEntryState();
    }
    // Opens a page as the entry screen `from` does, under the title "New Expense"; the income
    // and expense entry is entered first and a payee typed there.
    void Open(int page, int from = kIncomeExpenseEditScreen) {
        if (from == kIncomeExpenseEditScreen && CurrentScreen() != kIncomeExpenseEditScreen) ShowEntryScreen();
        if (from == kTransferEditScreen && CurrentScreen() != kTransferEditScreen) {
            g_AppContext.GetScreenManager().ShowScreen(kTransferEditScreen, ScreenManager::kPush, 0, true);
            platform::test::PumpUntilIdle();
            TypeText(L"Kept payee");
        }
        auto* opened = ScreenOf<EntryPage>(page);
        ASSERT_NE(opened, nullptr);
        opened->SetTitle(L"New Expense");
        opened->SetReturnScreen(from);
        platform::test::ClearDrawnTexts();
        shell_test::Log().clear();
        g_AppContext.GetScreenManager().ShowScreen(page, ScreenManager::kPlain, 0, from == kTransferEditScreen);
        platform::test::PumpUntilIdle();
    }
    // Whether the entry screen is current again, entered with code 1 (its input kept): the
    // transfer entry is a recording screen here, the income and expense entry keeps the payee
    // typed before the page opened.
    static bool ReturnedToEntry(int entry = kIncomeExpenseEditScreen) {
        if (CurrentScreen() != entry) return false;
        if (entry == kTransferEditScreen)
            return ScreenOf<TransferEditScreen>(entry)->GetForm().ChildText(kTransferPayee).IsEqual(L"Kept payee");
        return ScreenOf<IncomeExpenseEditScreen>(entry)->GetForm().ChildText(kFormPayee).IsEqual(L"Kept payee");
    }
    static bool Drawn(const wchar_t* text) { return platform::test::FindDrawnText(text).has_value(); }
};

TEST_F(EntryPagesTest, TheMemoPageEditsTheMemoInPlaceAndSaveKeepsIt) {
    ShowEntryScreen();
    g_MemoText = L"Old";  // the memo of the entry being edited
    Open(kMemoPageScreen);
    EXPECT_EQ(CurrentScreen(), kMemoPageScreen);
    for (const wchar_t* shown : {L"New Expense", L"Split", L"Memo", L"Misc", L"Old"})
        EXPECT_TRUE(Drawn(shown)) << std::wstring(shown);
    platform::test::PressKey(VK_END);
    TypeText(L" and new");
    Command(kSave);
    EXPECT_EQ(std::wstring(g_MemoText.GetText()), L"Old and new");
    EXPECT_TRUE(ReturnedToEntry());
}

TEST_F(EntryPagesTest, CancelLeavesTheMemoAndTheNextOpeningShowsItAgain) {
    ShowEntryScreen();
    g_MemoText = L"Kept";
    Open(kMemoPageScreen);
    TypeText(L" typed");
    Command(kCancel);
    EXPECT_EQ(std::wstring(g_MemoText.GetText()), L"Kept");
    EXPECT_TRUE(ReturnedToEntry());
    Open(kMemoPageScreen);
    EXPECT_TRUE(Drawn(L"Kept"));
}

TEST_F(EntryPagesTest, ATabStoresTheMemoAndGoesToItsPage) {
    Open(kMemoPageScreen);
    TypeText(L"Receipt in the drawer");
    TapText(L"Misc");
    EXPECT_EQ(std::wstring(g_MemoText.GetText()), L"Receipt in the drawer");
    EXPECT_EQ(CurrentScreen(), kMiscPageScreen);

    TapText(L"New Expense");
    EXPECT_TRUE(ReturnedToEntry());
}

TEST_F(EntryPagesTest, ForTheTransferThePagesHaveNoSplitTab) {
    Open(kMemoPageScreen, kTransferEditScreen);
    EXPECT_TRUE(Drawn(L"Memo"));
    EXPECT_FALSE(Drawn(L"Split"));
    TapText(L"Misc");
    EXPECT_EQ(CurrentScreen(), kMiscPageScreen);
    EXPECT_EQ(ScreenOf<EntryPage>(kMiscPageScreen)->GetReturnScreen(), kTransferEditScreen);
    Command(kSave);
    EXPECT_TRUE(ReturnedToEntry(kTransferEditScreen));
}

TEST_F(EntryPagesTest, TheMiscPageCommitsAPeriodOnSaveOrATabAndDropsItOnCancel) {
    const struct {
        const char* how;
        UINT chosen;  // of the period menu: period + 1, 0 dismissed
        SHORT committed;
    } cases[] = {
        {"cancel", 6, kRecurNone},
        {"dismissed", 0, kRecurNone},
        {"save", 6, kRecurMonthly},
        {"tab", 2, kRecurWeekly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        g_RecurPeriod = kRecurNone;
        Open(kMiscPageScreen);
        EXPECT_TRUE(Drawn(L"Recur Period:"));
        EXPECT_TRUE(Drawn(L"None"));
        platform::test::AnswerPopupMenu(c.chosen);
        TapText(L"None");
        if (c.chosen == 6) {
            EXPECT_TRUE(Drawn(L"Monthly"));
        }
        if (std::string(c.how) == "tab")
            TapText(L"Memo");
        else
            Command(std::string(c.how) == "cancel" ? kCancel : kSave);
        EXPECT_EQ(g_RecurPeriod, c.committed);
    }
}

TEST_F(EntryPagesTest, TheMiscPageStripNamesAnEditedOrANewTransaction) {
    auto* misc = ScreenOf<TransactionMiscScreen>(kMiscPageScreen);
    ASSERT_NE(misc, nullptr);
    const struct {
        CEOID current;
        const wchar_t* text;
    } cases[] = {{0, L"New Transaction"}, {42, L"Transaction Edit"}};
    for (const auto& c : cases) {
        g_DisplayState.currentTransactionId = c.current;
        misc->SetTabTitleFromCurrent();
        EXPECT_EQ(std::wstring(misc->GetTabStrip().text.GetText()), c.text);
    }
    misc->SetRecurrenceId(7);
    EXPECT_EQ(misc->GetRecurrenceId(), 7u);
}

}  // namespace
