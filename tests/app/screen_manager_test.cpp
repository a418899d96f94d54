// The screen manager: what it builds at start-up, and the navigation between screens with its
// history.
#include "shell_fixture.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <foundation/DebugLog.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/window.h>
#include <platform/test/modal.h>

namespace shell_test {
namespace {

using Lines = std::vector<std::string>;


// The control id a window was created with, read back to check which id each shared window
// received.
LONG IdOf(HWND window) { return GetWindowLongW(window, GWL_ID); }

// Reads an item's text by position (TRUE) into a 100-character buffer, so a longer text comes back
// cut short.
std::wstring ItemText(HMENU menu, UINT position) {
    wchar_t text[100] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 100;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return text;
}

UINT ItemState(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return info.fState;
}

class ScreenManagerTest : public ShellTest {
protected:
    // Each test starts on a freshly started program with the log emptied, so its expectations see
    // only the calls the test itself makes.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        Log().clear();
    }
    // Copies the whole history array, not just up to the current position, so entries left beyond
    // it after going back or after a reset still show up.
    static std::vector<int> History() {
        std::vector<int> ids;
        for (int i = 0; i < Screens().GetHistory().GetSize(); ++i) ids.push_back(Screens().GetHistory().GetAt(i));
        return ids;
    }
};

TEST_F(ScreenManagerTest, EverythingSharedIsBuiltOnceWithItsIds) {
    ScreenManager& screens = Screens();
    EXPECT_EQ(screens.NextControlId(), 28u) << "ids 1 to 27 went to the button, bars, editor and panels";
    EXPECT_EQ(IdOf(screens.GetFrameWindow(10)->GetHandle()), 1);
    EXPECT_EQ(IdOf(screens.GetFrameWindow(3)->GetHandle()), 2);
    EXPECT_EQ(IdOf(screens.GetFrameWindow(2)->GetHandle()), 9);
    EXPECT_EQ(IdOf(screens.GetElementPanel(17)->GetHandle()), 27);
    EXPECT_EQ(screens.GetFrameWindow(0), g_MainFrame);
    EXPECT_EQ(screens.GetFrameWindow(1), &g_MainFrame->GetBackgroundWindow());
    // 39 is past the last screen index; the back and plain shows in later tests pass it as an id
    // that names no screen.
    for (int outside : {-1, 39}) EXPECT_EQ(screens.GetScreen(outside), nullptr);
    EXPECT_EQ(screens.GetFrameWindow(11), nullptr);
    EXPECT_EQ(screens.GetElementPanel(18), nullptr);
    EXPECT_EQ(screens.GetPopupMenu(38), nullptr);
    EXPECT_EQ(g_CalculatorPopup, screens.GetScreen(30));
    EXPECT_EQ(CeInPlaceEdit::GetShared(), screens.GetFrameWindow(2)) << "the one editor every form edits with";
    // Every index below the count has a menu while 38 has none, so the count is at most 38.
    for (int i = 0; i < ScreenManager::kPopupMenuCount; ++i) EXPECT_NE(screens.GetPopupMenu(i), nullptr) << i;
}

TEST_F(ScreenManagerTest, PopupMenusCarryTheirTextsAndStates) {
    // Positions, not command ids: position 2 is the checked "by Group" item, and 4, 5 and 7 are
    // grayed while no account is current.
    HMENU home = Screens().GetPopupMenu(0);
    EXPECT_EQ(ItemText(home, 2), L"by Group");
    EXPECT_TRUE(ItemState(home, 2) & MFS_CHECKED);
    for (UINT grayed : {4u, 5u, 7u}) EXPECT_TRUE(ItemState(home, grayed) & MFS_GRAYED) << grayed;
    // The account items follow the current account from the start on.
    g_DisplayState.SetCurrentAccountId(7);
    for (UINT enabled : {4u, 5u, 7u}) EXPECT_FALSE(ItemState(home, enabled) & MFS_GRAYED) << enabled;
    g_DisplayState.SetCurrentAccountId(0);
    for (UINT grayed : {4u, 5u, 7u}) EXPECT_TRUE(ItemState(home, grayed) & MFS_GRAYED) << grayed;
    EXPECT_EQ(ItemText(Screens().GetPopupMenu(12), 0), L"Include Transfer");
    EXPECT_EQ(ItemText(Screens().GetPopupMenu(1), 3), L"Credit Card");
    // Menus 27 and 28 open the same three submenus.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetSubMenu(Screens().GetPopupMenu(27), i), Screens().GetPopupMenu(32 + i));
        EXPECT_EQ(GetSubMenu(Screens().GetPopupMenu(28), i), Screens().GetPopupMenu(32 + i));
    }
    EXPECT_EQ(GetSubMenu(Screens().GetPopupMenu(25), 0), Screens().GetPopupMenu(27));
    EXPECT_EQ(GetSubMenu(Screens().GetPopupMenu(31), 0), Screens().GetPopupMenu(30));
}

