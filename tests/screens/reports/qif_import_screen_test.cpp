// The QIF import screen driven as a user drives it: opened from the program menu, a file chosen
// with the Open button, the views, account, wallet and currency chosen by taps, the rows
// accepted with Select All and the questions answered; checked in the stored data, the import
// list and what the screen shows.
#include "lists_fixture.h"
#include "picker_taps.h"
#include "qif_fixtures.h"

#include <app/ScreenIds.h>
#include <screens/accounts/TransferEditScreen.h>
#include <screens/reports/QifImportScreen.h>


#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/WriteFailureText.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <foundation/CeRegKey.h>
#include <foundation/StringUtils.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace {

using lists_test::ListsTest;

constexpr UINT kOpen = 32852, kSelectAll = 32854, kDelete = 32850, kCancel = 32838, kSave = 32837;

class QifImportScreenTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking_ = AddAccount(L"Checking");
        // Nothing chosen on a QIF screen yet in this run (the display state outlives a test).
        g_DisplayState.SetQifAccountId(0);
        g_DisplayState.SetQifImportWalletId(0);
        g_DisplayState.SetQifImportCurrencyId(0);
        SetSetting(L"QIFDate", 2);
        Command(32774);
        ASSERT_EQ(CurrentScreen(), kQifImportScreen);
    }

    static QifImportScreen& Screen() { return *ScreenOf<QifImportScreen>(kQifImportScreen); }
    // The rows the current list shows.
    static int Shown() {
        Screen().CurrentList()->Layout(false);
        int rows = 0;
        while (Screen().CurrentList()->RecordAt(rows)) ++rows;
        return rows;
    }
    static int Staged() { return g_DataManager.importRows.CountLive(); }

    // Open with the file laid into "\My Documents" first; the summary is acknowledged.
    static void Open(const char* name, const std::string& bytes) {
        std::ofstream(platform::DeviceFolder() / "My Documents" / name, std::ios::binary) << bytes;
        platform::test::AnswerDialog({{{platform::kFileNameField, std::wstring(name, name + strlen(name))}}, IDOK});
        Answer(IDOK);
        Command(kOpen);
    }

    // A tap on the child, then on the picker's row showing `text`.
    static void PickWith(const CeElement& child, int picker, const std::wstring& text) {
        TapMiddleOf(child);
        TapPickerRowWhenShown(picker, text);
        platform::test::PumpUntilIdle();
    }
    static void ChooseAccount(const std::wstring& name) {
        PickWith(*Screen().AccountBar()->GetChild(0), kAccountPickerScreen, name);
    }
    static void ChooseWallet() {
        PickWith(*Screen().Form()->GetChild(QifImportOptionsForm::kWalletArrow), kWalletPickerScreen, L"Default");
    }
    static void ChooseCurrency(const wchar_t* code) {
        PickWith(*Screen().Form()->GetChild(QifImportOptionsForm::kCurrencyValue), kCurrencyPickerScreen, code);
    }
    // The staged single-account file, the account, the wallet and USD chosen.
    static void ReadyToAccept(const std::wstring& account = L"Checking") {
        Open("Single.QIF", qif_fixtures::kSingleAccount);
        ChooseAccount(account);
        ChooseWallet();
        ChooseCurrency(L"USD");
    }

    // The staged file's rows all accepted with the wallet and USD chosen, the register not
    // cleared and every note answered OK.
    static void AcceptAllInUsd() {
        ChooseWallet();
        ChooseCurrency(L"USD");
        Answer(IDNO);  // no clearing
        for (int i = 0; i < 3; ++i) Answer(IDOK);  // the notes, all accepted
        Command(kSelectAll);
        platform::test::ClearAnswers();
        ASSERT_EQ(Staged(), 0);
    }

    static double Balance(const AccountRecord& account) {
        double sum = 0;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
            const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
            if (t.objectId != 0 && t.accountObjectId == account.objectId) sum += t.amount;
        }
        return sum;
    }
    static std::wstring LastMessage() { return MessageTexts().empty() ? L"" : MessageTexts().back(); }

    // What an accepted entry is expected to hold: its account, its amount and its split rows in
    // order (category stored id, amount).
    struct StoredEntry {
        std::wstring account;
        double amount;
        std::vector<std::pair<DWORD, double>> rows;
    };
    // Every stored entry of a payee `expected` names holds what it says, and each is stored.
    static void ExpectStoredByPayee(const std::map<std::wstring, StoredEntry>& expected) {
        g_DataManager.Reload(true, false);
        size_t found = 0;
        for (const TransactionRecord& t : Stored()) {
            const auto entry = expected.find(t.payee.GetText());
            if (entry == expected.end()) continue;
            ++found;
            SCOPED_TRACE(testing::PrintToString(entry->first));
            const AccountRecord* account = g_DataManager.accounts.FindById(t.accountObjectId);
            ASSERT_NE(account, nullptr);
            EXPECT_EQ(std::wstring(account->name), entry->second.account);
            EXPECT_DOUBLE_EQ(t.amount, entry->second.amount);
            SplitTable rows;
            g_DataManager.allSplits.CollectForTransaction(t.storedId, rows);
            std::vector<std::pair<DWORD, double>> stored;
            for (int i = 0; i < rows.GetCount(); ++i) stored.emplace_back(rows.GetAt(i)->categoryId, rows.GetAt(i)->amount);
            EXPECT_EQ(stored, entry->second.rows);
        }
        EXPECT_EQ(found, expected.size());
    }
    // Whether the hint band's panel covers part of the screen (with the hint, or empty).
    static bool HintShown() {
        const CeElementPanel* panel = g_AppContext.GetScreenManager().GetElementPanel(8);
        RECT area{};
        return panel && IsWindowVisible(panel->GetHandle()) && GetWindowRect(panel->GetHandle(), &area) &&
               area.right > area.left && area.bottom > area.top;
    }

    AccountRecord checking_;
};

