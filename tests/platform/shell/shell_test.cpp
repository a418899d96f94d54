// The handheld shell's services: full screen, the input panel, the OK button, dialog
// initialisation and its handlers, the tap-and-hold gesture and the notifications in the task bar.
#include "../window/window_fixture.h"

#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/shell.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <optional>

namespace platform::shell::testing {

namespace {

using window::testing::At;
using window::testing::posted;
using window::testing::wparam;
using window::testing::sent;

// Each test starts with a main window; SipInfo reads the panel state, and the two Shown checks
// look at fixed points on the screen.
class ShellTest : public window::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main_ = CreateMain();
    }
    // Lowers the panel before the base class tears down, because several tests leave it raised.
    void TearDown() override {
        SHSipPreference(main_, SIP_DOWN);
        WindowTest::TearDown();
    }

    // Sets cbSize before the query, and the calling test fails if the query is refused.
    static SIPINFO SipInfo() {
        SIPINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
        return info;
    }
    // What stands above the main window at the top and at the bottom right corner.
    bool TaskBarShown() const { return test::WindowAtPoint(100, 10) != nullptr; }
    // The panel button counts as shown when a window other than main_ answers at (235, 310).
    bool SipButtonShown() const { return test::WindowAtPoint(235, 310) != main_; }

    HWND main_ = nullptr;
};

TEST_F(ShellTest, FullScreenHidesAndShowsTheTaskBarAndThePanelButtonWhileTheWindowIsActive) {
    EXPECT_TRUE(TaskBarShown());
    EXPECT_TRUE(SipButtonShown());
    struct Case {
        DWORD flags;
        bool taskBar, sipButton;
    };
    // Each row acts on the state the row before left behind: SHFS_HIDESIPBUTTON keeps the task bar
    // the first row hid, and only the last row shows it again.
    const Case cases[] = {
        {SHFS_HIDETASKBAR, false, true},
        {SHFS_HIDESIPBUTTON, false, false},
        {SHFS_SHOWSIPBUTTON, false, true},
        {SHFS_HIDESIPBUTTON, false, false},
        {0x15, true, true},  // task bar, panel button and start icon shown
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SHFullScreen(main_, c.flags));
        // A change shows only after the pending messages have been handled.
        test::PumpUntilIdle();
        EXPECT_EQ(TaskBarShown(), c.taskBar) << c.flags;
        EXPECT_EQ(SipButtonShown(), c.sipButton) << c.flags;
    }
    // The state belongs to the window: another one coming to the front shows its own.
    SHFullScreen(main_, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    HWND child = Create(WS_CHILD | WS_VISIBLE, At(0, 0, 10, 10), main_);
    EXPECT_TRUE(SHFullScreen(child, SHFS_SHOWSIPBUTTON)) << "a child speaks for its top-level window";
    // A different top-level window at the front brings back the default state, with the task bar
    // shown.
    HWND other = Create(WS_VISIBLE, At(0, 26, 240, 100));
    test::PumpUntilIdle();
    EXPECT_TRUE(TaskBarShown());
    // With main_ at the front again, its hidden task bar returns, along with the panel button it
    // showed through the child.
    SetForegroundWindow(main_);
    test::PumpUntilIdle();
    EXPECT_FALSE(TaskBarShown());
    EXPECT_TRUE(SipButtonShown());
    DestroyWindow(other);
    // A null window is refused.
    EXPECT_FALSE(SHFullScreen(nullptr, SHFS_SHOWTASKBAR));
}

