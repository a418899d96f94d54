// The element panel: painting its elements, routing taps, double taps, keys and scroll messages
// to their listeners, and running as a modal pop-up driven by scripted taps.
#include "framework_fixture.h"

#include "framework/CeScrollBar.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

using namespace framework_test;
using Log = std::vector<std::string>;

namespace {

// The panel covers screen (0, 40) to (200, 140), so a screen point maps to panel coordinates by
// subtracting 40 from y. For example, Tap(40, 50) arrives at (40, 10). The two elements overlap
// for x 30 to 50. Their order in `target.elements` gives the indices in the log: first is 0 and
// second is 1.
class ElementPanelTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        panel = MakePanel(RECT{0, 40, 200, 140});
        first.bounds.Set(0, 0, 50, 50);
        second.bounds.Set(30, 0, 80, 50);
        target.elements = {&first, &second};
        // The panel handles its creation and first paint before any test scripts input or reads
        // pixels.
        Pump();
    }

    CeElementPanel* panel = nullptr;
    CeElement first, second;
    RecordingTarget target;
};

// A child window that records the pen messages it gets, in its own client coordinates.
Log g_childLog;
// LOWORD and HIWORD of lParam are the pen's position in this child's own client area, not the
// panel's. Every message, recorded or not, still goes on to DefWindowProcW.
LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        g_childLog.push_back((message == WM_LBUTTONDOWN ? "down " : "up ") + std::to_string(LOWORD(lParam)) + " " +
                             std::to_string(HIWORD(lParam)));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeChild(HWND parent, RECT rect) {
    // The class is registered once for the whole run, and the static flag makes later tests reuse
    // it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ChildProc;
        wc.lpszClassName = L"PenChild";
        RegisterClassW(&wc);
        registered = true;
    }
    // `rect` is in the parent's client coordinates, and the size is taken from right minus left
    // and bottom minus top.
    return CreateWindowExW(0, L"PenChild", L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace

// The red is put straight on the window's DC, and the invalidation asks for no erase. A white
// pixel after Pump therefore comes from the panel's own painting of an empty panel. Screen (100,
// 90) is panel (100, 50).
TEST_F(ElementPanelTest, AnEmptyPanelPaintsWhiteAndLaterElementsPaintOverEarlierOnes) {
    HDC dc = GetDC(panel->GetHandle());
    RECT all{0, 0, 200, 100};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(panel->GetHandle(), dc);
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(platform::test::PixelAt(100, 90), RGB(255, 255, 255));

    CeTextStyle green, blue;
    green.fillColor = RGB(0, 255, 0);
    blue.fillColor = RGB(0, 0, 255);
    // The frame is the whole bounds, so each element's fill covers all of it. Screen (10, 50) is
    // panel (10, 10), which is only in first. Screen (40, 50) is panel (40, 10), which lies in
    // both.
    first.frameRect = first.bounds;
    first.style = &green;
    second.frameRect = second.bounds;
    second.style = &blue;
    panel->AddElement(&first);
    panel->AddElement(&second);
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(platform::test::PixelAt(10, 50), RGB(0, 255, 0));
    EXPECT_EQ(platform::test::PixelAt(40, 50), RGB(0, 0, 255)) << "the later element is on top";
    EXPECT_EQ(first.GetOwner(), panel);
    panel->RemoveAllElements();
    EXPECT_EQ(panel->GetElementCount(), 0);
    // AddElement gives the element its owner, and RemoveAllElements does not take it back.
    EXPECT_EQ(first.GetOwner(), panel) << "removing leaves the elements alone";
}

// `deaf` is added first and covers the whole panel, yet it is never offered the tap. The down at
// panel (40, 10) goes to first and then to second, in the order they were added. The log keeps
// panel coordinates: second starts at x 30 but still logs 40.
TEST_F(ElementPanelTest, ATapGoesToTheFirstElementWhoseListenerTakesItAndTheLiftToThatOne) {
    first.SetListener(&target);
    second.SetListener(&target);
    CeElement deaf;  // no listener: takes no input
    deaf.bounds.Set(0, 0, 200, 100);
    panel->AddElement(&deaf);
    panel->AddElement(&first);
    panel->AddElement(&second);

    target.answers["down"] = false;  // nobody takes it
    platform::test::Tap(40, 50);
    Pump();
    EXPECT_EQ(target.log, (Log{"down 40 10 0", "down 40 10 1"})) << "a lift without a pen target is dropped";

    target.log.clear();
    // first now takes the down, so second is never asked. The lift at screen (120, 90), which is
    // panel (120, 50), lies outside both elements and is still logged for first (index 0).
    target.answers["down"] = true;
    platform::test::PenDown(40, 50);
    platform::test::PenMove(120, 90);
    platform::test::PenUp(120, 90);  // lifted outside both: still the pen target's
    Pump();
    EXPECT_EQ(target.log, (Log{"down 40 10 0", "up 120 50 0"}));

    target.log.clear();
    // Panel (45, 10) is in both elements, and the double tap becomes "activate" for first only.
    SendMessageW(panel->GetHandle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(45, 10));
    EXPECT_EQ(target.log, (Log{"activate 45 10 0"}));
    CeScrollBar bar;
    // The bar's rectangle, x 40 to 53 and y 0 to 40, covers (45, 10). The same message sent to the
    // panel then reaches no element.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{40, 0, 53, 40}, panel, 1));
    target.log.clear();
    SendMessageW(panel->GetHandle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(45, 10));
    EXPECT_TRUE(target.log.empty()) << "a double tap over a child window is not the elements'";
}

TEST_F(ElementPanelTest, KeysGoOnToTheMainWindowAndScrollMessagesToTheBarsListener) {
    {
        // The window registers as g_MainWindow only inside this block. The panel forwards the key
        // through it to ForwardKeyDown.
        RecordingMainWindow frame;
        SendMessageW(panel->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(frame.keys, std::vector<WPARAM>{VK_DOWN});
    }

    CeScrollBar mine, stranger;
    ASSERT_TRUE(mine.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{180, 0, 193, 100}, panel, 1));
    // `stranger` is hidden and no listener's scroll bar points to it.
    ASSERT_TRUE(stranger.Create(WS_CHILD | SBS_VERT, RECT{0, 0, 13, 100}, panel, 2));
    // The range is 0 to 30 with a page of 10 and the position at 4, so one line down moves it to
    // 5.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 30, 10, 4, 0};
    mine.SetScrollInfo(info, true);
    // The panel finds the element whose listener owns the bar named in lParam. Here that is
    // second, since first has no listener.
    target.vScrollBar = &mine;
    second.SetListener(&target);
    panel->AddElement(&first);
    panel->AddElement(&second);

    SendMessageW(panel->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(stranger.GetHandle()));
    EXPECT_TRUE(target.log.empty()) << "a bar no listener owns";
    SendMessageW(panel->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(mine.GetHandle()));
    // "scrolled 1 0 1" means vertical, then the 0 that Note puts in y, then element index 1
    // (second).
    EXPECT_EQ(target.log, (Log{"scrolled 1 0 1"}));
    // RecordingTarget::OnScrolled does not move the bar, yet the position went from 4 to 5 by one
    // line.
    EXPECT_EQ(mine.GetPos(), 5);
}

namespace {

// Ends the pop-up with `choice` when its element is lifted, or quits the program when pressed.
class ChoosingTarget : public RecordingTarget {
public:
    CeElementPanel* popup = nullptr;
    int choice = 0;
    bool quit = false;
    bool byProgram = false;
    // Returning true makes the element take the pen, so the lift comes back to this target. Exit
    // code 5 is what the quit test expects to see re-posted.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override {
        RecordingTarget::OnPenDown(keyFlags, x, y, element);
        if (quit) PostQuitMessage(5);
        return true;
    }
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override {
        RecordingTarget::OnPenUp(keyFlags, x, y, element, reserved);
        if (byProgram)
            popup->EndPopupByProgram();
        else
            popup->EndPopup(choice);
        return true;
    }
};

}  // namespace

