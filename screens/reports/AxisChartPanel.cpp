/*
 * Draws a bar chart over the chart model's buckets, with a line through the values for the
 * running-total kinds. SetBounds splits the rectangle into title strip, plot area, value column
 * and date row. SetKind rewrites the bucket values in place for the chosen kind, collects sum,
 * minimum and maximum, and calls ComputeScale, which picks a power-of-ten step, the axis ends, the
 * pixel scale and the zero line. DrawChart reads all of these, so SetBounds must come before
 * SetKind. Bucket 0 holds opening values; only buckets 1 to count − 2 are plotted.
 */
#include "screens/reports/AxisChartPanel.h"

#include "screens/reports/ChartModel.h"

#include <data/CurrencyTable.h>

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/DrawingRoutines.h>

#include <platform/gdi.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
// A COLORREF is 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
// The smallest value step: a cent.
constexpr double kSmallestStep = 0.01;

// For these kinds each plotted bucket shows the total so far instead of the period's own amount.
bool KeepsRunningSums(LONG kind) {
    return kind == kChartNetWorth || kind == kChartAccountBalance || kind == kChartIncomeVsExpenseTrend ||
           kind == kChartIncomeTrend || kind == kChartExpenseTrend;
}

bool DrawsLine(LONG kind) { return KeepsRunningSums(kind); }

// These kinds draw income and expense as a green and a red bar for each period.
bool TwoSeries(LONG kind) { return kind == kChartIncomeVsExpenseTrend || kind == kChartIncomeVsExpense; }

// What a division of a value by the step may be off a whole number of steps by.
constexpr double kSlack = 1e-9;

}  // namespace

// The brushes and pens are created once here and deleted in the destructor.
AxisChartPanel::AxisChartPanel()
    : lightGreyBrush_(CreateSolidBrush(kLightGrey)),
      redBrush_(CreateSolidBrush(kRed)),
      greenBrush_(CreateSolidBrush(kGreen)),
      blueBrush_(CreateSolidBrush(kBlue)),
      blackPen_(CreatePen(PS_SOLID, 1, 0)),
      lightGreyPen_(CreatePen(PS_SOLID, 1, kLightGrey)),
      greyPen_(CreatePen(PS_SOLID, 1, kGrey)),
      bluePen_(CreatePen(PS_SOLID, 1, kBlue)) {}

AxisChartPanel::~AxisChartPanel() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(lightGreyBrush_), static_cast<HGDIOBJ>(redBrush_),
                           static_cast<HGDIOBJ>(greenBrush_), static_cast<HGDIOBJ>(blueBrush_),
                           static_cast<HGDIOBJ>(blackPen_), static_cast<HGDIOBJ>(lightGreyPen_),
                           static_cast<HGDIOBJ>(greyPen_), static_cast<HGDIOBJ>(bluePen_)})
        DeleteObject(object);
}

void AxisChartPanel::SetBounds(const CeRect& r) {
    const LONG s = LayoutScale();
    // Each bar takes its width plus an equal gap, so a 230-pixel plot area at scale 1 gives 230 /
    // 14 = 16 bar slots.
    barWidth = 7 * s;
    extents = r;
    titleStrip.Set(r.left, r.top, r.right, r.top + 12 * s);
    plotArea.Set(r.left, r.top + 12 * s, r.right, r.bottom);
    plotArea.InflateRect(-5 * s, -5 * s, -5 * s, -5 * s);
    // The value column is 19s wide, starts 5s below the plot top and ends 12s above the plot
    // bottom, where the date row begins.
    valueColumn.Set(plotArea.left, plotArea.top + 5 * s, plotArea.left + 19 * s, plotArea.bottom - 12 * s);
    dateRow.Set(plotArea.left + 12 * s, plotArea.bottom - 12 * s, plotArea.right - 5 * s, plotArea.bottom);
    barCount = std::max<LONG>(0, plotArea.Width() / (2 * barWidth));
}