TEST_F(ShellTest, TheRaisedPanelTakesItsStripFromTheVisibleDesktopAndWindowsHearOfIt) {
    // With the panel down, the visible desktop runs from 26, just under the task bar, to 320. The
    // panel's rectangle still reports 214 to 294.
    SIPINFO down = SipInfo();
    EXPECT_EQ(down.fdwFlags, static_cast<DWORD>(SIPF_OFF));
    EXPECT_EQ(down.rcVisibleDesktop.top, 26);
    EXPECT_EQ(down.rcVisibleDesktop.bottom, 320);
    EXPECT_EQ(down.rcSipRect.top, 214);
    EXPECT_EQ(down.rcSipRect.bottom, 294) << "the panel stands above the menu bar";

    EXPECT_TRUE(SHSipPreference(main_, SIP_UP));
    SIPINFO up = SipInfo();
    EXPECT_EQ(up.fdwFlags, static_cast<DWORD>(SIPF_ON));
    // Once raised, the panel cuts the visible desktop off at 214, its own top.
    EXPECT_EQ(up.rcVisibleDesktop.bottom, 214);
    // The change is announced to main_ as a sent WM_SETTINGCHANGE with SPI_SETSIPINFO in wParam.
    EXPECT_TRUE(Sequence(main_, {{WM_SETTINGCHANGE, sent | wparam, SPI_SETSIPINFO}}));
    ClearLog();
    EXPECT_TRUE(SHSipPreference(main_, SIP_UP));
    EXPECT_TRUE(Sequence(main_, {})) << "nothing changed, nothing said";

    // The panel's button toggles it; SPI_SETSIPINFO sets it.
    test::Tap(235, 310);
    test::PumpUntilIdle();
    // A tap on the raised panel's button lowers it.
    EXPECT_EQ(SipInfo().fdwFlags, static_cast<DWORD>(SIPF_OFF));
    SIPINFO set{};
    set.cbSize = 48;
    set.fdwFlags = SIPF_ON;
    EXPECT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &set, 0));
    EXPECT_EQ(SipInfo().fdwFlags, static_cast<DWORD>(SIPF_ON));
    // SIP_FORCEDOWN lowers a panel that SPI_SETSIPINFO raised.
    EXPECT_TRUE(SHSipPreference(main_, SIP_FORCEDOWN));
    EXPECT_EQ(SipInfo().fdwFlags, static_cast<DWORD>(SIPF_OFF));

    SIPINFO wrong{};
    wrong.cbSize = 20;
    // A cbSize of 20 is refused, and so is preference value 3.
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &wrong, 0));
    EXPECT_FALSE(SHSipPreference(main_, 3));
}

TEST_F(ShellTest, ThePanelScalesWithTheScreen) {
    // With these display options every expected coordinate is twice its value in the previous
    // test: 214 and 294 become 428 and 588, and 26 becomes 52.
    ASSERT_TRUE(StartDisplay(DisplayOptions{2, true, 0}));
    SHSipPreference(main_, SIP_UP);
    SIPINFO up = SipInfo();
    EXPECT_EQ(up.rcSipRect.top, 428);
    EXPECT_EQ(up.rcSipRect.bottom, 588);
    EXPECT_EQ(up.rcVisibleDesktop.top, 52);
    EXPECT_EQ(up.rcVisibleDesktop.bottom, 428);
    SHSipPreference(main_, SIP_DOWN);
    // Puts back the display the other tests measure against.
    ASSERT_TRUE(StartDisplay(DisplayOptions{1, true, 0}));
}

TEST_F(ShellTest, TheOkButtonStandsInTheTaskBarOfItsWindowAndSendsIdOk) {
    EXPECT_TRUE(SHDoneButton(main_, SHDB_SHOW));
    // Clearing the drawn texts first means FindDrawnText sees only what the next pump draws.
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    const auto ok = test::FindDrawnText(L"ok");
    ASSERT_TRUE(ok);
    // A bottom edge above 27 keeps the button inside the task bar, which ends at 26.
    EXPECT_LT(ok->rect.bottom, 27);
    EXPECT_GT(ok->rect.left, 200) << "at the right end";
    const auto clock = test::FindDrawnText(L"10:00");
    ASSERT_TRUE(clock);
    EXPECT_LT(clock->rect.right, ok->rect.left) << "the clock moves aside";
    ClearLog();
    // Tapping the button's centre must post WM_COMMAND with IDOK to main_.
    test::Tap((ok->rect.left + ok->rect.right) / 2, 13);
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(main_, {{WM_COMMAND, posted | wparam, IDOK}}));

    POINT at{(ok->rect.left + ok->rect.right) / 2, 13};
    // While another window is active, the button's spot shows the plain task bar, the same window
    // found at (100, 10).
    HWND other = Create(WS_VISIBLE, At(0, 26, 240, 100));
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(at.x, at.y), test::WindowAtPoint(100, 10)) << "not while another window is active";
    DestroyWindow(other);
    test::PumpUntilIdle();
    EXPECT_NE(test::WindowAtPoint(at.x, at.y), test::WindowAtPoint(100, 10));
    // Once hidden, the button's spot belongs to the task bar again.
    EXPECT_TRUE(SHDoneButton(main_, SHDB_HIDE));
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(at.x, at.y), test::WindowAtPoint(100, 10));
    // Value 7 is refused.
    EXPECT_FALSE(SHDoneButton(main_, 7));
}

