// The screen base: showing and hiding its panels, running panel 0 as a pop-up, placing a pop-up
// next to an element, the edit commands on the focused control, the help viewer.
#include "framework_fixture.h"

#include "framework/CeBackgroundWnd.h"
#include "framework/CeScreen.h"

#include <context/DisplayState.h>

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/process.h>

using namespace framework_test;

namespace {

// Two empty panel slots for the fixture to fill and one element. Layout and Activate do nothing.
class TestScreen : public CeScreen {
public:
    CeElement content;  // element 0: its bounds are the pop-up's size

    void CreateControls() override {
        // The {} value-initialises both pointers to null.
        panels = new CeElementPanel*[2]{};
        panelCount = 2;
        elements = new CeElement*[1]{&content};
        elementCount = 1;
    }
    void Layout() override {}
    void Activate(bool, int) override {}
};

class ScreenTest : public FrameworkTest {
protected:
    // CreateControls must run before the panels are assigned, because it allocates the array they
    // go into.
    void SetUp() override {
        FrameworkTest::SetUp();
        screen.CreateControls();
        // Both panels are 100 × 50: panel 0 at y 30, panel 1 at y 100.
        screen.panels[0] = MakePanel(RECT{0, 30, 100, 80});
        screen.panels[1] = MakePanel(RECT{0, 100, 100, 150});
    }
    TestScreen screen;
};

}  // namespace

TEST_F(ScreenTest, ShowPanelsShowsOrHidesEveryPanelWithTheScreen) {
    // GetPanel checks the index: 2 and -1 give nullptr.
    EXPECT_EQ(screen.GetPanel(1), screen.panels[1]);
    EXPECT_EQ(screen.GetPanel(2), nullptr);
    EXPECT_EQ(screen.GetPanel(-1), nullptr);

    EXPECT_EQ(screen.ShowPanels(false, 0, 0, 0), 0);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(IsWindowVisible(screen.panels[i]->GetHandle()));
    // Pending paints are handled first, so the update rectangles checked below can only come from
    // showing the panels again.
    Pump();
    EXPECT_EQ(screen.ShowPanels(true, 0, 0, 0), 0);
    RECT update{};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsWindowVisible(screen.panels[i]->GetHandle()));
        EXPECT_TRUE(GetUpdateRect(screen.panels[i]->GetHandle(), &update, FALSE)) << "to be repainted";
    }
    // A panel that is not shown with the screen stays hidden when the others are shown.
    screen.panels[1]->SetShownWithScreen(false);
    screen.ShowPanels(true, 0, 0, 0);
    EXPECT_FALSE(IsWindowVisible(screen.panels[1]->GetHandle()));
    EXPECT_EQ(screen.ShowPanels(true, 0, 0, 7), 0) << "an unknown mode does nothing";
}

TEST_F(ScreenTest, ModeOneRunsPanelZeroAsAPopupWhereItIsPlaced) {
    ShowWindow(screen.panels[0]->GetHandle(), SW_HIDE);
    // The tap is scripted before ShowPanels, which runs the pop-up until it ends. That tap cancels
    // it, which gives -1.
    platform::test::Tap(230, 300);  // outside the pop-up at (40, 60)
    EXPECT_EQ(screen.ShowPanels(true, 40, 60, 1), -1);
    RECT placed{};
    GetWindowRect(screen.panels[0]->GetHandle(), &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 60 + WorkTop()) << "in the background window's coordinates";
    EXPECT_EQ(placed.right - placed.left, 100) << "not resized";

    TestScreen empty;
    EXPECT_EQ(empty.ShowPanels(true, 0, 0, 1), 0) << "no panel: no pop-up";
}

