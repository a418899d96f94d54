// The axis chart: its value scale, the values each chart kind draws, and the chart as drawn on
// the headless screen at both sizes, checked at the pixels the layout arithmetic fixes.
#include "chart_fixture.h"
#include "framework_fixture.h"

#include "screens/reports/AxisChartPanel.h"
#include "screens/reports/ChartModel.h"

#include <context/DisplayState.h>

#include <platform/paint.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace chart_test;
using namespace framework_test;
using platform::test::PixelAt;

namespace {

struct Scale {
    double bottom, top, step;
    int steps;
};

// A chart of 240 wide laid out at scale 1: the value column runs from y 38 to 158.
void LayOut(AxisChartPanel& panel) {
    g_DisplayState.displayScale = 1;  // whatever scale an earlier test left
    panel.SetBounds(CeRect(0, 16, 224, 175));
}

void ExpectScale(const AxisChartPanel& panel, const Scale& expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(panel.axisBottom, expected.bottom) << what;
    EXPECT_DOUBLE_EQ(panel.axisTop, expected.top) << what;
    EXPECT_DOUBLE_EQ(panel.valueStep, expected.step) << what;
    EXPECT_EQ(panel.stepCount, expected.steps) << what;
}

// The buckets every kind is drawn from: the opening bucket, three periods and a last period
// that is aggregated but never drawn; (positive, negative) sums.
const std::pair<double, double> kSums[] = {{40, -10}, {20, -60}, {50, -10}, {10, -5}, {999, -999}};

void FillModel(ChartModel& model) {
    model.Reset();
    for (auto [positive, negative] : kSums) {
        ChartBucket bucket;
        bucket.positiveSum = positive;
        bucket.negativeSum = negative;
        bucket.value = positive + negative;
        bucket.count = 1;
        model.AddBucket(bucket);
        TransactionFilter filter;
        filter.dateFrom = 1000 + 168 * static_cast<DWORD>(model.GetFilterCount());
        model.AddFilter(filter);
    }
}

// What each kind draws for periods 1 to 3 (by hand from kSums: running sums start at the
// opening bucket for kinds 1 and 2, at zero for the others) and the scale that follows.
struct KindCase {
    LONG kind;
    std::vector<double> drawn;  // single series: value; two series: the bars are the sums
    Scale scale;
};
const KindCase kKinds[] = {
    {kChartNetWorth, {-10, 30, 35}, {-10, 40, 10, 5}},
    {kChartAccountBalance, {-10, 30, 35}, {-10, 40, 10, 5}},
    {kChartIncomeVsExpenseTrend, {-40, 0, 5}, {-80, 80, 10, 16}},
    {kChartIncomeVsExpense, {-40, 40, 5}, {-60, 50, 10, 11}},
    {kChartIncomeTrend, {20, 70, 80}, {0, 80, 10, 8}},
    {kChartExpenseTrend, {-60, -70, -75}, {-80, 0, 10, 8}},
    {kChartIncomeActivities, {20, 50, 10}, {0, 50, 10, 5}},
    {kChartExpenseActivities, {-60, -10, -5}, {-60, 0, 10, 6}},
};

// The two-series bars of kind 3 (running) and 4, (positive, negative) per period.
std::vector<std::pair<double, double>> TwoSeriesBars(LONG kind) {
    if (kind == kChartIncomeVsExpenseTrend) return {{20, -60}, {70, -70}, {80, -75}};
    return {{20, -60}, {50, -10}, {10, -5}};
}

bool TwoSeries(LONG kind) { return kind == kChartIncomeVsExpenseTrend || kind == kChartIncomeVsExpense; }
bool DrawsLine(LONG kind) { return kind != kChartIncomeVsExpense && kind != kChartIncomeActivities && kind != kChartExpenseActivities; }

}  // namespace