TEST_F(ShellTest, AFullScreenDialogCoversTheWorkAreaAndFollowsThePanel) {
    HWND dialog = Create(WS_POPUP | WS_VISIBLE, At(20, 60, 100, 100), main_);
    // SHIDIF_SIZEDLGFULLSCREEN stretches the dialog over the visible desktop, 26 to 320 and out to
    // the right edge at 240, and SHIDIF_DONEBUTTON puts the OK button up.
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    EXPECT_TRUE(SHInitDialog(&init));
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.bottom, 320);
    EXPECT_EQ(rect.right, 240);
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    EXPECT_TRUE(test::FindDrawnText(L"ok"));

    SHACTIVATEINFO activate{};
    activate.cbSize = 12;
    SHSipPreference(dialog, SIP_UP);
    // With the panel raised, the handler shortens the full-screen dialog to the panel's top and
    // records in activate that the panel is up.
    EXPECT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, &activate));
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.bottom, 214) << "it ends where the panel starts";
    EXPECT_TRUE(activate.fSipUp);
    SHSipPreference(dialog, SIP_DOWN);
    EXPECT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, &activate));
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.bottom, 320);

    EXPECT_FALSE(SHHandleWMSettingChange(main_, SPI_SETSIPINFO, 0, &activate)) << "not a full-screen dialog";
    EXPECT_FALSE(SHHandleWMSettingChange(dialog, 0, 0, &activate)) << "another setting";
    DestroyWindow(dialog);
}

TEST_F(ShellTest, TheActivationHandlerPutsFocusAndPanelBackAsTheyWere) {
    HWND field = Create(WS_CHILD | WS_VISIBLE, At(10, 10, 50, 20), main_);
    SetFocus(field);
    SHSipPreference(main_, SIP_UP);
    SHACTIVATEINFO info{};
    info.cbSize = sizeof info;
    // Deactivation records which child had the focus and that the panel was up.
    EXPECT_TRUE(SHHandleWMActivate(main_, WA_INACTIVE, 0, &info, 0));
    EXPECT_EQ(info.hwndLastFocus, field);
    EXPECT_TRUE(info.fSipOnDeactivation);
    SetFocus(main_);
    SHSipPreference(main_, SIP_DOWN);
    // Reactivating after focus moved and the panel came down puts both back as they were.
    EXPECT_TRUE(SHHandleWMActivate(main_, WA_ACTIVE, 0, &info, 0));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(SipInfo().fdwFlags, static_cast<DWORD>(SIPF_ON));
    SHACTIVATEINFO bad{};
    bad.cbSize = 3;
    // A cbSize of 3 is refused.
    EXPECT_FALSE(SHHandleWMActivate(main_, WA_ACTIVE, 0, &bad, 0));
}

