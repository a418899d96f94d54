// Every full screen of the table of screens follows the screen manager's show/activate
// protocol: entered afresh, shown again and laid out again, it stays the current screen and
// shows no screen from inside its own showing.
#include "lists_fixture.h"

#include <app/MainFrame.h>

#include <foundation/DebugLog.h>

#include <string>

namespace {

using ScreenProtocolTest = lists_test::ListsTest;

TEST_F(ScreenProtocolTest, NoScreenIsShownFromInsideTheShowingOfAnother) {
    AddAccount(L"Checking");
    g_DataManager.Reload(true, false);
    StartDebugLogRun();
    ScreenManager& screens = g_AppContext.GetScreenManager();
    // The pop-ups (1, 5, 12, 13, 24 to 30) are run by their callers, not shown by the manager.
    for (int id : {0, 2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 31, 32, 33, 34, 35, 36,
                   37, 38}) {
        SCOPED_TRACE(id);
        screens.ShowScreen(id, ScreenManager::kPush, 0, true);
        screens.RefreshCurrentScreen(0, false);
        g_MainFrame->RelayoutCurrentScreen();
        EXPECT_EQ(CurrentScreen(), id);
        screens.ShowScreen(ScreenManager::kNoScreen, ScreenManager::kReset, 0, true);
    }
    EXPECT_EQ(DebugLogText().find("is being shown"), std::string::npos) << DebugLogText();
}

}  // namespace
