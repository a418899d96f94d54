// The menu bar object over the shell's bar made from the program's resource 131 and the menu item
// text reader.
#include "framework_fixture.h"

#include "framework/CeMenuBar.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/process.h>
#include <platform/test/modal.h>

#include <cwchar>

using namespace framework_test;

namespace {

constexpr UINT kMainMenuBar = 131;
constexpr UINT kEditButton = 32826;

// The state of the bar's button with that command; 0xFF when the bar has no such button.
BYTE ButtonState(HWND bar, UINT command) {
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (static_cast<UINT>(button.idCommand) == command) return button.fsState;
    }
    return 0xFF;
}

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

    const std::vector<BYTE> before = AllStates(window);
    bar.HideButton(4242);  // no such button
    EXPECT_EQ(AllStates(window), before);

    HMENU edit = bar.GetSubMenu(kEditButton);
    ASSERT_NE(edit, nullptr);
    wchar_t text[64] = {};
    EXPECT_GT(GetMenuItemText(edit, 32829, text, 64, MF_BYCOMMAND), 0);  // Cut
    EXPECT_EQ(bar.GetSubMenu(32837), nullptr) << "an image button without a menu";

    bar.Show(false);
    EXPECT_FALSE(IsWindowVisible(window));
    {
        CeMenuBar doomed(Frame(), GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
        window = doomed.GetHandle();
    }
    EXPECT_FALSE(IsWindow(window)) << "deleting the object destroys the bar";
}

TEST_F(MenuBarTest, ABarThatCannotBeMadeShowsWhyAndDoesNothingAfterwards) {
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDOK);
    CeMenuBar empty(nullptr, GetModuleHandleW(nullptr), kMainMenuBar, 0, 0, 0);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Window was empty.");
    EXPECT_EQ(empty.GetHandle(), nullptr);

    platform::test::AnswerMessageBox(IDOK);
    CeMenuBar missing(Frame(), GetModuleHandleW(nullptr), 999, 0, 0, 0);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    const platform::test::MessageBoxRecord& box = platform::test::MessageBoxes()[1];
    EXPECT_FALSE(box.text.empty()) << "the system's text for the error";
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONHAND | MB_TOPMOST));
    EXPECT_EQ(missing.GetHandle(), nullptr);
    EXPECT_EQ(missing.GetSubMenu(kEditButton), nullptr);
    missing.HideButton(kEditButton);
    missing.Show(true);
}

TEST_F(MenuBarTest, MenuItemTextsByPositionOrCommandAndNothingFromAnEmptyMenu) {
    HMENU menu = CreatePopupMenu();
    wchar_t buffer[16];
    std::wcscpy(buffer, L"untouched");
    EXPECT_EQ(GetMenuItemText(menu, 0, buffer, 16, MF_BYPOSITION), 0);
    EXPECT_STREQ(buffer, L"untouched");
    AppendMenuW(menu, MF_STRING, 7, L"Delete");
    AppendMenuW(menu, MF_STRING, 9, L"Rename account");
    EXPECT_EQ(GetMenuItemText(menu, 1, buffer, 16, MF_BYPOSITION), 14);
    EXPECT_STREQ(buffer, L"Rename account");
    EXPECT_EQ(GetMenuItemText(menu, 7, buffer, 16, MF_BYCOMMAND), 6);
    EXPECT_STREQ(buffer, L"Delete");
    EXPECT_EQ(GetMenuItemText(menu, 9, buffer, 5, MF_BYCOMMAND), 4) << "cut to the buffer";
    EXPECT_EQ(GetMenuItemText(menu, 99, buffer, 16, MF_BYCOMMAND), 0);
    DestroyMenu(menu);
}