TEST_F(ElementPanelTest, APopupEndsWithAChoiceOrMinusOneForATapOutsideAndBeepsForEach) {
    // The panel is hidden before RunPopup, so the later check that it is hidden shows the pop-up
    // also hides itself when it ends.
    ShowWindow(panel->GetHandle(), SW_HIDE);
    ChoosingTarget chooser;
    chooser.popup = panel;
    chooser.choice = 3;
    first.SetListener(&chooser);
    panel->AddElement(&first);
    // A second panel at screen (0, 200) holds the focus, so the test can check the pop-up gives it
    // back.
    HWND before = MakePanel(RECT{0, 200, 50, 250})->GetHandle();
    SetFocus(before);

    platform::test::ResetBeepCount();
    // The tap is scripted before RunPopup and is used by the pop-up's own loop. Screen (20, 60) is
    // panel (20, 20), inside first.
    platform::test::Tap(20, 60);  // on the element
    EXPECT_EQ(panel->RunPopup(), 3);
    EXPECT_EQ(platform::test::BeepCount(), 2) << "a choice beeps at the start and at the end";
    EXPECT_FALSE(IsWindowVisible(panel->GetHandle()));
    EXPECT_FALSE(panel->IsPopupActive());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), before);

    platform::test::ResetBeepCount();
    // x 220 is past the panel's right edge at 200.
    platform::test::Tap(220, 60);  // outside the pop-up
    EXPECT_EQ(panel->RunPopup(), -1);
    EXPECT_EQ(platform::test::BeepCount(), 1) << "a cancel beeps only at the start";
    EXPECT_FALSE(panel->IsModalLoopRunning());
}

