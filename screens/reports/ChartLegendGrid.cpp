/*
 * Shows the pie chart legend as a four-column grid, with one row per visible bucket of the
 * borrowed ChartModel. ResetCellRects gives every row its own swatch style and points each cell at
 * a style. Layout shows the scroll bar when the buckets outnumber the rows, then calls FillRows,
 * which writes names, amounts and percentages from bucket topRecord onward. StyleRow colours each
 * swatch with GetChartColour, using the same index the row shows.
 */
#include "screens/reports/ChartLegendGrid.h"

#include "screens/reports/ChartModel.h"

#include <data/AccountList.h>
#include <data/CategoryTable.h>
#include <data/PayeeTable.h>

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScrollBar.h>

#include <platform/controls.h>
#include <platform/window.h>

namespace {

constexpr COLORREF kPaleYellow = 0xD0FFFF;

// The name of what the bucket stands for.
CeString BucketName(const ChartBucket& bucket) {
    switch (bucket.kind) {
    case kBucketAccount: return static_cast<const AccountRecord*>(bucket.record)->name;
    case kBucketCategory: return static_cast<const CategoryRecord*>(bucket.record)->fullName;
    case kBucketPayee: return static_cast<const PayeeRecord*>(bucket.record)->name;
    default: return CeString();
    }
}

}  // namespace

// The two styles differ only in alignment and shape: A is outlined and left-aligned, B is filled
// and right-aligned.
ChartLegendGrid::ChartLegendGrid() {
    styleA.backgroundColor = kPaleYellow;
    styleA.fillColor = kPaleYellow;
    styleA.borderColor = kPaleYellow;
    styleA.textColor = 0;
    styleA.highlightTextColor = 0x808080;
    styleA.font = g_AppContext.GetFontSet().GetFont(0);
    styleA.alignment = kAlignLeft;
    styleB = styleA;
    styleB.alignment = kAlignRight;
    styleB.shape = kShapeFill;
    styleA.shape = kShapeOutline;
}

ChartLegendGrid::~ChartLegendGrid() = default;

void ChartLegendGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const LONG s = g_DisplayState.displayScale;
    // The base call runs first so that rows and cells exist; cell styles then point into
    // swatches_, so each row's colour can change without touching the other rows.
    swatches_.assign(static_cast<size_t>(rows), styleA);
    for (int r = 0; r < rows; ++r) {
        CeTextStyle& swatch = swatches_[static_cast<size_t>(r)];
        swatch.fillBounds = 1;
        swatch.alignment = kAlignCenter;
        if (CeElement* cell = GetCell(r, 0)) {
            cell->style = &swatch;
            // The swatch is inset by two scale units on each side, leaving a pale margin inside
            // its cell.
            cell->frameRect.InflateRect(-2 * s, -2 * s, -2 * s, -2 * s);
        }
        if (CeElement* cell = GetCell(r, 1)) cell->style = &styleA;
        for (int column : {2, 3})
            if (CeElement* cell = GetCell(r, column)) cell->style = &styleB;
    }
    SetListener(this);
}

void ChartLegendGrid::Layout(bool) {
    if (!model) return;
    // extra is the number of buckets that do not fit. With 10 buckets and 6 rows it is 4, so the
    // range is 0 to 4 with a page of 1: the top record can be 0 to 4, and the last position shows
    // buckets 4 to 9.
    const int extra = model->GetBucketCount() - rows;
    if (vScrollBar && vScrollBar->GetHandle()) {
        HWND bar = vScrollBar->GetHandle();
        if (extra >= 1) {
            const LONG s = g_DisplayState.displayScale;
            // The bar is reparented into the owner panel's window so it appears beside the grid.
            if (owner) SetParent(bar, owner->GetHandle());
            MoveWindow(bar, bounds.right - 12 * s, bounds.top, 12 * s, bounds.Height(), TRUE);
            ShowWindow(bar, SW_SHOW);
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = extra;
            info.nPage = 1;
            info.nPos = 0;
            vScrollBar->SetScrollInfo(info, true);
        } else {
            ShowWindow(bar, SW_HIDE);
        }
    }
    FillRows();
}

CeString ChartLegendGrid::Number(double value) const {
    CeString text;
    text.Format(L"%.2f", value);
    // Two decimals first, for example 0.5 becomes "0.50", then the owner's number format if one is
    // set.
    return formatNumber ? formatNumber(text) : text;
}

void ChartLegendGrid::FillRows() {
    // Until ResetCellRects has made a swatch for every row and there are four columns, there is
    // nothing to fill.
    if (columns < 4 || static_cast<int>(swatches_.size()) < rows) return;  // not sized yet
    for (int r = 0; r < rows; ++r) {
        const ChartBucket* bucket = model ? model->GetBucket(topRecord + r) : nullptr;
        // A bucket without a record cannot be named, so its row is treated as empty.
        const bool shown = bucket && bucket->record;
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(r, column);
            cell->enabled = shown;
            if (!shown) cell->text.Empty();
        }
        if (!shown) continue;
        GetCell(r, 0)->text.Empty();
        GetCell(r, 1)->text = BucketName(*bucket);
        // Only buckets marked listed show an amount. Only counted ones get a percentage: a share
        // of 0.25 shows as "25.00"; any other bucket shows the not-available text.
        if (bucket->flags & kBucketListed) {
            GetCell(r, 2)->value = bucket->value;
            GetCell(r, 2)->text = Number(bucket->value);
        }
        if (bucket->flags & kBucketCounted) {
            GetCell(r, 3)->value = 100 * bucket->share;
            GetCell(r, 3)->text = Number(100 * bucket->share);
        } else {
            GetCell(r, 3)->text = LoadLocalizedString(kTextNotAvailable);
        }
    }
    for (int r = 0; r < rows; ++r) {
        // Every row is coloured first; empty rows then have background and border set to the fill
        // colour, so their swatch vanishes into the cell.
        StyleRow(r);
        const ChartBucket* bucket = model ? model->GetBucket(topRecord + r) : nullptr;
        if (!bucket || !bucket->record) {
            CeTextStyle& swatch = swatches_[static_cast<size_t>(r)];
            swatch.backgroundColor = swatch.borderColor = swatch.fillColor;
        }
    }
}

void ChartLegendGrid::StyleRow(int row) {
    // Rows without a swatch style are ignored.
    if (row < 0 || row >= static_cast<int>(swatches_.size())) return;
    CeTextStyle& swatch = swatches_[static_cast<size_t>(row)];
    swatch.backgroundColor = swatch.borderColor = GetChartColour(topRecord + row, 64);
}

bool ChartLegendGrid::OnPenDown(WPARAM, int, int, CeElement*) { return true; }

bool ChartLegendGrid::OnPenUp(WPARAM, int, int, CeElement*, int) { return true; }
