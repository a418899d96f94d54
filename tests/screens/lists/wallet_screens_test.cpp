// Keeping wallets from the screens: new and renamed wallets saved, refused without a name or
// when the store refuses the write, deleted when unused and replaced when in use; an entry
// screen that opened the editor gets its input back.
#include "lists_fixture.h"

#include <app/ScreenIds.h>
#include <screens/lists/WalletEditScreen.h>
#include <screens/lists/WalletListScreen.h>
#include <screens/lists/WalletReplacementScreen.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace lists_test {
namespace {

// Command ids the tests send through Command(), each reaching the current screen as a menu choice
// would.
constexpr UINT kShowWallets = 32894;
constexpr UINT kNewItem = 32823;
constexpr UINT kEditItem = 32836;
constexpr UINT kDelete = 32850;
constexpr UINT kSave = 32837;
constexpr UINT kClose = 32838;

class WalletScreensTest : public ListsTest {
protected:
    // Linear search by exact name; returns the record held in the data manager's list, or nullptr
    // when no wallet has that name.
    static WalletRecord* Wallet(const wchar_t* name) {
        for (int i = 0; i < g_DataManager.wallets.GetCount(); ++i)
            if (g_DataManager.wallets.GetAt(i, false)->name.IsEqual(name)) return g_DataManager.wallets.GetAt(i, false);
        return nullptr;
    }
    // Adds through the data manager with both flags true, then finds the stored record by name.
    static WalletRecord* AddWallet(const wchar_t* name) {
        WalletRecord wallet;
        wallet.name = name;
        EXPECT_TRUE(g_DataManager.AddWallet(wallet, true, true));
        return Wallet(name);
    }
};

TEST_F(WalletScreensTest, ANewWalletIsSavedFromTheListAndBecomesCurrent) {
    Command(kShowWallets);
    ASSERT_EQ(CurrentScreen(), kWalletListScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Default").has_value());
    Command(kNewItem);
    ASSERT_EQ(CurrentScreen(), kWalletEditScreen);
    // Leading and trailing spaces are typed so the lookup of plain "Holidays" below shows they are
    // trimmed on save.
    TypeText(L"  Holidays ");
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kWalletListScreen);
    const WalletRecord* saved = Wallet(L"Holidays");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), saved->objectId);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Holidays").has_value());
}

TEST_F(WalletScreensTest, RenamingFromTheHoldMenuRewritesTheWallet) {
    AddWallet(L"Travel");
    Command(kShowWallets);
    // Menu answer 2 on the held row opens the editor on Travel.
    HoldText(L"Travel", 2);
    ASSERT_EQ(CurrentScreen(), kWalletEditScreen);
    // The caret goes to the end of the name so " 2027" is appended rather than replacing it.
    platform::test::PressKey(0x23);  // End
    TypeText(L" 2027");
    Command(kSave);
    EXPECT_EQ(Wallet(L"Travel"), nullptr);
    ASSERT_NE(Wallet(L"Travel 2027"), nullptr);
    // Two wallets, Default and the renamed one, show the rename rewrote Travel instead of adding a
    // wallet.
    EXPECT_EQ(g_DataManager.wallets.GetCount(), 2);
}

TEST_F(WalletScreensTest, RefusedSavesKeepTheTypedNameAndWriteNothing) {
    Command(kShowWallets);
    Command(kNewItem);
    // A name of spaces only is refused; the OK is queued first because the message box comes up
    // inside the save.
    TypeText(L"   ");
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kWalletEditScreen);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(), Text(33338));

    // The form's child 1 is tapped to give it the focus again before typing.
    TapElement(*ScreenOf<WalletEditScreen>(kWalletEditScreen)->Form()->GetChild(1));
    TypeText(L"Savings");
    RefuseWrites(true);
    Answer(IDOK);
    Command(kSave);
    RefuseWrites(false);
    EXPECT_EQ(CurrentScreen(), kWalletEditScreen);
    EXPECT_EQ(MessageTexts().back(), Text(kTextWalletNotSaved));
    EXPECT_EQ(Wallet(L"Savings"), nullptr);
    // One wallet, Default alone, shows the refused write stored nothing.
    EXPECT_EQ(g_DataManager.wallets.GetCount(), 1);
    EXPECT_EQ(ScreenOf<WalletEditScreen>(kWalletEditScreen)->Form()->GetChild(1)->text.GetText(),
              std::wstring(L"Savings"));
}

// A new wallet draws its id and is written in one commit: refused at either write, neither the
// wallet nor its id is stored, and the typed name stays for the next save.
TEST_F(WalletScreensTest, ANewWalletRefusedAtEitherWriteStoresNeitherItNorItsId) {
    Command(kShowWallets);
    Command(kNewItem);
    TypeText(L"Holidays");
    // The typed name stays in the editor, so each refused save can be retried with the same input.
    ExpectNewItemSavedWholeOrNotAtAll(kWalletEditScreen, [] { return Wallet(L"Holidays"); });
}

