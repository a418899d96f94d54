// The menu bar's commands as a tap on a button or a menu item sends them: each reaches its
// screen hook, screen or operation; the Edit, New and program menus kept current; the program
// commands on the whole data set.
#include "shell_fixture.h"

#include <app/AboutDialog.h>
#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <framework/CeElementPanel.h>

#include <platform/clipboard.h>
#include <platform/commdlg.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>
#include <platform/window.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

namespace shell_test {
namespace {

using Lines = std::vector<std::string>;


// The item is looked up by command id, since FALSE means not by position. If the lookup fails, the
// zeroed state reads as not grayed.
bool Grayed(HMENU menu, UINT item) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, item, FALSE, &info);
    return (info.fState & MFS_GRAYED) != 0;
}

// The text a dialog's control had when the dialog opened.
std::wstring InitialText(const platform::test::DialogRecord& dialog, int id) {
    for (const auto& control : dialog.controls)
        if (control.id == id) return control.text;
    // A missing control gives (none), so a test can tell it apart from a control whose text was
    // empty.
    return L"(none)";
}

// Scans the main menu bar's toolbar buttons for the command. A command that is not on the bar
// counts as hidden.
bool ButtonHidden(UINT command) {
    HWND bar = g_MainMenuBar->GetHandle();
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (static_cast<UINT>(button.idCommand) == command) return (button.fsState & TBSTATE_HIDDEN) != 0;
    }
    return true;
}

class CommandsTest : public ShellTest {
protected:
    void SetUp() override {
        // Every test starts with the shell running and an empty log, so the log holds only what
        // the test's own commands write.
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        Log().clear();
    }
};

// With screen 10 pushed, each bar command must log exactly one entry: hook 10 with the hook's
// name, or with the command number where the command has no named hook. IDOK and 32821 both reach
// OnOk.
TEST_F(CommandsTest, EveryBarButtonReachesItsHookOnTheCurrentScreen) {
    const struct {
        UINT command;
        const char* hook;
    } cases[] = {{IDOK, "OnOk"},        {32821, "OnOk"},      {32822, "OnCancel"},     {32823, "OnNew"},
                 {32836, "32836"},      {32837, "OnSave"},    {32838, "OnClose"},      {32839, "32839"},
                 {32840, "32840"},      {32841, "32841"},     {32842, "32842"},        {32843, "32843"},
                 {32844, "32844"},      {32845, "32845"},     {32846, "32846"},        {32848, "32848"},
                 {32850, "OnDelete"},   {32851, "OnCopyFromPast"}, {32852, "OnBrowse"}, {32853, "32853"},
                 {32854, "SelectAll"},  {32855, "32855"},     {32856, "32856"},        {32896, "OnHelp"}};
    Screens().ShowScreen(10, ScreenManager::kPush, 0, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Log().clear();
        Command(c.command);
        EXPECT_EQ(Log(), Lines{std::string("hook 10 ") + c.hook});
    }
    Log().clear();
    // WM_HELP sent to the main frame reaches the same OnHelp hook as command 32896.
    SendMessageW(g_MainFrame->GetHandle(), WM_HELP, 0, 0);
    EXPECT_EQ(Log(), Lines{"hook 10 OnHelp"}) << "the help key";
    Log().clear();
    Command(40000);
    EXPECT_TRUE(Log().empty()) << "an unknown command does nothing";
}

