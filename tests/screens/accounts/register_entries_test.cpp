// The transaction list screen's way into the entry screens, driven as a user: New, Edit and
// Duplicate hand the entry screen the account or a copy of the selected entry, a template
// picked in template mode becomes a transaction, and the account tab picks the account listed.
#include "lists_fixture.h"

#include <screens/accounts/AccountPickerPopup.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/ScreenIds.h>

#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr int kNewButton = 1;
constexpr int kEditButton = 2;
constexpr int kDeleteButton = 3;
constexpr int kDuplicateButton = 4;
constexpr int kInfoButton = 5;

class RegisterEntriesTest : public lists_test::ListsTest {
protected:
    // Stored data: Grocer −30 and the Checking side of the Move transfer −50 are plain entries of
    // Checking, while Rent template (templateKind 1) is a template whose −12 the later tests show
    // is left out of sumAll, which starts at −80; the reload and the current account make the list
    // open on Checking.
    void SetUp() override {
        ListsTest::SetUp();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        food = AddCategory(L"Food");
        TransactionRecord grocer = Transaction(checking, -30.0, Hours(2026, 12, 5), &food);
        grocer.payee = L"Grocer";
        Add(grocer);
        TransactionRecord move = Transfer(checking, savings, -50.0, Hours(2026, 12, 6));
        move.payee = L"Move";
        Add(move, true);
        TransactionRecord rent = Transaction(checking, -12.0, Hours(2026, 11, 1), &food);
        rent.payee = L"Rent template";
        rent.templateKind = 1;
        Add(rent);
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static TransactionListScreen* List() { return ScreenOf<TransactionListScreen>(10); }
    // Drawn texts are cleared before the push, so text lookups afterwards see only what this list
    // painted; `code` is handed to ShowScreen, which the template test uses to open the list in
    // template-pick mode.
    static void OpenList(int code = 0) {
        platform::test::ClearDrawnTexts();
        g_AppContext.GetScreenManager().ShowScreen(10, ScreenManager::kPush, code, true);
        platform::test::PumpUntilIdle();
        ASSERT_EQ(CurrentScreen(), 10);
    }
    static void TapButton(int button) {
        TapElement(*List()->GetHeaderBar()->GetChild(button));
    }
    // The stored entries of the checking account (no templates) whose payee is `payee`.
    std::vector<TransactionRecord> Stored(const wchar_t* payee, SHORT templateKind = 0) const {
        std::vector<TransactionRecord> out;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
            if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
                t->objectId && t->accountObjectId == checking.objectId && t->templateKind == templateKind &&
                t->payee.IsEqual(payee))
                out.push_back(*t);
        return out;
    }
    static DWORD Today() { return g_AppContext.DateToHours(CeDateTime::GetCurrentTime()); }

    AccountRecord checking, savings;
    CategoryRecord food;
};

TEST_F(RegisterEntriesTest, DuplicateSavesANewEntryDatedTodayAndLeavesItsSourceAlone) {
    const struct {
        const wchar_t* payee;
        int screen;
        DWORD date;
    } cases[] = {{L"Grocer", kIncomeExpenseEditScreen, Hours(2026, 12, 5)},
                 {L"Move", kTransferEditScreen, Hours(2026, 12, 6)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.payee));
        // Each case reopens the list because the previous case ends on the entry screen.
        OpenList();
        TapText(c.payee);  // selects it
        platform::test::PumpUntilIdle();
        TapButton(kDuplicateButton);
        ASSERT_EQ(CurrentScreen(), c.screen);
        // A duplicate opens as a new entry: no stored transaction is current while the copy is
        // edited.
        EXPECT_EQ(g_DisplayState.currentTransactionId, 0u);
        Command(kSave);
        EXPECT_EQ(CurrentScreen(), 10);

        const std::vector<TransactionRecord> stored = Stored(c.payee);
        // For Move this counts only the two Checking sides, the source transfer's and the copy's,
        // since Stored filters on Checking.
        ASSERT_EQ(stored.size(), 2u) << "the copy is added, the source kept";
        // Stored returns storage order, so the copy is told apart by carrying today's date rather
        // than by position.
        const bool copyFirst = stored[0].date == Today();
        const TransactionRecord& source = stored[copyFirst ? 1 : 0];
        const TransactionRecord& copy = stored[copyFirst ? 0 : 1];
        EXPECT_EQ(source.date, c.date);
        EXPECT_EQ(copy.date, Today());
        EXPECT_EQ(copy.amount, source.amount);
        EXPECT_EQ(copy.accountObjectId, checking.objectId);
        EXPECT_NE(copy.objectId, source.objectId);
        Command(32838);
    }
    // Worked balance: the starting −80 plus the copied Grocer −30 and the copied Move −50 gives
    // −160; the template's −12 does not count.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -160.0);
}