TEST_F(QifImportScreenTest, AFileIsShownInEachViewAndAcceptedIntoTheChosenAccount) {
    EXPECT_TRUE(platform::test::FindDrawnText(L"Tap on folder icon to select QIF file").has_value());
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    EXPECT_NE(LastMessage().find(L"4 transactions read"), std::wstring::npos) << LastMessage();
    EXPECT_EQ(Staged(), 4);
    EXPECT_EQ(Screen().CurrentList(), Screen().RegisterList());
    EXPECT_EQ(Shown(), 4);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Corner Grocer").has_value());
    for (UINT item : {2u, 3u, 1u}) {
        platform::test::AnswerPopupMenu(item);
        TapText(L"Actions");
        EXPECT_EQ(Screen().view, static_cast<int>(item));
        EXPECT_EQ(Screen().CurrentList(), item == 1 ? static_cast<TransactionGrid*>(Screen().RegisterList())
                                                    : Screen().TransactionList());
        EXPECT_EQ(Shown(), 4) << item;
    }

    ChooseAccount(L"Checking");
    EXPECT_EQ(Screen().account, checking_.objectId);
    ChooseWallet();
    ChooseCurrency(L"EUR");
    EXPECT_EQ(Screen().Form()->GetChild(QifImportOptionsForm::kCurrencyValue)->text.GetText(), std::wstring(L"EUR"));
    Answer(IDNO);   // no clearing
    Answer(IDOK);   // all accepted
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"All imported transactions has been accepted.");
    EXPECT_NE(CurrentScreen(), kQifImportScreen);
    EXPECT_EQ(Staged(), 0);
    EXPECT_NEAR(Balance(checking_), 1084.33, 0.001);  // worked out in the fixture
    const DWORD eur = CurrencyId(L"EUR");
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *g_DataManager.transactions.GetAt(i);
        if (t.objectId == 0 || t.accountObjectId != checking_.objectId) continue;
        EXPECT_EQ(t.flags, 4u);
        EXPECT_EQ(t.currencyId, eur);
        EXPECT_EQ(t.walletId, DefaultWallet());
    }
}

TEST_F(QifImportScreenTest, EachMissingChoiceStopsTheAcceptWithItsMessage) {
    Answer(IDOK);
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"Please specify wallet for imported transactions.") << "nothing staged";
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    Answer(IDOK);
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"Please select an account to import into.") << "rows of no account, all accounts";
    ChooseAccount(L"Checking");
    Answer(IDOK);
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"Please specify wallet for imported transactions.");
    ChooseWallet();
    Answer(IDOK);
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"Please specify currency for imported transactions.");
    EXPECT_EQ(Staged(), 4);
    EXPECT_NEAR(Balance(checking_), 0.0, 0.001);

    // The choices outlive the visit.
    Answer(IDYES);
    Command(kCancel);
    Command(32774);
    EXPECT_EQ(Screen().account, checking_.objectId);
    EXPECT_EQ(Screen().Form()->walletObjectId, g_DataManager.wallets.GetAt(0, false)->objectId);
    EXPECT_TRUE(Screen().Form()->GetChild(QifImportOptionsForm::kCurrencyValue)->text.IsEmpty());
}

// The desktop session ends (SIGTERM) while the accept asks whether to clear the register first:
// the question takes No, the answer that clears nothing, and the accept does not begin: nothing
// is stored and nothing more is said, the rows stay staged, and the program's loop ends.
TEST_F(QifImportScreenTest, TheEndOfTheSessionAtTheAcceptsQuestionStoresNothing) {
    ReadyToAccept();
    bool asked = false;
    platform::test::Call([&asked] {
        asked = platform::test::FindDrawnText(L"register first?").has_value();
        std::raise(SIGTERM);
    });
    Command(kSelectAll);
    EXPECT_TRUE(asked) << "the question was on the screen";
    EXPECT_EQ(platform::test::MessageBoxes().back().result, IDNO);
    EXPECT_EQ(LastMessage(), L"Would you like to clear account register first?") << "nothing said after it";
    EXPECT_EQ(Staged(), 4);
    MSG message{};
    EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0)) << "the quit message is next";
    g_DataManager.Reload(true, false);
    EXPECT_NEAR(Balance(checking_), 0.0, 0.001) << "nothing stored";
}

// Yes to clearing the register first: the account's transactions of the imported dates go,
// those changed on the handheld and not exported stay only when the user keeps them.
TEST_F(QifImportScreenTest, ClearingFirstKeepsTheChangedOnesOnlyWhenAsked) {
    struct Case {
        int keep;
        double balance;
    };
    // Fixture rows: 1084.33. In range: -7 created here (flag 32), -3 imported (flag 4); out of
    // range -100 stays either way.
    for (const Case& c : {Case{IDYES, 1084.33 - 7 - 100}, Case{IDNO, 1084.33 - 100}}) {
        const AccountRecord account = AddAccount(c.keep == IDYES ? L"Kept" : L"Cleared");
        TransactionRecord created = Transaction(account, -7.0, Hours(2003, 1, 10));
        created.flags = 32;
        Add(created);
        TransactionRecord imported = Transaction(account, -3.0, Hours(2003, 1, 12));
        imported.flags = 4;
        Add(imported);
        TransactionRecord before = Transaction(account, -100.0, Hours(2002, 12, 31));
        before.flags = 4;
        Add(before);
        Command(32774);
        ReadyToAccept(account.name);
        // A question the program ended is no answer: nothing is cleared or stored.
        Answer(0);
        Command(kSelectAll);
        EXPECT_EQ(Staged(), 4);
        EXPECT_NEAR(Balance(account), -110.0, 0.001);

        Answer(IDYES);   // clear first
        Answer(c.keep);  // keep the changed ones?
        Answer(IDOK);
        Command(kSelectAll);
        EXPECT_NEAR(Balance(account), c.balance, 0.001) << c.keep;
        EXPECT_EQ(Staged(), 0);
    }
}

TEST_F(QifImportScreenTest, ADeletedRowIsNotStored) {
    ReadyToAccept();
    TapText(L"City Power");
    Answer(IDYES);
    Command(kDelete);
    EXPECT_EQ(LastMessage(), L"Are you sure you want to delete this transaction?");
    EXPECT_EQ(Staged(), 3);
    Answer(IDNO);
    Answer(IDOK);
    Command(kSelectAll);
    EXPECT_NEAR(Balance(checking_), 1084.33 + 250.0, 0.001);
}

