// Building menus and reading and changing their items.
#include <platform/errors.h>
#include <platform/menu.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A menu like the program's context menus: New ▸ (Expense, Income), Edit, separator, Delete
// (grayed), Sorted (checked).
struct Fixture {
    // sub is made before menu because members are initialised in declaration order; the destructor
    // frees only menu, and destroying the last menu holding a submenu destroys the submenu too.
    HMENU sub = CreatePopupMenu();
    HMENU menu = CreatePopupMenu();
    Fixture() {
        AppendMenuW(sub, MF_STRING, 32, L"Expense");
        AppendMenuW(sub, MF_STRING, 33, L"Income");
        // For MF_POPUP the id argument carries the submenu's handle.
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"New");
        AppendMenuW(menu, MF_STRING, 7, L"Edit");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 9, L"Delete");
        AppendMenuW(menu, MF_STRING | MF_CHECKED, 10, L"Sorted");
    }
    ~Fixture() { DestroyMenu(menu); }
};

// Builds a record with cbSize set and only the given mask; with no buffer and cch 0, a text query
// returns just the length.
MENUITEMINFOW Info(UINT mask, wchar_t* buffer = nullptr, UINT cch = 0) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.dwTypeData = buffer;
    info.cch = cch;
    return info;
}

TEST(Menu, ItemsReadByPositionAndByCommandThroughTheSubmenus) {
    Fixture f;
    EXPECT_EQ(GetMenuItemCount(f.menu), 5);
    EXPECT_EQ(GetSubMenu(f.menu, 0), f.sub);
    // Item 1, Edit, has no submenu.
    EXPECT_EQ(GetSubMenu(f.menu, 1), nullptr);

    struct Case {
        const char* what;
        UINT item;
        BOOL byPosition;
        UINT wantId;
        UINT wantType, wantState;
        const wchar_t* wantText;
    };
    // The popup item reports id 0, and a lookup by command reaches 33 inside the submenu.
    const Case cases[] = {
        {"popup item", 0, TRUE, 0, MFT_STRING, 0, L"New"},
        {"separator", 2, TRUE, 0, MFT_SEPARATOR, 0, L""},
        {"grayed", 3, TRUE, 9, MFT_STRING, MFS_GRAYED, L"Delete"},
        {"checked, by command", 10, FALSE, 10, MFT_STRING, MFS_CHECKED, L"Sorted"},
        {"in the submenu, by command", 33, FALSE, 33, MFT_STRING, 0, L"Income"},
    };
    for (const Case& c : cases) {
        // Only MFT_STRING cases compare the text, so the separator's buffer may keep its starting
        // text.
        wchar_t text[32] = L"untouched";
        MENUITEMINFOW info = Info(MIIM_ID | MIIM_TYPE | MIIM_STATE, text, 32);
        ASSERT_TRUE(GetMenuItemInfoW(f.menu, c.item, c.byPosition, &info)) << c.what;
        EXPECT_EQ(info.wID, c.wantId) << c.what;
        EXPECT_EQ(info.fType, c.wantType) << c.what;
        EXPECT_EQ(info.fState, c.wantState) << c.what;
        if (c.wantType == MFT_STRING) {
            EXPECT_EQ(std::wstring(text), c.wantText) << c.what;
        }
    }

    MENUITEMINFOW sub = Info(MIIM_SUBMENU);
    ASSERT_TRUE(GetMenuItemInfoW(f.menu, 0, TRUE, &sub));
    EXPECT_EQ(sub.hSubMenu, f.sub);
    MENUITEMINFOW beyond = Info(MIIM_ID);
    // Position 5 is one past the last of the five items.
    EXPECT_FALSE(GetMenuItemInfoW(f.menu, 5, TRUE, &beyond));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    // Command 77 is in neither the menu nor its submenu.
    EXPECT_FALSE(GetMenuItemInfoW(f.menu, 77, FALSE, &beyond));
}

TEST(Menu, TextIsCutToTheBufferAndItsLengthGivenWithoutOne) {
    Fixture f;
    // With no buffer, cch is set to the text's length without its terminator: 4 for "Edit".
    MENUITEMINFOW length = Info(MIIM_TYPE);
    ASSERT_TRUE(GetMenuItemInfoW(f.menu, 7, FALSE, &length));
    EXPECT_EQ(length.cch, 4u);
    wchar_t small[3];
    // A buffer of 3 holds two characters and the terminator, and cch comes back as the 2
    // characters copied.
    MENUITEMINFOW cut = Info(MIIM_TYPE, small, 3);
    ASSERT_TRUE(GetMenuItemInfoW(f.menu, 7, FALSE, &cut));
    EXPECT_EQ(std::wstring(small), L"Ed");
    EXPECT_EQ(cut.cch, 2u);
    // The device's record size is taken too; another size is refused.
    MENUITEMINFOW device = Info(MIIM_ID);
    device.cbSize = 44;
    EXPECT_TRUE(GetMenuItemInfoW(f.menu, 1, TRUE, &device));
    device.cbSize = 12;
    EXPECT_FALSE(GetMenuItemInfoW(f.menu, 1, TRUE, &device));
}