// Each push starts from home, so the screen under it is 0, and its activate entry carries 1 and
// the code. Commands 32874, 32876 and 32879 all open screen 10 and differ only by codes 18, 10 and
// 6. The operation commands log op with the operation's name and 0.
TEST_F(CommandsTest, TheMenusPushTheirScreensAndStartTheirOperations) {
    const struct {
        UINT command;
        int screen;
        int code;
    } pushes[] = {{32859, 32, 0}, {32858, 31, 0}, {32880, 34, 0}, {32881, 18, 0}, {32894, 36, 0},
                  {32800, 4, 0},  {32801, 10, 0}, {32803, 21, 0}, {32804, 23, 0}, {32849, 22, 0},
                  {32909, 38, 0}, {32874, 10, 18}, {32876, 10, 10}, {32879, 10, 6}};
    for (const auto& p : pushes) {
        SCOPED_TRACE(p.command);
        Command(32777);  // Home
        EXPECT_EQ(CurrentScreen(), 0);
        Log().clear();
        Command(p.command);
        EXPECT_EQ(CurrentScreen(), p.screen);
        EXPECT_EQ(LogOf("activate " + std::to_string(p.screen)),
                  Lines{"activate " + std::to_string(p.screen) + " 1 " + std::to_string(p.code)});
        EXPECT_EQ(Screens().GetPreviousScreenId(), 0) << "pushed over home";
    }
    const struct {
        UINT command;
        const char* operation;
    } operations[] = {{32810, "NewAccount"}, {32812, "NewCategory"}, {32877, "NewBudget"},  {32900, "NewWallet"},
                      {32901, "NewCurrency"}, {32873, "NewExpense"}, {32875, "NewIncome"}, {32878, "NewTransfer"}};
    for (const auto& o : operations) {
        Log().clear();
        Command(o.command);
        EXPECT_EQ(Log(), Lines{std::string("op ") + o.operation + " 0"}) << o.command;
    }
}

TEST_F(CommandsTest, TheEditMenuFollowsTheFocusedControl) {
    HMENU edit = g_MainMenuBar->GetSubMenu(32826);
    const UINT cut = 32829, copy = 32830, paste = 32831, undo = 32832, selectAll = 32834, clear = 32835;
    EXPECT_TRUE(ButtonHidden(32826)) << "hidden by the plain show of the home screen";

    // With focus on the main frame, UpdateEditMenu shows the Edit button and grays every item.
    SetFocus(g_MainFrame->GetHandle());  // not an edit control: everything grayed
    g_MainFrame->UpdateEditMenu();
    EXPECT_FALSE(ButtonHidden(32826));
    for (UINT item : {cut, copy, paste, undo, selectAll, clear}) EXPECT_TRUE(Grayed(edit, item)) << item;

    // The child is a plain EDIT control holding Groceries. Emptying the clipboard keeps Paste
    // grayed, and a caret at 2 with no selection leaves only Select All enabled.
    HWND field = CreateWindowExW(0, L"EDIT", L"Groceries", WS_CHILD | WS_VISIBLE, 0, 0, 150, 20,
                                 g_MainFrame->GetHandle(), nullptr, nullptr, nullptr);
    SetFocus(field);
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    SendMessageW(field, EM_SETSEL, 2, 2);
    g_MainFrame->UpdateEditMenu();
    EXPECT_FALSE(Grayed(edit, selectAll));
    for (UINT item : {cut, copy, clear, paste, undo}) EXPECT_TRUE(Grayed(edit, item)) << item;

    // Edit, Copy with a selection: the screen's Copy, then the items refreshed at once.
    SendMessageW(field, EM_SETSEL, 0, 4);
    // Copying Groc fills the clipboard for Paste. Typing x over the selection gives xeries and
    // something to undo. The new selection from 0 to 3 enables Cut, Copy and Clear.
    SendMessageW(field, WM_COPY, 0, 0);
    SendMessageW(field, WM_CHAR, 'x', 0);
    SendMessageW(field, EM_SETSEL, 0, 3);
    Log().clear();
    Command(copy);
    // The command goes to the Copy hook of screen 0, the home screen that is current since
    // start-up.
    EXPECT_EQ(Log(), Lines{"hook 0 Copy"});
    // All six items are enabled right after the command, with no further UpdateEditMenu call.
    for (UINT item : {cut, copy, clear, paste, undo, selectAll}) EXPECT_FALSE(Grayed(edit, item)) << item;
    DestroyWindow(field);
}