TEST_F(ScreenTest, APopupOpensBelowOrAboveTheElementAndNeverAtANegativePosition) {
    // One panel over the whole work area, so an element's frame maps to (frame + (0, 26)).
    CeElementPanel* page = MakePanel(RECT{0, 26, 240, 320});
    // Element 0's bounds make the pop-up 100 × 80.
    screen.content.bounds.Set(0, 0, 100, 80);
    struct Case {
        RECT frame;  // in the panel
        int x;
        int y;
    };
    // The room below is the work area's height less the element's screen bottom.
    const Case cases[] = {
        {{150, 224, 200, 244}, 100, 144},  // near the bottom: above it (224 + 26 - 80 - 26)
        {{10, 14, 60, 34}, 10, 34},        // near the top: below it; too narrow: left edges
        {{150, 4, 230, 274}, 130, 0},      // no room either way: above, held at 0
        {{0, 14, 100, 34}, 0, 34},         // right edges at 100 - 100
    };
    // x aligns the right edges when the element is wide enough: in the first case, 200 - 100 =
    // 100.
    for (const Case& c : cases) {
        CeElement field;
        field.frameRect = c.frame;
        // The field is added before placing and removed afterward, so each case sees only its own
        // element.
        page->AddElement(&field);
        screen.PlacePopupNear(&field);
        EXPECT_EQ(screen.popupX, c.x) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(screen.popupY, c.y) << c.frame.left << "," << c.frame.top;
        page->RemoveAllElements();
    }

    CeElement arrow, value;
    arrow.frameRect.Set(10, 14, 60, 34);  // right edge 60 < 100: falls back to the value's left
    page->AddElement(&arrow);
    page->AddElement(&value);
    value.frameRect.Set(120, 14, 200, 34);
    // y comes from the arrow (bottom 34) and x from the value's left edge, 120.
    screen.PlacePopupNearOr(&arrow, &value);
    EXPECT_EQ(screen.popupX, 120);
    EXPECT_EQ(screen.popupY, 34);
    value.frameRect.Set(150, 14, 200, 34);  // 240 - 150 < 100: from the left edge
    screen.PlacePopupNearOr(&arrow, &value);
    EXPECT_EQ(screen.popupX, 0);
    // 77 is a marker: it is kept only if neither call changes popupX.
    screen.popupX = 77;
    screen.PlacePopupNearOr(&arrow, nullptr);
    screen.PlacePopupNear(nullptr);
    EXPECT_EQ(screen.popupX, 77) << "nothing without both elements";
}

TEST_F(ScreenTest, OnShowCoversTheWorkAreaWithTheBackgroundWindow) {
    CeWnd frame;
    ASSERT_TRUE(frame.CreateAt(nullptr, nullptr, 0, WorkTop(), 240, 294, L"Frame", WS_POPUP | WS_VISIBLE, 0, 0));
    CeBackgroundWnd background;
    ASSERT_TRUE(background.Create(nullptr, frame.GetHandle(), RECT{0, 0, 10, 10}, nullptr, 0, 0, 0));
    // OnShow reads these globals. The width is zeroed so that its new value of 240 must have come
    // from OnShow.
    g_BackgroundWindow = background.GetHandle();
    g_WorkAreaWidth = 0;
    screen.OnShow(true);
    EXPECT_EQ(g_WorkAreaWidth, 240);
    EXPECT_EQ(g_WorkAreaHeight, 320);
    EXPECT_TRUE(IsWindowVisible(background.GetHandle()));
    RECT placed{};
    GetWindowRect(background.GetHandle(), &placed);
    EXPECT_EQ(CeRect(placed), CeRect(0, WorkTop(), 240, WorkTop() + 320));
}

TEST_F(ScreenTest, EditCommandsActOnTheFocusedControlAndOnNothingWithoutFocus) {
    // Without focus, SelectAll and CanUndo both return 0.
    SetFocus(nullptr);
    EXPECT_EQ(screen.SelectAll(), 0);
    EXPECT_EQ(screen.CanUndo(), 0);

    // A 9-character text in an edit control on panel 0, so the selection read after SelectAll is 0
    // to 9.
    HWND edit = CreateWindowExW(0, L"EDIT", L"Household", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                screen.panels[0]->GetHandle(), nullptr, nullptr, nullptr);
    SetFocus(edit);
    screen.SelectAll();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
    screen.Copy();
    SendMessageW(edit, EM_SETSEL, 0, 5);
    // Cutting the first 5 characters leaves "hold" and puts "House" on the clipboard, replacing
    // what Copy put there.
    screen.Cut();
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(text, L"hold");
    EXPECT_NE(screen.CanUndo(), 0);
    screen.Undo();
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(text, L"Household");
    SendMessageW(edit, EM_SETSEL, 9, 9);
    // With the caret at the end (9, 9), Paste appends "House".
    screen.Paste();
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(text, L"HouseholdHouse") << "the cut text went to the clipboard";
    screen.SelectAll();
    // Clear deletes the whole selection, so the length is 0.
    screen.Clear();
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
}

TEST_F(ScreenTest, HelpStartsTheViewerOnTheProgramsHelpFile) {
    // Starting processes is recorded for this test only and switched off at the end.
    platform::test::RecordStartedProcesses(true);
    screen.OnHelp();
    std::vector<platform::test::StartedProcess> started = platform::test::StartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].application, L"peghelp.exe");
    EXPECT_EQ(started[0].commandLine, L"file:OrvikPursa.htm#Main_Contents");
    platform::test::RecordStartedProcesses(false);
}
