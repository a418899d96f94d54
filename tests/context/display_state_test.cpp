// The display state: its reset, the choice of the doubled layout, and the setters that gray
// the shared menus.
#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <platform/menu.h>
#include <platform/test/clock.h>

#include <gtest/gtest.h>

// With the clock at 14 December 2026, 10:30, the period end is expected to be the next midnight
// (15 December, 0:00) in stored hours. The reset also gives account order 2, no current account
// (all bits set), category kind 'A' and scale 1, while the wallet id set just before survives.
TEST(DisplayStateTest, AResetStartsThePeriodAtZeroAndEndsItWithToday) {
    platform::test::SetLocalTime(2026, 12, 14, 10, 30, 0);
    g_DisplayState.currentWalletId = 9;
    g_DisplayState.Reset();
    EXPECT_EQ(g_DisplayState.periodStart, 0u);
    EXPECT_EQ(g_DisplayState.periodEnd, DateToStoredHours(CeDateTime(2026, 12, 15, 0, 0, 0, -1)));
    EXPECT_EQ(g_DisplayState.accountOrder, 2);
    EXPECT_EQ(g_DisplayState.currentAccountId, 0xFFFFFFFFu);
    EXPECT_EQ(g_DisplayState.categoryKind, DWORD{'A'});
    EXPECT_EQ(g_DisplayState.currentWalletId, 9u) << "the wallet choice outlives a reset";
    EXPECT_EQ(g_DisplayState.displayScale, 1);
}

// 480x640 counts as doubled but 480x600 does not, so the choice rests on both sides and not on the
// width alone.
TEST(DisplayStateTest, TheDoubledLayoutIsForTheLargerWorkAreas) {
    struct Case {
        int width, height;
        bool vga;
    } cases[] = {{640, 480, true}, {640, 400, true}, {480, 640, true}, {480, 480, true},
                 {240, 320, false}, {480, 600, false}};
    for (const Case& c : cases) {
        g_WorkAreaWidth = c.width;
        g_WorkAreaHeight = c.height;
        EXPECT_EQ(DisplayState::IsVga(), c.vga) << c.width << "x" << c.height;
        // Each 640-wide case, including 640x400, expects the height to read 480 after IsVga, so
        // the call is expected to write the global height as well as read it.
        if (c.width == 640) {
            EXPECT_EQ(g_WorkAreaHeight, 480);
        }
    }
    // The globals go back to 240x320, a size IsVga reports false for, so later tests see the plain
    // layout.
    g_WorkAreaWidth = 240;
    g_WorkAreaHeight = 320;
}

TEST(DisplayStateTest, TheAccountAndCategorySettersGrayTheItemsThatNeedOne) {
    // FALSE makes GetMenuItemInfoW look the item up by command id, not by position. Only the state
    // flags are asked for.
    auto grayed = [](HMENU menu, UINT item) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(menu, item, FALSE, &info);
        return (info.fState & MFS_GRAYED) != 0;
    };
    HMENU accounts = CreatePopupMenu(), categories = CreatePopupMenu();
    for (UINT item : {4, 5, 6, 8, 9}) AppendMenuW(accounts, MF_STRING, item, L"account action");
    for (UINT item : {5, 6, 7}) AppendMenuW(categories, MF_STRING, item, L"category action");

    DisplayState state;
    state.SetCurrentAccountId(3);  // no menus named yet: only the id is stored
    EXPECT_EQ(state.GetCurrentAccountId(), 3u);
    state.SetSelectionMenus(accounts, categories);
    struct Case {
        DWORD id;
        bool enabled;
    } accountCases[] = {{7, true}, {0, false}, {0xFFFFFFFF, false}, {12, true}};
    for (const Case& c : accountCases) {
        state.SetCurrentAccountId(c.id);
        EXPECT_EQ(state.GetCurrentAccountId(), c.id);
        // Only items 5, 6, 8 and 9 follow the account id; item 4 is there to show the setter
        // leaves other commands alone.
        for (UINT item : {5, 6, 8, 9}) EXPECT_EQ(grayed(accounts, item), !c.enabled) << c.id << " item " << item;
        EXPECT_FALSE(grayed(accounts, 4)) << "other items are not touched";
    }
    state.SetCurrentAccountId(0);
    state.Reset();
    EXPECT_EQ(state.currentAccountId, 0xFFFFFFFFu);
    EXPECT_TRUE(grayed(accounts, 5)) << "a reset writes the field without the setter";
    // After 9 has enabled the items, a second reset leaves them enabled, so a reset changes the
    // menus in neither direction.
    state.SetCurrentAccountId(9);
    state.Reset();
    EXPECT_FALSE(grayed(accounts, 5));

    // Category id 0 grays items 6 and 7 only; item 5 stays enabled either way.
    state.SetCurrentCategoryId(0);
    EXPECT_TRUE(grayed(categories, 6));
    EXPECT_TRUE(grayed(categories, 7));
    EXPECT_FALSE(grayed(categories, 5));
    state.SetCurrentCategoryId(44);
    EXPECT_EQ(state.GetCurrentCategoryId(), 44u);
    EXPECT_FALSE(grayed(categories, 6));
    EXPECT_FALSE(grayed(categories, 7));
    DestroyMenu(accounts);
    DestroyMenu(categories);
}
