// A list of numbered records on the grid view base, as the program's lists build theirs: a
// header row, data rows, a footer row, three columns, and a scroll bar in its panel.
#pragma once

#include "framework_fixture.h"

#include "framework/CeGridView.h"
#include "framework/CeScrollBar.h"

#include <string>
#include <vector>

namespace framework_test {

class NumberGrid : public CeGridView {
public:
    // `dataRows` rows of `rowsPerRecord`-row records between a header row and a footer row,
    // cells `rowHeight` high and columns 90, 60 and 50 wide, at the origin of its panel.
    NumberGrid(int records, int dataRows, int recordRows = 1, int rowHeight = 14);

    // Records `record` as "R<n> c<column>" in each cell of its rows.
    void FillRows() override;
    void StyleRow(int row) override;
    void OnSelectionChanged() override { log.push_back("selection " + std::to_string(selectedRecord)); }
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

    // Sets the scroll bar's range and page for the records, and the position to the top
    // record (as the lists do after filling).
    void UpdateScrollBar();

    int recordCount;
    std::vector<std::string> log;
    CeTextStyle normal, selected, header;
};

}  // namespace framework_test