TEST_F(QifImportScreenTest, LeavingWithRowsStagedAsksAndOnlyYesEmptiesTheList) {
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    // No, and a question the program ended, both stay.
    for (int answer : {IDNO, 0}) {
        Answer(answer);
        Command(kCancel);
        EXPECT_EQ(LastMessage(), L"There are transactions to be imported. Do you want to leave this screen?");
        EXPECT_EQ(CurrentScreen(), kQifImportScreen) << answer;
        EXPECT_EQ(Staged(), 4);
    }
    Answer(IDYES);
    Command(kCancel);
    EXPECT_NE(CurrentScreen(), kQifImportScreen);
    EXPECT_EQ(Staged(), 0);
}

TEST_F(QifImportScreenTest, AnotherDateOrderWithRowsStagedAsksFirst) {
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    const size_t asked = MessageTexts().size();
    platform::test::AnswerPopupMenu(2);
    TapElement(*Screen().Form()->GetChild(QifImportOptionsForm::kDateArrow));
    EXPECT_EQ(MessageTexts().size(), asked) << "the same order asks nothing";
    Answer(IDNO);
    platform::test::AnswerPopupMenu(3);
    TapElement(*Screen().Form()->GetChild(QifImportOptionsForm::kDateValue));
    EXPECT_EQ(LastMessage(), L"List of imported transactions will be cleared. Are you sure you want to do this?");
    EXPECT_EQ(Setting(L"QIFDate"), 2u);
    EXPECT_EQ(Staged(), 4);
    Answer(IDYES);
    platform::test::AnswerPopupMenu(3);
    TapElement(*Screen().Form()->GetChild(QifImportOptionsForm::kDateValue));
    EXPECT_EQ(Setting(L"QIFDate"), 3u);
    EXPECT_EQ(Staged(), 0);
}

TEST_F(QifImportScreenTest, AWriteFailureWhileAcceptingChangesNothing) {
    TransactionRecord kept = Transaction(checking_, -7.0, Hours(2003, 1, 10));
    Add(kept);
    ReadyToAccept();
    RefuseWrites(true);
    Answer(IDYES);  // clear first
    Answer(IDNO);   // the one created here goes too
    Answer(IDOK);
    Command(kSelectAll);
    RefuseWrites(false);
    EXPECT_EQ(LastMessage(), L"The imported transactions could not be stored. Nothing was changed.");
    EXPECT_EQ(CurrentScreen(), kQifImportScreen);
    EXPECT_EQ(Staged(), 4);
    g_DataManager.Reload(true, false);
    EXPECT_NEAR(Balance(checking_), -7.0, 0.001);
}

// An accept whose commit fails on a full disk: nothing is stored, the rows stay in the import
// list and the message says why; once there is room the same rows go in.
TEST_F(QifImportScreenTest, AnAcceptTheFullDiskCannotTakeKeepsTheRowsAndSaysSo) {
    Add(Transaction(checking_, -7.0, Hours(2003, 1, 10)));
    ReadyToAccept();
    platform::test::SetStoreDiskFull(true);
    Answer(IDYES);  // clear first
    Answer(IDNO);   // the one created here goes too
    Answer(IDOK);
    Command(kSelectAll);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(LastMessage(), Text(kTextStorageFull));
    EXPECT_EQ(CurrentScreen(), kQifImportScreen);
    EXPECT_EQ(Staged(), 4);
    EXPECT_NEAR(Balance(checking_), -7.0, 0.001);
    g_DataManager.Reload(true, false);
    EXPECT_NEAR(Balance(checking_), -7.0, 0.001) << "nothing of it was stored";

    Answer(IDNO);  // no clearing this time
    Answer(IDOK);  // all accepted
    Command(kSelectAll);
    EXPECT_EQ(LastMessage(), L"All imported transactions has been accepted.");
    EXPECT_EQ(Staged(), 0);
    EXPECT_NEAR(Balance(checking_), -7.0 + 1084.33, 0.001);
}

TEST_F(QifImportScreenTest, TheActionsMenuClearsWithoutQuestionAndAutoImportsStaying) {
    ReadyToAccept();
    const size_t asked = MessageTexts().size();
    platform::test::AnswerPopupMenu(7);
    TapText(L"Actions");
    EXPECT_EQ(Staged(), 0);
    EXPECT_EQ(MessageTexts().size(), asked);

    Open("Single.QIF", qif_fixtures::kSingleAccount);
    Answer(IDNO);
    platform::test::AnswerPopupMenu(5);
    TapText(L"Actions");
    EXPECT_EQ(Staged(), 0);
    EXPECT_NEAR(Balance(checking_), 1084.33, 0.001);
    EXPECT_EQ(CurrentScreen(), kQifImportScreen);
}

// The hint band stands where the list is only while the list shows no row, and leaving asks
// only while it does: the rows Auto Import stored are gone from it.
TEST_F(QifImportScreenTest, TheHintAndTheLeavingQuestionFollowTheRowsShown) {
    EXPECT_TRUE(HintShown());
    ReadyToAccept();
    EXPECT_EQ(Shown(), 4);
    EXPECT_FALSE(HintShown()) << "not over the rows";
    Answer(IDNO);  // no clearing
    platform::test::AnswerPopupMenu(5);
    TapText(L"Actions");
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(HintShown());
    const size_t asked = MessageTexts().size();
    Answer(IDYES);  // for a question that must not come
    Command(kCancel);
    EXPECT_EQ(MessageTexts().size(), asked) << LastMessage();
    platform::test::ClearAnswers();
    EXPECT_NE(CurrentScreen(), kQifImportScreen);
    EXPECT_NEAR(Balance(checking_), 1084.33, 0.001);
}