// Each activate line gives the screen, then 1 for entered or 0 for left, then the code passed to
// the show; a push leaves the old screen before it enters the new one.
TEST_F(ScreenManagerTest, PushAndBackWalkTheHistory) {
    // Home, push 10, push 11, back, back.
    Screens().ShowScreen(10, ScreenManager::kPush, 0, true);
    Screens().ShowScreen(11, ScreenManager::kPush, 0, true);
    EXPECT_EQ(Screens().GetPreviousScreenId(), 10);
    EXPECT_TRUE(!Screens().IsPreviousScreenEditor());
    Screens().ShowScreen(39, ScreenManager::kBack, 0, true);
    EXPECT_EQ(CurrentScreen(), 10);
    EXPECT_TRUE(!Screens().IsPreviousScreenEditor());
    Screens().ShowScreen(39, ScreenManager::kBack, 0, true);
    EXPECT_EQ(CurrentScreen(), 0);
    // Pushing 10 from home stores 0 at position 0, and pushing 11 stores 10 at position 1; the two
    // backs move the position from 1 to -1 without removing either entry.
    EXPECT_EQ(History(), (std::vector<int>{0, 10})) << "the history is never shrunk";
    EXPECT_EQ(Screens().GetHistoryPosition(), -1);
    EXPECT_EQ(LogOf("activate"), (Lines{"activate 0 0 0", "activate 10 1 0", "activate 10 0 0", "activate 11 1 0",
                                        "activate 11 0 0", "activate 10 1 0", "activate 10 0 0", "activate 0 1 0"}));
    // An empty history goes home.
    Log().clear();
    // At position -1 a back has nothing to return to, so the home screen is entered without being
    // left first.
    Screens().ShowScreen(39, ScreenManager::kBack, 0, true);
    EXPECT_EQ(CurrentScreen(), 0);
    EXPECT_EQ(LogOf("activate"), Lines{"activate 0 1 0"}) << "the home screen is only entered again";
    EXPECT_EQ(Screens().GetHistoryPosition(), -1);
}

// Push 10 stores 0 at position 0, push 22 stores 10 at 1, and push 2 stores 22 at 2; after the
// reset, push 4 stores 0 at position 0 again, leaving 10 and 22 behind it.
TEST_F(ScreenManagerTest, AResetGoesHomeAndLaterPushesStartOver) {
    Screens().ShowScreen(10, ScreenManager::kPush, 0, true);
    Screens().ShowScreen(22, ScreenManager::kPush, 0, true);
    EXPECT_TRUE(Screens().IsPreviousScreenEditor() == false);
    Screens().ShowScreen(2, ScreenManager::kPush, 0, true);
    EXPECT_TRUE(Screens().IsPreviousScreenEditor()) << "the Options screen is under it";
    Screens().ShowScreen(17, ScreenManager::kReset, 0, true);
    EXPECT_EQ(CurrentScreen(), 0) << "a reset always goes home";
    Screens().ShowScreen(4, ScreenManager::kPush, 0, true);
    EXPECT_EQ(History(), (std::vector<int>{0, 10, 22})) << "entry 0 overwritten by the push after the reset";
    EXPECT_EQ(Screens().GetHistoryPosition(), 0);
}

TEST_F(ScreenManagerTest, ShowingTheCurrentScreenOnlyEntersItAgain) {
    Screens().RefreshCurrentScreen(7, true);
    // Pushing the screen already shown adds no history entry; the screen is only entered again
    // with the new code 3.
    Screens().ShowScreen(0, ScreenManager::kPush, 3, true);
    EXPECT_EQ(LogOf("activate"), (Lines{"activate 0 1 7", "activate 0 1 3"}));
    EXPECT_EQ(History(), std::vector<int>{0});
}

TEST_F(ScreenManagerTest, ARelayoutShowsTheCurrentScreenAgainWithTheKeepingCode) {
    Screens().ShowScreen(10, ScreenManager::kPush, 0, true);
    Log().clear();
    // The current screen is shown again and entered with code 1, without being left first and
    // without any change to the history.
    g_MainFrame->RelayoutCurrentScreen();
    EXPECT_EQ(Log(), (Lines{"show 10", "activate 10 1 1"})) << "laid out and entered again, not left";
    EXPECT_EQ(CurrentScreen(), 10);
    EXPECT_EQ(History(), std::vector<int>{0});
}

