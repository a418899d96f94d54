// TrackPopupMenuEx: answered by the test, and shown for real and tapped.
#include "../window/window_fixture.h"

#include <platform/input.h>
#include <platform/menu.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace platform::menu::testing {

namespace {

using window::testing::At;

class PopupMenuTest : public window::testing::WindowTest {
protected:
    // The owner covers the same area as the main window of the bar tests; menu_ holds sub_ under
    // its first item, Income.
    void SetUp() override {
        WindowTest::SetUp();
        test::ClearPopupMenus();
        owner_ = Create(WS_VISIBLE, At(0, 26, 240, 294));
        test::PumpUntilIdle();
        sub_ = CreatePopupMenu();
        AppendMenuW(sub_, MF_STRING, 3, L"Create New");
        AppendMenuW(sub_, MF_STRING | MF_GRAYED, 4, L"Create From Template");
        menu_ = CreatePopupMenu();
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), L"Income");
        AppendMenuW(menu_, MF_STRING, 7, L"Edit");
        AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu_, MF_STRING | MF_GRAYED, 9, L"Delete");
        AppendMenuW(menu_, MF_STRING | MF_CHECKED, 10, L"By Name");
    }
    void TearDown() override {
        // Only menu_ is destroyed; sub_ goes with it unless another menu still holds it.
        DestroyMenu(menu_);
        WindowTest::TearDown();
    }

    // TPM_RETURNCMD by default, so the chosen command is the return value and 0 means nothing was
    // chosen.
    UINT Track(UINT flags = TPM_RETURNCMD, int x = 100, int y = 150) {
        return static_cast<UINT>(TrackPopupMenuEx(menu_, flags, x, y, owner_, nullptr));
    }

    // Queues a tap on the item drawn last with `label`, once the menu shows it.
    static void TapItem(const wchar_t* label) {
        test::Call([label] {
            const auto shown = test::FindDrawnText(label);
            ASSERT_TRUE(shown) << "the menu shows no such item";
            test::Tap(shown->rect.left + 2, (shown->rect.top + shown->rect.bottom) / 2);
        });
    }

    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
    HMENU sub_ = nullptr;
};

TEST_F(PopupMenuTest, AnAnsweredMenuReturnsTheCommandAndRecordsItsItems) {
    test::AnswerPopupMenu(3);
    // 3 is Create New in the submenu, so an answer can reach a submenu's command.
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_RIGHTALIGN, 120, 90), 3u) << "a command of a submenu";
    ASSERT_EQ(test::PopupMenus().size(), 1u);
    const test::PopupMenuRecord& asked = test::PopupMenus()[0];
    EXPECT_EQ(asked.owner, owner_);
    EXPECT_EQ(asked.point.x, 120);
    EXPECT_EQ(asked.point.y, 90);
    EXPECT_EQ(asked.flags, static_cast<UINT>(TPM_RETURNCMD | TPM_RIGHTALIGN));
    ASSERT_EQ(asked.items.size(), 5u);
    EXPECT_EQ(asked.items[0].text, L"Income");
    ASSERT_EQ(asked.items[0].submenu.size(), 2u);
    EXPECT_TRUE(asked.items[0].submenu[1].grayed);
    EXPECT_TRUE(asked.items[2].separator);
    EXPECT_TRUE(asked.items[3].grayed);
    EXPECT_TRUE(asked.items[4].checked);
    EXPECT_EQ(asked.items[4].id, 10u);
    EXPECT_TRUE(asked.answered);

    // What no tap could choose leads nowhere: grayed items, submenu items, unknown ids.
    for (UINT id : {9u, 4u, 0u, 555u}) {
        // Each of these answers returns 0.
        test::AnswerPopupMenu(id);
        EXPECT_EQ(Track(), 0u) << id;
    }
}