TEST_F(RegisterEntriesTest, ADuplicatedSplitEntryCarriesItsRows) {
    const CategoryRecord home = AddCategory(L"Home");
    TransactionRecord shop = Transaction(checking, -100.0, Hours(2026, 12, 7), &food);
    shop.payee = L"Shop";
    const TransactionRecord stored = Add(shop);
    SplitTable rows;
    // The two rows, −60 Food and −40 Home, add up to the entry's −100, and their order values fix
    // the order they are read back in.
    for (const auto& [order, category, amount] : {std::tuple{1u, food.storedId, -60.0}, {2u, home.storedId, -40.0}}) {
        SplitRecord row;
        row.order = order;
        row.categoryId = category;
        row.amount = amount;
        rows.Add(row, true);
    }
    // The rows are tied to the stored entry only after all are added; SaveSplits then writes them
    // for that entry.
    rows.SetTransactionId(stored.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));

    OpenList();
    TapText(L"Shop");
    TapButton(kDuplicateButton);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    Command(kSave);
    const std::vector<TransactionRecord> shops = Stored(L"Shop");
    ASSERT_EQ(shops.size(), 2u);
    // The copy is whichever of the two has a storedId different from the source's, whatever order
    // storage returns.
    const TransactionRecord& copy = shops[0].storedId == stored.storedId ? shops[1] : shops[0];
    // hasSplits is compared with the row count, 2 here.
    EXPECT_EQ(copy.hasSplits, 2u);
    SplitTable copied;
    g_DataManager.allSplits.CollectForTransaction(copy.storedId, copied);
    ASSERT_EQ(copied.GetCount(), 2);
    EXPECT_EQ(copied.GetAt(0)->categoryId, food.storedId);
    EXPECT_DOUBLE_EQ(copied.GetAt(0)->amount, -60.0);
    EXPECT_EQ(copied.GetAt(1)->categoryId, home.storedId);
    EXPECT_DOUBLE_EQ(copied.GetAt(1)->amount, -40.0);
}

TEST_F(RegisterEntriesTest, DeleteTakesTheSelectedEntryAndItsAmountOutOfTheBalance) {
    const double before = g_DataManager.accounts.FindById(checking.objectId)->sumAll;
    OpenList();
    TapText(L"Grocer");
    // The answer is queued before the tap, because the confirmation box comes up inside the
    // delete.
    platform::test::AnswerMessageBox(IDYES);
    TapButton(kDeleteButton);
    EXPECT_TRUE(Stored(L"Grocer").empty());
    // Taking out the −30 expense raises the balance by 30, from −80 to −50.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, before + 30.0);
    EXPECT_EQ(g_DisplayState.currentTransactionId, 0u);
}

