// The transfer entry screen in the started program, reached by a second start's request and
// driven as a user: the accounts picked, the amount calculated, the pair stored on Save, or
// neither side when the store refuses a write of the save.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/TransferEditScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;

class TransferScreenTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    TransferForm& Form() { return ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm(); }
    void QueueTapOn(int child) { TapMiddleOf(*Form().GetChild(child)); }

    AccountRecord checking, savings;
};

TEST_F(TransferScreenTest, ATransferRequestedByASecondStartIsPickedCalculatedAndStoredAsAPair) {
    platform::test::ClearDrawnTexts();
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_EQ(std::wstring(ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetTitle().GetText()),
              L"New Account Transfer");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"Checking");

    TypeText(L"Savings plan");
    QueueTapOn(kTransferToArrow);
    TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
    platform::test::PumpUntilIdle();
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings");
    QueueTapOn(kTransferAmount);
    CalculatorKeysWhenShown(L"250");
    platform::test::PumpUntilIdle();
    Command(kSave);

    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].partnerObjectId, stored[1].objectId);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -250.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(savings.objectId)->sumAll, 250.0);
    EXPECT_NE(CurrentScreen(), kTransferEditScreen);
}

// A new transfer with its new payee, refused at each write of its save in turn: neither side
// nor the payee is stored and the transfer stays as typed, until a save goes through whole.
TEST_F(TransferScreenTest, ATransferRefusedAtAnyWriteOfItsSaveStoresNeitherSide) {
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    TypeText(L"Savings plan");
    QueueTapOn(kTransferToArrow);
    TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
    platform::test::PumpUntilIdle();
    QueueTapOn(kTransferAmount);
    CalculatorKeysWhenShown(L"250");
    platform::test::PumpUntilIdle();
    int refused = 0;
    for (int writes = 0; CurrentScreen() == kTransferEditScreen; ++writes) {
        ASSERT_LT(writes, 20);
        SCOPED_TRACE(writes);
        platform::test::RefuseStoreWritesAfter(writes);
        Answer(IDOK);
        Command(kSave);
        platform::test::RefuseStoreWritesAfter(-1);
        if (CurrentScreen() != kTransferEditScreen) break;
        ++refused;
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(g_DataManager.payees.FindByName(L"Savings plan"), nullptr);
        EXPECT_EQ(std::wstring(Form().ChildText(kTransferAmount).GetText()), L"250.00");
    }
    EXPECT_GT(refused, 3) << "a payee, its id, and both sides";
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].partnerObjectId, stored[1].objectId);
}

TEST_F(TransferScreenTest, ATransferWithoutItsReceivingSideIsRefusedAndStaysOnTheScreen) {
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    QueueTapOn(kTransferAmount);
    CalculatorKeysWhenShown(L"5");
    platform::test::PumpUntilIdle();
    Answer(IDOK);
    Command(kSave);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please select transfer \"to\" currency.");
    EXPECT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