TEST_F(CommandsTest, UpAndDownScrollTheHomeListOrTheOpenPicker) {
    HWND list = Screens().GetElementPanel(6)->GetHandle();
    HWND bar = Screens().GetFrameWindow(4)->GetHandle();
    // Takes a WM_VSCROLL posted to the panel off the queue and returns its scroll code and the
    // window in lParam, or -1 when none is waiting.
    auto scrolled = [](HWND panel) {
        MSG message{};
        if (!PeekMessageW(&message, panel, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) return std::make_pair(-1, HWND{});
        return std::make_pair(static_cast<int>(message.wParam), reinterpret_cast<HWND>(message.lParam));
    };
    bool handled = false;
    g_MainFrame->OnKeyDown(VK_UP, 1, 0, handled);
    EXPECT_EQ(scrolled(list).first, -1) << "no scroll bar shows: nothing to scroll";

    // Once frame window 4 is shown, up and down post line scrolls to panel 6 with that window as
    // the sender. A letter key posts nothing.
    ShowWindow(bar, SW_SHOW);
    g_MainFrame->OnKeyDown(VK_UP, 1, 0, handled);
    EXPECT_EQ(scrolled(list), std::make_pair(static_cast<int>(SB_LINEUP), bar));
    g_MainFrame->OnKeyDown(VK_DOWN, 1, 0, handled);
    EXPECT_EQ(scrolled(list), std::make_pair(static_cast<int>(SB_LINEDOWN), bar));
    g_MainFrame->OnKeyDown('A', 1, 0, handled);
    EXPECT_EQ(scrolled(list).first, -1);

    // With the account picker open its list takes the keys.
    HWND picker = Screens().GetElementPanel(0)->GetHandle();
    int picked = -2;
    // The callback is expected to run while the picker is open inside ShowPanels of screen 24. The
    // down key then scrolls panel 0 rather than the home list, and EndPopup(3) closes the picker
    // with the value ShowPanels returns.
    platform::test::Call([&] {
        g_MainFrame->OnKeyDown(VK_DOWN, 1, 0, handled);
        EXPECT_EQ(scrolled(picker), std::make_pair(static_cast<int>(SB_LINEDOWN), bar));
        EXPECT_EQ(scrolled(list).first, -1);
        Screens().GetElementPanel(0)->EndPopup(3);
    });
    picked = Screens().GetScreen(24)->ShowPanels(true, 0, 0, 1);
    EXPECT_EQ(picked, 3);
}

TEST_F(CommandsTest, TheProgramMenuGraysWhatCannotBeDone) {
    HMENU program = g_MainMenuBar->GetSubMenu(32771);
    EXPECT_TRUE(Grayed(program, 32909)) << "no earlier version's data to import";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // Position 6, looked up by position since the flag is TRUE, is expected to be enabled.
    GetMenuItemInfoW(program, 6, TRUE, &info);
    EXPECT_FALSE(info.fState & MFS_GRAYED) << "the device's system can flip the screen";
}

TEST_F(CommandsTest, TemplateItemsFollowTheTemplatesThatExist) {
    HMENU newMenu = g_MainMenuBar->GetSubMenu(32808);
    // With no templates, the three template items of the New menu are grayed.
    g_MainFrame->UpdateTemplateMenuItems();
    for (UINT item : {32874u, 32876u, 32879u}) EXPECT_TRUE(Grayed(newMenu, item)) << item;
    AccountRecord checking = AddAccount(L"Checking");
    TransactionRecord lunch = Transaction(checking, -12.0, Hours(2026, 12, 1));
    // A templateKind of 1 makes the transaction an expense template. This enables only 32874 in
    // the New menu, and item 1 of popup 32 but not of popup 33.
    lunch.templateKind = 1;
    Add(lunch);
    g_MainFrame->UpdateTemplateMenuItems();
    EXPECT_FALSE(Grayed(newMenu, 32874)) << "an expense template exists";
    EXPECT_TRUE(Grayed(newMenu, 32876));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(Screens().GetPopupMenu(32), 1, TRUE, &info);
    EXPECT_FALSE(info.fState & MFS_GRAYED) << "popup 32's Create From Template";
    GetMenuItemInfoW(Screens().GetPopupMenu(33), 1, TRUE, &info);
    EXPECT_TRUE(info.fState & MFS_GRAYED);
}

TEST_F(CommandsTest, TemplatesOpenTheEntryScreensOnTheCurrentAccount) {
    // The stale transaction id 77 must be cleared to 0 so that the entry screen starts a new
    // entry.
    g_DisplayState.currentTransactionId = 77;
    g_MainFrame->NewExpenseTemplate();  // all accounts (-1) after start-up: no account
    EXPECT_EQ(CurrentScreen(), 11);
    EXPECT_EQ(g_DisplayState.currentTransactionId, 0u) << "a new entry";
    g_DisplayState.currentAccountId = 5;
    g_MainFrame->NewTransferTemplate();
    // The expense template activated screen 11 with code 10, and the transfer template activated
    // screen 16 with code 2. The prepare operations carry the account: 0 after start-up and 5 once
    // it is set.
    EXPECT_EQ(LogOf("activate 11 1"), Lines{"activate 11 1 10"});
    EXPECT_EQ(LogOf("activate 16 1"), Lines{"activate 16 1 2"});
    EXPECT_EQ(LogOf("op"), (Lines{"op PrepareExpenseTemplate 0", "op PrepareTransferTemplate 5"}));
}

TEST_F(CommandsTest, CommandsNoMenuSendsStillWork) {
    // AnswerPopupMenu picks an item of the next popup menu by position: 1 for Create New, 2 for
    // Create from Template.
    platform::test::AnswerPopupMenu(1);
    Command(32811);  // popup 20 for a new income: Create New
    EXPECT_EQ(LogOf("op"), Lines{"op NewIncome 0"});
    platform::test::AnswerPopupMenu(2);
    Command(32864);  // ... for a new expense: Create from Template
    // Create from Template for an expense opens screen 10 with code 18, as the New menu's 32874
    // does.
    EXPECT_EQ(CurrentScreen(), 10);
    EXPECT_EQ(LogOf("activate 10 1"), Lines{"activate 10 1 18"});

    // The calculator runs as a pop-up near the top left.
    platform::test::Call([] { Screens().GetElementPanel(0)->EndPopup(0); });
    Log().clear();
    // The queued callback ends popup 0 so that the calculator's show returns. Its only log entry
    // is its activation with 1 and 0, and its window sits 30 pixels from the left.
    Command(32779);
    EXPECT_EQ(Log(), Lines{"activate 30 1 0"});
    RECT placed{};
    GetWindowRect(Screens().GetElementPanel(0)->GetHandle(), &placed);
    EXPECT_EQ(placed.left, 30) << "at 96 dots per inch";
}

TEST_F(CommandsTest, ExitEndsTheLoop) {
    // Exit posts the quit message, so GetMessageW next returns FALSE with exit code 0.
    Command(32776);
    MSG message{};
    EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0)) << "the quit message is next";
    EXPECT_EQ(message.wParam, 0u);
}

