// The menu bar: made from its resource, its buttons' commands and menus, the toolbar messages,
// the tooltips of held buttons, and a bar too narrow for its buttons.
#include "../window/window_fixture.h"

#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace platform::menu::testing {

namespace {

using window::testing::At;
using window::testing::posted;
using window::testing::wparam;
using window::testing::lparam;

constexpr UINT kBar = 210;
constexpr int kNew = 602, kSpacer = 603, kEdit = 604, kImage = 605, kHidden = 601;

class MenuBarTest : public window::testing::WindowTest {
protected:
    // Popup records are cleared first so PopupMenus() holds only this test's menus, and the log is
    // cleared after pumping so messages from making the bar never show up in CommandsGot.
    void SetUp() override {
        WindowTest::SetUp();
        test::ClearPopupMenus();
        main_ = Create(WS_VISIBLE, At(0, 26, 240, 294));
        SHMENUBARINFO info{};
        info.cbSize = 36;
        info.hwndParent = main_;
        info.nToolBarId = kBar;
        ASSERT_TRUE(SHCreateMenuBar(&info));
        // SHCreateMenuBar writes the new bar's handle back into the same record it was given.
        bar_ = info.hwndMB;
        test::PumpUntilIdle();
        ClearLog();
    }

    // The centre of the button drawn with `label`.
    static POINT LabelAt(const wchar_t* label) {
        // Only text drawn since the last ClearDrawnTexts is found, so callers clear the drawn
        // texts and repaint the bar first to get the label's current place.
        const auto shown = test::FindDrawnText(label);
        EXPECT_TRUE(shown) << "no button shows this label";
        // A missing label is a non-fatal failure; the point (-1, -1) lets the test go on with a
        // tap that hits nothing instead of reading an empty result.
        if (!shown) return POINT{-1, -1};
        return POINT{(shown->rect.left + shown->rect.right) / 2, (shown->rect.top + shown->rect.bottom) / 2};
    }

    // Gathers wParam and lParam of each WM_COMMAND the main window got since the last ClearLog, in
    // order; in these tests menu choices carry lParam 0 and a button's own command carries the
    // bar's handle.
    std::vector<std::pair<WPARAM, LPARAM>> CommandsGot() const {
        std::vector<std::pair<WPARAM, LPARAM>> got;
        for (const auto& r : Log())
            if (r.hwnd == main_ && r.message == WM_COMMAND) got.emplace_back(r.wParam, r.lParam);
        return got;
    }