// A transfer's delete writes both sides: refused at any of its writes, or on a full disk at its
// commit, both sides stay stored and selected, and the user is told.
TEST_F(RegisterEntriesTest, ADeleteThatCannotBeStoredKeepsBothSidesAndSaysSo) {
    OpenList();
    TapText(L"Move");
    // Remembered so each refused delete can be checked to leave this same side selected.
    const CEOID selected = g_DisplayState.currentTransactionId;
    ASSERT_EQ(selected, Stored(L"Move")[0].objectId);
    // The balance of Savings is read because the transfer's other side lives there and must not
    // move on a refused delete.
    const double before = g_DataManager.accounts.FindById(savings.objectId)->sumAll;
    // Unlike Stored, this counts Move entries of any account, so it sees both sides of the
    // transfer.
    auto sides = [] {
        int count = 0;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
            if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i); t->objectId && t->payee.IsEqual(L"Move"))
                ++count;
        return count;
    };
    // Each attempt queues two answers: Yes for the delete question and OK for the refusal box; the
    // fault is switched off again before the result is read, so the next case starts clean.
    auto deleteRefused = [&](const std::function<void(bool)>& fault) {
        platform::test::ClearMessageBoxes();
        fault(true);
        platform::test::AnswerMessageBox(IDYES);
        platform::test::AnswerMessageBox(IDOK);
        TapButton(kDeleteButton);
        fault(false);
        return !Stored(L"Move").empty();
    };
    // RefuseStoreWritesAfter(0) refuses the first write, (1) lets one through and refuses the
    // second, and −1 ends refusing; the full disk is set only for the commit.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> faults = {
        {"full disk", [](bool on) { platform::test::SetStoreDiskFull(on); }},
        {"first write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 0 : -1); }},
        {"second write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 1 : -1); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(deleteRefused(fault));
        EXPECT_EQ(sides(), 2);
        EXPECT_EQ(g_DisplayState.currentTransactionId, selected);
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(savings.objectId)->sumAll, before);
        // Exactly two boxes show that one refused delete asks once and reports once, and the last
        // one carries the storage-full text.
        ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);  // the question, then the refusal
        EXPECT_EQ(platform::test::MessageBoxes().back().text, Text(kTextStorageFull));
    }
    // With no fault set, the same delete now removes both sides, so the count drops from 2 to 0.
    platform::test::AnswerMessageBox(IDYES);
    TapButton(kDeleteButton);
    EXPECT_EQ(sides(), 0);
}

TEST_F(RegisterEntriesTest, EditOpensTheSelectedEntryOnTheScreenOfItsKind) {
    for (const auto& [payee, screen] : {std::pair{L"Grocer", kIncomeExpenseEditScreen}, std::pair{L"Move", kTransferEditScreen}}) {
        SCOPED_TRACE(std::wstring(payee));
        OpenList();
        TapText(payee);
        platform::test::PumpUntilIdle();
        TapButton(kEditButton);
        ASSERT_EQ(CurrentScreen(), screen);
        // The two entry screens keep the record in differently named form members, so the object
        // id is read per screen kind.
        const CEOID shown = screen == kTransferEditScreen
                                ? ScreenOf<TransferEditScreen>(screen)->GetForm().record.objectId
                                : ScreenOf<IncomeExpenseEditScreen>(screen)->GetForm().entry.objectId;
        EXPECT_EQ(shown, Stored(payee)[0].objectId);
        Command(32838);
    }
}

// Info on a transfer shows the side selected as it is stored: its own account From, the other
// To, and its own amount; so the receiving account's register shows that account From with
// the amount it received.
TEST_F(RegisterEntriesTest, InfoShowsTheSelectedSideOfATransferAsStored) {
    const struct {
        const AccountRecord& listed;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* amount;
        COLORREF colour;
    } sides[] = {{savings, L"Savings", L"Checking", L"50.00 USD", 0xC00000},
                 {checking, L"Checking", L"Savings", L"-50.00 USD", 0x0000FF}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::wstring(side.from));
        // Setting the current account before opening decides which register, and so which side of
        // Move, is tapped.
        g_DisplayState.SetCurrentAccountId(side.listed.objectId);
        OpenList();
        TapText(L"Move");
        platform::test::PumpUntilIdle();
        platform::test::ClearDrawnTexts();
        TapMiddleOf(*List()->GetHeaderBar()->GetChild(kInfoButton));
        // Info opens a pop-up; the tap outside closes it once shown, and its texts stay recorded
        // for RowOf.
        TapOutsideWhenShown();
        platform::test::PumpUntilIdle();
        const std::vector<std::wstring> from = RowOf(L"From "), to = RowOf(L"To ");
        ASSERT_FALSE(from.empty());
        ASSERT_FALSE(to.empty());
        EXPECT_EQ(from[0], side.from);
        EXPECT_EQ(to[0], side.to);
        const auto amount = platform::test::FindDrawnText(side.amount);
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->color, side.colour);
    }
}