// The desktop session ends (SIGTERM) while the reset's question is up: the question takes the
// answer that writes nothing, and the program's loop ends; the data is as it was.
TEST_F(CommandsTest, TheEndOfTheSessionEndsAnOpenQuestionAndTheProgramAndChangesNothing) {
    AddAccount(L"Checking");
    bool asked = false;
    // The callback runs while the reset's question is open. It checks that the question's caption
    // is drawn, then raises SIGTERM as the end of the session would.
    platform::test::Call([&asked] {
        asked = platform::test::FindDrawnText(L"Reset Database").has_value();
        std::raise(SIGTERM);
    });
    Command(32780);
    EXPECT_TRUE(asked) << "the question was on the screen";
    // The recorded result shows that the question closed with IDCANCEL, so the reset never ran.
    EXPECT_EQ(platform::test::MessageBoxes().back().result, IDCANCEL);
    EXPECT_EQ(RunMessageLoop(), 0) << "the loop ends at once";
    EXPECT_EQ(EndProgram(0), 0) << "an end asked for is no failure";
    // Reopening and reloading the stored data finds the one account added before, so nothing was
    // deleted.
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
}

// ---- Program commands ----

TEST_F(CommandsTest, ResetLeavesTheDefaultExpenseCategoriesAndGoesHome) {
    AddAccount(L"Checking");
    AddCategory(L"Rent");
    Command(32800);  // the category list
    // The first reset is cancelled. The second is confirmed and must leave 31 categories, with
    // neither Rent nor Default among them, and return to home from the category list.
    platform::test::AnswerMessageBox(IDCANCEL);
    Command(32780);
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1) << "cancelled: nothing changed";

    platform::test::AnswerMessageBox(IDOK);
    Command(32780);
    EXPECT_EQ(platform::test::MessageBoxes().back().text,
              L"All data will be lost, are you sure you want to reset the database?");
    EXPECT_EQ(platform::test::MessageBoxes().back().caption, L"Reset Database");
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 0);
    const std::vector<std::wstring> names = CategoryNames();
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Default"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Rent"), 0);
    EXPECT_EQ(CurrentScreen(), 0);
}