TEST_F(ElementPanelTest, AQuitMessageEndsThePopupAsTheProgramsOwnEndNoChoiceAndReachesTheLoopsAroundIt) {
    ChoosingTarget quitter;
    quitter.popup = panel;
    quitter.quit = true;
    quitter.choice = 9;
    first.SetListener(&quitter);
    panel->AddElement(&first);
    // The down posts WM_QUIT with code 5 before the lift can call EndPopup(9).
    platform::test::PenDown(20, 60);
    platform::test::PenUp(20, 60);  // would choose 9, were the quit message not heeded first
    EXPECT_EQ(panel->RunPopup(), CeElementPanel::kPopupEndedByProgram);
    MSG msg{};
    // GetMessageW returns FALSE for WM_QUIT. Seeing it here with wParam 5 shows the pop-up passed
    // the quit on after ending.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0)) << "WM_QUIT is posted again";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    // This drops any scripted input the pop-up left behind.
    platform::test::ClearInput();
}

TEST_F(ElementPanelTest, TheProgramsOwnEndOfAPopupIsNoChoiceAndDoesNotBeepAsOne) {
    ShowWindow(panel->GetHandle(), SW_HIDE);
    ChoosingTarget ender;
    ender.popup = panel;
    ender.byProgram = true;
    first.SetListener(&ender);
    panel->AddElement(&first);
    platform::test::ResetBeepCount();
    platform::test::Tap(20, 60);
    EXPECT_EQ(panel->RunPopup(), CeElementPanel::kPopupEndedByProgram);
    // The single beep is the one at the start. Ending by program adds none, as with a cancel.
    EXPECT_EQ(platform::test::BeepCount(), 1);
    panel->EndPopupByProgram();  // none runs now: nothing is stored for the next one
    platform::test::Tap(220, 60);
    EXPECT_EQ(panel->RunPopup(), -1);
}

