// What the lists draw at both screen sizes: the alternating row colours, the selection, the
// header, and the picker's size.
#include "lists_fixture.h"

#include <screens/lists/ListGridSupport.h>
#include <app/ScreenIds.h>
#include <screens/lists/PickerPopups.h>
#include <screens/lists/WalletListScreen.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/gdi.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace lists_test {
namespace {

class ListDrawingTest : public ListsTest, public ::testing::WithParamInterface<int> {};

// The colour just left of the text's box, inside its cell.
COLORREF BesideText(const std::wstring& text) {
    const auto drawn = platform::test::FindDrawnText(text);
    EXPECT_TRUE(drawn.has_value());
    if (!drawn) return CLR_INVALID;
    return platform::test::PixelAt(drawn->rect.left - 1, (drawn->rect.top + drawn->rect.bottom) / 2);
}

TEST_P(ListDrawingTest, RowsAlternateAndTheSelectionIsBlue) {
    StartAtScale(GetParam());
    const LONG s = g_DisplayState.displayScale;
    ASSERT_EQ(s, GetParam());
    WalletRecord travel;
    travel.name = L"Travel";
    ASSERT_TRUE(g_DataManager.AddWallet(travel, true, true));
    Command(32894);
    ASSERT_EQ(CurrentScreen(), kWalletListScreen);
    EXPECT_EQ(BesideText(L"Name"), kHeaderGrey);
    EXPECT_EQ(BesideText(L"Default"), kRowWhite);
    EXPECT_EQ(BesideText(L"Travel"), kRowGreen);
    EXPECT_EQ(platform::test::FindDrawnText(L"Default")->color, kListBlueText);

    TapText(L"Travel");
    EXPECT_EQ(BesideText(L"Travel"), kRowSelected);
    EXPECT_EQ(platform::test::FindDrawnText(L"Travel")->color, kRowWhite);
    EXPECT_EQ(BesideText(L"Default"), kRowWhite);

    // The list is the work area's width less 8 units, 4 units from the left edge.
    const WalletListGrid* grid = ScreenOf<WalletListScreen>(kWalletListScreen)->Grid();
    RECT placed = grid->bounds;
    grid->MapFromPanel(placed, false);
    EXPECT_EQ(placed.left, 4 * s);
    EXPECT_EQ(placed.right - placed.left, g_WorkAreaWidth - 8 * s);
}

TEST_P(ListDrawingTest, APickerShowsSevenRowsBesideItsField) {
    StartAtScale(GetParam());
    const LONG s = g_DisplayState.displayScale;
    auto* picker = ScreenOf<CurrencyPickerPopup>(kCurrencyPickerScreen);
    CeElement* field = MakeField(20 * s, 60 * s, 120 * s, 16 * s, L"");
    platform::test::Call([picker, s] {
        EXPECT_EQ(picker->List()->bounds.Height(), 86 * s);
        EXPECT_EQ(picker->List()->firstFooterRow, 7);
        // Without a header row the first row is the green one.
        EXPECT_EQ(BesideText(L"US Dollar"), picker->List()->selectedRecord == 0 ? kRowSelected : kRowGreen);
        EXPECT_EQ(BesideText(L"Euro"), kRowWhite);
    });
    TapOutsideWhenShown();
    EXPECT_EQ(RunPicker(kCurrencyPickerScreen, field), -1);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ListDrawingTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace lists_test
