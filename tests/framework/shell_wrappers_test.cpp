// A window's text onto the clipboard, the maximum of its scroll range, and the input-panel
// routines that place windows in the area the panel leaves free.
#include "framework_fixture.h"

#include "framework/CeWnd.h"
#include "framework/InputPanel.h"

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <cwchar>

using namespace framework_test;

namespace {

// Asks SHSipInfo for the part of the desktop that the input panel leaves visible; the call's
// result is not checked.
RECT VisibleDesktop() {
    SIPINFO info{};
    info.cbSize = sizeof(info);
    SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
    return info.rcVisibleDesktop;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

TEST_F(FrameworkTest, AWindowsTextGoesOntoTheClipboard) {
    CeWnd window;
    ASSERT_TRUE(window.CreateAt(nullptr, Background(), 0, 0, 50, 20, L"Groceries", WS_CHILD, 0, 0));
    ASSERT_TRUE(window.CopyTextToClipboard());
    // CopyTextToClipboard must have closed the clipboard again, or this open would be refused.
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto text = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"Groceries");
    CloseClipboard();

    OpenClipboard(nullptr);  // held by someone else: refused, nothing changes
    EXPECT_FALSE(window.CopyTextToClipboard());
    // Closing here leaves the clipboard free for the tests that follow.
    CloseClipboard();
}

// GetScrollMax returns the top of the range, 40 here, not its bottom of 2 or the span of 38.
TEST_F(FrameworkTest, TheScrollMaximumIsTheTopOfTheRangeOrZero) {
    CeWnd bar;
    ASSERT_TRUE(bar.CreateAt(L"SCROLLBAR", Background(), 0, 0, 13, 100, nullptr, WS_CHILD | SBS_VERT, 0, 0));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    info.nMin = 2;
    info.nMax = 40;
    // Only SIF_RANGE is set, and FALSE asks for no redraw.
    SetScrollInfo(bar.GetHandle(), SB_CTL, &info, FALSE);
    EXPECT_EQ(bar.GetScrollMax(SB_CTL), 40);
    CeWnd plain;
    EXPECT_EQ(plain.GetScrollMax(SB_VERT), 0) << "no window: no range";
}

// Raising the panel shrinks the visible desktop. Fitting must make the window's rectangle equal
// the free area. Centring keeps the size and splits the leftover space evenly, so a free area 240
// wide starting at 0 would give a left edge of (240 - 100) / 2 = 70.
TEST_F(FrameworkTest, WindowsFitAndCentreInTheAreaTheInputPanelLeaves) {
    CeWnd window;
    ASSERT_TRUE(window.CreateAt(nullptr, nullptr, 0, 0, 100, 60, L"Box", WS_POPUP | WS_VISIBLE, 0, 0));
    const RECT whole = VisibleDesktop();
    ASSERT_TRUE(SetInputPanelVisible(true));
    const RECT free = VisibleDesktop();
    EXPECT_LT(free.bottom, whole.bottom) << "the raised panel takes its strip";

    ASSERT_TRUE(FitWindowToVisibleDesktop(window.GetHandle()));
    EXPECT_EQ(CeRect(WindowRect(window.GetHandle())), CeRect(free));

    // The window is reset to 100 by 60 first, since fitting stretched it to the free area.
    MoveWindow(window.GetHandle(), 0, 0, 100, 60, TRUE);
    ASSERT_TRUE(CenterWindowInVisibleDesktop(window.GetHandle()));
    const RECT centred = WindowRect(window.GetHandle());
    EXPECT_EQ(centred.left, free.left + (free.right - free.left - 100) / 2);
    EXPECT_EQ(centred.top, free.top + (free.bottom - free.top - 60) / 2);
    EXPECT_EQ(centred.right - centred.left, 100) << "the size stays";

    // By the formula, a window this tall would start above the free area; centring holds its top
    // at free.top instead.
    MoveWindow(window.GetHandle(), 0, 0, 100, 1000, TRUE);  // taller than the free area: its top stays inside
    ASSERT_TRUE(CenterWindowInVisibleDesktop(window.GetHandle()));
    EXPECT_EQ(WindowRect(window.GetHandle()).top, free.top);

    ASSERT_TRUE(SetInputPanelVisible(false));
    // Lowering the panel must restore the visible desktop measured before it was raised.
    EXPECT_EQ(CeRect(VisibleDesktop()), CeRect(whole));
}