void AxisChartPanel::SetKind(LONG chartKind) {
    kind = chartKind;
    // With fewer than three buckets, sum, minimum and maximum keep the values they had, and only
    // ComputeScale runs.
    const int count = model ? model->GetBucketCount() : 0;
    if (count > 1) {
        const ChartBucket& opening = *model->GetBucket(0);
        // Net worth and account balance start from the opening bucket. For example, opening 100
        // and periods +20 and −5 become 120 and 115. The other running kinds start from 0.
        const bool fromOpening = kind == kChartNetWorth || kind == kChartAccountBalance;
        double runningValue = fromOpening ? opening.value : 0.0;
        double runningPositive = fromOpening ? opening.positiveSum : 0.0;
        double runningNegative = fromOpening ? opening.negativeSum : 0.0;
        const bool running = KeepsRunningSums(kind);
        if (!TwoSeries(kind)) {
            // Income kinds plot positive sums and expense kinds negative sums. The activities
            // kinds take each period as it is; the trend kinds accumulate it.
            if (kind == kChartIncomeTrend || kind == kChartIncomeActivities) runningValue = runningPositive;
            if (kind == kChartExpenseTrend || kind == kChartExpenseActivities) runningValue = runningNegative;
            for (int i = 1; i <= count - 2; ++i) {
                ChartBucket& b = *model->GetBucket(i);
                double v = b.value;
                if (kind == kChartIncomeTrend || kind == kChartIncomeActivities) v = b.positiveSum;
                if (kind == kChartExpenseTrend || kind == kChartExpenseActivities) v = b.negativeSum;
                if (running) v = runningValue += v;
                b.value = v;
            }
        } else if (kind == kChartIncomeVsExpenseTrend) {
            for (int i = 1; i <= count - 2; ++i) {
                ChartBucket& b = *model->GetBucket(i);
                b.value = runningValue += b.value;
                b.positiveSum = runningPositive += b.positiveSum;
                b.negativeSum = runningNegative += b.negativeSum;
            }
        }
        if (count > 2) {
            const ChartBucket& first = *model->GetBucket(1);
            sum = first.value;
            if (TwoSeries(kind)) {
                // Both bars of the first period count, as those of every later one do.
                maximum = std::max(0.0, first.positiveSum);
                minimum = std::min(0.0, first.negativeSum);
            } else {
                // A single series starts both bounds at the first value; the axis ends still take
                // in 0 in ComputeScale.
                maximum = minimum = first.value;
            }
            for (int i = 2; i <= count - 2; ++i) {
                const ChartBucket& b = *model->GetBucket(i);
                sum += b.value;
                // Two series bound the axis by the green (positive) and red (negative) bar
                // heights.
                maximum = std::max(maximum, TwoSeries(kind) ? b.positiveSum : b.value);
                minimum = std::min(minimum, TwoSeries(kind) ? b.negativeSum : b.value);
            }
        }
    }
    ComputeScale();
}

