// The menu bar object over the shell's bar made from the program's resource 131: its buttons and
// the menus they open, and the menu item text reader.
#include "framework_fixture.h"

#include "framework/CeMenuBar.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/process.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <cwchar>

using namespace framework_test;

namespace {

// kMainMenuBar is the resource every bar here is built from. kEditButton is the command of a bar
// button that has a submenu, as GetSubMenu shows below.
constexpr UINT kMainMenuBar = 131;
constexpr UINT kEditButton = 32826;

// The state of the bar's button with that command; 0xFF when the bar has no such button.
BYTE ButtonState(HWND bar, UINT command) {
    // TB_GETBUTTON works by index, so the scan reads buttons in order and returns the state of the
    // first one with a matching command.
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        // idCommand is an int, so it is cast before comparing with the unsigned command.
        if (static_cast<UINT>(button.idCommand) == command) return button.fsState;
    }
    // 0xFF has every state bit set, so a single-flag test on a command that is not there reads as
    // set.
    return 0xFF;
}

// The states of all buttons in bar order. Comparing two snapshots shows whether any button
// changed, and the size gives the button count.
std::vector<BYTE> AllStates(HWND bar) {
    std::vector<BYTE> states;
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        states.push_back(button.fsState);
    }
    return states;
}

class MenuBarTest : public FrameworkTest {
protected:
    // The bars are created on the frame, which is the parent of the background window.
    HWND Frame() const { return GetParent(Background()); }
};

}  // namespace

