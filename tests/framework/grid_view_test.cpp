// The grid view base driven by taps and by its scroll bar: the table's geometry at both scales,
// selection and activation, and scrolling whose screen equals a fresh paint.
#include "grid_fixture.h"

#include <context/DisplayState.h>

#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

using namespace framework_test;
using Log = std::vector<std::string>;

namespace {

class GridViewTest : public FrameworkTest {
protected:
    // The grid in a panel at (0, 40) with its scroll bar right of it.
    void Show(NumberGrid& grid) {
        const int s = g_DisplayState.displayScale;
        panel = MakePanel(RECT{0, 40 * s, 240 * s, 40 * s + grid.bounds.Height()});
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{210 * s, 0, 223 * s, grid.bounds.Height()}, panel, 1));
        grid.vScrollBar = &bar;
        grid.UpdateScrollBar();
        panel->AddElement(&grid);
        Pump();
        grid.log.clear();
    }
    // Taps the middle of cell (row, column) of the grid in the panel.
    void TapCell(NumberGrid& grid, int row, int column) {
        const CeRect& cell = grid.GetCell(row, column)->textRect;
        platform::test::Tap(cell.left + cell.Width() / 2, 40 * g_DisplayState.displayScale + cell.top + cell.Height() / 2);
        Pump();
    }
    void Scroll(int code) {
        SendMessageW(panel->GetHandle(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar.GetHandle()));
    }
    platform::test::Screenshot PanelShot() const {
        RECT area{};
        GetWindowRect(panel->GetHandle(), &area);
        return platform::test::Screenshot::Capture(area);
    }

    CeElementPanel* panel = nullptr;
    CeScrollBar bar;
};

}  // namespace

TEST_F(GridViewTest, CellsAreStackedFromTheTextRectangleAtEitherScale) {
    for (int s : {1, 2}) {
        UseScale(s);
        NumberGrid grid(30, 8);
        EXPECT_EQ(grid.GetChildCount(), 30);
        EXPECT_EQ(grid.GetCell(0, 0)->bounds, CeRect(0, 0, 90 * s, 16 * s));
        EXPECT_EQ(grid.GetCell(1, 1)->bounds, CeRect(90 * s, 16 * s, 150 * s, 30 * s));
        EXPECT_EQ(grid.GetCell(9, 2)->bounds, CeRect(150 * s, 128 * s, 200 * s, 140 * s));
        EXPECT_EQ(grid.dataRect, CeRect(0, 16 * s, 200 * s, 128 * s)) << "between the header and the footer";
        EXPECT_EQ(grid.GetCell(1, 0)->textRect, CeRect(2 * s, 16 * s, 88 * s, 30 * s)) << "2 units in on either side";
        EXPECT_EQ(grid.GetCell(1, 0)->frameRect, grid.GetCell(1, 0)->bounds);
        EXPECT_EQ(grid.GetCell(10, 0), nullptr);
        EXPECT_EQ(grid.firstFooterRow, 9);
        EXPECT_EQ(grid.firstRightColumn, 3);

        // Fixed columns on either side narrow the data rectangle to the columns between them.
        grid.SetFixedColumns(1, 1);
        for (int column = 0; column < 3; ++column) grid.SetColumnWidth(column, (column == 1 ? 60 : 90) * s);
        EXPECT_EQ(grid.dataRect.left, 90 * s);
        EXPECT_EQ(grid.dataRect.right, 150 * s);
    }
}

TEST_F(GridViewTest, AFirstTapSelectsASecondActivatesAndAHeaderTapActivatesWithRecordMinusOne) {
    NumberGrid grid(5, 8);
    Show(grid);
    TapCell(grid, 3, 1);  // record 2
    EXPECT_EQ(grid.selectedRecord, 2);
    EXPECT_EQ(grid.log, (Log{"style 3", "selection 2"}));
    EXPECT_EQ(platform::test::PixelAt(150, 40 + 16 + 2 * 14 + 1), RGB(0, 0, 128)) << "the row shows its selection";

    grid.log.clear();
    TapCell(grid, 3, 2);
    EXPECT_EQ(grid.log, (Log{"activate 2 2"}));

    grid.log.clear();  // down on the selection, up on another record: nothing
    const CeRect& from = grid.GetCell(3, 0)->textRect;
    const CeRect& to = grid.GetCell(5, 0)->textRect;
    platform::test::PenDown(from.left + 5, 40 + from.top + 5);
    platform::test::PenUp(to.left + 5, 40 + to.top + 5);
    Pump();
    EXPECT_TRUE(grid.log.empty());

    TapCell(grid, 0, 1);  // the row just above the data rows
    EXPECT_EQ(grid.log, (Log{"activate -1 1"}));
    EXPECT_EQ(grid.selectedRecord, 2);

    grid.log.clear();
    TapCell(grid, 7, 0);  // record 6 does not exist: its cells are disabled
    EXPECT_TRUE(grid.log.empty());
    grid.SelectRow(3);  // the selected record's row: nothing
    EXPECT_TRUE(grid.log.empty());

    grid.headerRows = 2;  // now row 0 is a higher header row: a tap there does nothing
    TapCell(grid, 0, 1);
    EXPECT_TRUE(grid.log.empty());
}

