// Switching a report view's scrolling off: its bar goes and its header spans it again.
#include "framework_fixture.h"

#include "framework/ListViewScrolling.h"

#include <platform/listview.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <string>

using namespace framework_test;

namespace {

class ListViewScrollingTest : public FrameworkTest {
protected:
    // A list view 200 × 120 of `style` in the background window with a column and 20 rows:
    // more than it shows.
    HWND ListView(DWORD style) {
        // The view is a child of Background() at (10, 10), so the header's place is measured from
        // the view's own client area rather than from the background window.
        HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 120,
                                    Background(), nullptr, nullptr, nullptr);
        // The column is 150 wide. The const_cast is needed only because pszText is a non-const
        // LPWSTR.
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 150, const_cast<LPWSTR>(L"Category"), 0, 0, 0, 0};
        SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (int i = 0; i < 20; ++i) {
            std::wstring text = L"Category " + std::to_wstring(i);
            // text.data() stays valid until the end of this iteration, which is after SendMessageW
            // has returned.
            LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text.data(), 0, 0, 0, 0};
            SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        // Handles the view's pending messages so that the bar exists before the caller checks the
        // style.
        Pump();
        return view;
    }
    // The WS_VSCROLL style bit, turned into a bool.
    static bool HasBar(HWND view) { return GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL; }
    // Gives the child's window rectangle in its parent's client coordinates: the screen rectangle
    // minus the screen position of the parent's client origin. For the header, the parent is the
    // list view, so a header at the view's top-left edge reads left 0 and top 0.
    static RECT PlaceOf(HWND child) {
        RECT rect;
        GetWindowRect(child, &rect);
        POINT origin{0, 0};
        ClientToScreen(GetParent(child), &origin);
        OffsetRect(&rect, -origin.x, -origin.y);
        return rect;
    }
};

}  // namespace

TEST_F(ListViewScrollingTest, AReportViewLosesItsBarAndItsHeaderSpansItAgain) {
    HWND view = ListView(LVS_REPORT);
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(HasBar(view));
    ASSERT_LT(PlaceOf(header).right, 200) << "the bar's strip is beside the header";

    // After the call, the header must again start at (0, 0) and reach the full width of 200 that
    // ListView gave the view.
    DisableListViewScrolling(view);
    EXPECT_TRUE(GetWindowLongW(view, GWL_STYLE) & LVS_NOSCROLL);
    EXPECT_FALSE(HasBar(view));
    const RECT place = PlaceOf(header);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, 200);
    EXPECT_GT(place.bottom, 0);
    EXPECT_TRUE(IsWindowVisible(header));
    DestroyWindow(view);
}

TEST_F(ListViewScrollingTest, AnotherViewOnlyLosesItsBar) {
    // An icon view still has a header control, so this checks that it stays hidden while the bar
    // goes.
    HWND view = ListView(LVS_ICON);
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(HasBar(view));
    DisableListViewScrolling(view);
    EXPECT_FALSE(HasBar(view));
    EXPECT_FALSE(IsWindowVisible(header)) << "a view without columns shows no header";
    DestroyWindow(view);
}