TEST_F(MenuBarTest, TheBarShowsHidesAndEnablesItsButtonsAndGivesTheirMenus) {
    CeMenuBar bar(Frame(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    HWND window = bar.GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(bar.GetParent(), Frame());

    bar.HideButton(kEditButton);
    EXPECT_TRUE(ButtonState(window, kEditButton) & TBSTATE_HIDDEN);
    bar.ShowButton(kEditButton);
    EXPECT_FALSE(ButtonState(window, kEditButton) & TBSTATE_HIDDEN);
    bar.EnableButton(kEditButton, 0x10000);  // only the low 16 bits count: 0 disables
    EXPECT_FALSE(ButtonState(window, kEditButton) & TBSTATE_ENABLED);
    bar.EnableButton(kEditButton, 1);
    EXPECT_TRUE(ButtonState(window, kEditButton) & TBSTATE_ENABLED);

    // The snapshot proves that hiding an unknown command leaves every button exactly as it was.
    const std::vector<BYTE> before = AllStates(window);
    bar.HideButton(4242);  // no such button
    EXPECT_EQ(AllStates(window), before);

    // The submenu is looked up by the button's command. Its item 32829 must have text for the read
    // below to return more than 0.
    HMENU edit = bar.GetSubMenu(kEditButton);
    ASSERT_NE(edit, nullptr);
    wchar_t text[64] = {};
    EXPECT_GT(GetMenuItemText(edit, 32829, text, 64, MF_BYCOMMAND), 0);  // Cut
    EXPECT_EQ(bar.GetSubMenu(32837), nullptr) << "an image button without a menu";

    bar.Show(false);
    EXPECT_FALSE(IsWindowVisible(window));
    {
        // The inner scope ends the object's lifetime. The handle is copied out first, so IsWindow
        // can check the window after the object is gone.
        CeMenuBar doomed(Frame(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
        window = doomed.GetHandle();
    }
    EXPECT_FALSE(IsWindow(window)) << "deleting the object destroys the bar";
}

TEST_F(MenuBarTest, ABarThatCannotBeMadeShowsWhyAndDoesNothingAfterwards) {
    // Clears the recorded boxes so the counts below start from 0, and gives the answer the coming
    // message box receives.
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);
    // With a null parent the constructor shows exactly one box with that text and keeps a null
    // handle.
    CeMenuBar empty(nullptr, GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Window was empty.");
    EXPECT_EQ(empty.GetHandle(), nullptr);

    platform::test::AnswerMessageBox(IDOK);
    // Resource 999 cannot be loaded, so a second box appears. It carries the system's error text
    // and the hand icon and is topmost.
    CeMenuBar missing(Frame(), GetModuleHandleW(nullptr), 999, 0, 0, 0);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    const platform::test::MessageBoxRecord& box = platform::test::MessageBoxes()[1];
    EXPECT_FALSE(box.text.empty()) << "the system's text for the error";
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONHAND | MB_TOPMOST));
    EXPECT_EQ(missing.GetHandle(), nullptr);
    // After a failed construction each call works on a null handle. GetSubMenu returns nullptr,
    // and HideButton and Show must return quietly.
    EXPECT_EQ(missing.GetSubMenu(kEditButton), nullptr);
    missing.HideButton(kEditButton);
    missing.Show(true);
}

TEST_F(MenuBarTest, MenuItemTextsByPositionOrCommandAndNothingFromAnEmptyMenu) {
    HMENU menu = CreatePopupMenu();
    wchar_t buffer[16];
    std::wcscpy(buffer, L"untouched");
    // When a position is out of range, the function returns 0 and does not write to the buffer.
    EXPECT_EQ(GetMenuItemText(menu, 0, buffer, 16, MF_BYPOSITION), 0);
    EXPECT_STREQ(buffer, L"untouched");
    AppendMenuW(menu, MF_STRING, 7, L"Delete");
    AppendMenuW(menu, MF_STRING, 9, L"Rename account");
    // The result is the number of characters copied, without the terminator: "Rename account" has
    // 14.
    EXPECT_EQ(GetMenuItemText(menu, 1, buffer, 16, MF_BYPOSITION), 14);
    EXPECT_STREQ(buffer, L"Rename account");
    EXPECT_EQ(GetMenuItemText(menu, 7, buffer, 16, MF_BYCOMMAND), 6);
    EXPECT_STREQ(buffer, L"Delete");
    // A buffer of 5 holds 4 characters plus the terminator, so the result is 4.
    EXPECT_EQ(GetMenuItemText(menu, 9, buffer, 5, MF_BYCOMMAND), 4) << "cut to the buffer";
    EXPECT_EQ(GetMenuItemText(menu, 99, buffer, 16, MF_BYCOMMAND), 0);
    DestroyMenu(menu);
}

TEST_F(MenuBarTest, ButtonsArePressedCheckedRelabelledResizedRemovedAndSeparated) {
    CeMenuBar bar(Frame(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    HWND window = bar.GetHandle();
    // This command is used here as a plain button, one the later layout step shows sits before
    // kEditButton.
    const UINT newMenu = 32808;

    bar.PressButton(newMenu);
    EXPECT_TRUE(ButtonState(window, newMenu) & TBSTATE_PRESSED);
    bar.ReleaseButton(newMenu);
    EXPECT_FALSE(ButtonState(window, newMenu) & TBSTATE_PRESSED);
    // Once the button is checked, a later press still leaves the checked flag set.
    bar.CheckButton(newMenu, true);
    bar.PressButton(newMenu);
    EXPECT_TRUE(ButtonState(window, newMenu) & TBSTATE_CHECKED);
    bar.CheckButton(newMenu, false);
    EXPECT_FALSE(ButtonState(window, newMenu) & (TBSTATE_CHECKED | TBSTATE_PRESSED)) << "unchecking lets it go";

    // In this resource, 32837 starts hidden. An unknown command reads as not hidden, unlike
    // ButtonState's 0xFF.
    EXPECT_TRUE(bar.IsButtonHidden(32837));
    EXPECT_FALSE(bar.IsButtonHidden(kEditButton));
    EXPECT_FALSE(bar.IsButtonHidden(4711)) << "no such button";
    // SendToBar passes the message to the bar window unchanged and returns its result.
    EXPECT_EQ(bar.SendToBar(TB_BUTTONCOUNT, 0, 0), static_cast<LRESULT>(AllStates(window).size()));

    bar.SetButtonText(kEditButton, L"Tools");
    bar.SetButtonText(kEditButton, L"");  // an empty text changes nothing
    // The drawn-text log is cleared before each DrawMenuBar, so FindDrawnText sees only that
    // paint.
    platform::test::ClearDrawnTexts();
    bar.DrawMenuBar();
    auto tools = platform::test::FindDrawnText(L"Tools");
    ASSERT_TRUE(tools) << "the new label is drawn at once";

    bar.SetButtonWidth(newMenu, 100);
    platform::test::ClearDrawnTexts();
    bar.DrawMenuBar();
    auto moved = platform::test::FindDrawnText(L"Tools");
    ASSERT_TRUE(moved);
    // tools holds the rectangle from the earlier paint, taken before the width change.
    EXPECT_GT(moved->rect.left, tools->rect.left) << "the wider button before it pushes it right";

    const size_t count = AllStates(window).size();
    // The separator goes in at index 0 and comes back enabled. DeleteButton(0) then removes it by
    // index, which leaves 32837 first again.
    bar.InsertSeparator(0);
    ASSERT_EQ(AllStates(window).size(), count + 1);
    TBBUTTON first{};
    SendMessageW(window, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.fsStyle & TBSTYLE_SEP, TBSTYLE_SEP);
    EXPECT_EQ(first.fsState & TBSTATE_ENABLED, TBSTATE_ENABLED);
    bar.DeleteButton(0);
    EXPECT_EQ(AllStates(window).size(), count);
    SendMessageW(window, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(static_cast<UINT>(first.idCommand), 32837u);
}

TEST_F(MenuBarTest, TheItemsOfAButtonsMenuAreCheckedRenamedEnabledAndDeleted) {
    CeMenuBar bar(Frame(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    HMENU edit = bar.GetSubMenu(kEditButton);
    const UINT cut = 32829, copy = 32830, paste = 32831;
    // Reads MFS_CHECKED of an item by command; FALSE as fByPosition means the item is a command
    // id.
    auto checked = [&](UINT item) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(edit, item, FALSE, &info);
        return (info.fState & MFS_CHECKED) != 0;
    };
    // Checks copy as the radio item of the cut..paste range and unchecks the other two. The call
    // returns true.
    EXPECT_TRUE(bar.CheckMenuRadioItem(kEditButton, cut, paste, copy));
    EXPECT_FALSE(checked(cut));
    EXPECT_TRUE(checked(copy));
    EXPECT_FALSE(checked(paste));
    EXPECT_FALSE(bar.CheckMenuRadioItem(kEditButton, cut, paste, 32834)) << "outside the range";

    // Each step gives a mode, the expected return (the previous state, or -1) and the expected
    // check state afterward. Traced from copy being checked: mode 0 flips it twice (checked, then
    // unchecked), mode 2 clears it, mode 1 sets it and keeps it set, and mode 3 returns -1 and
    // leaves it checked.
    struct Step {
        int mode;
        int previous;
        bool after;
    } steps[] = {{0, MF_CHECKED, false}, {0, MF_UNCHECKED, true}, {2, MF_CHECKED, false}, {1, MF_UNCHECKED, true},
                 {1, MF_CHECKED, true}, {3, -1, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(bar.ToggleMenuCheck(kEditButton, copy, MF_BYCOMMAND, step.mode), step.previous) << step.mode;
        EXPECT_EQ(checked(copy), step.after) << step.mode;
    }
    EXPECT_EQ(bar.ToggleMenuCheck(32808 + 1, copy, MF_BYCOMMAND, 0), -1) << "a button without a menu";

    // The new text can be read back through GetMenuItemText on the same submenu.
    EXPECT_TRUE(bar.SetMenuItemText(kEditButton, cut, L"Snip"));
    wchar_t text[16];
    GetMenuItemText(edit, cut, text, 16, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Snip");
    // The flags go through to the item: MF_GRAYED gives MFS_GRAYED.
    bar.EnableMenuItem(kEditButton, paste, MF_BYCOMMAND | MF_GRAYED);
    MENUITEMINFOW state{};
    state.cbSize = sizeof(state);
    state.fMask = MIIM_STATE;
    GetMenuItemInfoW(edit, paste, FALSE, &state);
    EXPECT_TRUE(state.fState & MFS_GRAYED);
    EXPECT_TRUE(bar.DeleteMenuItem(kEditButton, paste, MF_BYCOMMAND));
    // Once the item is deleted, reading it by command finds nothing and returns 0.
    EXPECT_EQ(GetMenuItemText(edit, paste, text, 16, MF_BYCOMMAND), 0);
}