void AxisChartPanel::ComputeScale() {
    // All-zero data is given the range −1 to 1, so the logarithms and the scale below are defined.
    if (minimum == 0.0 && maximum == 0.0) {
        minimum = -1.0;
        maximum = 1.0;
    }
    // A zero bound counts as exponent 0. With minimum 0 and maximum 0.5, e is 0 and the step
    // starts at 1, not 0.1.
    const double a = minimum != 0.0 ? std::log10(std::fabs(minimum)) : 0.0;
    const double b = maximum != 0.0 ? std::log10(std::fabs(maximum)) : 0.0;
    // For example, minimum −230 and maximum 1800 give logarithms 2.36 and 3.26, so e = 3 and the
    // step is 1000.
    const double e = std::floor(a > b ? a : b);
    // Whole powers of ten from 1 on; below 1 the power itself, down to a cent.
    valueStep = e >= 0 ? std::floor(std::pow(10.0, e) + 0.5) : std::max(kSmallestStep, std::pow(10.0, e));
    // The ends are rounded outward to whole steps and always include 0; kSlack keeps an exact
    // multiple from gaining a step. −230 and 1800 with step 1000 give −1000 and 2000.
    axisBottom = std::min(0.0, std::floor(minimum / valueStep + kSlack) * valueStep);
    axisTop = std::max(0.0, std::ceil(maximum / valueStep - kSlack) * valueStep);
    stepCount = 0;
    if (axisTop != axisBottom) {
        // Fewer than two steps tenth the step: maximum 1000 and minimum 0 give one step of 1000,
        // so the step becomes 100 and there are ten steps.
        if ((axisTop - axisBottom) / valueStep < 2) valueStep = std::max(kSmallestStep, valueStep / 10);
        stepCount = static_cast<int>((axisTop - axisBottom) / valueStep + 0.5);
    }
    originX = valueColumn.right;
    // A flat axis puts the zero line in the middle of the column at one pixel per unit.
    if (axisTop == axisBottom) {
        pixelsPerUnit = 1.0;
        originY = valueColumn.top + valueColumn.Height() / 2;
    } else {
        pixelsPerUnit = valueColumn.Height() / (axisTop - axisBottom);
        const LONG tick = static_cast<LONG>(valueStep * pixelsPerUnit);
        // The zero line lies a whole number of ticks above the axis bottom.
        originY = valueColumn.bottom - tick * std::lround(-axisBottom / valueStep);
    }
    const LONG s = LayoutScale();
    // The zero floor is a parallelogram along the zero line, slanted 5s up and to the right, whose
    // fifth point closes it. The bottom floor is the same shape moved down to the column bottom.
    zeroFloor_[0] = POINT{originX, originY};
    zeroFloor_[1] = POINT{originX + 5 * s, originY - 5 * s};
    zeroFloor_[2] = POINT{plotArea.right, originY - 5 * s};
    zeroFloor_[3] = POINT{plotArea.right - 5 * s, originY};
    zeroFloor_[4] = POINT{originX, originY};
    for (int i = 0; i < 5; ++i) bottomFloor_[i] = POINT{zeroFloor_[i].x, zeroFloor_[i].y + valueColumn.bottom - originY};
}

LONG AxisChartPanel::ValueY(double value) const {
    // Values beyond the axis ends are drawn at the column's edge.
    const LONG y = originY - static_cast<LONG>(value * pixelsPerUnit);
    return std::clamp(y, valueColumn.top, valueColumn.bottom);
}

void AxisChartPanel::Draw(HDC dc, int state) {
    if (!visible) return;
    CeElement::Draw(dc, state);
    DrawChart(dc);
}

void AxisChartPanel::DrawFloor(HDC dc, const POINT* floor) {
    // The brush is restored afterwards; the pen already selected in the dc draws the outline.
    HGDIOBJ previous = SelectObject(dc, lightGreyBrush_);
    Polygon(dc, floor, 5);
    SelectObject(dc, previous);
}

CeString AxisChartPanel::Caption() const {
    CeString step;
    // A step below 1 shows one decimal from 0.1 (kSlack lets a computed 0.0999… count as 0.1) and
    // two decimals below that.
    if (valueStep >= 1)
        step.Format(L"%d", static_cast<int>(valueStep));
    else
        step.Format(valueStep >= 0.1 - kSlack ? L"%.1f" : L"%.2f", valueStep);
    CeString caption = LoadLocalizedString(kTextValueScale);
    caption += step;
    caption += L" ";
    if (const CurrencyRecord* currency = ChartModel::FindChartCurrency(currencyId)) caption += currency->code;
    return caption;
}

