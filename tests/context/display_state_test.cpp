// The display state's reset and the choice of the doubled layout.
#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <platform/test/clock.h>

#include <gtest/gtest.h>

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
        if (c.width == 640) {
            EXPECT_EQ(g_WorkAreaHeight, 480);
        }
    }
    g_WorkAreaWidth = 240;
    g_WorkAreaHeight = 320;
}