TEST_F(QifImportScreenTest, ARefusedFileIsReportedWithItsLineAndStagesNothing) {

    Open("Cut.QIF", "!Account\nNNew One\nTBank\n^\n!Type:Bank\nD1/5'03\nT-1.00\n");
    EXPECT_NE(LastMessage().find(L"Line"), std::wstring::npos) << LastMessage();
    EXPECT_EQ(Staged(), 0);
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"New One"), nullptr) << "the account the file names is not made";
    EXPECT_TRUE(platform::test::FindDrawnText(L"Tap on folder icon to select QIF file").has_value());
}

// A file of one account written elsewhere: what the data cannot hold is said in the summary,
// and its opening balance, a transfer to the account itself, goes in as a plain entry, which
// the accept says.
TEST_F(QifImportScreenTest, WhatAReadDropsIsSaidAndNoTransferToItselfIsStored) {
    AddAccount(L"Savings");
    Open("Other.QIF",
         "!Type:Bank\n"
         "D1/1'03\nT100.00\nPOpening Balance\nL[Checking]\n^\n"
         "D1/3'03\nT-5.00\nPBaker\nLFood\n^\n"
         "D1/5'03\nT-60.00\nPMarket\nSFood\n$-20.00\nSGifts\n$-30.00\nS[Savings]\n$-10.00\n^\n");
    const std::wstring summary = LastMessage();
    EXPECT_NE(summary.find(L"3 transactions read, 0 accounts and 1 category created."), std::wstring::npos) << summary;
    EXPECT_NE(summary.find(L"Split lines kept without their category, which only split lines name: 1 (Gifts)."),
              std::wstring::npos)
        << summary;
    EXPECT_NE(summary.find(L"Split lines naming a transfer, kept as amounts without category or transfer: 1."),
              std::wstring::npos)
        << summary;

    ChooseAccount(L"Checking");
    ChooseWallet();
    ChooseCurrency(L"USD");
    Answer(IDNO);  // no clearing
    Answer(IDOK);  // the plain entry
    Answer(IDOK);  // all accepted
    Command(kSelectAll);
    ASSERT_EQ(Staged(), 0);
    ASSERT_GE(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[MessageTexts().size() - 2],
              L"1 transaction went into the account it names as its transfer account (Checking), as a file's opening "
              L"balance does: it was stored as a plain entry.");
    int opening = 0;
    for (const TransactionRecord& t : Stored()) {
        EXPECT_NE(t.transferAccountObjectId, t.accountObjectId) << t.payee.GetText();
        if (t.payee.IsEqual(L"Opening Balance")) {
            ++opening;
            EXPECT_EQ(t.accountObjectId, checking_.objectId);
            EXPECT_EQ(t.transferAccountObjectId, 0u);
            EXPECT_DOUBLE_EQ(t.amount, 100.0);
        }
    }
    EXPECT_EQ(opening, 1);
    EXPECT_NEAR(Balance(checking_), 35.0, 0.001);
}

// Split lines that do not add up to their record's amount, as a program that writes them with
// the other sign leaves them: what they leave is kept as a split row without category, so that
// the entry keeps its amount, and the summary says how many entries and in which accounts (the
// single-account file's one such record is under none).
TEST_F(QifImportScreenTest, SplitLinesThatDoNotAddUpAreKeptWithTheirRestAndSaid) {
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord fares = AddCategory(L"Fares");
    const CategoryRecord salary = AddCategory(L"Salary", kIncomeKind);
    Open("Uneven.QIF",
         "!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
         "D1/5'03\nT-115.00\nPRail office\nSFood\n$15.00\nSFares\n$100.00\n^\n"
         "D1/6'03\nT-40.00\nPGrocer\nSFood\n$-25.00\nSFares\n$-15.00\n^\n"
         "D1/7'03\nT-9.00\nPKiosk\nSFood\n$-4.00\n^\n"
         "!Account\nNSavings\nTBank\n^\n!Type:Bank\n"
         "D1/8'03\nT200.00\nPEmployer\nSSalary\n$150.00\n^\n");
    const std::wstring summary = LastMessage();
    EXPECT_NE(summary.find(L"\n3 transactions have split lines that do not add up to their amounts (Checking, Savings): "
                           L"each difference was kept as a split line without category."),
              std::wstring::npos)
        << summary;
    AcceptAllInUsd();

    ExpectStoredByPayee({
        {L"Rail office", {L"Checking", -115.0, {{food.storedId, 15.0}, {fares.storedId, 100.0}, {0, -230.0}}}},
        {L"Grocer", {L"Checking", -40.0, {{food.storedId, -25.0}, {fares.storedId, -15.0}}}},
        {L"Kiosk", {L"Checking", -9.0, {{food.storedId, -4.0}, {0, -5.0}}}},
        {L"Employer", {L"Savings", 200.0, {{salary.storedId, 150.0}, {0, 50.0}}}},
    });

    Command(32774);
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    EXPECT_NE(LastMessage().find(L"\n1 transaction has split lines that do not add up to its amount (no account): the "
                                 L"difference was kept as a split line without category."),
              std::wstring::npos)
        << LastMessage();
}

// Records without an amount line, as some programs write split records: one whose split lines
// give amounts has their sum as its amount, with its rows as the file has them and nothing said
// about them; one with neither has the amount 0, as before.
TEST_F(QifImportScreenTest, ARecordWithoutItsAmountLineHasTheSumOfItsSplitLines) {
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord fares = AddCategory(L"Fares");
    const CategoryRecord account = AddCategory(L"Account", kIncomeKind);
    Open("NoAmount.QIF",
         "!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
         "D6/ 3/94\nSAccount\n$10.00\n^\n"
         "D1/9'03\nPTravel agent\nSFares\n$-100.00\nSFood\n$-25.50\n^\n"
         "D1/10'03\nPNothing\n^\n");
    EXPECT_EQ(LastMessage().find(L"do not add up"), std::wstring::npos) << LastMessage();
    AcceptAllInUsd();

    ExpectStoredByPayee({
        {L"", {L"Checking", 10.0, {{account.storedId, 10.0}}}},
        {L"Travel agent", {L"Checking", -125.5, {{fares.storedId, -100.0}, {food.storedId, -25.5}}}},
        {L"Nothing", {L"Checking", 0.0, {}}},
    });
    EXPECT_DOUBLE_EQ(Balance(*g_DataManager.accounts.FindByName(L"Checking")), -115.5);
}

