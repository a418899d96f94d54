// The icons a window keeps in the task bar's notification area: added, changed and removed by
// Shell_NotifyIcon, drawn left of the shell's own items, and handing taps to their window.
#include "../window/window_fixture.h"

#include <platform/errors.h>
#include <platform/icon.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/resource.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <cwchar>

namespace platform::shell::testing {

namespace {

using window::testing::lparam;
using window::testing::posted;
using window::testing::wparam;

// The message each icon posts to its window when tapped, with the icon's id in wParam and the
// mouse message in lParam, as the Sequence check expects.
constexpr UINT kCallback = WM_USER + 25;
// The task bar's background colour; a pixel of this colour means nothing was drawn there.
constexpr COLORREF kBar = RGB(24, 40, 96);

// Gives each test a main window to own the icons, and a builder for the records passed to
// Shell_NotifyIcon.
class NotifyIconTest : public window::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main_ = CreateMain();
    }
    // Fills a record for an icon of main_ with the given id, flags, icon and tip, always naming
    // kCallback as the callback message.
    NOTIFYICONDATA Data(UINT id, UINT flags, HICON icon, const wchar_t* tip) const {
        NOTIFYICONDATA data{};
        data.cbSize = sizeof data;
        data.hWnd = main_;
        data.uID = id;
        data.uFlags = flags;
        data.uCallbackMessage = kCallback;
        data.hIcon = icon;
        // At most 63 characters are copied into the zero-filled record, so whatever follows the
        // copy stays zero.
        if (tip) std::wcsncpy(data.szTip, tip, 63);
        return data;
    }
    HWND main_ = nullptr;
};

TEST_F(NotifyIconTest, AnIconStandsInTheTaskBarAndItsTapsReachItsWindow) {
    // The window at (100, 10) is taken as the task bar itself, so that icon windows can be told
    // apart from it.
    HWND bar = test::WindowAtPoint(100, 10);
    // A 16x16 icon loaded from the resources.
    auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    NOTIFYICONDATA first = Data(7, NIF_MESSAGE | NIF_ICON | NIF_TIP, icon, L"Budget");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &first));
    DestroyIcon(icon);  // the shell drew from its own copy
    // Without NIF_ICON this icon still gets a place and a window, but nothing is drawn in it.
    NOTIFYICONDATA second = Data(8, NIF_MESSAGE, nullptr, nullptr);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));
    test::PumpUntilIdle();

    // The first at the right end of the bar, the second left of it.
    HWND firstWindow = test::WindowAtPoint(230, 12), secondWindow = test::WindowAtPoint(210, 12);
    EXPECT_NE(firstWindow, bar);
    EXPECT_NE(secondWindow, bar);
    EXPECT_NE(firstWindow, secondWindow);
    EXPECT_NE(test::PixelAt(230, 13), kBar) << "the icon is drawn";
    EXPECT_EQ(test::PixelAt(210, 13), kBar) << "none given: the bar only";

    // Tapping the second icon and then the first must give down and up messages in that order,
    // each tagged with its icon's id.
    test::Tap(210, 12);
    test::Tap(230, 12);
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(main_, {{kCallback, posted | wparam | lparam, 8, WM_LBUTTONDOWN},
                                 {kCallback, posted | wparam | lparam, 8, WM_LBUTTONUP},
                                 {kCallback, posted | wparam | lparam, 7, WM_LBUTTONDOWN},
                                 {kCallback, posted | wparam | lparam, 7, WM_LBUTTONUP}}));

    // Icons are listed in the order they were added, so index 0 is id 7.
    ASSERT_EQ(NotifyIcons().size(), 2u);
    EXPECT_EQ(NotifyIcons()[0].tip, L"Budget");
    EXPECT_TRUE(NotifyIcons()[0].hasIcon);
    NOTIFYICONDATA retip = Data(7, NIF_TIP, nullptr, L"Over budget");
    // NIM_MODIFY with only NIF_TIP replaces the tip and keeps the icon.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &retip));
    EXPECT_EQ(NotifyIcons()[0].tip, L"Over budget");
    EXPECT_TRUE(NotifyIcons()[0].hasIcon) << "only what the flags name changes";

    // Deleting needs only the window and the id, so the original record serves.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &first));
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(230, 12), secondWindow) << "the other moves to the right end";
    // Destroying the window removes its remaining icon without any NIM_DELETE.
    DestroyWindow(main_);
    EXPECT_TRUE(NotifyIcons().empty()) << "an icon goes with its window";
}

TEST_F(NotifyIconTest, WhatCannotBeDoneIsRefused) {
    NOTIFYICONDATA data = Data(1, NIF_TIP, nullptr, L"Tip");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data)) << "that window has an icon of that id";
    NOTIFYICONDATA other = Data(2, NIF_TIP, nullptr, L"Other");
    // Id 2 was never added, so both modify and delete fail.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &other));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &other));
    NOTIFYICONDATA wrongSize = data;
    wrongSize.cbSize = 12;
    NOTIFYICONDATA noWindow = data;
    noWindow.hWnd = reinterpret_cast<HWND>(0x4321);
    // A size of 12, a window handle that does not exist and message 9 each fail with
    // ERROR_INVALID_PARAMETER.
    for (auto [message, record] : {std::pair{NIM_ADD, &wrongSize}, std::pair{NIM_ADD, &noWindow}, std::pair{9u, &data}}) {
        SetLastError(0);
        EXPECT_FALSE(Shell_NotifyIcon(message, record));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    NOTIFYICONDATA device = data;
    device.cbSize = 152;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &device)) << "the device's record size";
    // That delete removed the only icon.
    EXPECT_TRUE(NotifyIcons().empty());
}

}  // namespace

}  // namespace platform::shell::testing
