// ChartLegendGrid: the legend under the pie, one row per bucket of the pie chart screen's
// ChartModel: a colour swatch, the name of the account, category or payee, the amount and the
// percentage. The owner sizes it (rows × 4 columns, one row per record), gives it its vertical
// scroll bar (vScrollBar), sets the model and lays it out; a tap on it selects nothing.
#pragma once

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <vector>

class ChartModel;

class ChartLegendGrid : public CeGridView {
public:
    // The two cell styles: A (names, swatches) and B (the right-aligned numbers).
    ChartLegendGrid();
    ~ChartLegendGrid() override;

    // The base's rectangles, then a swatch style per row (a copy of A filling its whole cell),
    // and the cells' styles; the grid becomes its own listener.
    void ResetCellRects() override;
    // Places the scroll bar (shown only when there are more buckets than rows: range 0 to the
    // buckets past the rows, page 1, at the top) in the panel that shows the grid, and refills
    // the rows. Nothing more without a model.
    void Layout(bool repaint = false) override;
    // Writes the buckets from the first visible record on into the rows; a row without a
    // bucket is disabled, empty and without swatch colour.
    void FillRows() override;
    // Colours row r's swatch like the pie colours its (top + r)-th counted slice.
    void StyleRow(int row) override;
    // A tap takes the stylus and does nothing else.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    CeTextStyle styleA;
    CeTextStyle styleB;
    ChartModel* model = nullptr;  // borrowed from the screen
    // The number text in the user's number format: the application context's, which the owner
    // sets; without it the amounts and percentages stay as "%.2f" writes them.
    CeString (*formatNumber)(const CeString& text) = nullptr;

private:
    CeString Number(double value) const;

    std::vector<CeTextStyle> swatches_;
};