// Accepts of transfers as files bring them, each file read and accepted in turn (all accounts,
// or the account named): every account ends with what its own rows say, a pair the files bring
// on one day is linked, and a side whose other side is not there stands alone, which the accept
// says; nothing is booked that no file holds.
TEST_F(QifImportScreenTest, AcceptedTransfersBookWhatTheFilesHoldAndNothingMore) {
    const std::string checkingSide = "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD2/3'04\nT-500.00\nPTo savings\nL[Savings]\n^\n";
    const std::string savingsSide = "!Account\nNSavings\nTBank\n^\n!Type:Bank\nD2/5'04\nT500.00\nPFrom checking\nL[Checking]\n^\n";
    struct File {
        std::string bytes;
        const wchar_t* into;  // the account chosen; null for all accounts
    };
    struct Case {
        const char* how;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> accounts;  // made first: name, type
        std::vector<File> files;
        std::map<std::wstring, double> balances;  // every account; Checking's is 0 unless given
        int pairs;                                 // linked pairs stored
        const wchar_t* note;                       // part of the last accept's note, if it must say one
    };
    const Case cases[] = {
        {"sides two days apart, Checking's file first",
         {{L"Savings", L"Bank"}},
         {{checkingSide, nullptr}, {savingsSide, nullptr}},
         {{L"Checking", -500.0}, {L"Savings", 500.0}},
         0,
         L"1 transfer went into Savings alone"},
        {"sides two days apart, Savings' file first",
         {{L"Savings", L"Bank"}},
         {{savingsSide, nullptr}, {checkingSide, nullptr}},
         {{L"Checking", -500.0}, {L"Savings", 500.0}},
         0,
         L"1 transfer went into Checking alone"},
        {"both sections in one file, with a pair of one day",
         {{L"Savings", L"Bank"}},
         {{checkingSide + "D2/9'04\nT-75.00\nL[Savings]\n^\n" + savingsSide + "D2/9'04\nT75.00\nL[Checking]\n^\n",
           nullptr}},
         {{L"Checking", -575.0}, {L"Savings", 575.0}},
         1,
         L"2 transfers went into Checking, Savings alone"},
        {"Savings made by the read of its file, read first",
         {},
         {{savingsSide, nullptr}, {checkingSide, nullptr}},
         {{L"Checking", -500.0}, {L"Savings", 500.0}},
         0,
         nullptr},
        {"Savings made by the read of its file, read last",
         {},
         {{checkingSide, nullptr}, {savingsSide, nullptr}},
         {{L"Checking", -500.0}, {L"Savings", 500.0}},
         0,
         nullptr},
        {"a split line's transfer beside the asset account's own side",
         {{L"House", L"Asset"}},
         {{"!Account\nNChecking\nTBank\n^\n!Type:Bank\nD3/1'04\nT-260.00\nPMarket\nSFood\n$-60.00\nS[House]\n$-200.00\n^\n"
           "!Account\nNHouse\nTOth A\n^\n!Type:Oth A\nD3/1'04\nT200.00\nPFrom checking\nL[Checking]\n^\n",
           nullptr}},
         {{L"Checking", -260.0}, {L"House", 200.0}},
         0,
         L"1 transfer went into House alone"},
        {"a lone side",
         {{L"Savings", L"Bank"}},
         {{"!Type:Bank\nD2/3'04\nT20.00\nPLonely\nL[Checking]\n^\n", L"Savings"}},
         {{L"Savings", 20.0}},
         0,
         L"1 transfer went into Savings alone: no other side of it was found on the same day, and nothing was "
         L"booked into the other account for it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (const TransactionRecord& t : Stored()) g_DataManager.DeleteTransaction(t.objectId, true, true);
        std::vector<CEOID> others;
        for (int i = 0; i < g_DataManager.accounts.GetCount(false); ++i)
            if (const CEOID id = g_DataManager.accounts.GetAtStorage(i, false)->objectId; id != checking_.objectId)
                others.push_back(id);
        for (CEOID id : others) ASSERT_TRUE(g_DataManager.DeleteAccount(id, true));
        for (const auto& [name, type] : c.accounts) AddAccount(name, type);
        platform::test::ClearMessageBoxes();
        for (const File& file : c.files) {
            g_DisplayState.SetQifAccountId(0);  // all accounts, as at the start
            Command(32774);
            Open("Transfers.QIF", file.bytes);
            if (file.into) ChooseAccount(file.into);
            ASSERT_NO_FATAL_FAILURE(AcceptAllInUsd());
        }
        g_DataManager.Reload(true, false);
        for (int i = 0; i < g_DataManager.accounts.GetCount(false); ++i) {
            const AccountRecord& account = *g_DataManager.accounts.GetAtStorage(i, false);
            const auto expected = c.balances.find(account.name);
            EXPECT_NEAR(Balance(account), expected == c.balances.end() ? 0.0 : expected->second, 0.001) << account.name;
        }
        for (const auto& [name, balance] : c.balances) EXPECT_NE(g_DataManager.accounts.FindByName(name.c_str()), nullptr) << name;
        int linked = 0;
        for (const TransactionRecord& t : Stored()) linked += t.partnerObjectId != 0;
        EXPECT_EQ(linked, 2 * c.pairs);
        if (c.note) {
            const std::vector<std::wstring> messages = MessageTexts();
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                    [&c](const std::wstring& text) { return text.find(c.note) != std::wstring::npos; }))
                << c.note << "\n" << testing::PrintToString(messages);
        }
    }
}