// A reset that cannot be stored, its sixth write refused or its commit failing on a full disk,
// with the data in the object store or in a volume file: the user is told, and every record
// stays, and is written to as before.
TEST_F(CommandsTest, AResetThatCannotBeStoredKeepsTheData) {
    // Each fault is on only around one reset. RefuseStoreWritesAfter(5) lets five writes through
    // and refuses the sixth, and -1 turns that off. SetStoreDiskFull makes the commit fail.
    struct Fault {
        const char* name;
        std::function<void(bool)> set;
    };
    const Fault faults[] = {
        {"the sixth write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 5 : -1); }},
        {"the disk full at the commit", [](bool on) { platform::test::SetStoreDiskFull(on); }},
    };
    // The faults run once on the object store and once on a volume file, which is opened and
    // reloaded before the records are added.
    for (bool volume : {false, true}) {
        if (volume) {
            SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
            g_DataManager.Open();
            g_DataManager.Reload(true, true);
        }
        AddAccount(L"Checking");
        AddCategory(L"Rent");
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(volume ? "volume file, " : "object store, ") + fault.name);
            fault.set(true);
            // Two answers are queued: one for the reset's question and one for the storage-full
            // notice.
            platform::test::AnswerMessageBox(IDOK);
            platform::test::AnswerMessageBox(IDOK);
            Command(32780);
            fault.set(false);
            EXPECT_EQ(platform::test::MessageBoxes().back().text,
                      L"The storage is full, so nothing was saved. Free some space and try again.");
            EXPECT_EQ(CurrentScreen(), 0);
            // Reloading from storage shows whether anything reached it: the one account and Rent
            // must still be there.
            g_DataManager.Reload(true, false);
            EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
            const std::vector<std::wstring> names = CategoryNames();
            EXPECT_EQ(std::count(names.begin(), names.end(), L"Rent"), 1);
        }
        AddAccount(L"Savings");
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.accounts.GetCount(false), 2) << "the data is written to as before";
    }
}

