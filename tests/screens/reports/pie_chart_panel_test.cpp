// The pie and its legend as the pie chart screen lays them out, drawn on the headless screen at
// both sizes: slices and side band at the pixels the ellipse arithmetic fixes, the legend's
// rows and swatches, its scroll bar, and the pies that have nothing to draw.
#include "chart_fixture.h"
#include "framework_fixture.h"

#include "screens/reports/ChartLegendGrid.h"
#include "screens/reports/ChartModel.h"
#include "screens/reports/PieChartPanel.h"

#include <context/DisplayState.h>

#include <framework/CeScrollBar.h>

#include <platform/controls.h>
#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <platform/window.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace chart_test;
using namespace framework_test;
using platform::test::PixelAt;

namespace {

constexpr COLORREF kPaleYellow = 0xD0FFFF;
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class PieChartPanelTest : public FrameworkTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UseScale(GetParam());
        s = GetParam();
        const LONG w = g_WorkAreaWidth, h = g_WorkAreaHeight;
        style.backgroundColor = style.fillColor = kPaleYellow;
        style.fillBounds = 1;
        style.textColor = 0xD0D0D0;
        style.alignment = kAlignCenter;
        // The portrait layout of the pie chart screen: the pie under a 16-unit title, the legend
        // under the pie with as many 12-unit rows as the height leaves.
        pie.bounds.Set(0, 16 * s, w - 8 * s, 102 * s);
        pie.frameRect = pie.bounds;
        pie.textRect = pie.bounds;
        pie.textRect.InflateRect(-s, -s, -s, -s);
        pie.style = &style;
        rows = (h - 226 * s) / (12 * s);
        legend.bounds.Set(0, 102 * s, w - 8 * s, rows * 12 * s + 123 * s);
        legend.frameRect = legend.bounds;
        legend.textRect = legend.bounds;
        legend.textRect.InflateRect(-s, -s, -s, -s);
        legend.style = &style;
        legend.SetGridSize(rows, 4, 1);
        for (int r = 0; r < rows; ++r) legend.SetRowHeight(r, 12 * s);
        const int widths[4] = {12, 110, 54, 42};
        for (int c = 0; c < 4; ++c) legend.SetColumnWidth(c, widths[c] * s);
        legend.ResetCellRects();
        // The numbers go through the owner's number format: here a decimal comma.
        legend.formatNumber = [](const CeString& text) {
            CeString shown(text);
            for (int i = 0; i < shown.GetLength(); ++i)
                if (shown.GetAt(i) == L'.') *shown.GetCharPtr(i) = L',';
            return shown;
        };
        x0 = 4 * s;
        y0 = WorkTop() + 21 * s;
        panel = MakePanel(RECT{x0, y0, x0 + pie.bounds.right, y0 + legend.bounds.bottom});
        panel->AddElement(&pie);
        panel->AddElement(&legend);
        ASSERT_TRUE(bar.Create(WS_CHILD | SBS_VERT, RECT{0, 0, 12 * s, 12 * s}, panel, 1));
        legend.vScrollBar = &bar;
    }

    // As the pie chart screen fills the pie: point k is the k-th counted bucket's value in the
    // k-th chart colour; then the extents, the frame less 8 units left and right and 4 on top.
    void ShowPie(const std::vector<double>& values, const std::vector<COLORREF>& colours = {}) {
        pie.SetPointCount(static_cast<int>(values.size()));
        for (size_t k = 0; k < values.size(); ++k) {
            pie.GetChild(static_cast<int>(k))->value = values[k];
            pie.GetChild(static_cast<int>(k))->style->textColor =
                k < colours.size() ? colours[k] : GetChartColour(static_cast<int>(k), 64);
        }
        CeRect extents = pie.frameRect;
        extents.InflateRect(-8 * s, -4 * s, -8 * s, 0);
        pie.SetBounds(extents);
        Paint();
    }
    void ShowLegend() {
        legend.model = &model;
        legend.Layout();
        Paint();
    }
    void Paint() {
        platform::test::ClearDrawnTexts();
        InvalidateRect(panel->GetHandle(), nullptr, TRUE);
        Pump();
    }

    // The pie's geometry by hand: radii half the extents' width, and half their height less
    // the 8-pixel band; the centre their left and top plus the radii.
    double A() const { return (pie.bounds.Width() - 16 * s) / 2; }
    double B() const { return (pie.bounds.bottom - (pie.bounds.top + 4 * s)) / 2 - 8; }
    double Cx() const { return 8 * s + A(); }
    double Cy() const { return pie.bounds.top + 4 * s + B(); }
    // The colour half-way out at `degrees` counter-clockwise from 3 o'clock.
    COLORREF HalfWayAt(double degrees) const {
        const double theta = degrees * std::numbers::pi / 180;
        return At(std::lround(Cx() + A() / 2 * std::cos(theta)), std::lround(Cy() - B() / 2 * std::sin(theta)));
    }
    // The colour in the middle of the side band below the point `dx` from the centre.
    COLORREF BandAt(double dx) const {
        const double y = Cy() + B() / A() * std::sqrt(A() * A() - dx * dx);
        return At(std::lround(Cx() + dx), std::lround(y) + 4);
    }
    COLORREF At(LONG x, LONG y) const { return PixelAt(x0 + x, y0 + y); }
    // The cell's centre on the screen.
    COLORREF SwatchAt(int row) const {
        const CeElement* cell = legend.GetCell(row, 0);
        return At((cell->bounds.left + cell->bounds.right) / 2, (cell->bounds.top + cell->bounds.bottom) / 2);
    }
    std::vector<std::wstring> RowTexts(int row) const {
        const CeElement* first = legend.GetCell(row, 0);
        const CeElement* last = legend.GetCell(row, 3);
        return platform::test::TextsIn(
            RECT{x0 + first->bounds.left, y0 + first->bounds.top, x0 + last->bounds.right, y0 + last->bounds.bottom});
    }
    // A bucket for a record of the chart fixture, with its sums.
    void AddBucket(LONG kind, CEOID key, double positive, double negative) {
        ChartBucket bucket;
        bucket.key = key;
        bucket.kind = kind;
        bucket.record = ChartData::Record(key);
        bucket.positiveSum = positive;
        bucket.negativeSum = negative;
        bucket.value = positive + negative;
        bucket.count = positive != 0 || negative != 0 ? 1 : 0;
        model.AddBucket(bucket);
    }

    int s = 1;
    int rows = 0;
    LONG x0 = 0, y0 = 0;
    CeElementPanel* panel = nullptr;
    CeScrollBar bar;
    CeTextStyle style;
    ChartData data;
    ChartModel model{64};
    PieChartPanel pie;
    ChartLegendGrid legend;
};

}  // namespace