// What a read made for rows the user never accepted goes when the rows go, however they go:
// leaving with Yes, "Clear Import", another date order, or a kill before the next visit. An
// account or category that existed before the read, or that something was booked on since,
// stays.
TEST_F(QifImportScreenTest, WhatAReadMadeGoesWithRowsNeverAccepted) {
    // Made before the read and filed under nothing: the file's Rent is found, not made.
    const CategoryRecord rent = AddCategory(L"Rent", kExpenseKind);
    struct Case {
        const char* how;
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"leaving",
         [] {
             Answer(IDYES);
             Command(kCancel);
             Command(32774);
         }},
        {"Clear Import",
         [] {
             platform::test::AnswerPopupMenu(7);
             TapText(L"Actions");
         }},
        {"a kill",
         [this] {
             StartAtScale(1);
             // Not yet visited: the accounts stand, each in a currency and a wallet.
             const AccountRecord* savings = g_DataManager.accounts.FindByName(L"Savings");
             ASSERT_NE(savings, nullptr);
             EXPECT_EQ(savings->currencyId, CurrencyId(L"USD"));
             EXPECT_EQ(savings->walletId, DefaultWallet());
             Command(32774);
         }},
        {"another date order",
         [] {
             Answer(IDYES);
             platform::test::AnswerPopupMenu(1);
             TapElement(*Screen().Form()->GetChild(QifImportOptionsForm::kDateArrow));
             SetSetting(L"QIFDate", 2);
         }},
    };
    for (const Case& c : cases) {
        Open("Whole.QIF", qif_fixtures::kWholeFile);
        ASSERT_EQ(Staged(), 7) << c.how;
        ASSERT_NE(g_DataManager.categories.FindByFullName(L"Salary"), nullptr);
        for (const wchar_t* name : {L"Savings", L"Brokerage"}) {
            const AccountRecord* made = g_DataManager.accounts.FindByName(name);
            ASSERT_NE(made, nullptr) << c.how;
            EXPECT_NE(made->currencyId, 0u) << c.how;
            EXPECT_NE(made->walletId, 0u) << c.how;
        }
        c.drop();
        EXPECT_EQ(Staged(), 0) << c.how;
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.accounts.FindByName(L"Savings"), nullptr) << c.how;
        EXPECT_EQ(g_DataManager.accounts.FindByName(L"Brokerage"), nullptr) << c.how;
        EXPECT_EQ(g_DataManager.categories.FindByFullName(L"Salary"), nullptr) << c.how;
        EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr) << c.how;
        EXPECT_NE(g_DataManager.categories.FindById(rent.objectId), nullptr) << c.how;
    }

    // Booked on since the read, in the register and the category list: they are the user's.
    Open("Whole.QIF", qif_fixtures::kWholeFile);
    StartAtScale(1);
    const AccountRecord savings = *g_DataManager.accounts.FindByName(L"Savings");
    const CategoryRecord salary = *g_DataManager.categories.FindByFullName(L"Salary");
    const TransactionRecord typed = Add(Transaction(savings, -12.0, Hours(2004, 3, 1), &salary));
    Command(32774);
    g_DataManager.Reload(true, false);
    ASSERT_NE(g_DataManager.accounts.FindByName(L"Savings"), nullptr);
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Brokerage"), nullptr);
    EXPECT_NE(g_DataManager.categories.FindByFullName(L"Salary"), nullptr);
    // Theirs for good: emptied again, they stay.
    Answer(IDYES);
    Command(kCancel);
    g_DataManager.DeleteTransaction(g_DataManager.transactions.FindByStoredId(typed.storedId)->objectId, true, true);
    Command(32774);
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Savings"), nullptr);
    EXPECT_NE(g_DataManager.categories.FindByFullName(L"Salary"), nullptr);

    // A file of lists alone stages nothing to accept: what it makes is the user's at once.
    Open("Lists.QIF", "!Account\nNTravel Card\nTCCard\n^\n!Type:Cat\nNTravel\nE\n^\n");
    Command(kCancel);
    Command(32774);
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Travel Card"), nullptr);
    EXPECT_NE(g_DataManager.categories.FindByFullName(L"Travel"), nullptr);
}

// Earlier versions marked every account their reads made as waiting, accepted or not, and left
// those never accepted without a wallet and currency: a visit keeps both kinds, and gives the
// second the defaults.
TEST_F(QifImportScreenTest, AccountsEarlierVersionsReadStayAndGetACurrency) {
    AccountRecord accepted;
    CopyTextN(accepted.name, 128, L"Holiday Fund", -1);
    accepted.flags = kQifStaged;
    accepted.currencyId = CurrencyId(L"USD");
    accepted.walletId = DefaultWallet();
    ASSERT_TRUE(g_DataManager.AddAccount(accepted, true, true));
    AccountRecord bare;
    CopyTextN(bare.name, 128, L"Old Leftover", -1);
    bare.flags = kQifStaged;
    ASSERT_TRUE(g_DataManager.AddAccount(bare, true, true));

    Command(32774);
    g_DataManager.Reload(true, false);
    const AccountRecord* kept = g_DataManager.accounts.FindByName(L"Holiday Fund");
    ASSERT_NE(kept, nullptr);
    const AccountRecord* repaired = g_DataManager.accounts.FindByName(L"Old Leftover");
    ASSERT_NE(repaired, nullptr);
    EXPECT_NE(repaired->currencyId, 0u);
    EXPECT_EQ(repaired->walletId, DefaultWallet());
}