TEST_F(CommandsTest, ABackupCanBeRestoredAndARefusedOneIsTold) {
    // The data in a volume file of its own.
    EndProgram();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
    ASSERT_TRUE(Start());
    AddAccount(L"Checking");
    // The dialog offers "Pursa Backup" and adds the extension the Restore dialog lists.
    platform::test::AnswerDialog({{}, IDOK});
    Command(32789);
    ASSERT_EQ(platform::test::Dialogs().size(), 1u);
    EXPECT_EQ(InitialText(platform::test::Dialogs()[0], platform::kFileNameField), L"Pursa Backup");
    EXPECT_TRUE(std::filesystem::exists(platform::DeviceFolder() / "My Documents" / "Pursa Backup.QLXDB"));
    EXPECT_TRUE(MessageTexts().empty());

    // Into the live data's own file: refused, told, nothing changed.
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Live.QLXDB"}}, IDOK});
    platform::test::AnswerMessageBox(IDYES);  // replace the file that exists
    platform::test::AnswerMessageBox(IDOK);
    Command(32789);
    EXPECT_EQ(MessageTexts().back(), L"No backup was made: the file is the data in use, or it cannot be written.");
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);

    // Under the name of the log of the backup beside it, which would delete it: refused, told,
    // nothing asked or made.
    platform::test::ClearMessageBoxes();
    // A -wal name is refused before any replace question. The one OK answer is for the refusal,
    // and the file is never created.
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Pursa Backup.QLXDB-wal"}}, IDOK});
    platform::test::AnswerMessageBox(IDOK);
    Command(32789);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"No backup was made: a name ending in -wal, -shm or -journal "
                                                        L"is the one the storage gives the log it keeps beside a data "
                                                        L"file, and such a file would be deleted with it."});
    EXPECT_FALSE(std::filesystem::exists(platform::DeviceFolder() / "My Documents" / "Pursa Backup.QLXDB-wal"));

    // Restore: the dialog starts with no name, so the backup is listed; choosing it replaces
    // the data and ends the program.
    AddAccount(L"Savings");
    platform::test::ClearMessageBoxes();
    // The answers are queued before the command: OK to the data-loss warning, then the dialog with
    // the backup's name.
    platform::test::AnswerMessageBox(IDOK);
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Pursa Backup.QLXDB"}}, IDOK});
    Command(32790);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"All current data will be lost. Continue?"});
    EXPECT_EQ(InitialText(platform::test::Dialogs().back(), platform::kFileNameField), L"");
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1) << "the backup's one account";
    EXPECT_EQ(CurrentScreen(), 0);
    MSG message{};
    EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0)) << "the program ends after a restore";
}

// The live data's file may bear the name a backup is written under before it is whole: the
// backup is written under another, and the live data and what is written after stay.
TEST_F(CommandsTest, ABackupBesideTheLiveFileLeavesItAsItIs) {
    // The live data is named Live.QLXDB.new, so a backup to Live.QLXDB must not write through that
    // name. Cash, added after the backup, must still be in the live data on the next start.
    EndProgram();
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB.new");
    ASSERT_TRUE(Start());
    AddAccount(L"Checking");
    AddAccount(L"Savings");
    platform::test::ClearMessageBoxes();
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Live.QLXDB"}}, IDOK});
    Command(32789);
    EXPECT_TRUE(MessageTexts().empty());
    AddAccount(L"Cash");
    EndProgram();

    ASSERT_TRUE(Start());
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 3) << "the live data, and what was written after the backup";
    // The backup holds the two accounts that existed when it was made, not Cash.
    EXPECT_EQ(RecordsInFile(L"\\My Documents\\Live.QLXDB", kAccountDatabase), 2) << "the backup";
}