    HWND main_ = nullptr;
    HWND bar_ = nullptr;
};

using Commands = std::vector<std::pair<WPARAM, LPARAM>>;

// The main window spans y 26 to 294 and the bar sits right below it, 26 pixels high, reaching the
// bottom of the screen at 320.
TEST_F(MenuBarTest, TheBarIsMadeFromItsResourceAtTheBottomOfTheWorkArea) {
    RECT rect;
    GetWindowRect(bar_, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 320);
    EXPECT_EQ(rect.top, 294);
    EXPECT_LT(rect.right, 240) << "the input-panel button keeps the right end";
    EXPECT_TRUE(IsWindowVisible(bar_));
    EXPECT_EQ(GetActiveWindow(), main_) << "the bar never takes the activation";

    // The count includes the hidden button, so the tests reach buttons by index 0 to 4 in the
    // order listed below, with 3 being Edit.
    EXPECT_EQ(SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0), 5);
    struct Want {
        int command;
        BYTE state;
        const wchar_t* label;
    };
    // The spacer has state 0, so it is not enabled, and its label is a single space; the hidden
    // button has an empty label.
    const Want want[] = {{kHidden, TBSTATE_ENABLED | TBSTATE_HIDDEN, L""},
                         {kNew, TBSTATE_ENABLED, L"New"},
                         {kSpacer, 0, L" "},
                         {kEdit, TBSTATE_ENABLED, L"Edit"},
                         {kImage, TBSTATE_ENABLED, L""}};
    for (int i = 0; i < 5; ++i) {
        TBBUTTON button{};
        // iString is read as a pointer to the label, so each button's label must be stored as a
        // string pointer.
        ASSERT_TRUE(SendMessageW(bar_, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, want[i].command) << i;
        EXPECT_EQ(button.fsState, want[i].state) << i;
        EXPECT_EQ(std::wstring(reinterpret_cast<LPCWSTR>(button.iString)), want[i].label) << i;
    }
    TBBUTTON beyond{};
    // Index 5 is one past the last of the five buttons, so TB_GETBUTTON fails.
    EXPECT_FALSE(SendMessageW(bar_, TB_GETBUTTON, 5, reinterpret_cast<LPARAM>(&beyond)));

    SHMENUBARINFO missing{};
    missing.cbSize = sizeof missing;
    missing.hwndParent = main_;
    missing.nToolBarId = 999;
    // A toolbar id with no resource makes creation fail and sets the last error.
    EXPECT_FALSE(SHCreateMenuBar(&missing));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(MenuBarTest, TextButtonsOpenTheirMenusAndTheChoiceReachesTheParent) {
    // The repaint after clearing the drawn texts lets LabelAt find where "Edit" is drawn now.
    test::ClearDrawnTexts();
    InvalidateRect(bar_, nullptr, FALSE);
    test::PumpUntilIdle();
    POINT edit = LabelAt(L"Edit");
    // The tap opens the button's menu; the queued call runs while that menu is open, finds its
    // Paste item and taps it.
    test::Tap(edit.x, edit.y);
    test::Call([] {
        const auto paste = test::FindDrawnText(L"Paste");
        ASSERT_TRUE(paste);
        EXPECT_LT(paste->rect.bottom, 294) << "the menu opens above the bar";
        // Tapping 2 pixels inside the text's left edge keeps the tap on the item even for a short
        // label.
        test::Tap(paste->rect.left + 2, (paste->rect.top + paste->rect.bottom) / 2);
    });
    test::PumpUntilIdle();
    // Paste's command, 512, comes from the bar's resource and reaches the main window with lParam
    // 0.
    EXPECT_EQ(CommandsGot(), (Commands{{512, 0}}));

    // Through a submenu, and with the test answering.
    ClearLog();
    POINT add = LabelAt(L"New");
    test::Tap(add.x, add.y);
    // The inner call is queued from within the outer one, so it runs only after the tap on Expense
    // has opened that submenu.
    test::Call([] {
        const auto expense = test::FindDrawnText(L"Expense");
        ASSERT_TRUE(expense);
        test::Tap(expense->rect.left + 2, (expense->rect.top + expense->rect.bottom) / 2);
        test::Call([] {
            const auto create = test::FindDrawnText(L"Create New");
            ASSERT_TRUE(create);
            test::Tap(create->rect.left + 2, (create->rect.top + create->rect.bottom) / 2);
        });
    });
    test::PumpUntilIdle();
    // The answer makes the next menu return 501 without being shown, so this second tap on New
    // needs no queued taps.
    test::AnswerPopupMenu(501);
    test::Tap(add.x, add.y);
    test::PumpUntilIdle();
    // Both choices arrive in order: 502 from Create New through the submenu, then the answered
    // 501.
    EXPECT_EQ(CommandsGot(), (Commands{{502, 0}, {501, 0}}));
    ASSERT_FALSE(test::PopupMenus().empty());
    // The owner of the menu is the main window rather than the bar, and its first item is Account.
    EXPECT_EQ(test::PopupMenus().back().items[0].text, L"Account");
    EXPECT_EQ(test::PopupMenus().back().owner, main_);
}

TEST_F(MenuBarTest, ImageButtonsSendTheirCommandWithTheBar) {
    // The strip from bitmap resource 172 holds 3 images of 8 by 8; the first strip's images start
    // at index 0.
    ASSERT_EQ(CommandBar_AddBitmap(bar_, nullptr, 172, 3, 8, 8), 0);
    EXPECT_EQ(CommandBar_AddBitmap(bar_, nullptr, 172, 3, 8, 8), 3) << "a second strip's images come after";
    // A bitmap id that cannot be loaded gives -1.
    EXPECT_EQ(CommandBar_AddBitmap(bar_, nullptr, 4999, 3, 8, 8), -1);
    test::PumpUntilIdle();
    RECT bar;
    GetWindowRect(bar_, &bar);
    // The image button is the last visible one; its image lies in the middle of it.
    POINT image{-1, -1};
    // Scans the middle row of the bar from its right end for the first pixel that is not the bar's
    // background, RGB(224, 224, 224).
    for (int x = bar.right - 1; x > bar.left && image.x < 0; --x)
        if (test::PixelAt(x, (bar.top + bar.bottom) / 2) != RGB(224, 224, 224)) image = POINT{x, (bar.top + bar.bottom) / 2};
    ASSERT_GE(image.x, 0) << "the image shows";
    test::Tap(image.x, image.y);
    test::PumpUntilIdle();
    // A button without a menu posts its command, with the bar's handle as lParam, rather than
    // opening anything.
    EXPECT_TRUE(Sequence(main_, {{WM_COMMAND, posted | wparam | lparam, kImage, reinterpret_cast<LPARAM>(bar_)}}));
}

TEST_F(MenuBarTest, TheSubmenuMessageGivesAButtonsMenu) {
    // The button is named by its command in lParam; wParam is passed as 0.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, kNew));
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    // The image button has no menu, so 0 comes back as for an unknown command.
    EXPECT_EQ(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, kImage), 0) << "a button without a menu";
    EXPECT_EQ(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, 4242), 0) << "no such button";