TEST_P(PieChartPanelTest, ThreeQuartersAndAQuarterInTheTopFaceTheBandAndTheLegend) {
    ASSERT_EQ(rows, 7);
    // An expense pie by account: 75 in Checking, 20 EUR (25) in Euro Savings; and the same
    // as income. Either way slice 0 takes three quarters counter-clockwise from 3 o'clock to 6.
    for (double sign : {-1.0, 1.0}) {
        const std::string what = sign < 0 ? "expense" : "income";
        ChartData transactions;
        transactions.Add(kChecking, 75 * sign);
        transactions.Add(kEuroSavings, 20 * sign);
        model.Reset();
        model.AddFilter(TransactionFilter());
        AddBucket(kBucketAccount, kChecking, 0, 0);
        AddBucket(kBucketAccount, kEuroSavings, 0, 0);
        model.AggregateSlices(transactions.List(), transactions.Splits(), kUsd);
        model.ComputeShares(true, sign > 0, true);
        ASSERT_EQ(model.GetBucketCount(), 2) << what;
        ShowPie({model.GetBucket(0)->value, model.GetBucket(1)->value});
        ShowLegend();
        for (double degrees : {45.0, 135.0, 225.0, 269.0}) EXPECT_EQ(HalfWayAt(degrees), kRed) << what << " " << degrees;
        for (double degrees : {275.0, 315.0, 355.0}) EXPECT_EQ(HalfWayAt(degrees), kGreen) << what << " " << degrees;
        EXPECT_EQ(BandAt(-A() / 2), kRed) << what << ": the band left of 6 o'clock";
        EXPECT_EQ(BandAt(A() / 2), kGreen) << what << ": the band right of 6 o'clock";
        EXPECT_EQ(At(std::lround(Cx()), std::lround(Cy() + B()) + 8 + 3), kPaleYellow) << what << ": below the band";

        const std::wstring minus = sign < 0 ? L"-" : L"";
        EXPECT_EQ(RowTexts(0), (std::vector<std::wstring>{L"Checking", minus + L"75,00", L"75,00"})) << what;
        EXPECT_EQ(RowTexts(1), (std::vector<std::wstring>{L"Euro Savings", minus + L"25,00", L"25,00"}))
            << what;
        EXPECT_TRUE(RowTexts(2).empty()) << what;
        EXPECT_EQ(SwatchAt(0), GetChartColour(0, 64)) << what;
        EXPECT_EQ(SwatchAt(1), GetChartColour(1, 64)) << what;
        EXPECT_EQ(SwatchAt(2), kPaleYellow) << what << ": a row without a bucket has a blank swatch";
        EXPECT_FALSE(IsWindowVisible(bar.GetHandle())) << what;
    }
}