TEST(Menu, CheckAndEnableReturnThePreviousStateOrMinusOne) {
    Fixture f;
    // Each call returns the state before it: Sorted starts checked, so the first call gives
    // MF_CHECKED and the second MF_UNCHECKED.
    EXPECT_EQ(CheckMenuItem(f.menu, 10, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(f.menu, 10, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(f.menu, 1, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    // An unknown command gives -1 as a DWORD.
    EXPECT_EQ(CheckMenuItem(f.menu, 999, MF_BYCOMMAND), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(f.menu, 9, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // By command the lookup reaches Income, 33, in the submenu; it is read back below at the
    // submenu's position 1.
    EXPECT_EQ(EnableMenuItem(f.menu, 33, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED) << "in the submenu";
    // Position 6 is past the end of the five items.
    EXPECT_EQ(EnableMenuItem(f.menu, 6, MF_BYPOSITION | MF_GRAYED), -1);
    MENUITEMINFOW state = Info(MIIM_STATE);
    GetMenuItemInfoW(f.sub, 1, TRUE, &state);
    EXPECT_EQ(state.fState, static_cast<UINT>(MFS_GRAYED));
}

TEST(Menu, InsertDeleteAndSetChangeTheItems) {
    Fixture f;
    // After this the menu reads New, Copy, Edit, separator, Delete, Sorted.
    EXPECT_TRUE(InsertMenuW(f.menu, 1, MF_BYPOSITION | MF_STRING, 20, L"Copy"));
    // An insert by command goes into the menu that holds 33, giving Expense, Transfer, Income.
    EXPECT_TRUE(InsertMenuW(f.menu, 33, MF_BYCOMMAND | MF_STRING, 34, L"Transfer")) << "before an item of the submenu";
    EXPECT_FALSE(InsertMenuW(f.menu, 999, MF_BYCOMMAND, 1, L"x"));
    // The count becomes 7 with Last at position 6.
    EXPECT_TRUE(InsertMenuW(f.menu, 100, MF_BYPOSITION, 21, L"Last")) << "past the end appends";
    EXPECT_EQ(GetMenuItemCount(f.menu), 7);
    EXPECT_EQ(GetMenuItemCount(f.sub), 3);
    MENUITEMINFOW id = Info(MIIM_ID);
    GetMenuItemInfoW(f.sub, 1, TRUE, &id);
    EXPECT_EQ(id.wID, 34u);
    GetMenuItemInfoW(f.menu, 6, TRUE, &id);
    EXPECT_EQ(id.wID, 21u);

    EXPECT_TRUE(DeleteMenu(f.menu, 20, MF_BYCOMMAND));
    // With Copy gone the separator is back at position 2.
    EXPECT_TRUE(DeleteMenu(f.menu, 2, MF_BYPOSITION));  // the separator
    // Copy is already gone, so the second delete fails.
    EXPECT_FALSE(DeleteMenu(f.menu, 20, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(f.menu), 5);

    wchar_t renamed[] = L"Modify";
    // cch is left 0 when setting: the new text is read up to its terminator.
    MENUITEMINFOW set = Info(MIIM_TYPE | MIIM_STATE, renamed);
    set.fType = MFT_STRING;
    set.fState = MFS_CHECKED;
    // Edit, 7, is renamed and checked in one call.
    ASSERT_TRUE(SetMenuItemInfoW(f.menu, 7, FALSE, &set));
    wchar_t text[16];
    MENUITEMINFOW read = Info(MIIM_TYPE | MIIM_STATE, text, 16);
    GetMenuItemInfoW(f.menu, 7, FALSE, &read);
    EXPECT_EQ(std::wstring(text), L"Modify");
    EXPECT_EQ(read.fState, static_cast<UINT>(MFS_CHECKED));
}

TEST(Menu, ASubmenuUnderTwoMenusLivesUntilTheLastOneGoes) {
    HMENU shared = CreatePopupMenu();
    AppendMenuW(shared, MF_STRING, 5, L"Create New");
    HMENU first = CreatePopupMenu(), second = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(first, MF_POPUP, reinterpret_cast<UINT_PTR>(shared), L"Expense"));
    ASSERT_TRUE(AppendMenuW(second, MF_POPUP, reinterpret_cast<UINT_PTR>(shared), L"Expense"));
    // shared survives because second still holds it.
    EXPECT_TRUE(DestroyMenu(first));
    EXPECT_EQ(GetMenuItemCount(shared), 1) << "the other menu still holds it";
    EXPECT_EQ(GetSubMenu(second, 0), shared);
    EXPECT_TRUE(DestroyMenu(second));
    // Once its last holder is destroyed, shared is gone: the count is -1 and the error names an
    // invalid handle.
    EXPECT_EQ(GetMenuItemCount(shared), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    // A menu already destroyed cannot be destroyed again.
    EXPECT_FALSE(DestroyMenu(shared));
}

TEST(Menu, AMenuCannotHoldItselfOrAMenuThatIsGone) {
    HMENU outer = CreatePopupMenu(), inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"Inner"));
    // Putting outer under inner would make a loop, so it is refused.
    EXPECT_FALSE(AppendMenuW(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), L"Outer"));
    EXPECT_FALSE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), L"Self"));
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(gone), L"Gone"));
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, L"x"));
    // Only Inner remains; every refused append left outer unchanged.
    EXPECT_EQ(GetMenuItemCount(outer), 1);
    // Destroying outer frees inner with it.
    DestroyMenu(outer);
}

}  // namespace
