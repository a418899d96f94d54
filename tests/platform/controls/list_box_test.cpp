// The list box: its texts and selection kept by the LB_ messages, a tap that selects a row and
// tells the parent, and its bar when the rows outgrow it.
#include "control_fixture.h"

#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <algorithm>

namespace platform::controls::testing {

namespace {

class ListBoxTest : public ControlTest {
protected:
    static constexpr int kId = 31;

    // The texts are added in the order given, and the pump lets the box paint before it is
    // returned.
    HWND ListBox(DWORD style, std::initializer_list<const wchar_t*> texts, RECT rect = At(10, 10, 120, 100)) {
        HWND box = Control(L"LISTBOX", style, rect, kId);
        for (const wchar_t* text : texts) SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        test::PumpUntilIdle();
        return box;
    }

    static std::vector<std::wstring> ItemTexts(HWND box) {
        std::vector<std::wstring> texts;
        for (WPARAM i = 0; i < static_cast<WPARAM>(SendMessageW(box, LB_GETCOUNT, 0, 0)); ++i) {
            // The buffer gets one extra slot for the terminator. It is then cut to the count that
            // LB_GETTEXT returns, which drops the null.
            std::wstring text(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            texts.push_back(text);
        }
        return texts;
    }

    // The texts the box shows, top to bottom, drawn anew.
    static std::vector<std::wstring> Shown(HWND box) {
        // Clearing the recorded texts and then invalidating with erase means only this repaint's
        // texts are collected, inside the box's screen rectangle.
        test::ClearDrawnTexts();
        InvalidateRect(box, nullptr, TRUE);
        test::PumpUntilIdle();
        RECT rect;
        GetWindowRect(box, &rect);
        return test::TextsIn(rect);
    }
};

using Texts = std::vector<std::wstring>;

TEST_F(ListBoxTest, TheMessagesKeepTheTextsAndTheSelection) {
    HWND box = ListBox(0, {L"Beta", L"Delta"});
    auto send = [box](UINT message, WPARAM wParam = 0, const wchar_t* text = nullptr) {
        return SendMessageW(box, message, wParam, reinterpret_cast<LPARAM>(text));
    };
    EXPECT_EQ(send(LB_INSERTSTRING, 0, L"Alpha"), 0);
    // Index -1 appends, and "Epsilon" lands at 3 after "Alpha", "Beta" and "Delta".
    EXPECT_EQ(send(LB_INSERTSTRING, static_cast<WPARAM>(-1), L"Epsilon"), 3);
    // Index 9 is past the four rows, so the insert is refused.
    EXPECT_EQ(send(LB_INSERTSTRING, 9, L"Nowhere"), LB_ERR);
    EXPECT_EQ(ItemTexts(box), (Texts{L"Alpha", L"Beta", L"Delta", L"Epsilon"}));
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR) << "none selected at first";

    EXPECT_EQ(send(LB_SETCURSEL, 2), 2);
    EXPECT_EQ(send(LB_INSERTSTRING, 1, L"Aleph"), 1);
    EXPECT_EQ(send(LB_GETCURSEL), 3) << "the selection stays on Delta";
    // Deleting returns the number of rows left. Removing a row above the selection moves the
    // selection up from 3 to 2.
    EXPECT_EQ(send(LB_DELETESTRING, 0), 4);
    EXPECT_EQ(send(LB_GETCURSEL), 2);
    EXPECT_EQ(send(LB_SETCURSEL, 7), LB_ERR);
    EXPECT_EQ(send(LB_GETCURSEL), 2) << "a row past the end changes nothing";
    // Row 2 is "Delta", the selected row. Three rows remain: "Aleph", "Beta" and "Epsilon".
    EXPECT_EQ(send(LB_DELETESTRING, 2), 3);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR) << "the selected row removed";
    EXPECT_EQ(send(LB_DELETESTRING, 3), LB_ERR);
    EXPECT_EQ(send(LB_GETTEXTLEN, 3), LB_ERR);
    // Row 2 is now "Epsilon", which has seven characters.
    EXPECT_EQ(send(LB_GETTEXTLEN, 2), 7);