// Headless, a pop-up whose input is used up while it is open (a tap on an element that chose
// nothing) does not wait: it ends as the program's own end does, no choice and no second beep,
// and says on the standard error what it shows (not what it hides).
TEST_F(ElementPanelTest, APopupNoOneCanAnswerEndsAsTheProgramsOwnEndAndSaysWhatItShows) {
    // The panel is hidden so the end state can be checked against it.
    ShowWindow(panel->GetHandle(), SW_HIDE);
    first.SetListener(&target);
    first.text = L"Checking";
    second.text = L"Savings";
    // second is hidden, so the line on standard error names only "Checking".
    second.visible = 0;
    panel->AddElement(&first);
    panel->AddElement(&second);
    platform::test::ResetBeepCount();
    // `target` takes both the down and the lift but never ends the pop-up, so the scripted input
    // runs out while it is still open.
    platform::test::Tap(20, 60);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(panel->RunPopup(), CeElementPanel::kPopupEndedByProgram);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Pop-up: Checking [Closed: no one can answer]\n");
    // The two entries are the down and the up on first.
    EXPECT_EQ(target.log.size(), 2u) << "the tap reached the element";
    EXPECT_EQ(platform::test::BeepCount(), 1);
    EXPECT_FALSE(IsWindowVisible(panel->GetHandle()));
    EXPECT_FALSE(panel->IsModalLoopRunning());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ElementPanelTest, AStylusHeldOnAChildOfThePopupIsSentAgainEvery40Milliseconds) {
    // The child covers panel x 100 to 150 and y 0 to 50. Screen (110, 45) is panel (110, 5), which
    // is child (10, 5).
    HWND child = MakeChild(panel->GetHandle(), RECT{100, 0, 150, 50});
    g_childLog.clear();
    platform::test::PenDown(110, 45);   // (10, 5) in the child; no element is there
    platform::test::Hold(200);
    platform::test::PenUp(110, 45);
    platform::test::Hold(200);          // lifted: no more
    platform::test::Tap(230, 45);       // outside: ends the pop-up
    EXPECT_EQ(panel->RunPopup(), -1);
    ASSERT_GE(g_childLog.size(), 6u);
    EXPECT_EQ(g_childLog.front(), "down 10 5");
    const size_t downs = std::count(g_childLog.begin(), g_childLog.end(), "down 10 5");
    // For 200 ms held at one repeat per 40 ms, 200 / 40 = 5 repeats follow the first down, giving
    // 6 downs.
    EXPECT_EQ(downs, 1u + 200 / 40) << "the tap and one repeat per 40 ms while held";
    EXPECT_EQ(g_childLog.back(), "up 10 5");
    DestroyWindow(child);
}

TEST_F(ElementPanelTest, AfterItsScrollBarEndsTrackingThePopupTakesTheCaptureBack) {
    CeScrollBar bar;
    // The bar sits on the panel's right edge over its full height of 100.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{187, 0, 200, 100}, panel, 1));
    // The position starts at 0, so one line down gives 1.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 30, 10, 0, 0};
    bar.SetScrollInfo(info, true);
    target.vScrollBar = &bar;
    first.SetListener(&target);
    panel->AddElement(&first);

    // Screen (193, 130) is panel (193, 90), near the bottom of the 100-pixel-tall bar.
    platform::test::Tap(193, 130);  // the lower arrow of the bar
    // This cancel can only end the pop-up if the pop-up holds the capture again once the bar has
    // finished.
    platform::test::Tap(230, 60);   // then outside: it still cancels
    EXPECT_EQ(panel->RunPopup(), -1);
    EXPECT_EQ(bar.GetPos(), 1) << "the tap reached the bar, which scrolled the list a line";
    // The scroll is reported for first (index 0), whose listener owns the bar.
    EXPECT_EQ(target.log, (Log{"scrolled 1 0 0"}));
}

TEST_F(ElementPanelTest, AStartRequestRunsOnceAfterTheHomeListIsReadyAndOnlyTheFirstOfTwo) {
    using Kind = CeMainWindow::EntryKind;
    // The window registers as g_MainWindow, so the entries the panel starts are recorded here.
    RecordingMainWindow frame;
    g_StartNewIncome = 1;
    g_StartNewExpense = 1;
    // Each check repaints the panel without erasing. These requests are looked at when the panel
    // paints.
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
    Pump();
    EXPECT_TRUE(frame.entries.empty()) << "not before the home list has painted";

    // One ready signal lets one repaint start a single request, income ahead of expense, and then
    // clears both the signal and that request.
    g_StartFlagsReady = 1;
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(frame.entries, std::vector<Kind>{Kind::Income});
    EXPECT_EQ(g_StartFlagsReady, 0);
    EXPECT_EQ(g_StartNewIncome, 0);
    EXPECT_EQ(g_StartNewExpense, 1) << "the second request waits for another ready signal";

    // The signal is cleared now, so this repaint starts nothing.
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(frame.entries.size(), 1u);
    // The expense request is still pending, and clearing it keeps it from reaching a later test.
    g_StartNewExpense = 0;
}