TEST(AxisChartScaleTest, TheScaleFollowsTheLargestMagnitudeAndNeverRoundsToNothing) {
    struct Case {
        const char* what;
        double minimum, maximum;
        Scale scale;
    };
    const Case cases[] = {
        {"all zero", 0, 0, {-1, 1, 1, 2}},
        {"-250 to 1200", -250, 1200, {-1000, 2000, 1000, 3}},
        {"0 to 150", 0, 150, {0, 200, 100, 2}},
        {"0 to 90", 0, 90, {0, 90, 10, 9}},
        {"0 to 1: fewer than two steps take a tenth", 0, 1, {0, 1, 0.1, 10}},
        {"0.02 to 0.3: a step below 1", 0.02, 0.3, {0, 0.3, 0.1, 3}},
        {"-0.05 to -0.01", -0.05, -0.01, {-0.05, 0, 0.01, 5}},
        {"0.002 to 0.004: never below a cent", 0.002, 0.004, {0, 0.01, 0.01, 1}},
    };
    for (const Case& c : cases) {
        AxisChartPanel panel;
        LayOut(panel);
        panel.minimum = c.minimum;
        panel.maximum = c.maximum;
        panel.SetKind(kChartNetWorth);  // no model: the scale alone
        ExpectScale(panel, c.scale, c.what);
    }

    AxisChartPanel zero;
    LayOut(zero);
    zero.SetKind(kChartNetWorth);
    EXPECT_EQ(zero.originY, 158 - 60) << "all zero: the zero line in the middle of the column";
    AxisChartPanel positive;
    LayOut(positive);
    positive.maximum = 150;
    positive.SetKind(kChartNetWorth);
    EXPECT_EQ(positive.originY, 158) << "nothing below 0: the zero line at the column bottom";
    AxisChartPanel small;
    LayOut(small);
    small.minimum = -0.05;
    small.maximum = -0.01;
    small.SetKind(kChartNetWorth);
    EXPECT_EQ(small.originY, 158 - 5 * 24) << "five ticks of 24 pixels above the bottom: the column top";
}

TEST(AxisChartScaleTest, EachKindDrawsItsSeriesAndScalesOverEveryDrawnPeriod) {
    for (const KindCase& c : kKinds) {
        ChartModel model(64);
        FillModel(model);
        AxisChartPanel panel;
        LayOut(panel);
        panel.model = &model;
        panel.SetKind(c.kind);
        const std::string what = "kind " + std::to_string(c.kind);
        for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(model.GetBucket(i)->value, c.drawn[i - 1]) << what << " period " << i;
        EXPECT_DOUBLE_EQ(model.GetBucket(4)->value, 0) << what << ": the last bucket is not drawn";
        ExpectScale(panel, c.scale, what);
    }
}