// The owner hears of the menu before it shows, then gets the choice.
TEST_F(PopupMenuTest, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
    using namespace window::testing;
    // The owner is sent WM_INITMENUPOPUP with the menu's handle as wParam and 0 as lParam.
    const Message opening{WM_INITMENUPOPUP, sent | wparam | lparam, reinterpret_cast<WPARAM>(menu_), 0};
    test::AnswerPopupMenu(7);
    ClearLog();
    // Without TPM_RETURNCMD the return is TRUE and the choice is posted, so the pump is needed
    // before the log holds it.
    EXPECT_EQ(TrackPopupMenuEx(menu_, 0, 10, 10, owner_, nullptr), TRUE);
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(owner_, {opening, {WM_COMMAND, posted | wparam | lparam, 7, 0}}));
    test::AnswerPopupMenu(7);
    ClearLog();
    // With TPM_NONOTIFY only the opening is expected, with no posted command after it.
    TrackPopupMenuEx(menu_, TPM_NONOTIFY, 10, 10, owner_, nullptr);
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(owner_, {opening}));
}

// What the owner changes when the menu is about to open is what the user sees and can choose.
TEST_F(PopupMenuTest, TheOwnerBringsTheItemsUpToDateBeforeTheMenuOpens) {
    // The handler acts only on WM_INITMENUPOPUP for menu_, so the submenu's opening passes
    // through.
    OnMessage([this](const window::testing::Received& message) -> std::optional<LRESULT> {
        if (message.message != WM_INITMENUPOPUP || reinterpret_cast<HMENU>(message.wParam) != menu_) return std::nullopt;
        EnableMenuItem(menu_, 7, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu_, 9, MF_BYCOMMAND | MF_ENABLED);
        return 0;
    });
    test::AnswerPopupMenu(9);
    // Delete, 9, was grayed in SetUp, but the handler enabled it as the menu opened.
    EXPECT_EQ(Track(), 9u);
    ASSERT_EQ(test::PopupMenus().size(), 1u);
    // items[1] is Edit and items[3] is Delete.
    EXPECT_TRUE(test::PopupMenus()[0].items[1].grayed);
    EXPECT_FALSE(test::PopupMenus()[0].items[3].grayed);
    test::AnswerPopupMenu(7);
    // The handler runs again at each opening, so Edit is grayed once more and the answer 7 returns
    // 0.
    EXPECT_EQ(Track(), 0u) << "grayed as it opened";
}

TEST_F(PopupMenuTest, ATapChoosesAndSubmenusOpenOnTap) {
    // TapItem only queues the tap; Track then runs the menu that the queued tap answers.
    TapItem(L"Edit");
    EXPECT_EQ(Track(), 7u);

    // A tap on an item with a submenu opens it beside the menu; a tap there chooses.
    TapItem(L"Income");
    TapItem(L"Create New");
    EXPECT_EQ(Track(), 3u);
    // A menu chosen by tap is recorded as not answered, with its result.
    EXPECT_FALSE(test::PopupMenus().back().answered);
    EXPECT_EQ(test::PopupMenus().back().result, 3u);
    EXPECT_EQ(GetCapture(), nullptr) << "the menu lets go of the stylus";
}

TEST_F(PopupMenuTest, GrayedItemsAndSeparatorsDoNothingAndATapOutsideDismisses) {
    // A tap on the grayed Delete leaves the menu open, so the later tap outside is what ends it.
    TapItem(L"Delete");
    test::Call([] { test::Tap(5, 300); });  // outside the menu
    EXPECT_EQ(Track(), 0u);
    ClearLog();
    TapItem(L"Income");
    TapItem(L"Create From Template");
    test::Call([] { test::Tap(5, 300); });
    EXPECT_EQ(Track(), 0u);
    test::PumpUntilIdle();
    for (const auto& r : Log()) EXPECT_NE(r.message, static_cast<UINT>(WM_LBUTTONDOWN)) << "the dismissing tap stays with the menu";
}