    // Changing the menu changes what the button opens.
    EnableMenuItem(menu, 501, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, 503, MF_BYCOMMAND | MF_ENABLED);
    // An answer counts only if the item is enabled when the menu opens, so 503 can be chosen only
    // because it was just enabled.
    test::AnswerPopupMenu(503);
    test::ClearDrawnTexts();
    InvalidateRect(bar_, nullptr, FALSE);
    test::PumpUntilIdle();
    POINT add = LabelAt(L"New");
    test::Tap(add.x, add.y);
    test::PumpUntilIdle();
    ASSERT_FALSE(test::PopupMenus().empty());
    // The button opens the very menu that SHCMBM_GETSUBMENU handed out, so the graying shows in
    // the recorded items.
    EXPECT_TRUE(test::PopupMenus().back().items[0].grayed);
    EXPECT_EQ(CommandsGot(), (Commands{{503, 0}}));
}

TEST_F(MenuBarTest, HiddenButtonsLeaveTheBarAndDisabledOnesDoNothing) {
    test::ClearDrawnTexts();
    InvalidateRect(bar_, nullptr, FALSE);
    test::PumpUntilIdle();
    POINT before = LabelAt(L"New");
    // kHidden starts hidden in the resource; passing FALSE shows it.
    EXPECT_TRUE(SendMessageW(bar_, TB_HIDEBUTTON, kHidden, FALSE));
    test::ClearDrawnTexts();
    // No InvalidateRect is needed here: the bar repaints itself once a button is shown or hidden.
    test::PumpUntilIdle();
    POINT after = LabelAt(L"New");
    EXPECT_GT(after.x, before.x) << "the button shown takes its place at the left";
    EXPECT_FALSE(SendMessageW(bar_, TB_HIDEBUTTON, 4242, TRUE)) << "no such button";

    // Only the low 16 bits of the flag count: 0x10000 disables.
    EXPECT_TRUE(SendMessageW(bar_, TB_ENABLEBUTTON, kEdit, 0x10000));
    TBBUTTON edit{};
    // Index 3 is the Edit button.
    SendMessageW(bar_, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&edit));
    EXPECT_FALSE(edit.fsState & TBSTATE_ENABLED);
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    POINT editAt = LabelAt(L"Edit");
    // A disabled button's label is drawn in gray, RGB(128, 128, 128).
    EXPECT_EQ(test::FindDrawnText(L"Edit")->color, RGB(128, 128, 128));
    test::Tap(editAt.x, editAt.y);
    test::PumpUntilIdle();
    EXPECT_TRUE(test::PopupMenus().empty());
    EXPECT_TRUE(CommandsGot().empty());
}