class AxisChartPanelTest : public FrameworkTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UseScale(GetParam());
        s = GetParam();
        // As the bar chart screen lays it out: the chart under a 16-unit title, its layout
        // rectangle less 8 units on the right.
        chart.bounds.Set(0, 16 * s, g_WorkAreaWidth - 8 * s, g_WorkAreaHeight - 113 * s);
        chart.textRect = chart.bounds;
        chart.textRect.InflateRect(-s, -s, -s, -s);
        chart.frameRect = chart.bounds;
        chart.style = &style;
        style.backgroundColor = style.fillColor = 0xD0FFFF;
        style.fillBounds = 1;
        chart.model = &model;
        chart.currencyId = kUsd;
        chart.formatDate = [](DWORD hours) {
            CeString text;
            text.Format(L"d%u", static_cast<unsigned>(hours));
            return text;
        };
        x0 = 4 * s;
        y0 = WorkTop() + 21 * s;
        panel = MakePanel(RECT{x0, y0, x0 + chart.bounds.right, y0 + chart.bounds.bottom});
        panel->AddElement(&chart);
    }

    // Lays the chart out, builds the kind from the fixture's buckets and paints it.
    void Show(LONG kind) {
        CeRect layout = chart.bounds;
        layout.right -= 8 * s;
        chart.SetBounds(layout);
        FillModel(model);
        chart.SetKind(kind);
        platform::test::ClearDrawnTexts();
        InvalidateRect(panel->GetHandle(), nullptr, TRUE);
        Pump();
    }

    // The layout of the chart by hand: the value column and the scale's pixels.
    LONG ColumnTop() const { return chart.bounds.top + 12 * s + 5 * s + 5 * s; }
    LONG ColumnBottom() const { return chart.bounds.bottom - 5 * s - 12 * s; }
    LONG OriginX() const { return 5 * s + 19 * s; }
    LONG OriginY(const Scale& scale) const {
        const double ppu = (ColumnBottom() - ColumnTop()) / (scale.top - scale.bottom);
        const LONG tick = static_cast<LONG>(scale.step * ppu);
        return ColumnBottom() - tick * std::lround(-scale.bottom / scale.step);
    }
    LONG Y(const Scale& scale, double v) const {
        const double ppu = (ColumnBottom() - ColumnTop()) / (scale.top - scale.bottom);
        return std::clamp(OriginY(scale) - static_cast<LONG>(v * ppu), ColumnTop(), ColumnBottom());
    }
    LONG BarLeft(int i) const { return OriginX() + 14 * s * i; }
    // A pixel in element coordinates.
    COLORREF At(LONG x, LONG y) const { return PixelAt(x0 + x, y0 + y); }

    // A bar from the zero line to v: the edge away from the zero line at the value's height,
    // green above and red below; on the floor (unless a bar above the line stands there too)
    // the front of a green bar, or the red cap of a bar below the line.
    void ExpectBar(const Scale& scale, int i, double v, const std::string& what, bool floorShows = true) {
        const LONG left = BarLeft(i), y = Y(scale, v), origin = OriginY(scale);
        if (std::abs(y - origin) < 3 * s) return;  // too short to look into
        EXPECT_EQ(At(left + s, y), 0x808080u) << what << ": the bar's edge at its value";
        if (v >= 0) {
            EXPECT_EQ(At(left + s, y + s), 0x00FF00u) << what << ": green just under the top edge";
            EXPECT_EQ(At(left + 6 * s, origin - 2 * s), 0x00FF00u) << what;
        } else {
            EXPECT_EQ(At(left + s, y - s), 0x0000FFu) << what << ": red just above the bottom edge";
            if (floorShows) {
                EXPECT_EQ(At(left + 6 * s, origin - 2 * s), 0x0000FFu) << what << ": the cap on the floor";
            }
        }
    }

    int s = 1;
    LONG x0 = 0, y0 = 0;
    CeElementPanel* panel = nullptr;
    CeTextStyle style;
    ChartData data;
    ChartModel model{64};
    AxisChartPanel chart;
};


TEST_P(AxisChartPanelTest, FifteenBarsFitAndEveryKindDrawsItsBarsLineCaptionAndLabels) {
    for (const KindCase& c : kKinds) {
        Show(c.kind);
        const std::string what = "kind " + std::to_string(c.kind) + " at scale " + std::to_string(s);
        EXPECT_EQ(chart.barCount, 15) << what;
        ASSERT_EQ(chart.originY, OriginY(c.scale)) << what;
        for (int i = 1; i <= 3; ++i) {
            if (TwoSeries(c.kind)) {
                auto [positive, negative] = TwoSeriesBars(c.kind)[i - 1];
                ExpectBar(c.scale, i, negative, what + " expense bar " + std::to_string(i), positive <= 0);
                if (positive > 0) ExpectBar(c.scale, i, positive, what + " income bar " + std::to_string(i));
            } else {
                ExpectBar(c.scale, i, c.drawn[i - 1], what + " bar " + std::to_string(i));
            }
            const COLORREF marker = At(BarLeft(i) + 4 * s, Y(c.scale, c.drawn[i - 1]));
            if (DrawsLine(c.kind)) {
                EXPECT_EQ(marker, 0xFF0000u) << what << ": the line's marker " << i;
            } else {
                EXPECT_NE(marker, 0xFF0000u) << what << ": no line";
            }
        }
        const auto caption = platform::test::FindDrawnText(L"Value Scale = 10 USD");
        ASSERT_TRUE(caption) << what;
        EXPECT_EQ(caption->color, 0xFF0000u);
        const auto date = platform::test::FindDrawnText(L"d1168");  // filter 1's start
        ASSERT_TRUE(date) << what;
        EXPECT_EQ(date->rect.left, x0 + BarLeft(1)) << what;
        EXPECT_FALSE(platform::test::FindDrawnText(L"d1336")) << what << ": only every third period is labelled";

        // The value labels count steps from the axis bottom; over ten steps every second one.
        const RECT labels{x0, y0 + ColumnTop() - 4 * s, x0 + OriginX(), y0 + ColumnBottom() + 4 * s};
        std::vector<std::wstring> expected;
        const long first = std::lround(c.scale.bottom / c.scale.step);
        for (int i = 0; i <= c.scale.steps; ++i)
            if (c.scale.steps <= 10 || i % 2 == 0) expected.push_back(std::to_wstring(first + i));
        EXPECT_EQ(platform::test::TextsIn(labels), expected) << what;
        const auto below = platform::test::FindDrawnText(std::to_wstring(first));
        ASSERT_TRUE(below) << what;
        EXPECT_EQ(below->color, first < 0 ? 0x0000FFu : 0u) << what << ": labels below 0 are red";
    }
}