TEST_F(PopupMenuTest, TheFlagsPlaceThePointAtTheMenusCornerOrMiddle) {
    struct Case {
        const char* what;
        UINT flags;
        int x, y;
    };
    const Case cases[] = {
        {"left, top", TPM_LEFTALIGN | TPM_TOPALIGN, 60, 80},
        {"right, top", TPM_RIGHTALIGN, 200, 80},
        {"centre, bottom", TPM_CENTERALIGN | TPM_BOTTOMALIGN, 120, 250},
        {"right, vertical centre", TPM_RIGHTALIGN | TPM_VCENTERALIGN, 200, 160},
    };
    for (const Case& c : cases) {
        RECT placed{};
        test::Call([&] {
            const auto item = test::FindDrawnText(L"Edit");
            ASSERT_TRUE(item);
            // The menu window is the one under the top-left of the Edit item; Escape then closes
            // it with 0.
            GetWindowRect(test::WindowAtPoint(item->rect.left, item->rect.top), &placed);
            test::PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(Track(TPM_RETURNCMD | c.flags, c.x, c.y), 0u);
        // Takes the corner or middle of the placed menu that the flags name, to compare with the
        // point given, within a pixel.
        int x = (c.flags & TPM_RIGHTALIGN) ? placed.right : (c.flags & TPM_CENTERALIGN) ? (placed.left + placed.right) / 2 : placed.left;
        int y = (c.flags & TPM_BOTTOMALIGN) ? placed.bottom : (c.flags & TPM_VCENTERALIGN) ? (placed.top + placed.bottom) / 2 : placed.top;
        EXPECT_NEAR(x, c.x, 1) << c.what;
        EXPECT_NEAR(y, c.y, 1) << c.what;
    }
    // A menu that would leave the screen is kept on it.
    RECT placed{};
    test::Call([&] {
        GetWindowRect(test::WindowAtPoint(test::FindDrawnText(L"Edit")->rect.left, test::FindDrawnText(L"Edit")->rect.top),
                      &placed);
        test::PressKey(VK_ESCAPE);
    });
    // Placed with its top-left at (230, 310) the menu would run off the 240 by 320 screen, so it
    // is moved until its right and bottom edges meet the screen's.
    Track(TPM_RETURNCMD, 230, 310);
    EXPECT_EQ(placed.right, 240);
    EXPECT_EQ(placed.bottom, 320);
}

TEST_F(PopupMenuTest, OneSubmenuServesTwoMenus) {
    HMENU other = CreatePopupMenu();
    // sub_ is now held by two menus.
    AppendMenuW(other, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), L"Also income");
    TapItem(L"Also income");
    TapItem(L"Create New");
    EXPECT_EQ(TrackPopupMenuEx(other, TPM_RETURNCMD, 50, 50, owner_, nullptr), 3);
    TapItem(L"Income");
    TapItem(L"Create New");
    EXPECT_EQ(Track(), 3u);
    DestroyMenu(other);
    // sub_ keeps its 2 items because menu_ still holds it.
    EXPECT_EQ(GetMenuItemCount(sub_), 2);
}

// Headless, a menu whose input is used up while it is open (at once, or after a tap opened a
// submenu) is dismissed: nothing is chosen or posted, and its items are said on the standard
// error.
TEST_F(PopupMenuTest, AMenuNoOneCanAnswerIsDismissedAndSaysItsItems) {
    // Runs once with no queued input and once after a tap that opens Income.
    for (bool submenu : {false, true}) {
        SCOPED_TRACE(submenu);
        test::ClearDrawnTexts();
        if (submenu) TapItem(L"Income");
        ClearLog();
        ::testing::internal::CaptureStderr();
        // With no input left the menu ends at once; the line lists the top items by text, without
        // the separator or the submenu's items.
        EXPECT_EQ(TrackPopupMenuEx(menu_, 0, 10, 10, owner_, nullptr), TRUE);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Menu: Income, Edit, Delete, By Name [Nothing chosen: no one can answer]\n");
        test::PumpUntilIdle();
        for (const auto& r : Log()) EXPECT_NE(r.message, static_cast<UINT>(WM_COMMAND)) << "no command posted";
        EXPECT_EQ(test::PopupMenus().back().result, 0u);
        if (submenu) {
            EXPECT_TRUE(test::FindDrawnText(L"Create New")) << "the submenu was open";
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(PopupMenuTest, QuitDismissesTheMenuAndIsPostedAgain) {
    // The quit posted while the menu is open ends it with 0.
    test::Call([] { PostQuitMessage(4); });
    EXPECT_EQ(Track(), 0u);
    MSG msg;
    // WM_QUIT is posted again, so the caller's own loop still sees it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, nullptr, nullptr), FALSE) << "no owner";
}

}  // namespace

}  // namespace platform::menu::testing