void AxisChartPanel::DrawChart(HDC dc) {
    const LONG s = LayoutScale();
    // RestoreDC at the end returns the pen, brush, font, text colour and background mode to what
    // the caller had.
    const int saved = SaveDC(dc);
    SelectObject(dc, blackPen_);
    SelectObject(dc, lightGreyBrush_);
    if (HFONT font = g_AppContext.GetFontSet().GetFont(0)) SelectObject(dc, font);

    // The value axis and the floor under the plot.
    DrawLine(dc, valueColumn.right, valueColumn.top, valueColumn.right, valueColumn.bottom);
    SelectObject(dc, greyPen_);
    DrawFloor(dc, bottomFloor_);
    SelectObject(dc, lightGreyPen_);
    DrawLine(dc, valueColumn.right, valueColumn.top, valueColumn.right + 5 * s, valueColumn.top - 5 * s);
    DrawLine(dc, originX + 5 * s, valueColumn.top - 4 * s, originX + 5 * s, valueColumn.bottom - 5 * s);
    SelectObject(dc, greyPen_);
    const LONG floorY = bottomFloor_[0].y;
    // barCount − 2 small ticks under the floor, one per bar pitch, counted from the floor's left
    // corner.
    for (int i = 0, x = bottomFloor_[0].x; i < barCount - 2; ++i) {
        x += 2 * barWidth;
        DrawLine(dc, x, floorY, x, floorY + 3 * s);
    }

    // Caption.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlue);
    const CeString caption = Caption();
    RECT captionBox{valueColumn.right, titleStrip.top, valueColumn.right + 120 * s, titleStrip.bottom};
    DrawTextW(dc, caption.GetText(), -1, &captionBox, DT_SINGLELINE | DT_VCENTER | DT_LEFT);

    // Value labels and ticks, then the grid, each at a whole number of ticks above the bottom.
    const LONG tick = static_cast<LONG>(valueStep * pixelsPerUnit);
    // Labels are step numbers, not values: step 1000 with bottom −1000 gives −1, 0, 1 and 2, and
    // the caption says what one step is worth. Negative labels are drawn in red.
    const long bottomIndex = std::lround(axisBottom / valueStep);
    SelectObject(dc, blackPen_);
    for (int i = 0; i <= stepCount; ++i) {
        const LONG y = valueColumn.bottom - i * tick;
        DrawLine(dc, valueColumn.right - 3 * s, y, valueColumn.right, y);
        // Above ten steps only every other label is written; every tick is still drawn.
        if (stepCount > 10 && i % 2 == 1) continue;
        const long index = bottomIndex + i;
        CeString label;
        label.Format(L"%d", static_cast<int>(index));
        SetTextColor(dc, index >= 0 ? 0 : kRed);
        RECT box{valueColumn.left, y - 4 * s, valueColumn.right - 4 * s, y + 4 * s};
        DrawTextW(dc, label.GetText(), -1, &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    SelectObject(dc, lightGreyPen_);
    // Each grid line runs as a short slant from the axis, then level along the back of the plot to
    // its right edge.
    for (int i = 1; i <= stepCount; ++i) {
        const LONG y = valueColumn.bottom - i * tick;
        DrawLine(dc, valueColumn.right, y, valueColumn.right + 5 * s, y - 5 * s);
        DrawLine(dc, valueColumn.right + 5 * s, y - 5 * s, plotArea.right, y - 5 * s);
    }

    const int count = model ? model->GetBucketCount() : 0;
    for (int i = 1; i <= count - 2; ++i) {
        // Vertical guides stand at buckets 1, 4, 7 and so on, the same buckets that get date
        // labels.
        if (i % 3 != 1) continue;
        const LONG x = BarLeft(i) + 5 * s;
        DrawLine(dc, x, dateRow.top - 5 * s, x, dateRow.top - 5 * s - valueColumn.Height());
    }

    // Bars: those below the zero line, the zero floor over them with their caps on it, then
    // those above it.
    SelectObject(dc, greyPen_);
    // A bar spans from its value to the zero line in either direction.
    auto box = [&](int i, double v) {
        const LONG left = BarLeft(i), y = ValueY(v);
        Draw3DBox(dc, CeRect(left, std::min(y, originY), left + barWidth, std::max(y, originY)));
    };
    // The cap is a parallelogram on the zero line at the bar's foot, 7s wide like the bar, slanted
    // like the floor.
    auto cap = [&](int i) {
        const LONG x = BarLeft(i);
        const POINT points[4] = {
            {x, originY}, {x + 7 * s, originY}, {x + 12 * s, originY - 5 * s}, {x + 5 * s, originY - 5 * s}};
        Polygon(dc, points, 4);
    };
    const bool two = TwoSeries(kind);
    auto below = [&](const ChartBucket& b) { return two ? b.negativeSum : b.value; };
    auto above = [&](const ChartBucket& b) { return two ? b.positiveSum : b.value; };
    // In a single series a zero value counts as up and gets a zero-height green box; in two series
    // a bar is up only when its positive sum is above 0.
    auto isUp = [&](const ChartBucket& b) { return two ? b.positiveSum > 0 : b.value >= 0; };
    SelectObject(dc, redBrush_);
    for (int i = 1; i <= count - 2; ++i) {
        const ChartBucket& b = *model->GetBucket(i);
        // The bars below zero go first, so the zero floor drawn next covers their upper ends.
        if (two || b.value < 0) box(i, below(b));
    }
    DrawFloor(dc, zeroFloor_);
    SelectObject(dc, redBrush_);
    for (int i = 1; i <= count - 2; ++i)
        if (!isUp(*model->GetBucket(i))) cap(i);
    SelectObject(dc, greenBrush_);
    for (int i = 1; i <= count - 2; ++i) {
        const ChartBucket& b = *model->GetBucket(i);
        if (isUp(b)) box(i, above(b));
    }

    // The line through the values, with a marker at each.
    if (DrawsLine(kind)) {
        SelectObject(dc, bluePen_);
        SelectObject(dc, blueBrush_);
        auto marker = [&](POINT p) {
            SetPixel(dc, p.x, p.y, 0);
            Ellipse(dc, p.x - 2 * s, p.y - 2 * s, p.x + 2 * s, p.y + 2 * s);
        };
        POINT previous{};
        for (int i = 1; i <= count - 2; ++i) {
            // The line follows the value field; for the income-versus-expense trend that is the
            // running net, not either bar.
            const POINT p{BarLeft(i) + 4 * s, ValueY(model->GetBucket(i)->value)};
            marker(p);
            // From the second point on, the previous marker is drawn again and joined to the
            // current point.
            if (i >= 2) {
                marker(previous);
                DrawLine(dc, p.x, p.y, previous.x, previous.y);
            }
            previous = p;
        }
    }

    // Date labels under every third bar. A date is as wide as the font and the locale's form
    // make it, not as the bars: one that would touch the label before it, or run past the date
    // row, is left out (its tick stays), so that no two dates run together.
    SelectObject(dc, blackPen_);
    SetTextColor(dc, 0);
    bool drawnOne = false;
    LONG lastRight = 0;
    for (int i = 1; i <= count - 2; ++i) {
        if (i % 3 != 1) continue;
        // The label box spans six bar widths: three bar pitches, up to the next labelled bucket.
        RECT label{BarLeft(i), dateRow.top + 2 * s, BarLeft(i) + 6 * barWidth, dateRow.bottom + 2 * s};
        const TransactionFilter* filter = model->GetFilter(i);
        CeString date;
        // A bucket with no filter, or a panel with no date formatter, gets only its tick.
        if (filter && formatDate) date = formatDate(filter->dateFrom);
        SIZE size{};
        GetTextExtentPoint32W(dc, date.GetText(), date.GetLength(), &size);
        const LONG right = label.left + size.cx;
        const bool apart = !drawnOne || label.left > lastRight + 2 * s;
        if (!date.IsEmpty() && apart && right < dateRow.right) {
            RECT box = label;
            // The box is widened to the measured text, so a date longer than three pitches is not
            // clipped.
            box.right = std::max(label.right, right);
            DrawTextW(dc, date.GetText(), -1, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            lastRight = right;
            drawnOne = true;
        }
        // The tick is drawn under each labelled bucket whether or not its date was written.
        DrawLine(dc, label.left, label.top - 2 * s, label.left, label.top + 2 * s);
    }
    RestoreDC(dc, saved);
}