TEST_F(GridViewTest, AGridThatActivatesOnTheFirstTapSelectsAndActivatesAtOnce) {
    NumberGrid grid(5, 8);
    grid.activateOnFirstTap = 1;
    Show(grid);
    TapCell(grid, 5, 0);
    EXPECT_EQ(grid.log, (Log{"style 5", "selection 4", "activate 4 0"}));
}

TEST_F(GridViewTest, RecordsOfTwoRowsAreSelectedByEitherRow) {
    NumberGrid grid(10, 8, 2);
    Show(grid);
    TapCell(grid, 4, 1);  // the second row of record 1
    EXPECT_EQ(grid.selectedRecord, 1);
    EXPECT_EQ(grid.log, (Log{"style 3", "selection 1"}));
    grid.log.clear();
    TapCell(grid, 1, 0);  // record 0: the old record's two rows are restyled, the new first row once
    EXPECT_EQ(grid.log, (Log{"style 3", "style 4", "style 1", "selection 0"}));
}

TEST_F(GridViewTest, ScrollingMovesThePageAndTheScreenEqualsAFreshPaint) {
    NumberGrid grid(30, 8);
    Show(grid);
    TapCell(grid, 2, 0);  // a selection that moves with the rows
    struct Step {
        int code;
        int top;
    };
    // Line and page steps scroll the pixels; the jump to the bottom repaints the grid.
    const Step steps[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 9}, {SB_LINEUP, 8}, {SB_PAGEUP, 0}, {SB_BOTTOM, 22}, {SB_TOP, 0}};
    for (const Step& step : steps) {
        Scroll(step.code);
        EXPECT_EQ(grid.topRecord, step.top) << "code " << step.code;
        platform::test::Screenshot scrolled = PanelShot();
        InvalidateRect(panel->GetHandle(), nullptr, TRUE);
        UpdateWindow(panel->GetHandle());
        platform::test::Screenshot fresh = PanelShot();
        auto difference = scrolled.FirstDifference(fresh);
        EXPECT_FALSE(difference) << "code " << step.code << " differs at " << (difference ? difference->x : 0) << ","
                                 << (difference ? difference->y : 0);
        std::vector<std::wstring> first = platform::test::TextsIn(RECT{0, 40 + 16, 90, 40 + 30});
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.back(), L"R" + std::to_wstring(step.top) + L" c0");
    }
}

TEST_F(GridViewTest, ScrollingByOneRecordOfTwoRowsMovesTwoRows) {
    NumberGrid grid(10, 8, 2);
    Show(grid);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(grid.topRecord, 1);
    platform::test::Screenshot scrolled = PanelShot();
    InvalidateRect(panel->GetHandle(), nullptr, TRUE);
    UpdateWindow(panel->GetHandle());
    EXPECT_TRUE(scrolled == PanelShot());
}

TEST_F(GridViewTest, TapAndHoldSelectsTheRecordAndOpensTheMenuJustBelowThePen) {
    RecordingMainWindow frame;  // the menu point goes through the main window at the work area
    ASSERT_TRUE(frame.CreateAt(nullptr, nullptr, 0, WorkTop(), 240, 294, L"Main", 0, 0, 0));  // hidden
    NumberGrid grid(5, 8);
    Show(grid);
    auto hold = [&](int x, int y) {
        platform::test::PenDown(x, y);
        platform::test::Hold(600);
        platform::test::PenUp(x, y);
        Pump();
    };

    hold(50, 40 + 16 + 2 * 14 + 7);  // record 2, column 0
    // The menu's y is the pen's screen y plus 1, as the lists have always placed it.
    EXPECT_EQ(grid.log, (Log{"style 3", "selection 2", "menu 50 92 2 0"}));

    grid.log.clear();
    hold(120, 40 + 16 + 6 * 14 + 7);  // an empty row: disabled cells, still a menu
    EXPECT_EQ(grid.log, (Log{"menu 120 148 -1 -1"}));
    EXPECT_EQ(grid.selectedRecord, 2);

    grid.log.clear();
    hold(120, 40 + 8);  // the header row of a list of single-row records: a plain tap
    EXPECT_EQ(grid.log, (Log{"activate -1 1"}));

    grid.log.clear();
    grid.tapAndHold = 0;  // recognition off: a held tap is a tap
    hold(50, 40 + 16 + 4 * 14 + 7);
    EXPECT_EQ(grid.log, (Log{"style 3", "style 5", "selection 4"}));
}
