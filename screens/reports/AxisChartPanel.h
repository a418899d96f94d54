// AxisChartPanel: the bar and line charts of the bar chart screen, drawn straight from its
// ChartModel. The model holds an opening bucket (everything before the first period), then one
// bucket and one filter per period; the chart draws buckets 1 to count - 2 as red and green 3D
// bars over a 3D floor at the zero line, optionally with a blue line, under a value axis with
// an automatic scale, a "Value Scale = " caption and a date label under every third bar.
#pragma once

#include "screens/reports/ChartPanel.h"

#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

class ChartModel;

// The chart kinds (the bar chart screen's menu ids).
enum AxisChartKind : LONG {
    kChartNetWorth = 1,
    kChartAccountBalance = 2,
    kChartIncomeVsExpenseTrend = 3,
    kChartIncomeVsExpense = 4,
    kChartIncomeTrend = 5,
    kChartExpenseTrend = 6,
    kChartIncomeActivities = 7,
    kChartExpenseActivities = 8,
};

class AxisChartPanel : public ChartPanel {
public:
    // Makes the brushes and pens the chart is drawn with.
    AxisChartPanel();
    ~AxisChartPanel() override;

    // Lays the chart out in `rect`: title strip, plot area, value-label column, date-label row,
    // and how many bars fit (barCount; the screen builds barCount - 1 periods).
    void SetBounds(const CeRect& rect);
    // Rewrites the values of the model's buckets for the kind (running sums, the series drawn)
    // and computes the value scale. With fewer than two buckets the buckets stay as they are
    // and the scale comes from the minimum and maximum as they stand.
    void SetKind(LONG chartKind);
    // The element (background, frame, text), then the chart.
    void Draw(HDC dc, int state) override;
    void DrawChart(HDC dc);

    // The screen y of a value, clamped into the value-label column.
    LONG ValueY(double value) const;
    // The left edge of bucket i's bar.
    LONG BarLeft(int i) const { return originX + 2 * barWidth * i; }

    // The value scale: axis from axisBottom to axisTop in steps of valueStep (stepCount of them).
    double axisTop = 0.0;
    double axisBottom = 0.0;
    double valueStep = 1.0;
    double pixelsPerUnit = 1.0;
    int stepCount = 0;
    CEOID currencyId = 0;      // whose code the caption shows
    ChartModel* model = nullptr;  // borrowed from the screen
    LONG kind = kChartNetWorth;
    int barCount = 0;
    LONG originX = 0;
    LONG originY = 0;
    CeRect plotArea;
    CeRect titleStrip;
    CeRect dateRow;
    CeRect valueColumn;
    // The short date of the date labels (hours since 1900): the application context's, which
    // the owner sets; without it the labels stay empty.
    CeString (*formatDate)(DWORD hours) = nullptr;

private:
    // The scale from minimum and maximum.
    void ComputeScale();
    // Draws a polygon of the five floor points.
    void DrawFloor(HDC dc, const POINT* floor);
    // The caption's text: "Value Scale = ", the step, a blank and the currency code.
    CeString Caption() const;

    POINT zeroFloor_[5] = {};
    POINT bottomFloor_[5] = {};
    HBRUSH lightGreyBrush_;
    HBRUSH redBrush_;
    HBRUSH greenBrush_;
    HBRUSH blueBrush_;
    HPEN blackPen_;
    HPEN lightGreyPen_;
    HPEN greyPen_;
    HPEN bluePen_;
};
