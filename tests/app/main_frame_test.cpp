// The main frame's Edit menu kept current from the focused control, and the new-entry requests
// from outside the program.
#include <app/MainFrame.h>

#include <framework/CeMenuBar.h>

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/process.h>
#include <platform/test/modal.h>
#include <platform/window.h>

#include <gtest/gtest.h>

namespace {

// Menu-bar id handed to the CeMenuBar constructor; kEditButton is the command id the test uses
// both to fetch the Edit submenu and to find its toolbar button.
constexpr UINT kMainMenuBar = 131;
constexpr UINT kEditButton = 32826;

// Looks the item up by command id (FALSE), not by position; if the lookup fails, the zeroed state
// reads as not grayed.
bool Grayed(HMENU menu, UINT item) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, item, FALSE, &info);
    return (info.fState & MFS_GRAYED) != 0;
}

// Scans every toolbar button for the command and reports its hidden bit; a bar with no such button
// counts as hidden, so expecting false also proves the button exists.
bool ButtonHidden(HWND bar, UINT command) {
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (static_cast<UINT>(button.idCommand) == command) return (button.fsState & TBSTATE_HIDDEN) != 0;
    }
    return true;
}

// The main frame over the work area of a headless display.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless display has to be running before the frame window is made.
        ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        ASSERT_TRUE(frame.CreateAt(nullptr, nullptr, 0, area.top, area.right, area.bottom - area.top, L"Orvik Pursa",
                                   WS_VISIBLE, 0, 0));
    }

    MainFrame frame;
};

}  // namespace

TEST_F(MainFrameTest, TheEditMenuFollowsTheFocusedControl) {
    CeMenuBar bar(frame.GetHandle(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    // Points the global at this local bar for the test only; it is reset to null before bar goes
    // out of scope.
    g_MainMenuBar = &bar;
    HMENU edit = bar.GetSubMenu(kEditButton);
    const UINT cut = 32829, copy = 32830, paste = 32831, undo = 32832, selectAll = 32834, clear = 32835;
    // Hidden first, so the next check shows that UpdateEditMenu brings the button back.
    bar.HideButton(kEditButton);

    SetFocus(frame.GetHandle());  // not an edit control: everything grayed
    frame.UpdateEditMenu();
    EXPECT_FALSE(ButtonHidden(bar.GetHandle(), kEditButton)) << "the Edit button is shown";
    for (UINT item : {cut, copy, paste, undo, selectAll, clear}) EXPECT_TRUE(Grayed(edit, item)) << item;

    HWND field = CreateWindowExW(0, L"EDIT", L"Groceries", WS_CHILD | WS_VISIBLE, 0, 0, 150, 20, frame.GetHandle(),
                                 nullptr, nullptr, nullptr);
    SetFocus(field);
    // An empty clipboard keeps Paste grayed in the next check.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    // A caret at 2 with no selection and no edit made yet: only Select All has anything to act on.
    SendMessageW(field, EM_SETSEL, 2, 2);
    frame.UpdateEditMenu();
    EXPECT_FALSE(Grayed(edit, selectAll));
    for (UINT item : {cut, copy, clear, paste, undo}) EXPECT_TRUE(Grayed(edit, item)) << item;

    // Copying "Groc" fills the clipboard, typing x over the selection leaves "xeries" with an undo
    // step, and selecting "xer" gives Cut, Copy and Clear something to act on.
    SendMessageW(field, EM_SETSEL, 0, 4);
    SendMessageW(field, WM_COPY, 0, 0);
    SendMessageW(field, WM_CHAR, 'x', 0);
    SendMessageW(field, EM_SETSEL, 0, 3);
    frame.UpdateEditMenu();
    for (UINT item : {cut, copy, clear, paste, undo, selectAll}) EXPECT_FALSE(Grayed(edit, item)) << item;
    g_MainMenuBar = nullptr;
}

TEST_F(MainFrameTest, ANewEntryOfAnyKindWithoutAnAccountEndsInTheMessage) {
    using Kind = CeMainWindow::EntryKind;
    EXPECT_EQ(g_MainWindow, &frame) << "the frame is the framework's main window";
    for (Kind kind : {Kind::Income, Kind::Expense, Kind::Transfer}) {
        // Cleared for each kind so the size check counts only this kind's box; the queued IDOK
        // lets the modal box return without a user.
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        g_MainWindow->StartNewEntry(kind);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"You need to have an account before creating a transaction");
        EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Orvik Pursa");
    }
}