TEST_F(MenuBarTest, AHeldButtonShowsItsTooltipAndDoesNothingElse) {
    // One tooltip per button in index order; the spacer's empty text is passed as a null pointer.
    std::vector<std::wstring> texts{L"Hidden", L"New", L"", L"Edit the entry", L"Paste it"};
    {
        std::vector<LPCWSTR> array;
        for (const std::wstring& t : texts) array.push_back(t.empty() ? nullptr : t.c_str());
        // wParam is the number of entries in the array.
        SendMessageW(bar_, TB_SETTOOLTIPS, array.size(), reinterpret_cast<LPARAM>(array.data()));
    }
    texts.assign(5, L"gone");  // the bar copied the texts
    test::ClearDrawnTexts();
    InvalidateRect(bar_, nullptr, FALSE);
    test::PumpUntilIdle();
    POINT edit = LabelAt(L"Edit");
    RECT tip{};
    test::PenDown(edit.x, edit.y);
    // Holding 600 ms before lifting makes the press a hold; the queued call runs while the tooltip
    // is up and records its rect.
    test::Hold(600);
    test::Call([&] {
        if (const auto shown = test::FindDrawnText(L"Edit the entry")) tip = shown->rect;
    });
    test::PenUp(edit.x, edit.y);
    test::PumpUntilIdle();
    // The bar's top edge is at 294, so a tooltip ending above 295 lies over the main window.
    EXPECT_LT(tip.bottom, 295) << "the tooltip stood above the bar";
    // tip stays all zero if the tooltip never showed, which this check catches.
    EXPECT_GT(tip.bottom, 0) << "the tooltip was shown";
    EXPECT_TRUE(test::PopupMenus().empty()) << "holding opens nothing";
    EXPECT_TRUE(CommandsGot().empty());
    EXPECT_EQ(test::WindowAtPoint((tip.left + tip.right) / 2, (tip.top + tip.bottom) / 2), main_)
        << "the tooltip goes with the stylus";

    // A quick tap still opens the menu.
    test::AnswerPopupMenu(0);
    test::Tap(edit.x, edit.y);
    test::PumpUntilIdle();
    EXPECT_EQ(test::PopupMenus().size(), 1u);
}

TEST_F(MenuBarTest, TheBarTakesNoTapsWhileItsWindowIsDisabledByAModalThing) {
    test::ClearDrawnTexts();
    InvalidateRect(bar_, nullptr, FALSE);
    test::PumpUntilIdle();
    POINT edit = LabelAt(L"Edit");
    // Disabling the main window, as a modal dialog does to its owner, makes the bar ignore taps.
    EnableWindow(main_, FALSE);
    test::Tap(edit.x, edit.y);
    test::PumpUntilIdle();
    EXPECT_TRUE(test::PopupMenus().empty());
    EnableWindow(main_, TRUE);
    // Once the main window is enabled again, the same tap opens Edit's menu and the answered 511
    // reaches the main window.
    test::AnswerPopupMenu(511);
    test::Tap(edit.x, edit.y);
    test::PumpUntilIdle();
    EXPECT_EQ(CommandsGot(), (Commands{{511, 0}}));
}

TEST_F(MenuBarTest, SetButtonInfoChangesALabel) {
    // A writable array, since pszText is a non-const pointer.
    wchar_t text[] = L"Neu";
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    // Without TBIF_BYINDEX, wParam names the button by its command.
    EXPECT_TRUE(SendMessageW(bar_, TB_SETBUTTONINFOW, kNew, reinterpret_cast<LPARAM>(&info)));
    // With TBIF_BYINDEX, wParam is an index; index 3 is the Edit button.
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    wchar_t other[] = L"Bearbeiten";
    info.pszText = other;
    EXPECT_TRUE(SendMessageW(bar_, TB_SETBUTTONINFOW, 3, reinterpret_cast<LPARAM>(&info)));
    // 4242 & 0xFF is 146, an index far past the fifth button, so the call fails.
    EXPECT_FALSE(SendMessageW(bar_, TB_SETBUTTONINFOW, 4242 & 0xFF, reinterpret_cast<LPARAM>(&info)));
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    EXPECT_TRUE(test::FindDrawnText(L"Neu"));
    EXPECT_TRUE(test::FindDrawnText(L"Bearbeiten"));
    EXPECT_FALSE(test::FindDrawnText(L"New"));
}