// What an activation keeps follows from the flag of the show before it and the code.
TEST_F(ScreenManagerTest, OnlyAShowAgainWithAKeepingCodeKeepsWhatTheScreenShows) {
    const struct {
        bool flag;
        int code;
        bool keeps;
    } cases[] = {
        {false, ScreenManager::kKeepShown, true},  {false, ScreenManager::kKeepEditorInput, true},
        {true, ScreenManager::kKeepShown, false},  {true, ScreenManager::kKeepEditorInput, false},
        {false, 0, false},                         {false, 8, false},
    };
    // Each case refreshes the home screen with the flag and code, then asks whether that code
    // keeps what it shows: only flag false with one of the two keeping codes does.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.code);
        Screens().RefreshCurrentScreen(c.code, c.flag);
        EXPECT_EQ(ScreenManager::KeepsWhatIsShown(*Screens().GetScreen(0), c.code), c.keeps);
    }
}

// A screen that shows a screen while it is itself being shown breaks the protocol: the show is
// carried out and noted.
TEST_F(ScreenManagerTest, AShowFromInsideAnotherIsCarriedOutAndNoted) {
    // Registered under id 4, this screen refreshes the current screen from inside its own show
    // whenever it is shown with flag true.
    class Nesting : public RecordingScreen {
    public:
        Nesting() : RecordingScreen(4) {}
        void OnShow(bool flag) override {
            RecordingScreen::OnShow(flag);
            if (flag) g_AppContext.GetScreenManager().RefreshCurrentScreen(1, false);
        }
    };
    // Registered between an end and a start, so the next start builds screen 4 from this factory.
    EndProgram();
    Screens().RegisterScreen(4, [] { return new Nesting; });
    ASSERT_TRUE(Start());
    // The debug log is captured only from here, after start-up, so the search below sees what the
    // nested show wrote.
    StartDebugLogRun();
    Screens().ShowScreen(4, ScreenManager::kPush, 0, true);
    EXPECT_EQ(CurrentScreen(), 4);
    EXPECT_NE(DebugLogText().find("Screen 4 shown while screen 4 is being shown"), std::string::npos);
}

TEST_F(ScreenManagerTest, AScreenNotBuiltYetLeavesTheCurrentOneShown) {
    ScreenManager& screens = Screens();
    EndProgram();
    // A factory that returns null leaves screen 23 unbuilt; every way of reaching it below has to
    // leave screen 10 in place.
    screens.RegisterScreen(23, [] { return nullptr; });  // not built yet
    ASSERT_TRUE(Start());
    Screens().ShowScreen(10, ScreenManager::kPush, 0, true);
    Log().clear();
    // A plain show, a push and mode 4 all aim at the unbuilt screen; none of them may leave screen
    // 10, add history or hide the menu bar.
    for (int mode : {ScreenManager::kPlain, ScreenManager::kPush, 4}) screens.ShowScreen(23, mode, 0, true);
    Command(32804);  // the screens menu's Bar Charts
    screens.ShowScreen(39, ScreenManager::kPlain, 0, true);
    EXPECT_EQ(CurrentScreen(), 10);
    EXPECT_TRUE(Log().empty()) << "the transaction list was neither left nor entered again";
    EXPECT_EQ(History(), std::vector<int>{0});
    EXPECT_EQ(Screens().GetHistoryPosition(), 0);
    EXPECT_TRUE(IsWindowVisible(g_MainMenuBar->GetHandle()));
}

TEST_F(ScreenManagerTest, PlainShowsHideTheEditButtonAndEnableTheQifItems) {
    HMENU program = g_MainMenuBar->GetSubMenu(32771);
    // Export QIF opens screen 20 and grays Import QIF, which is position 2 of the program submenu.
    Command(32775);  // Export QIF
    EXPECT_EQ(CurrentScreen(), 20);
    EXPECT_TRUE(ItemState(program, 2) & MFS_GRAYED) << "Import QIF";
    Screens().ShowScreen(39, ScreenManager::kBack, 0, true);
    EXPECT_TRUE(ItemState(program, 3) & MFS_GRAYED) << "going back leaves Export QIF grayed";
    // Once the Edit menu is shown, a refresh with flag true ungrays both QIF items again.
    g_MainFrame->ShowEditMenu(true);
    Screens().RefreshCurrentScreen(0, true);
    EXPECT_FALSE(ItemState(program, 2) & MFS_GRAYED);
    EXPECT_FALSE(ItemState(program, 3) & MFS_GRAYED);
}

TEST_F(ScreenManagerTest, StandardQuestionsAskWithTheProductName) {
    // The queued IDYES is what the next message box returns; index 3 asks the delete-category
    // question.
    platform::test::AnswerMessageBox(IDYES);
    EXPECT_EQ(ScreenManager::AskStandardQuestion(3), IDYES);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Are you sure you want to delete this category?");
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Orvik Pursa");
    EXPECT_EQ(platform::test::MessageBoxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONHAND));
    // Index 5 has no question: the call returns 0 and shows no box.
    EXPECT_EQ(ScreenManager::AskStandardQuestion(5), 0);
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u) << "nothing asked for another index";
}

}  // namespace
}  // namespace shell_test
