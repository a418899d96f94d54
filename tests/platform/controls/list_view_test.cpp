// The list view in report view: its columns' titles in the header, its rows below, the header's
// layout, and LVS_NOSCROLL taking the bar away.
#include "control_fixture.h"

#include <platform/listview.h>
#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <string>

namespace platform::controls::testing {

namespace {

class ListViewTest : public ControlTest {
protected:
    // A report view 200 × 120 with the columns "Payee" (120) and "Amount" (80, right-aligned)
    // and a row for each payee, its amount beside it.
    HWND Report(DWORD style, int rows) {
        // Control's default id is used. LVS_REPORT is always added to the style that is passed in.
        HWND view = Control(WC_LISTVIEWW, LVS_REPORT | style, At(10, 10, 200, 120));
        // The initializer fills the mask, format, width and text fields in that order. The text
        // pointer in the struct is non-const, hence the const_cast.
        LVCOLUMNW payee{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<LPWSTR>(L"Payee"), 0, 0, 0, 0};
        LVCOLUMNW amount{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, LVCFMT_RIGHT, 80, const_cast<LPWSTR>(L"Amount"), 0, 0, 0, 0};
        SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&payee));
        SendMessageW(view, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&amount));
        for (int i = 0; i < rows; ++i) {
            std::wstring name = L"Payee " + std::to_wstring(i), sum = std::to_wstring(i) + L".50";
            LVITEMW item{LVIF_TEXT, i, 0, 0, 0, name.data(), 0, 0, 0, 0};
            // LVM_INSERTITEMW returns the index the row landed at, and that index is used to give
            // sub-item 1, the Amount column, its text. For example, row 1 gets "Payee 1" and
            // "1.50".
            int at = static_cast<int>(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            LVITEMW text{LVIF_TEXT, at, 1, 0, 0, sum.data(), 0, 0, 0, 0};
            SendMessageW(view, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&text));
        }
        test::PumpUntilIdle();
        return view;
    }

    static HWND HeaderOf(HWND view) { return reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0)); }
    static RECT ScreenRectOf(HWND hwnd) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }
    // The style bit becomes a bool: true while the view shows a vertical bar.
    static bool HasBar(HWND view) { return GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL; }
};

TEST_F(ListViewTest, TheHeaderShowsTheColumnsAndTheRowsStandBelowIt) {
    // The recorded texts are cleared before the view is made, so its first paint is recorded.
    test::ClearDrawnTexts();
    HWND view = Report(LVS_NOSCROLL, 2);
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 2);
    HWND header = HeaderOf(view);
    wchar_t name[32] = {};
    GetClassNameW(header, name, 32);
    EXPECT_STREQ(name, L"SysHeader32");
    EXPECT_EQ(GetParent(header), view);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

    RECT top = ScreenRectOf(header), whole = ScreenRectOf(view);
    EXPECT_EQ(top.left, whole.left);
    EXPECT_EQ(top.top, whole.top);
    EXPECT_EQ(top.right, whole.right);
    EXPECT_EQ(test::TextsIn(top), (std::vector<std::wstring>{L"Payee", L"Amount"}));
    const auto payee = test::FindDrawnText(L"Payee 1"), amount = test::FindDrawnText(L"1.50");
    ASSERT_TRUE(payee && amount);
    EXPECT_GE(payee->rect.top, top.bottom) << "the rows stand below the header";
    EXPECT_EQ(amount->rect.top, payee->rect.top) << "a row's texts side by side";
    // The Amount column spans 120 to 200 from the view's left edge. With LVS_NOSCROLL there is no
    // bar, so right-aligned text ends within 4 pixels of the right edge.
    EXPECT_GT(amount->rect.left, whole.left + 120) << "in the second column";
    EXPECT_NEAR(amount->rect.right, whole.left + 200, 4) << "right-aligned";

    wchar_t text[8] = {};
    // A cchTextMax of 3 allows two characters plus the null, so "1.50" comes back as "1.".
    LVITEMW read{LVIF_TEXT, 0, 1, 0, 0, text, 3, 0, 0, 0};
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&read)), 2);
    EXPECT_STREQ(text, L"1.") << "cut to the buffer";
    // With two rows, item 2 does not exist.
    EXPECT_EQ(SendMessageW(view, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&read)), FALSE) << "no such item";

    EXPECT_TRUE(SendMessageW(view, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 0);
    test::ClearDrawnTexts();
    InvalidateRect(view, nullptr, TRUE);
    test::PumpUntilIdle();
    EXPECT_FALSE(test::FindDrawnText(L"Payee 1"));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2) << "the columns stay";
}

TEST_F(ListViewTest, TheHeaderTakesTheTopOfTheRectangleItIsLaidOutIn) {
    HWND header = HeaderOf(Report(0, 0));
    // The area is 100 wide, so the header's WINDOWPOS should take x 5, y 10 and a width of 100.
    RECT area{5, 10, 105, 200};
    WINDOWPOS place{};
    HDLAYOUT layout{&area, &place};
    ASSERT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(place.hwnd, header);
    EXPECT_EQ(place.x, 5);
    EXPECT_EQ(place.y, 10);
    EXPECT_EQ(place.cx, 100);
    EXPECT_GT(place.cy, 0);
    // The rectangle shrinks from the top by the header's height and keeps its bottom.
    EXPECT_EQ(area.top, 10 + place.cy) << "what is left for the rows";
    EXPECT_EQ(area.bottom, 200);
    // A null HDLAYOUT pointer is refused.
    EXPECT_FALSE(SendMessageW(header, HDM_LAYOUT, 0, 0));
}

TEST_F(ListViewTest, NoScrollTakesTheBarAwayAndAStyleChangeTakesEffect) {
    HWND view = Report(0, 20);
    HWND header = HeaderOf(view);
    ASSERT_TRUE(HasBar(view)) << "twenty rows outgrow the view";
    RECT client;
    GetClientRect(view, &client);
    // The client area leaves out the bar, so a header as wide as the client stops at the bar.
    EXPECT_EQ(ScreenRectOf(header).right - ScreenRectOf(header).left, client.right) << "the header spans the rows";

    // A style change through SetWindowLongW takes effect at once. The bar goes away and the header
    // widens to the view's full 200 pixels.
    SetWindowLongW(view, GWL_STYLE, GetWindowLongW(view, GWL_STYLE) | LVS_NOSCROLL);
    EXPECT_FALSE(HasBar(view));
    EXPECT_EQ(ScreenRectOf(header).right - ScreenRectOf(header).left, 200) << "across the whole view now";

    SetWindowLongW(view, GWL_STYLE, GetWindowLongW(view, GWL_STYLE) & ~LVS_NOSCROLL);
    EXPECT_TRUE(HasBar(view));
    EXPECT_FALSE(HasBar(Report(LVS_NOSCROLL, 20))) << "made without scrolling";
}

}  // namespace

}  // namespace platform::controls::testing