    send(LB_SETCURSEL, 1);
    // Clearing the selection with -1 still returns LB_ERR.
    EXPECT_EQ(send(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR) << "-1 takes the selection away";
    send(LB_RESETCONTENT);
    EXPECT_EQ(send(LB_GETCOUNT), 0);

    HWND sorted = ListBox(LBS_SORT, {L"delta", L"Beta", L"alpha", L"Charlie"}, At(10, 120, 120, 60));
    // LB_INSERTSTRING ignores LBS_SORT, so "zulu" stays at index 0 even though it sorts last.
    SendMessageW(sorted, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"zulu"));
    EXPECT_EQ(ItemTexts(sorted), (Texts{L"zulu", L"alpha", L"Beta", L"Charlie", L"delta"}))
        << "added texts in order without regard to case; an inserted one where it is put";
}

TEST_F(ListBoxTest, ATapSelectsTheRowAndTellsTheParentWhenAsked) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<WPARAM> told;
    };
    // Without LBS_NOTIFY the parent expects no WM_COMMAND at all.
    const Case cases[] = {
        {"LBS_NOTIFY", LBS_NOTIFY, {MAKEWPARAM(kId, LBN_SELCHANGE)}},
        {"no LBS_NOTIFY", 0, {}},
    };
    for (const Case& c : cases) {
        HWND box = ListBox(c.style | WS_BORDER, {L"Alpha", L"Beta", L"Gamma"});
        ClearLog();
        TapTextWhenShown(L"Gamma");
        TapTextWhenShown(L"Gamma");  // the row selected already: no change to tell
        test::PumpUntilIdle();
        EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 2) << c.what;
        EXPECT_EQ(ParentGot(WM_COMMAND), c.told) << c.what;
        Shown(box);
        // The selected row is drawn white and an unselected row black.
        EXPECT_EQ(test::FindDrawnText(L"Gamma")->color, RGB(255, 255, 255)) << c.what << ": drawn highlighted";
        EXPECT_EQ(test::FindDrawnText(L"Beta")->color, RGB(0, 0, 0)) << c.what;
        // The box is destroyed, so the next case's box does not cover it.
        DestroyWindow(box);
    }
}

TEST_F(ListBoxTest, RowsThatOutgrowTheBoxScrollWithItsBar) {
    // Twelve rows cannot fit in a box 60 high, so the box gives itself a vertical bar.
    HWND box = ListBox(LBS_NOTIFY, {L"Row 0", L"Row 1", L"Row 2", L"Row 3", L"Row 4", L"Row 5", L"Row 6", L"Row 7",
                                    L"Row 8", L"Row 9", L"Row 10", L"Row 11"},
                       At(10, 10, 120, 60));
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL);
    Texts before = Shown(box);
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before.front(), L"Row 0");

    // This point is near the box's bottom-right corner, where the test expects the bar's down
    // arrow.
    POINT downArrow = OnScreen(box, 114, 55);
    test::Tap(downArrow.x, downArrow.y);
    test::PumpUntilIdle();
    EXPECT_EQ(Shown(box).front(), L"Row 1");
    TapTextWhenShown(L"Row 1");
    test::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 1) << "the rows under the stylus are the scrolled ones";

    // Selecting row 10 scrolls it into view and pushes "Row 1" off the top.
    SendMessageW(box, LB_SETCURSEL, 10, 0);
    Texts scrolled = Shown(box);
    EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), L"Row 10"), scrolled.end())
        << "a row selected by message is scrolled into view";
    EXPECT_EQ(std::find(scrolled.begin(), scrolled.end(), L"Row 1"), scrolled.end());

    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Alone"));
    // The bar goes away as soon as the rows fit again.
    EXPECT_FALSE(GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL) << "all fits: no bar";
    EXPECT_EQ(Shown(box), (Texts{L"Alone"}));
}

}  // namespace

}  // namespace platform::controls::testing