// The bytes of a file of the device.
std::string Bytes(const char* device) {
    // A missing file gives an empty string, because the failed stream yields no characters.
    std::ifstream in(platform::DeviceFolder() / device, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(CommandsTest, ABackupOrRestoreOnAFullDiskSaysSoAndChangesNothing) {
    AddAccount(L"Checking");
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Kept.QLXDB"}}, IDOK});
    Command(32789);
    // The first backup holds one account. Its bytes are kept to show that the failed overwrite
    // leaves them untouched.
    const std::string kept = Bytes("My Documents/Kept.QLXDB");
    ASSERT_FALSE(kept.empty());
    AddAccount(L"Savings");

    // With free space limited to 8192 bytes, both the backup over Kept and the restore from it
    // fail with their messages.
    platform::test::LimitDeviceSpace(8192);
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Kept.QLXDB"}}, IDOK});
    platform::test::AnswerMessageBox(IDYES);  // the dialog's question: replace the file
    platform::test::AnswerMessageBox(IDOK);
    Command(32789);
    EXPECT_EQ(MessageTexts().back(), L"No backup was made: the device is full. A backup that was in the file is as it was.");
    EXPECT_EQ(Bytes("My Documents/Kept.QLXDB"), kept);

    // The answers for the restore are OK to the warning, the dialog naming Kept, and OK to the
    // full-disk message.
    platform::test::AnswerMessageBox(IDOK);  // all current data will be lost
    platform::test::AnswerDialog({{{platform::kFileNameField, L"Kept.QLXDB"}}, IDOK});
    platform::test::AnswerMessageBox(IDOK);
    Command(32790);
    platform::test::UnlimitDeviceSpace();
    EXPECT_EQ(MessageTexts().back(), L"Nothing was restored: the device is full. The data is as it was.");
    // Savings, added after the backup, still exists, so the live data was not replaced.
    EXPECT_NE(g_DataManager.accounts.FindByName(L"Savings"), nullptr);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the program goes on";
}

// Each damage the start finds in the live volume file is told; where a copy of the data would
// lack records, a backup asks before it replaces a file.
TEST_F(CommandsTest, DataFoundDamagedIsToldAndAsksBeforeItsBackupReplacesAFile) {
    // Each case builds a fresh device folder with one account and four transactions, backs it up
    // to Good and closes the location. It then damages the live file and restarts, answering OK to
    // the damage message.
    const auto live = [] { return platform::DeviceFolder() / "My Documents/Live.QLXDB"; };
    const std::wstring unreadOne =
        L"The data in \"\\My Documents\\Live.QLXDB\" is damaged: 1 of its 10 records could not be read and is not "
        L"shown. Keep your last backup: a backup made now would lack it.";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::wstring told;
        bool asks;  // a copy would lack records
    } cases[] = {
        {"a record that cannot be read", [&] { DamageStoredRecords(live(), "OrvikPursa21_Transaction", 1); }, unreadOne,
         true},
        {"a record whose data is empty", [&] { DamageStoredRecords(live(), "OrvikPursa21_Transaction", 1, "x''"); },
         unreadOne, true},
        // Told before it is made anew; a copy of what it holds then lacks everything it held.
        {"the file cut to 0 bytes", [&] { std::filesystem::resize_file(live(), 0); },
         L"The database file \"\\My Documents\\Live.QLXDB\" is empty (0 bytes): the data it held is lost. It is made "
         L"anew, empty; data it held can be restored from a backup.",
         true},
        // The free pages the header counts: SQLite reads every record, and its check says the
        // file is damaged.
        {"a flipped byte of the file's header",
         [&] {
             // The file is opened for reading and writing so that the single byte at offset 39 is
             // overwritten in place without truncating it.
             std::fstream f(live(), std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(39);
             f.put('\x01');
         },
         L"The file \"\\My Documents\\Live.QLXDB\" is damaged, though all of its records could be read. A backup made "
         L"now holds them all: restore it to go on in a sound file.",
         false},
    };
    const std::wstring question =
        L"The data in use is damaged, and a copy of it lacks the records that could not be read. Replace "
        L"\"\\My Documents\\Good.QLXDB\" with it all the same?";
    EndProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetDeviceFolder(FreshFolder("damaged-"));
        SetSetting(L"FirstLaunch", 0);
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Live.QLXDB");
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        const AccountRecord checking = AddAccount(L"Checking");
        for (int i = 0; i < 4; ++i) Add(Transaction(checking, -10.0 - i, Hours(2026, 11, 2 + i)));
        // The good backup is made before the damage, so it holds every record, and its bytes can
        // be compared after a refused overwrite.
        ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, L"\\My Documents\\Good.QLXDB"));
        g_DataManager.CloseLocation();
        c.spoil();
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);  // the data is damaged
        ASSERT_TRUE(Start());
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.told});
        const std::string good = Bytes("My Documents/Good.QLXDB");

        // Over the good backup: asked where the copy would lack records, and kept on No.
        platform::test::ClearMessageBoxes();
        platform::test::AnswerDialog({{{platform::kFileNameField, L"Good.QLXDB"}}, IDOK});
        platform::test::AnswerMessageBox(IDYES);  // the dialog's question: replace the file
        // Where the copy would lack records, a second question follows, and No keeps Good byte for
        // byte. Otherwise only one box is shown, and the copy must pass the quick check with all
        // four transactions.
        if (c.asks) platform::test::AnswerMessageBox(IDNO);
        Command(32789);
        EXPECT_EQ(MessageTexts().size(), c.asks ? 2u : 1u);
        if (c.asks) {
            EXPECT_EQ(MessageTexts().back(), question);
            EXPECT_EQ(Bytes("My Documents/Good.QLXDB"), good);
        } else {
            EXPECT_TRUE(PassesQuickCheck(platform::DeviceFolder() / "My Documents/Good.QLXDB")) << "a sound copy";
            EXPECT_EQ(RecordsInFile(L"\\My Documents\\Good.QLXDB", kTransactionDatabase), 4) << "with every record";
        }
        // Into a new file: nothing is replaced, nothing is asked.
        platform::test::ClearMessageBoxes();
        // A new name has nothing to replace, so no question is asked even though the data is
        // damaged.
        platform::test::AnswerDialog({{{platform::kFileNameField, L"Rescue.QLXDB"}}, IDOK});
        Command(32789);
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_TRUE(std::filesystem::exists(platform::DeviceFolder() / "My Documents/Rescue.QLXDB"));
        // Each case ends the program so that the next one starts on its own fresh folder.
        EndProgram();
    }
}