TEST_F(WalletScreensTest, AnEntryScreenGetsItsInputBackAfterSaveAndAfterCancel) {
    ShowEntryScreen();
    // The editor is reached through the screen manager's operation, as an entry screen asks for
    // it, and pumping lets that push finish before the screen is checked.
    g_AppContext.GetScreenManager().RunOperation(ScreenOperation::NewWallet);
    platform::test::PumpUntilIdle();
    ASSERT_EQ(CurrentScreen(), kWalletEditScreen);
    TypeText(L"Cash box");
    shell_test::Log().clear();
    Command(kSave);
    EXPECT_TRUE(EntryKeptItsInput());
    ASSERT_NE(Wallet(L"Cash box"), nullptr);

    // The second round opens the editor through the list screen's static entry point and leaves it
    // with Close, nothing saved.
    WalletListScreen::NewWallet();
    platform::test::PumpUntilIdle();
    shell_test::Log().clear();
    Command(kClose);
    EXPECT_TRUE(EntryKeptItsInput());
}

TEST_F(WalletScreensTest, AnUnusedWalletIsDeletedAfterYes) {
    AddWallet(L"Travel");
    Command(kShowWallets);
    TapText(L"Travel");
    // The first Delete is answered No and must keep the wallet; only the Yes of the second removes
    // it.
    Answer(IDNO);
    Command(kDelete);
    EXPECT_NE(Wallet(L"Travel"), nullptr);
    Answer(IDYES);
    Command(kDelete);
    EXPECT_EQ(Wallet(L"Travel"), nullptr);
    // Deleting the current wallet leaves no current wallet, id 0, and the list screen stays.
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), 0u);
    EXPECT_EQ(CurrentScreen(), kWalletListScreen);
}

TEST_F(WalletScreensTest, AWalletInUseIsReplacedOnBothSidesOfATransfer) {
    const WalletRecord travel = *AddWallet(L"Travel");
    AccountRecord checking = AddAccount(L"Checking");
    AccountRecord savings = AddAccount(L"Savings");
    // Travel is used three times: by the account and by both wallet fields of the transfer.
    checking.walletId = travel.storedId;
    checking.walletObjectId = travel.objectId;
    ASSERT_TRUE(g_DataManager.UpdateAccount(checking, true));
    TransactionRecord transfer = Transfer(checking, savings, -25.0, Hours(2026, 12, 1));
    transfer.walletId = travel.storedId;
    transfer.transferWalletId = travel.storedId;
    Add(transfer, true);

    Command(kShowWallets);
    TapText(L"Travel");
    Answer(IDOK);
    // Drawn texts are cleared so the checks below see only what the replacement screen draws.
    platform::test::ClearDrawnTexts();
    Command(kDelete);
    ASSERT_EQ(CurrentScreen(), kWalletReplacementScreen);
    EXPECT_EQ(MessageTexts().back(), Text(33381));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Default").has_value());
    EXPECT_FALSE(platform::test::FindDrawnText(L"<All Wallets>").has_value());

    // Delete before choosing asks for a choice; the wallet itself is refused.
    Answer(IDOK);
    // Delete with no row chosen brings one message; choosing the wallet being deleted brings
    // another.
    Command(kDelete);
    EXPECT_EQ(MessageTexts().back(), Text(33388));
    TapText(L"Travel");
    Answer(IDOK);
    Command(kDelete);
    EXPECT_EQ(MessageTexts().back(), Text(33387));

    // No answer is queued here: a valid choice is expected to finish without a message box.
    TapText(L"Default");
    Command(kDelete);
    EXPECT_EQ(CurrentScreen(), kWalletListScreen);
    EXPECT_EQ(Wallet(L"Travel"), nullptr);
    const DWORD replacement = Wallet(L"Default")->storedId;
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Checking")->walletId, replacement);
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* record = g_DataManager.transactions.GetAt(i);
        // Only records with a nonzero objectId are checked.
        if (!record->objectId) continue;
        EXPECT_NE(record->walletId, travel.storedId);
        EXPECT_NE(record->transferWalletId, travel.storedId);
    }
    // The replacement also becomes the current wallet.
    EXPECT_EQ(g_DisplayState.GetCurrentWalletId(), Wallet(L"Default")->objectId);
}

TEST_F(WalletScreensTest, AFailedReplacementIsReportedAndKeepsTheWallet) {
    const WalletRecord travel = *AddWallet(L"Travel");
    AccountRecord checking = AddAccount(L"Checking");
    checking.walletId = travel.storedId;
    checking.walletObjectId = travel.objectId;
    ASSERT_TRUE(g_DataManager.UpdateAccount(checking, true));
    Command(kShowWallets);
    TapText(L"Travel");
    Answer(IDOK);
    Command(kDelete);
    ASSERT_EQ(CurrentScreen(), kWalletReplacementScreen);
    TapText(L"Default");
    RefuseWrites(true);
    Answer(IDOK);
    Command(kDelete);
    RefuseWrites(false);
    // The refused write keeps the replacement screen up, so the user can try again, and Travel
    // stays stored.
    EXPECT_EQ(CurrentScreen(), kWalletReplacementScreen);
    EXPECT_EQ(MessageTexts().back(), Text(kTextWalletNotReplaced));
    EXPECT_NE(Wallet(L"Travel"), nullptr);
}

}  // namespace
}  // namespace lists_test
