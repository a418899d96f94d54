// The transfer entry screen in the started program, reached by a second start's request and
// driven as a user: the accounts picked, the amount calculated, the pair stored on Save, or
// neither side when the store refuses a write of the save; the payee typed up to what a payee
// keeps; Transfer held in its own account picker.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/AccountEditForm.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
// Transfer in an account picker's hold menu.
constexpr UINT kHoldTransfer = 4;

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
    // The account picked in the picker the arrow opens.
    void Pick(int arrow, const wchar_t* account) {
        QueueTapOn(arrow);
        TapPickerRowWhenShown(kAccountPickerScreen, account);
        platform::test::PumpUntilIdle();
    }
    void PickTo(const wchar_t* account) { Pick(kTransferToArrow, account); }
    // The message of the save refused, and nothing stored.
    void ExpectSaveRefused(const std::wstring& message) {
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, message);
        EXPECT_EQ(CurrentScreen(), kTransferEditScreen);
        EXPECT_TRUE(Stored().empty());
    }
    // The amount typed on the calculator its field opens.
    void CalculateAmount(const std::wstring& keys) { CalculateOn(*Form().GetChild(kTransferAmount), keys); }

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
    PickTo(L"Savings");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings");
    CalculateAmount(L"250");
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
    PickTo(L"Savings");
    CalculateAmount(L"250");
    const int refused = SaveRefusedAtEachWrite(kTransferEditScreen, [&] {
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(g_DataManager.payees.FindByName(L"Savings plan"), nullptr);
        EXPECT_EQ(std::wstring(Form().ChildText(kTransferAmount).GetText()), L"250.00");
    });
    EXPECT_GT(refused, 3) << "a payee, its id, and both sides";
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].partnerObjectId, stored[1].objectId);
}

TEST_F(TransferScreenTest, ATransferWithoutItsReceivingSideIsRefusedAndStaysOnTheScreen) {
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    CalculateAmount(L"5");
    ExpectSaveRefused(L"Please select transfer \"to\" currency.");
}

TEST_F(TransferScreenTest, ThePayeeTakesNoMoreThanAPayeeKeeps) {
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    const std::wstring payee(kMaxPayeeName + 10, L'p');
    TypeText(payee);  // the payee field is in edit mode
    EXPECT_EQ(EditorText(), payee.substr(0, kMaxPayeeName));
}

// Transfer chosen in the hold menu of the transfer screen's own account picker, over a new
// transfer and over a stored one being changed: no second transfer starts over the one being
// typed; the held account becomes its From account, the rest stays as typed, and Save stores
// that one transfer (the stored one changed, no other added).
TEST_F(TransferScreenTest, TransferHeldInItsOwnPickerMakesTheHeldAccountTheTypedTransfersSource) {
    const AccountRecord cash = AddAccount(L"Cash");
    g_DataManager.Reload(true, false);
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored transfer" : "new transfer");
        for (const TransactionRecord& t : Stored())
            if (g_DataManager.transactions.FindById(t.objectId)) g_DataManager.DeleteTransaction(t.objectId, true, true);
        ASSERT_TRUE(Stored().empty());
        g_DisplayState.SetCurrentAccountId(checking.objectId);
        g_DisplayState.currentTransactionId =
            stored ? Add(Transfer(checking, savings, -40.0, Hours(2026, 12, 3)), true).objectId : 0;
        platform::test::ClearDrawnTexts();
        g_AppContext.GetScreenManager().ShowScreen(kTransferEditScreen, ScreenManager::kPush, 0, true);
        platform::test::PumpUntilIdle();
        const std::wstring title = ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetTitle().GetText();
        TypeText(L"Savings plan");
        if (!stored) {
            PickTo(L"Savings");
        }
        CalculateAmount(L"250");
        TapText(L"Memo");
        TypeText(L"Rainy day");
        TapText(title);
        const std::wstring payee = Form().ChildText(kTransferPayee).GetText();
        EXPECT_NE(payee.find(L"Savings plan"), std::wstring::npos);

        // Held in the To side's picker: money goes from the held account all the same.
        QueueTapOn(kTransferToArrow);
        HoldTextWhenShown(L"Cash", kHoldTransfer);
        platform::test::PumpUntilIdle();
        ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
        EXPECT_EQ(ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetTitle().GetText(), title);
        EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"Cash");
        ASSERT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings");
        EXPECT_EQ(std::wstring(Form().ChildText(kTransferAmount).GetText()), L"250.00");
        EXPECT_EQ(std::wstring(Form().ChildText(kTransferPayee).GetText()), payee);

        Command(kSave);
        EXPECT_NE(CurrentScreen(), kTransferEditScreen);
        const std::vector<TransactionRecord> records = Stored();
        ASSERT_EQ(records.size(), 2u);
        for (const TransactionRecord& t : records) {
            EXPECT_DOUBLE_EQ(std::abs(t.amount), 250.0);
            EXPECT_TRUE(t.accountObjectId == cash.objectId || t.accountObjectId == savings.objectId);
            EXPECT_EQ(std::wstring(t.payee.GetText()), payee);
            EXPECT_EQ(std::wstring(t.memo.GetText()), L"Rainy day");
        }
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(cash.objectId)->sumAll, -250.0);
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, 0.0);
    }
}