// An accept the store refuses at any of its writes stores nothing and leaves every account in a
// currency and a wallet; the one that goes through gives the accounts the read made the
// chosen ones, and what the accepted rows name stays when the rest is left.
TEST_F(QifImportScreenTest, AnAcceptRefusedAtAnyWriteLeavesNoAccountWithoutCurrency) {
    Open("Whole.QIF", qif_fixtures::kWholeFile);
    ChooseAccount(L"Checking");
    ChooseWallet();
    ChooseCurrency(L"EUR");
    auto everyAccountHasCurrencyAndWallet = [] {
        g_DataManager.Reload(true, false);
        for (int i = 0; i < g_DataManager.accounts.GetCount(false); ++i) {
            const AccountRecord& account = *g_DataManager.accounts.GetAtStorage(i, false);
            EXPECT_NE(account.currencyId, 0u) << account.name;
            EXPECT_NE(account.walletId, 0u) << account.name;
        }
    };
    int refused = 0;
    for (; refused < 40; ++refused) {
        platform::test::RefuseStoreWritesAfter(refused);
        Answer(IDNO);  // no clearing
        Answer(IDOK);  // not stored
        Command(kSelectAll);
        platform::test::RefuseStoreWritesAfter(-1);
        everyAccountHasCurrencyAndWallet();
        if (Staged() < 7) break;
        EXPECT_EQ(LastMessage(), Text(kTextStorageFull)) << refused;
        EXPECT_NEAR(Balance(checking_), 0.0, 0.001) << refused;
    }
    platform::test::ClearAnswers();  // stored, with rows left: no message
    EXPECT_GT(refused, 1);
    ASSERT_EQ(Staged(), 2) << "Savings' and Brokerage's rows stay";
    const DWORD eur = CurrencyId(L"EUR");
    // Savings, the transfer account of a row stored, is the user's, in EUR; Brokerage, of no row
    // stored, goes with its rows.
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Savings")->currencyId, eur);
    // Leaving keeps the rows of the other accounts for the next visit, and Brokerage with them.
    Command(kCancel);
    Command(32774);
    ASSERT_NE(g_DataManager.accounts.FindByName(L"Brokerage"), nullptr);
    platform::test::AnswerPopupMenu(7);  // Clear Import
    TapText(L"Actions");
    g_DataManager.Reload(true, false);
    ASSERT_NE(g_DataManager.accounts.FindByName(L"Savings"), nullptr);
    EXPECT_EQ(g_DataManager.accounts.FindByName(L"Brokerage"), nullptr);
    EXPECT_NE(g_DataManager.categories.FindByFullName(L"Rent"), nullptr);
    EXPECT_NEAR(Balance(checking_), 1780.0, 0.001);  // worked out in the fixture
}

// A file that is UTF-8 but for one byte is read whole as Windows-1252, and the summary says so
// and where; a refusal of such a file says it too.
TEST_F(QifImportScreenTest, ATextReadAs8BitIsSaidWithItsLine) {
    Open("Cafe.QIF", "!Type:Cash\nD1/5'03\nT-4.50\nPCaf\xC3\xA9\n^\nD1/6'03\nT-1.00\nPM\xE9tro\n^\n");
    const std::wstring note = L"Line 8 is not UTF-8 text, so the whole file was read as 8-bit Windows-1252 text";
    EXPECT_NE(LastMessage().find(L"2 transactions read"), std::wstring::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(note), std::wstring::npos) << LastMessage();
    EXPECT_TRUE(platform::test::FindDrawnText(L"Caf\u00c3\u00a9").has_value()) << "shown as it was read";
    Open("Utf8.QIF", "!Type:Cash\nD1/5'03\nT-4.50\nPCaf\xC3\xA9\n^\n");
    EXPECT_EQ(LastMessage().find(L"UTF-8"), std::wstring::npos) << LastMessage();
    Open("Refused.QIF", "!Type:Cash\nD1/5'03\nT-4.50\nPM\xE9tro\n");
    EXPECT_NE(LastMessage().find(L"Line 4 is not UTF-8 text"), std::wstring::npos) << LastMessage();
}

// The summary counts what it read, made and left out in the singular for one and in the plural
// otherwise.
TEST_F(QifImportScreenTest, TheSummaryCountsOneThingInTheSingular) {
    const std::string investment = "!Type:Invst\nD1/5'03\nNBuy\nYACME\nT50.00\n^\n";
    const std::string memorized = "!Type:Memorized\nKC\nT-9.00\n^\n";
    struct Case {
        int times;
        const wchar_t* read;
        const wchar_t* sections;
        const wchar_t* actions;
    };
    for (const Case& c : {Case{1, L"1 transaction read, 1 account and 1 category created.",
                               L"1 section of another kind skipped.", L"1 investment action left out (no account)."},
                          Case{2, L"2 transactions read, 2 accounts and 2 categories created.",
                               L"2 sections of other kinds skipped.", L"2 investment actions left out (no account)."}}) {
        // The actions under no account, then the accounts, each with its row and category.
        std::string file;
        for (int i = 0; i < c.times; ++i) file += investment + memorized;
        for (int i = 0; i < c.times; ++i) {
            const std::string name = std::to_string(c.times) + "-" + std::to_string(i);
            file += "!Account\nNCard " + name + "\nTCCard\n^\n!Type:Bank\nD1/5'03\nT-1.00\nLFares " + name + "\n^\n";
        }
        Open("Counts.QIF", file);
        EXPECT_EQ(LastMessage().find(c.read), 0u) << LastMessage();
        EXPECT_NE(LastMessage().find(c.sections), std::wstring::npos) << LastMessage();
        EXPECT_NE(LastMessage().find(c.actions), std::wstring::npos) << LastMessage();
    }
}