TEST_F(CommandsTest, ARestoreCancelledAtTheDialogReloadsAndGoesHome) {
    // From screen 10, the answers are OK to the data-loss warning and then a cancelled dialog.
    // Home is shown afterwards, with no further box and no quit message.
    Command(32801);
    platform::test::AnswerMessageBox(IDOK);
    platform::test::AnswerDialog({{}, IDCANCEL});
    Command(32790);
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u) << "nothing more to tell";
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the program goes on";
}

TEST_F(CommandsTest, QifCommandsPushTheirScreens) {
    // Account 9 is set first so that the two commands can be told apart: export 32775 opens screen
    // 20 and keeps it, while import 32774 opens screen 19.
    g_DisplayState.currentAccountId = 9;
    Command(32775);
    EXPECT_EQ(CurrentScreen(), 20);
    EXPECT_EQ(g_DisplayState.currentAccountId, 9u) << "the export keeps the account";
    Command(32774);
    EXPECT_EQ(CurrentScreen(), 19);
    EXPECT_EQ(g_DisplayState.currentAccountId, 0u) << "the import starts with none";
}

TEST_F(CommandsTest, TheAboutBoxShowsTheVersionAndOnlyCancel) {
    // FormatVersion turns the comma-separated parts into a dotted version.
    EXPECT_EQ(AboutDialog::FormatVersion(L"2, 1, 0, 13").GetText(), std::wstring(L"2.1.0.13"));
    // Closing with the bar's Cancel, command 32838, is expected to record a result of 0.
    platform::test::AnswerDialog({{}, 32838});  // the bar's Cancel
    Command(32857);
    ASSERT_EQ(platform::test::Dialogs().size(), 1u);
    const auto& about = platform::test::Dialogs()[0];
    EXPECT_EQ(about.result, 0);
    bool versionShown = false;
    // Each match overwrites versionShown, so the last control with the version line's id decides.
    for (const auto& control : about.controls)
        if (control.id == AboutDialog::kVersionLine) versionShown = control.text == L"Version 2.1.0.0";
    EXPECT_TRUE(versionShown);
}

}  // namespace
}  // namespace shell_test