// Transfer held on the To account in its own picker: the money now comes from that account, so
// it is no longer where the money goes. To is emptied for the user to choose again, and a save
// before that is refused instead of storing money from nowhere. Picking for To the account
// that is From empties From the same way.
TEST_F(TransferScreenTest, APickerNeverPutsOneAccountOnBothSides) {
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    PickTo(L"Savings");
    CalculateAmount(L"55");
    QueueTapOn(kTransferToArrow);
    HoldTextWhenShown(L"Savings", kHoldTransfer);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"Savings");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"");
    ExpectSaveRefused(L"Please select to account.");

    PickTo(L"Savings");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings");
    ExpectSaveRefused(L"Please select from account.");

    Pick(kTransferFromArrow, L"Checking");
    Command(kSave);
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -55.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(savings.objectId)->sumAll, 55.0);
}

// An account renamed through Edit in the To picker's hold menu shows under its new name, and
// the From account deleted through Delete in its picker shows as none, for which a save asks;
// what else is typed stays.
TEST_F(TransferScreenTest, TheFormShowsTheAccountsAsThePickersEditAndDeleteLeaveThem) {
    constexpr UINT kHoldEdit = 2, kHoldDelete = 3;
    SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestTransfer, 0);
    platform::test::PumpUntilIdle();
    PickTo(L"Savings");
    CalculateAmount(L"55");

    QueueTapOn(kTransferToArrow);
    HoldTextWhenShown(L"Savings", kHoldEdit);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kAccountEditScreen);
    TapElement(*ScreenOf<AccountEditScreen>(kAccountEditScreen)->GetForm()->GetChild(AccountEditForm::kName));
    TypeText(L" Plus");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    ASSERT_NE(g_DataManager.accounts.FindByName(L"Savings Plus"), nullptr);
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings Plus");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"Checking");

    QueueTapOn(kTransferFromArrow);
    Answer(IDYES);  // the account is deleted
    HoldTextWhenShown(L"Checking", kHoldDelete);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(g_DataManager.accounts.FindById(checking.objectId), nullptr);
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferFrom).GetText()), L"");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferTo).GetText()), L"Savings Plus");
    EXPECT_EQ(std::wstring(Form().ChildText(kTransferAmount).GetText()), L"55.00");
    ExpectSaveRefused(L"Please select from account.");
}

// Sides of transfers stored without their other side, as a QIF accept stores a side whose file
// brought none: one alone, or two unlinked on the same day whose amounts do not cancel (a
// transfer between two currencies read from a plain file). Either side opened from its
// register and saved without a change is stored again alone, on its own account with its own
// amount; no other side is made, and the other account's own side stays as it was.
TEST_F(TransferScreenTest, AnUnchangedSaveOfASideWithoutItsOtherSideWritesThatSideAlone) {
    constexpr int kEditButton = 2;
    const DWORD day = Hours(2026, 11, 20);
    struct Case {
        const char* how;
        bool savingsSide;       // Savings holds its own unlinked side of 90
        const wchar_t* listed;  // the account whose side is opened
        const wchar_t* payee;
    };
    const Case cases[] = {
        {"a lone side", false, L"Checking", L"To savings"},
        {"the giving one of two unlinked sides", true, L"Checking", L"To savings"},
        {"the receiving one of two unlinked sides", true, L"Savings", L"From checking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (const TransactionRecord& t : Stored()) g_DataManager.DeleteTransaction(t.objectId, true, true);
        TransactionRecord given = Transfer(checking, savings, -100.0, day);
        given.payee = L"To savings";
        Add(given);
        if (c.savingsSide) {
            TransactionRecord received = Transfer(savings, checking, 90.0, day);
            received.payee = L"From checking";
            Add(received);
        }
        g_DataManager.Reload(true, false);
        const std::vector<TransactionRecord> before = Stored();

        OpenRegister(c.listed);
        TapText(c.payee);
        TapRegisterButton(kEditButton);
        ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
        Command(kSave);
        EXPECT_NE(CurrentScreen(), kTransferEditScreen);

        g_DataManager.Reload(true, true);
        const std::vector<TransactionRecord> after = Stored();
        ASSERT_EQ(after.size(), before.size());
        for (const TransactionRecord& t : after) {
            EXPECT_EQ(t.partnerObjectId, 0u) << t.payee.GetText();
            const auto same = std::find_if(before.begin(), before.end(),
                                           [&t](const TransactionRecord& b) { return b.payee.IsEqual(t.payee.GetText()); });
            ASSERT_NE(same, before.end()) << t.payee.GetText();
            EXPECT_EQ(t.accountObjectId, same->accountObjectId) << t.payee.GetText();
            EXPECT_DOUBLE_EQ(t.amount, same->amount) << t.payee.GetText();
            if (!t.payee.IsEqual(c.payee)) {
                EXPECT_EQ(t.objectId, same->objectId) << "the other side is untouched";
            }
        }
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -100.0);
        EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(savings.objectId)->sumAll, c.savingsSide ? 90.0 : 0.0);
    }
}

}  // namespace
