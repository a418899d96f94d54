// The further controls of the framework: the button strip's reports (press, tap, arrow zone,
// auto-repeat, double tap, hold), the control that notifies its parent, the separator class.
#include "framework_fixture.h"

#include "framework/CeButtonStrip.h"
#include "framework/CeNotifyCtrl.h"
#include "framework/SeparatorWindow.h"

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/process.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

using namespace framework_test;
using Log = std::vector<std::string>;

namespace {

// A parent that records the WM_COMMAND and WM_NOTIFY its children send; it refuses presses while
// `refusePress` is set.
Log g_reports;
bool g_refusePress = false;

// Each report is logged as the sender's id, then the notification code, in decimal. A WM_NOTIFY is
// read as a strip hold and logged as its code and its point.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_reports.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        // A nonzero result refuses the press. It is returned only for the press code and only
        // while refusing is on; every other command gets 0.
        return HIWORD(wParam) == kStripPressed && g_refusePress;
    }
    if (message == WM_NOTIFY) {
        const auto* hold = reinterpret_cast<const CeStripHoldNotify*>(lParam);
        g_reports.push_back("notify " + std::to_string(hold->code) + " " + std::to_string(hold->point.x) + " " +
                            std::to_string(hold->point.y));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class FurtherControlsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ParentProc;
        wc.lpszClassName = L"ReportParent";
        RegisterClassW(&wc);
        // The popup has no frame and stands at screen y 40, so a child's y is the screen y minus
        // 40. Tap(30, 55) therefore lands on strip point (30, 15).
        parent = CreateWindowExW(0, L"ReportParent", L"", WS_POPUP | WS_VISIBLE, 0, 40, 240, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        // The log and the refusal flag are shared across all tests in the file, so each test
        // starts with them cleared.
        g_reports.clear();
        g_refusePress = false;
    }
    void TearDown() override {
        DestroyWindow(parent);
        FrameworkTest::TearDown();
    }
    HWND parent = nullptr;
};

}  // namespace

TEST_F(FurtherControlsTest, TheStripReportsPressesTapsAndArrowTaps) {
    CeButtonStrip strip;
    // The strip, with id 9, covers the top 200 × 30 of the parent.
    ASSERT_TRUE(strip.Create(parent, RECT{0, 0, 200, 30}, 9));
    CeButtonItem* plain = strip.AddItem(11, RECT{0, 0, 60, 30}, L"Plain");
    CeButtonItem* arrow = strip.AddItem(12, RECT{60, 0, 140, 30}, L"Menu");
    // The arrow zone is the item's rightmost 10 pixels, x 130 to 140 here.
    arrow->hasArrow = 1;
    Pump();

    platform::test::Tap(30, 55);
    platform::test::Tap(135, 55);  // in the arrow's 10 pixels
    platform::test::Tap(70, 55);   // the same item left of them
    Pump();
    // Each tap gives two reports. In the arrow zone the second code is different, and the tap at x
    // 70, left of the zone, gives the plain pair again.
    EXPECT_EQ(g_reports, (Log{"command 11 256", "command 11 0", "command 12 256", "command 12 1024", "command 12 256",
                              "command 12 0"}));

    g_reports.clear();
    g_refusePress = true;  // a refused press leads to nothing
    platform::test::Tap(30, 55);
    Pump();
    EXPECT_EQ(g_reports, (Log{"command 11 256"}));
    // A refused press leaves the item unpressed, and no second report follows.
    EXPECT_EQ(plain->pressed, 0);
}

TEST_F(FurtherControlsTest, APressedItemIsDrawnSunkenAndRepeatsWhileHeld) {
    CeButtonStrip strip;
    ASSERT_TRUE(strip.Create(parent, RECT{0, 0, 200, 30}, 9));
    CeButtonItem* item = strip.AddItem(21, RECT{0, 0, 60, 30}, L"Next");
    item->repeats = 1;
    Pump();
    // The item spans screen x 0..59 and y 40..69, so (59, 69) is its bottom-right pixel.
    EXPECT_EQ(platform::test::PixelAt(59, 69), 0x808080u) << "raised: the shadow at the bottom right";

    platform::test::PenDown(30, 55);
    platform::test::Hold(600);  // repeats at 300, 500, 550 and 600 ms
    // This is checked before PenUp, while the item is still held down.
    platform::test::Call([&] {
        EXPECT_EQ(platform::test::PixelAt(0, 40), 0x808080u) << "sunken: the shadow at the top left";
    });
    platform::test::PenUp(30, 55);
    Pump();
    // The press is followed by four repeat reports, one per repeat time listed at the hold, and
    // the release adds no tap report.
    EXPECT_EQ(g_reports, (Log{"command 21 256", "command 21 128", "command 21 128", "command 21 128", "command 21 128"}))
        << "no tap after repeats";
}

