// The program's notification-area icons: added with the program's callback message, tapped by
// the user, changed and removed.
#include "framework_fixture.h"

#include "framework/NotifyIcons.h"

#include <platform/icon.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/resource.h>
#include <platform/test/input.h>

using namespace framework_test;

namespace {

// A window that records the taps its icons hand it.
class IconOwner : public CeWnd {
public:
    // Each tap is recorded as "<icon id> down" or "<icon id> up". Any other mouse message is
    // recorded with "?".
    std::vector<std::string> taps;
    // Only kNotifyIconMessage is marked handled; every other message is left unhandled, and 0 is
    // returned either way.
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == kNotifyIconMessage) {
            // wParam carries the icon's id and lParam the mouse message.
            taps.push_back(std::to_string(wParam) + (lParam == WM_LBUTTONDOWN ? " down" : lParam == WM_LBUTTONUP ? " up" : " ?"));
            handled = true;
        }
        return 0;
    }
};

class NotifyIconsTest : public FrameworkTest {};

}  // namespace

TEST_F(NotifyIconsTest, TheIconsTapsReachItsWindowWithTheProgramsMessage) {
    IconOwner owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, RECT{0, 26, 240, 320}, L"Owner", WS_POPUP | WS_VISIBLE, 0, 0));
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(AddNotifyIcon(owner.GetHandle(), 4, icon, L"Balance alerts"));
    ASSERT_TRUE(AddNotifyIcon(owner.GetHandle(), 5, icon, nullptr));
    // Adding a second icon with an id already in use fails.
    EXPECT_FALSE(AddNotifyIcon(owner.GetHandle(), 4, icon, nullptr)) << "one icon of an id";
    Pump();

    // The platform keeps the icons in the order they were added, so index 0 is id 4.
    ASSERT_EQ(platform::NotifyIcons().size(), 2u);
    EXPECT_EQ(platform::NotifyIcons()[0].callbackMessage, kNotifyIconMessage);
    EXPECT_EQ(platform::NotifyIcons()[0].tip, L"Balance alerts");
    // The second icon stands left of the first, at the right end of the task bar.
    platform::test::Tap(210, 12);
    Pump();
    // The tap reaches icon 5 as a down followed by an up.
    EXPECT_EQ(owner.taps, (std::vector<std::string>{"5 down", "5 up"}));

    EXPECT_TRUE(ModifyNotifyIcon(owner.GetHandle(), 4, icon, L"Budget alerts"));
    EXPECT_EQ(platform::NotifyIcons()[0].tip, L"Budget alerts");
    EXPECT_TRUE(ModifyNotifyIcon(owner.GetHandle(), 4, icon, nullptr));
    EXPECT_EQ(platform::NotifyIcons()[0].tip, L"Budget alerts") << "no tip given: the tip stays";
    EXPECT_TRUE(DeleteNotifyIcon(owner.GetHandle(), 4));
    // Once icon 4 is deleted, deleting or modifying it again fails.
    EXPECT_FALSE(DeleteNotifyIcon(owner.GetHandle(), 4));
    EXPECT_FALSE(ModifyNotifyIcon(owner.GetHandle(), 4, icon, nullptr));
    ASSERT_EQ(platform::NotifyIcons().size(), 1u);
    // Only icon 5 is left, and it is deleted last so no icon outlives the test.
    EXPECT_EQ(platform::NotifyIcons()[0].id, 5u);
    EXPECT_TRUE(DeleteNotifyIcon(owner.GetHandle(), 5));
}