// The summary and the refusals come from the string table: a language file words them, and
// what it puts where the values go is taken as text, never as a format.
TEST_F(QifImportScreenTest, TheReadsMessagesFollowTheLanguageFile) {
    std::ofstream(platform::ProgramFolder() / "deutsch.lang", std::ios::binary)
        << "[settings]\r\nlanguage=\"Deutsch\"\r\n[strings]\r\n"
        << "34297=\"%1 gelesen (%s), %2 und %3 angelegt.\"\r\n"
        << "34300=\"%1 Buchungen\"\r\n34302=\"%1 Konten\"\r\n34304=\"%1 Kategorien\"\r\n"
        << "34258=\"Zeile %1: %2\"\r\n"
        << "34263=\"Vor dem Kopf fehlt das Ende des Satzes.\"\r\n";
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetString(L"Language", L"deutsch.lang");
    StartAtScale(1);
    Command(32774);
    ASSERT_EQ(CurrentScreen(), kQifImportScreen);
    Open("Single.QIF", qif_fixtures::kSingleAccount);
    EXPECT_EQ(LastMessage().find(L"4 Buchungen gelesen (%s), 0 Konten und 5 Kategorien angelegt.\n"), 0u)
        << LastMessage();
    Open("Open.QIF", "!Type:Bank\nD1/5'03\nT-1.00\n!Type:Cash\nD1/6'03\nT-2.00\n^\n");
    EXPECT_EQ(LastMessage(), L"Zeile 4: !Type:Cash\nVor dem Kopf fehlt das Ende des Satzes.");
}
// Transfer sides the import split over categories, opened from the register and saved on the
// transfer entry screen. Saved unchanged, the giving side and the receiving one each store what
// was stored: both sides on their accounts linked to each other, the rows with their count on
// the side that had them (the record the save writes, or its other side), none on the other, the
// balances and the category totals. A new amount, which the rows do not add up to, is refused
// and changes nothing; a new memo keeps the rows.
TEST_F(QifImportScreenTest, ImportedTransferSidesKeepTheirSplitRowsThroughTheTransferScreensSaves) {
    constexpr int kEditButton = 2;
    Open("Split.QIF", qif_fixtures::kSplitTransfers);
    ASSERT_NO_FATAL_FAILURE(AcceptAllInUsd());

    // What is stored, read afresh: each side (account, payee, amount, split count, its rows by
    // category, the account of the side linked to it and whether that one links back), every
    // split record, the balances and the category totals; ids aside, which a save draws anew.
    const auto stored = [] {
        g_DataManager.Reload(true, true);
        DataManager& data = g_DataManager;
        const auto accountName = [&data](CEOID id) {
            const AccountRecord* account = data.accounts.FindById(id);
            return std::wstring(account ? account->name : L"none");
        };
        const auto amount = [](double value) { return std::wstring(CeString().Format(L"%.2f", value).GetText()); };
        std::vector<std::wstring> lines;
        for (const TransactionRecord& t : Stored()) {
            std::wstring line = accountName(t.accountObjectId) + L" " + t.payee.GetText() + L" " + amount(t.amount) +
                                L" count " + std::to_wstring(t.hasSplits) + L":";
            SplitTable rows;
            data.allSplits.CollectForTransaction(t.storedId, rows);
            for (int i = 0; i < rows.GetCount(); ++i) {
                const CategoryRecord* category = data.categories.FindByStoredId(rows.GetAt(i)->categoryId);
                line += L" " + std::wstring(category ? category->fullName.GetText() : L"none") + L" " +
                        amount(rows.GetAt(i)->amount);
            }
            const TransactionRecord* partner = data.transactions.FindById(t.partnerObjectId);
            line += L"; other side " + (partner ? accountName(partner->accountObjectId) : L"none");
            if (partner && partner->partnerObjectId != t.objectId) line += L" linked elsewhere";
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        lines.push_back(L"split records " + std::to_wstring(data.allSplits.GetCount()));
        for (const wchar_t* name : {L"Checking", L"Savings"})
            lines.push_back(std::wstring(name) + L" " + amount(data.accounts.FindByName(name)->sumAll));
        for (const wchar_t* name : {L"Rent", L"Food", L"Fuel"}) {
            const CategoryRecord* category = data.categories.FindByFullName(name);
            lines.push_back(std::wstring(name) + L" " + amount(category->sumAll) + L" in " +
                            std::to_wstring(category->countAll));
        }
        return lines;
    };
    const std::vector<std::wstring> imported = stored();
    ASSERT_EQ(imported, (std::vector<std::wstring>{
                            L"Checking Costs -500.00 count 3: Rent -300.00 Food -150.00 Fuel -50.00; other side Savings",
                            L"Checking Refund 80.00 count 2: Rent 30.00 Food 50.00; other side Savings",
                            L"Savings Costs 500.00 count 0:; other side Checking",
                            L"Savings Refund -80.00 count 0:; other side Checking",
                            L"split records 5",
                            L"Checking -420.00",
                            L"Savings 420.00",
                            L"Rent -270.00 in 2",
                            L"Food -100.00 in 2",
                            L"Fuel -50.00 in 1",
                        }));

    // The entry of the payee in the account's register on the transfer entry screen: tapped to
    // select it, unless the register shows it selected already (where a tap would open it), then
    // Edit.
    const auto edit = [](const wchar_t* account, const wchar_t* payee) {
        OpenRegister(account);
        const CEOID own = g_DataManager.accounts.FindByName(account)->objectId;
        const std::vector<TransactionRecord> entries = Stored();
        const auto side = std::find_if(entries.begin(), entries.end(), [own, payee](const TransactionRecord& t) {
            return t.accountObjectId == own && t.payee.IsEqual(payee);
        });
        ASSERT_NE(side, entries.end());
        if (g_DisplayState.currentTransactionId != side->objectId) TapText(payee);
        ASSERT_EQ(g_DisplayState.currentTransactionId, side->objectId);
        TapRegisterButton(kEditButton);
        ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    };

    // The giving side, which the save makes the other side of its record; the receiving one,
    // which the save writes as its record. Refused at each of its writes in turn, the save
    // changes nothing, until one goes through whole.
    for (const wchar_t* payee : {L"Costs", L"Refund"}) {
        SCOPED_TRACE(payee);
        edit(L"Checking", payee);
        const int refused = SaveRefusedAtEachWrite(kTransferEditScreen, [&] { EXPECT_EQ(stored(), imported); });
        EXPECT_GT(refused, 5) << "both sides, the old ones gone, and the rows";
        EXPECT_NE(CurrentScreen(), kTransferEditScreen);
        EXPECT_EQ(stored(), imported);
    }

    // From the side without rows, whose other side has them.
    edit(L"Savings", L"Costs");
    CalculateOn(*ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm().GetChild(kTransferAmount), L"450");
    platform::test::ClearMessageBoxes();
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(LastMessage(), L"This transfer is split over categories, and its split rows cannot be changed here. "
                             L"Please keep its amount as it was.");
    EXPECT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_EQ(stored(), imported);
    Command(kCancel);

    edit(L"Savings", L"Costs");
    TapText(L"Memo");
    ASSERT_EQ(CurrentScreen(), kMemoPageScreen);
    TypeText(L"Paid in February");
    Command(kSave);  // the page's
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    Command(kSave);  // the transfer's
    EXPECT_NE(CurrentScreen(), kTransferEditScreen);
    EXPECT_EQ(stored(), imported);
    for (const TransactionRecord& t : Stored())
        EXPECT_EQ(std::wstring(t.memo.GetText()), t.payee.IsEqual(L"Costs") ? L"Paid in February" : L"") << t.payee.GetText();
}
}  // namespace