// The gesture as a window calls it from its stylus-down.
TEST_F(ShellTest, TapAndHoldIsHeldLiftedOrMovedAndTheLiftStaysQueued) {
    struct Case {
        const char* what;
        std::function<void()> then;  // after the stylus went down at (50, 100)
        DWORD want;
        bool upFollows;
    };
    // Every case starts with the stylus down at (50, 100). A Hold of 600 gives GN_CONTEXTMENU,
    // even after a drift of 3 by 2 pixels, while lifting after 200 or moving 20 pixels away gives
    // 0.
    const Case cases[] = {
        {"held", [] { test::Hold(600); test::PenUp(50, 100); }, GN_CONTEXTMENU, true},
        {"held, wandering within the tolerance", [] { test::PenMove(53, 102); test::Hold(600); test::PenUp(53, 102); },
         GN_CONTEXTMENU, true},
        {"lifted first", [] { test::Hold(200); test::PenUp(50, 100); }, 0, true},
        {"moved away first", [] { test::PenMove(70, 100); test::PenUp(70, 100); }, 0, true},
    };
    for (const Case& c : cases) {
        std::optional<DWORD> result;
        bool sawUpInside = false;
        // The handler calls SHRecognizeGesture from main_'s WM_LBUTTONDOWN, as a window would, and
        // notes any WM_LBUTTONUP that arrives after the gesture has returned.
        OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
            if (r.hwnd != main_) return std::nullopt;
            if (r.message == WM_LBUTTONDOWN) {
                SHRGINFO info{sizeof info, main_, {50, 74}, SHRG_RETURNCMD};
                result = SHRecognizeGesture(&info);
                return 0;
            }
            // result is set only once SHRecognizeGesture returns, so an up seen here was left
            // queued for the window.
            if (r.message == WM_LBUTTONUP && result) sawUpInside = true;
            return std::nullopt;
        });
        ClearLog();
        test::PenDown(50, 100);
        c.then();
        test::PumpUntilIdle();
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(*result, c.want) << c.what;
        EXPECT_EQ(sawUpInside, c.upFollows) << c.what << ": the lift reaches the window after the gesture";
    }
    // Removes the handler, so that later messages reach the window unhandled.
    OnMessage(nullptr);
    SHRGINFO info{sizeof info, main_, {1, 1}, SHRG_RETURNCMD};
    EXPECT_EQ(SHRecognizeGesture(&info), 0u) << "the stylus is not down";
}

TEST_F(ShellTest, StandingNotificationsShowAnIconWhoseTapShowsTheirTextsAsPlainText) {
    SHNOTIFICATIONDATA data{};
    data.cbStruct = sizeof data;
    data.dwID = 1;
    data.npPriority = SHNP_INFORM;
    data.pszTitle = L"Balance alert";
    // Tags are dropped, &quot; and &amp; are decoded, and the unknown entity stays as written, as
    // the text searched for below shows.
    data.pszHTML = L"<b>&quot;All&quot;</b> &amp; &unknown; 10.00";
    ASSERT_EQ(SHNotificationAdd(&data), ERROR_SUCCESS);
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    // The icon shows the count of standing notifications, 1 here.
    const auto count = test::FindDrawnText(L"1");
    ASSERT_TRUE(count) << "the icon shows how many stand";
    EXPECT_LT(count->rect.bottom, 27);
    test::Tap((count->rect.left + count->rect.right) / 2, 13);
    test::PumpUntilIdle();
    EXPECT_TRUE(test::FindDrawnText(L"Balance alert"));
    const auto text = test::FindDrawnText(L"\"All\" & &unknown; 10.00");
    ASSERT_TRUE(text) << "the text is shown without its tags and with its entities decoded";
    // The centre of the drawn text, used both to find the bubble window and to tap it.
    POINT onBubble{(text->rect.left + text->rect.right) / 2, (text->rect.top + text->rect.bottom) / 2};
    HWND bubble = test::WindowAtPoint(onBubble.x, onBubble.y);
    EXPECT_NE(bubble, main_);
    test::Tap(onBubble.x, onBubble.y);
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(onBubble.x, onBubble.y), main_) << "a tap closes the bubble";

    // Removing the last notification takes the icon away, so its spot shows the same window as the
    // task bar elsewhere.
    SHNotificationRemove(&data.clsid, 1);
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint((count->rect.left + count->rect.right) / 2, 13), test::WindowAtPoint(50, 10))
        << "the icon goes when nothing stands";
}

}  // namespace

}  // namespace platform::shell::testing