TEST_F(FurtherControlsTest, ASecondTapWithin250MillisecondsIsADoubleTap) {
    CeButtonStrip strip;
    ASSERT_TRUE(strip.Create(parent, RECT{0, 0, 200, 30}, 9));
    CeButtonItem* item = strip.AddItem(31, RECT{0, 0, 60, 30}, L"Open");
    item->tellsDoubleTaps = 1;
    platform::test::Tap(30, 55);
    platform::test::Hold(100);
    platform::test::Tap(30, 55);
    Pump();
    // The second tap comes at 100 ms, inside the window: each tap gives the press code, then the
    // double-tap code follows. The first tap gets no single-tap report.
    EXPECT_EQ(g_reports, (Log{"command 31 256", "command 31 256", "command 31 512"}));
    g_reports.clear();
    platform::test::Tap(30, 55);
    platform::test::Hold(300);
    Pump();
    // After 300 ms without a second tap, the waiting single tap is reported with the code plain
    // taps use.
    EXPECT_EQ(g_reports, (Log{"command 31 256", "command 31 0"})) << "a single tap once the wait is over";
}

TEST_F(FurtherControlsTest, HoldingAnItemWithoutTextReportsTheHold) {
    CeButtonStrip strip;
    ASSERT_TRUE(strip.Create(parent, RECT{0, 0, 200, 30}, 9));
    // The item is added without a text argument.
    strip.AddItem(41, RECT{0, 0, 30, 30});
    platform::test::PenDown(10, 50);
    platform::test::Hold(600);
    platform::test::PenUp(10, 50);
    Pump();
    ASSERT_FALSE(g_reports.empty());
    // The hold point is in strip coordinates: screen (10, 50) minus the parent's y 40 gives (10,
    // 10).
    EXPECT_EQ(g_reports[0], "notify 1000 10 10");
}

TEST_F(FurtherControlsTest, ReplaceControlPutsAStripInTheControlsPlace) {
    HWND before = CreateWindowExW(0, L"Button", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, L"Button", L"Go", WS_CHILD | WS_VISIBLE, 50, 5, 60, 25, parent,
                                  reinterpret_cast<HMENU>(55), nullptr, nullptr);
    CeButtonStrip* strip = CeButtonStrip::ReplaceControl(button, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(GetWindowLongW(strip->GetHandle(), GWL_ID), 55);
    RECT placed{};
    GetWindowRect(strip->GetHandle(), &placed);
    // The button at (50, 5), 60 × 25, in a parent at y 40 gives the screen rectangle (50,
    // 45)–(110, 70).
    EXPECT_EQ(CeRect(placed), CeRect(50, 45, 110, 70));
    ASSERT_EQ(strip->GetItemCount(), 1);
    // The strip's only item takes the control's id as its command and the control's text as its
    // own.
    EXPECT_EQ(strip->GetItem(0)->command, 55u);
    EXPECT_EQ(std::wstring(strip->GetItem(0)->text.GetText()), L"Go");
    // `before` was created first, so the replaced button came right after it in the window order.
    EXPECT_EQ(GetWindow(before, GW_HWNDNEXT), strip->GetHandle()) << "where the control stood in the order";
    // The test deletes the returned strip itself.
    delete strip;
}

TEST_F(FurtherControlsTest, ANotifyingControlReportsFocusAndTapsToItsParent) {
    // Each round makes a fresh edit with id 77 and takes it over with a new control of the given
    // kind.
    for (int kind : {3, 1}) {
        HWND edit = CreateWindowExW(0, L"EDIT", L"Memo text", WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, parent,
                                    reinterpret_cast<HMENU>(77), nullptr, nullptr);
        CeNotifyCtrl control(kind);
        ASSERT_TRUE(control.TakeOver(edit));
        g_reports.clear();
        SetFocus(edit);
        platform::test::Tap(100, 50);   // y 10: above the band
        platform::test::Tap(100, 95);   // y 55: the bottom 13 pixels
        Pump();
        // Moving the focus away gives the last report each kind expects.
        SetFocus(parent);
        if (kind == 3)
            EXPECT_EQ(g_reports, (Log{"command 77 555", "command 77 556", "command 77 557", "command 77 558"}));
        else
            EXPECT_EQ(g_reports, (Log{"command 77 555", "command 77 558"})) << "kind 1 does not react to taps";
        control.SelectAll();
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // "Memo text" is 9 characters, so selecting all of it covers 9.
        EXPECT_EQ(end - start, 9u);
        DestroyWindow(edit);
    }
}

TEST_F(FurtherControlsTest, TheSeparatorPaintsTheWindowColourUnderALineAtItsTop) {
    ASSERT_TRUE(RegisterSeparatorClass(true));
    HWND separator = CreateWindowExW(0, L"HVSEPARATOR", L"", WS_CHILD | WS_VISIBLE, 0, 10, 200, 6, parent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(separator, nullptr);
    Pump();
    // The separator stands at parent y 10, which is screen y 50. Its top row is the grey line; the
    // row below it is the window colour.
    EXPECT_EQ(platform::test::PixelAt(100, 50), 0x808080u);
    EXPECT_EQ(platform::test::PixelAt(100, 51), 0xFFFFFFu);
    EXPECT_EQ(SendMessageW(separator, WM_USER, 0, 0), 0);
    DestroyWindow(separator);
    EXPECT_TRUE(RegisterSeparatorClass(false));
    // Once the class is unregistered, its name no longer creates windows.
    EXPECT_EQ(CreateWindowExW(0, L"HVSEPARATOR", L"", WS_CHILD, 0, 0, 1, 1, parent, nullptr, GetModuleHandleW(nullptr),
                              nullptr),
              nullptr);
}