// Buttons beyond what the bar holds would lie under the input-panel button: the bar takes the
// room around their contents instead, evenly, and every button stays on it and takes its taps.
TEST_F(MenuBarTest, ABarTooNarrowForItsButtonsGivesThemLessRoomAndKeepsEachOnIt) {
    // Collects each shown button's rect in index order; a hidden button gives an empty rect and is
    // left out.
    const auto rects = [this] {
        std::vector<RECT> shown;
        const int count = static_cast<int>(SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT rect{};
            EXPECT_TRUE(SendMessageW(bar_, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)));
            if (!IsRectEmpty(&rect)) shown.push_back(rect);
        }
        return shown;
    };
    RECT client;
    GetClientRect(bar_, &client);
    const std::vector<RECT> roomy = rects();
    // The last shown button is the image button from the resource.
    EXPECT_EQ(roomy.back().right - roomy.back().left, 24) << "an image button: its image and 8 around it";
    RECT none{};
    // No button has index 99.
    EXPECT_FALSE(SendMessageW(bar_, TB_GETITEMRECT, 99, reinterpret_cast<LPARAM>(&none)));

    for (int i = 0; i < 8; ++i) {
        TBBUTTON button{1, 700 + i, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, {0, 0}, 0, -1};
        // Index 99 lies past the end, so each button is added after the last one; the tap below on
        // the last rect gives 707, the eighth added.
        ASSERT_TRUE(SendMessageW(bar_, TB_INSERTBUTTON, 99, reinterpret_cast<LPARAM>(&button)));
    }
    const std::vector<RECT> crowded = rects();
    ASSERT_EQ(crowded.size(), roomy.size() + 8);
    LONG x = 0;
    for (size_t i = 0; i < crowded.size(); ++i) {
        // An added image button would take 24 pixels, like the resource's image button, if there
        // were room.
        const LONG natural = i < roomy.size() ? roomy[i].right - roomy[i].left : 24;
        const LONG width = crowded[i].right - crowded[i].left;
        // Buttons touch: each starts where the one before ends, and the first starts at 0.
        EXPECT_EQ(crowded[i].left, x) << "side by side";
        EXPECT_LT(width, natural) << "each gives up some of its room";
        if (i >= roomy.size()) {
            EXPECT_GE(width, 16) << "an image keeps its size";
        }
        x = crowded[i].right;
    }
    EXPECT_LE(x, client.right);
    EXPECT_GT(x, client.right - static_cast<LONG>(crowded.size())) << "what is left over is less than a pixel a button";

    const RECT last = crowded.back();
    RECT window;
    GetWindowRect(bar_, &window);
    // TB_GETITEMRECT gives client coordinates, so the bar window's origin is added to get the
    // screen point Tap needs.
    test::Tap(window.left + (last.left + last.right) / 2, window.top + (last.top + last.bottom) / 2);
    test::PumpUntilIdle();
    // The last added button, command 707, posts its command with the bar's handle as it would on a
    // roomy bar.
    EXPECT_EQ(CommandsGot(), (Commands{{707, reinterpret_cast<LPARAM>(bar_)}}));
}

TEST_F(MenuBarTest, TheBarStaysInFrontOfItsOwnerAndGoesWithIt) {
    // A second window over the same area comes in front and covers the bar.
    HWND other = Create(WS_VISIBLE, At(0, 26, 240, 294));
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(5, 300), other) << "another window in front covers the bar";
    SetForegroundWindow(main_);
    test::PumpUntilIdle();
    EXPECT_EQ(test::WindowAtPoint(5, 300), bar_) << "the owner comes back with its bar in front";
    DestroyWindow(main_);
    // Destroying the owner destroys the bar along with it.
    EXPECT_FALSE(IsWindow(bar_));
}

}  // namespace

}  // namespace platform::menu::testing