TEST_P(PieChartPanelTest, APieWithNothingToDrawSaysCurrentAndASliceOfNoSizeIsLeftOut) {
    ShowPie({});
    EXPECT_TRUE(platform::test::FindDrawnText(L"Current"));
    // Counted values that sum to 0 (a net-income pie whose buckets all net to 0).
    ShowPie({0.0, 0.0});
    EXPECT_TRUE(platform::test::FindDrawnText(L"Current"));
    EXPECT_EQ(HalfWayAt(45), kPaleYellow);

    ShowPie({75, 25}, {kRed, kGreen});
    EXPECT_FALSE(platform::test::FindDrawnText(L"Current"));
    const RECT area{x0, y0 + pie.bounds.top, x0 + pie.bounds.right, y0 + pie.bounds.bottom};
    const auto twoSlices = platform::test::Screenshot::Capture(area);
    ShowPie({75, 0, 25}, {kRed, kBlue, kGreen});
    EXPECT_EQ(platform::test::Screenshot::Capture(area), twoSlices);
}

TEST_P(PieChartPanelTest, MoreBucketsThanRowsScrollAndAnUncountedBucketSaysNA) {
    ASSERT_EQ(rows, 7);
    // A net expense pie over every kind of record; Salary nets to exactly 0.
    for (auto [id, name] : {std::pair{CEOID{403}, L"Baker"}, std::pair{CEOID{404}, L"Cinema"}}) {
        PayeeRecord payee;
        payee.objectId = id;
        payee.SetName(name);
        g_DataManager.payees.Add(id, payee);
    }
    AddBucket(kBucketAccount, kChecking, 0, -120);
    AddBucket(kBucketAccount, kEuroSavings, 0, -8);
    AddBucket(kBucketCategory, kFood, 0, -80);
    AddBucket(kBucketCategory, kRent, 0, -60);
    AddBucket(kBucketCategory, kSalary, 10, -10);
    AddBucket(kBucketPayee, kGrocer, 0, -40);
    AddBucket(kBucketPayee, kLandlord, 0, -32);
    AddBucket(kBucketPayee, 403, 0, -48);
    AddBucket(kBucketPayee, 404, 0, -12);
    model.ComputeShares(true, false, true);
    ShowLegend();
    EXPECT_EQ(RowTexts(0), (std::vector<std::wstring>{L"Checking", L"-120,00", L"30,00"}));
    EXPECT_EQ(RowTexts(6), (std::vector<std::wstring>{L"Cinema", L"-12,00", L"3,00"}));
    ASSERT_TRUE(IsWindowVisible(bar.GetHandle()));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(bar.GetHandle(), SB_CTL, &info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 2);
    EXPECT_EQ(info.nPos, 0);

    for (int i = 0; i < 2; ++i) panel->DispatchVScroll(SB_LINEDOWN, 0, bar.GetHandle());
    Paint();
    EXPECT_EQ(legend.topRecord, 2);
    EXPECT_EQ(RowTexts(0), (std::vector<std::wstring>{L"Rent", L"-60,00", L"15,00"}));
    EXPECT_EQ(RowTexts(5), (std::vector<std::wstring>{L"Euro Savings", L"-8,00", L"2,00"}));
    EXPECT_EQ(RowTexts(6), (std::vector<std::wstring>{L"Salary", L"0,00", L"NA"}));
    EXPECT_EQ(SwatchAt(0), GetChartColour(2, 64));
    EXPECT_EQ(SwatchAt(6), GetChartColour(8, 64)) << "an uncounted bucket still has its row's colour";

    // A tap selects nothing.
    const CeElement* cell = legend.GetCell(1, 1);
    platform::test::Tap(x0 + cell->bounds.left + 4, y0 + cell->bounds.top + 4);
    Pump();
    EXPECT_EQ(legend.selectedRecord, -1);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PieChartPanelTest, ::testing::Values(1, 2));
