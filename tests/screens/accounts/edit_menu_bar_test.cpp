// The menu bar of the edit screens, with every button they show (Delete, Duplicate and Info
// beside an entry's earlier ones, Delete and Transactions of an account), at both scales: each
// button stands on the bar, Help too, none under the input panel's button at its right.
#include "lists_fixture.h"

#include <screens/accounts/EntryState.h>

#include <app/MainFrame.h>

#include <framework/CeMenuBar.h>

#include <platform/menubar.h>
#include <platform/test/modal.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kHelp = 32896;

class EditMenuBarTest : public lists_test::ListsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ResetEntryState();
        const AccountRecord checking = AddAccount(L"Checking"), savings = AddAccount(L"Savings");
        const CategoryRecord food = AddCategory(L"Food");
        Add(Transaction(checking, -30.0, Hours(2026, 12, 5), &food));
        Add(Transfer(checking, savings, -50.0, Hours(2026, 12, 6)), true);
        g_DataManager.Reload(true, false);
    }
    // The commands of the buttons shown, each with whether it lies wholly on the bar.
    static std::vector<std::pair<int, bool>> ShownButtons() {
        const HWND bar = g_MainMenuBar->GetHandle();
        RECT client;
        GetClientRect(bar, &client);
        std::vector<std::pair<int, bool>> shown;
        const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON button{};
            RECT rect{};
            SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
            if (!(button.fsState & TBSTATE_HIDDEN)) shown.emplace_back(button.idCommand, rect.right <= client.right);
        }
        return shown;
    }
};

TEST_P(EditMenuBarTest, EveryButtonOfAnEditScreenStandsOnTheBar) {
    StartAtScale(GetParam());
    TapText(L"Checking");  // the account the entries start on
    const struct {
        const char* screen;
        UINT command;
        std::vector<int> among;  // buttons that must be shown there
    } cases[] = {
        {"expense", 32873, {32850, 32851, 32853, kHelp}},
        {"transfer", 32878, {32850, 32851, 32853, kHelp}},
        {"account", 0, {32850, 32855, kHelp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.command) {
            Command(c.command);
        } else {
            platform::test::AnswerPopupMenu(5);  // the home screen's Actions > Edit && Reconcile
            TapText(L"Actions");
        }
        const auto shown = ShownButtons();
        for (int command : c.among)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [command](auto& b) { return b.first == command; }))
                << command << " not shown";
        for (const auto& [command, onBar] : shown) EXPECT_TRUE(onBar) << command << " lies beyond the bar";
        Command(32838);  // Cancel
    }
}

INSTANTIATE_TEST_SUITE_P(BothScales, EditMenuBarTest, ::testing::Values(1, 2));

}  // namespace