TEST_F(RegisterEntriesTest, NewEntriesStartOnTheAccountListed) {
    g_DisplayState.SetCurrentAccountId(savings.objectId);
    const struct {
        // Each item number is queued as the answer to the popup menu that New opens; items 1 and 3
        // lead to the income/expense screen, 5 to the transfer screen.
        UINT item;  // of the New menu
        int screen;
    } cases[] = {{1, kIncomeExpenseEditScreen}, {3, kIncomeExpenseEditScreen}, {5, kTransferEditScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        OpenList();
        platform::test::AnswerPopupMenu(c.item);
        TapButton(kNewButton);
        ASSERT_EQ(CurrentScreen(), c.screen);
        // The transfer form gives its account through GetFromAccount, the income/expense form
        // through its entry.
        const CEOID account = c.screen == kTransferEditScreen
                                  ? ScreenOf<TransferEditScreen>(c.screen)->GetForm().GetFromAccount()
                                  : ScreenOf<IncomeExpenseEditScreen>(c.screen)->GetForm().entry.accountObjectId;
        EXPECT_EQ(account, savings.objectId);
        // The account name must also be drawn on the screen, not only set in the form.
        EXPECT_TRUE(platform::test::FindDrawnText(L"Savings"));
        Command(32838);
    }
}

TEST_F(RegisterEntriesTest, APickedTemplateIsSavedAsATransactionAndTheTemplateStays) {
    OpenList(18);  // New > Expense > Create From Template
    ASSERT_TRUE(List()->GetList()->GetTemplatePickMode());
    // In pick mode the template is chosen by tapping its category text; Food is shown only by the
    // Rent template.
    TapText(L"Food");
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetTitle().GetText(), std::wstring(L"New Expense"));
    Command(kSave);

    const std::vector<TransactionRecord> made = Stored(L"Rent template");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].date, Today());
    EXPECT_EQ(made[0].amount, -12.0);
    // The template itself is still stored, so picking it copied rather than converted it.
    EXPECT_EQ(Stored(L"Rent template", 1).size(), 1u);
    // Worked balance: −80 plus the new −12 transaction gives −92.
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -92.0);
}

TEST_F(RegisterEntriesTest, TheAccountTabListsTheAccountPickedThereAndNothingElseChangesIt) {
    OpenList();
    EXPECT_TRUE(platform::test::FindDrawnText(L"Grocer"));
    // The tab's position is taken while it still reads Checking and reused after it is renamed.
    const POINT tab = CentreOf(L"Checking");
    // Dismissed without a choice: the same account stays.
    platform::test::Tap(tab.x, tab.y);
    TapOutsideWhenShown();
    platform::test::PumpUntilIdle();
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), checking.objectId);

    platform::test::ClearDrawnTexts();
    platform::test::Tap(tab.x, tab.y);
    // The first tap selects the row, the second chooses it.
    TapTextWhenShown(L"Savings", 2);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), savings.objectId);
    const auto name = platform::test::FindDrawnText(L"Savings");
    ASSERT_TRUE(name);
    // The drawn Savings must sit on the tab's line and start left of the tapped point, so it is
    // the tab's text, not a list row.
    EXPECT_TRUE(name->rect.top <= tab.y && tab.y <= name->rect.bottom && name->rect.left < tab.x)
        << "the tab names the account";
    EXPECT_TRUE(platform::test::FindDrawnText(L"Move"));
    // Grocer belongs only to Checking, so its absence shows the list really changed account.
    EXPECT_FALSE(platform::test::FindDrawnText(L"Grocer")) << "Checking's expense is not Savings'";
}

}  // namespace
