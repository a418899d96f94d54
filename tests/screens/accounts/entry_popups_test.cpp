// The pop-ups of the entry screens in the started program: the transaction details shown for a
// row, and the date picker run by a field.
#include "lists_fixture.h"

#include <screens/accounts/CalendarPopup.h>
#include <app/ScreenIds.h>
#include <screens/accounts/TransactionDetailsPopup.h>
#include <screens/accounts/TransferDetailsPopup.h>

#include <data/DataManager.h>

#include <platform/test/screen.h>

#include <optional>
#include <vector>
#include <string>

namespace {

class EntryPopupsTest : public lists_test::ListsTest {
protected:
    // The colour the text was last drawn in; none when it was not drawn.
    static std::optional<COLORREF> DrawnColour(const wchar_t* text) {
        const auto drawn = platform::test::FindDrawnText(text);
        return drawn ? std::optional<COLORREF>(drawn->color) : std::nullopt;
    }
    // The details pop-up run for that transaction until a tap outside it; its result.
    int ShowDetails(CEOID objectId) {
        ScreenOf<TransactionDetailsPopup>(kTransactionDetailsScreen)->SetTransaction(&g_DataManager.transactions, objectId);
        CeElement* row = MakeField(4, 120, 200, 14, L"row");
        platform::test::ClearDrawnTexts();
        TapOutsideWhenShown();
        return RunPicker(kTransactionDetailsScreen, row);
    }
    int ShowTransfer(CEOID objectId) {
        ScreenOf<TransferDetailsPopup>(kTransferDetailsScreen)->SetTransfer(&g_DataManager.transactions, objectId);
        CeElement* row = MakeField(4, 120, 200, 14, L"row");
        platform::test::ClearDrawnTexts();
        TapOutsideWhenShown();
        return RunPicker(kTransferDetailsScreen, row);
    }
};

TEST_F(EntryPopupsTest, TheDetailsShowAnExpenseInRedWithItsCurrencyAndTypedPayee) {
    const AccountRecord euros = AddAccount(L"Euro Savings", L"Bank", Eur());
    const CategoryRecord food = AddCategory(L"Household:Food");
    TransactionRecord t = Transaction(euros, -12.5, Hours(2026, 12, 3), &food);
    t.payee = L"Corner Shop";
    t.state = kStateCleared;
    t.number = L"101";
    t = Add(t);

    EXPECT_EQ(ShowDetails(t.objectId), -1);
    EXPECT_EQ(DrawnColour(L"-12.50 EUR"), 0x0000FFu);
    for (const wchar_t* shown : {L"Corner Shop", L"Euro Savings", L"Food", L"12/03/26", L"Cleared", L"101", L"Payee "})
        EXPECT_TRUE(platform::test::FindDrawnText(shown)) << std::wstring(shown);

    TransactionRecord income = Add(Transaction(euros, 40.0, Hours(2026, 12, 4), &food));
    ShowDetails(income.objectId);
    EXPECT_EQ(DrawnColour(L"40.00 EUR"), 0xC00000u);
}

TEST_F(EntryPopupsTest, DetailsOfATransactionNoLongerThereShowTodayAndPending) {
    EXPECT_EQ(ShowDetails(424242), -1);
    EXPECT_TRUE(platform::test::FindDrawnText(L"12/14/26"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Pending"));
    EXPECT_FALSE(platform::test::FindDrawnText(L"Corner Shop"));
}

// Each side of a transfer shows as stored: its own account From, the other To, its own amount.
TEST_F(EntryPopupsTest, TheTransferDetailsShowEachSideAsStored) {
    const AccountRecord checking = AddAccount(L"Checking"), savings = AddAccount(L"Savings");
    TransactionRecord t = Transfer(checking, savings, -10.0, Hours(2026, 12, 5));
    t.payee = L"Myself";
    t = Add(t, true);
    const struct {
        CEOID side;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* amount;
        COLORREF colour;
    } sides[] = {{t.objectId, L"Checking", L"Savings", L"-10.00 USD", 0x0000FF},
                 {t.partnerObjectId, L"Savings", L"Checking", L"10.00 USD", 0xC00000}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::wstring(side.amount));
        EXPECT_EQ(ShowTransfer(side.side), -1);
        const std::vector<std::wstring> from = RowOf(L"From "), to = RowOf(L"To ");
        ASSERT_FALSE(from.empty());
        ASSERT_FALSE(to.empty());
        EXPECT_EQ(from[0], side.from);
        EXPECT_EQ(to[0], side.to);
        EXPECT_EQ(DrawnColour(side.amount), side.colour);
        EXPECT_TRUE(platform::test::FindDrawnText(L"Myself"));
    }

    EXPECT_EQ(ShowTransfer(424242), -1);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Pending"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"0.00"));
    EXPECT_FALSE(platform::test::FindDrawnText(L"Checking"));
}

TEST_F(EntryPopupsTest, TheDatePickerGivesTheDayTappedTwiceAndNothingForATapOutside) {
    CalendarPopup* picker = ScreenOf<CalendarPopup>(kCalendarScreen);
    ASSERT_NE(picker, nullptr);
    picker->GetCalendar()->SetDate(Hours(2026, 12, 14));
    CeElement* field = MakeField(60, 100, 58, 16, L"12/14/26");

    TapOutsideWhenShown();
    EXPECT_EQ(RunPicker(kCalendarScreen, field), -1);

    TapTextWhenShown(L"22", 2);
    EXPECT_EQ(RunPicker(kCalendarScreen, field), 1);
    EXPECT_EQ(picker->GetCalendar()->GetDate(), Hours(2026, 12, 22));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Dec 2026"));
}

}  // namespace
