// The wallet picker as an entry screen opens it beside its wallet field: placed beside the
// field, first tap selects, second tap picks; a tap outside and a hold menu leave the field's
// choice alone, and the hold menu grays Edit and Delete over the all-wallets row.
#include "lists_fixture.h"

#include <screens/lists/ListGridSupport.h>
#include <app/ScreenIds.h>
#include <screens/lists/PickerPopups.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/window.h>

namespace lists_test {
namespace {

class WalletPickerTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        for (const wchar_t* name : {L"Travel", L"Business"}) {
            WalletRecord wallet;
            wallet.name = name;
            ASSERT_TRUE(g_DataManager.AddWallet(wallet, true, true));
        }
        picker_ = ScreenOf<WalletPickerPopup>(kWalletPickerScreen);
        ASSERT_NE(picker_, nullptr);
    }

    static DWORD WalletId(const wchar_t* name) {
        for (int i = 0; i < g_DataManager.wallets.GetCount(); ++i)
            if (g_DataManager.wallets.GetAt(i, false)->name.IsEqual(name)) return g_DataManager.wallets.GetAt(i, false)->objectId;
        return 0;
    }

    WalletPickerPopup* picker_ = nullptr;
};

TEST_F(WalletPickerTest, TheFirstTapSelectsAndTheSecondPicks) {
    CeElement* field = MakeField(20, 60, 120, 16, L"Default");
    picker_->includeAll = 0;
    picker_->SetSelectedWallet(WalletId(L"Default"));
    TapTextWhenShown(L"Travel");
    platform::test::Call([] { EXPECT_TRUE(platform::test::FindDrawnText(L"Business").has_value()); });
    TapTextWhenShown(L"Travel");
    const int result = RunPicker(kWalletPickerScreen, field);
    // Default, then Travel and Business in the order they were added.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picker_->GetSelectedWallet(), WalletId(L"Travel"));
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), WalletId(L"Travel"));
}

TEST_F(WalletPickerTest, OpensBelowTheFieldOrAboveItNearTheBottom) {
    const LONG s = g_DisplayState.displayScale;
    CeElement* high = MakeField(100, 60, 120, 16, L"High");
    picker_->OnShow(true);
    picker_->PlacePopupNearOr(high, high);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(picker_->popupY, 60 + 16 - area.top);
    EXPECT_EQ(picker_->popupX, 220 - (g_WorkAreaWidth - 80 * s));

    CeElement* low = MakeField(100, area.bottom - 20, 120, 16, L"Low");
    picker_->PlacePopupNearOr(low, low);
    EXPECT_EQ(picker_->popupY, area.bottom - 20 - 86 * s - area.top);
}

TEST_F(WalletPickerTest, ATapOutsideOrAHoldMenuIsNoChoice) {
    CeElement* field = MakeField(20, 60, 120, 16, L"Default");
    picker_->includeAll = 1;
    picker_->SetSelectedWallet(WalletId(L"Travel"));
    TapOutsideWhenShown();
    EXPECT_EQ(RunPicker(kWalletPickerScreen, field), -1);
    EXPECT_EQ(picker_->GetSelectedWallet(), WalletId(L"Travel"));

    // A hold on the all-wallets row: the run ends by the program before the menu shows, and
    // the menu offers neither Edit nor Delete for the entry that is no stored wallet.
    platform::test::ClearPopupMenus();
    platform::test::Call([] {
        const POINT at = CentreOf(L"<All Wallets>");
        platform::test::AnswerPopupMenu(0);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    EXPECT_EQ(RunPicker(kWalletPickerScreen, field), CeElementPanel::kPopupEndedByProgram);
    ASSERT_EQ(platform::test::PopupMenus().size(), 1u);
    const auto& items = platform::test::PopupMenus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].grayed);
    EXPECT_TRUE(items[1].grayed);
    EXPECT_TRUE(items[2].grayed);
    EXPECT_EQ(CurrentScreen(), 0);
}

TEST_F(WalletPickerTest, NewFromTheHoldMenuEndsThePickerAndOpensTheEditor) {
    CeElement* field = MakeField(20, 60, 120, 16, L"Default");
    picker_->includeAll = 0;
    platform::test::Call([] {
        const POINT at = CentreOf(L"Business");
        platform::test::AnswerPopupMenu(1);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    EXPECT_EQ(RunPicker(kWalletPickerScreen, field), CeElementPanel::kPopupEndedByProgram);
    EXPECT_EQ(CurrentScreen(), kWalletEditScreen);
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), 0u);
}

TEST_F(WalletPickerTest, ADeleteFromAnEntryScreensPickerKeepsTheEntrysInput) {
    ShowEntryScreen();
    CeElement* field = MakeField(20, 60, 120, 16, L"Default");
    picker_->includeAll = 0;
    platform::test::Call([] {
        const POINT at = CentreOf(L"Travel");
        platform::test::AnswerPopupMenu(3);
        platform::test::AnswerMessageBox(IDYES);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
    EXPECT_EQ(RunPicker(kWalletPickerScreen, field), CeElementPanel::kPopupEndedByProgram);
    EXPECT_EQ(WalletId(L"Travel"), 0u);
    EXPECT_TRUE(EntryKeptItsInput());
}

}  // namespace
}  // namespace lists_test