TEST_P(AxisChartPanelTest, ASmallStepIsWrittenWithItsDecimalsBesideTheHomeCurrencyWhenTheChosenOneIsGone) {
    Show(kChartIncomeActivities);
    for (int i = 0; i < model.GetBucketCount(); ++i) {
        ChartBucket& b = *model.GetBucket(i);
        const double sums[] = {0, 0.3, 0.02, 0.1, 0};
        b.positiveSum = sums[i];
        b.negativeSum = 0;
    }
    chart.SetKind(kChartIncomeActivities);
    chart.currencyId = 999;  // deleted since it was chosen: the home currency's code stands
    platform::test::ClearDrawnTexts();
    InvalidateRect(panel->GetHandle(), nullptr, TRUE);
    Pump();
    EXPECT_TRUE(platform::test::FindDrawnText(L"Value Scale = 0.1 USD"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"3")) << "0.3 is three steps of 0.1";
    EXPECT_EQ(chart.originY, chart.valueColumn.bottom);
    EXPECT_FALSE(platform::test::FindDrawnText(L"4"));
}

TEST_P(AxisChartPanelTest, AFullRowOfBarsLabelsEveryThirdPeriodThatFitsTheDateRow) {
    Show(kChartIncomeActivities);
    // The screen's model for 15 bars: the opening bucket and 14 periods, the last not drawn.
    model.Reset();
    for (int i = 0; i < chart.barCount; ++i) {
        ChartBucket bucket;
        bucket.positiveSum = bucket.value = 10;
        model.AddBucket(bucket);
        TransactionFilter filter;
        filter.dateFrom = 1000 + 168 * static_cast<DWORD>(i);
        model.AddFilter(filter);
    }
    chart.SetKind(kChartIncomeActivities);
    platform::test::ClearDrawnTexts();
    InvalidateRect(panel->GetHandle(), nullptr, TRUE);
    Pump();
    const RECT dates{x0 + OriginX(), y0 + chart.dateRow.top, x0 + chart.bounds.right, y0 + chart.bounds.bottom};
    // Periods 1, 4, 7 and 10; period 13's label would run past the row's right edge.
    EXPECT_EQ(platform::test::TextsIn(dates), (std::vector<std::wstring>{L"d1168", L"d1672", L"d2176", L"d2680"}));
    for (int i = 1; i <= 13; ++i) {
        // Every drawn period has its bar, up to the last one but one.
        EXPECT_EQ(At(BarLeft(i) + s, chart.originY - 2 * s), 0x00FF00u) << "period " << i;
    }
    EXPECT_NE(At(BarLeft(14) + s, chart.originY - 2 * s), 0x00FF00u) << "the last bucket is not drawn";
}

INSTANTIATE_TEST_SUITE_P(BothScreens, AxisChartPanelTest, ::testing::Values(1, 2));
