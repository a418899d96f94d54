// The pie and bar chart screens driven as a user drives them in the started program: opened
// from the screens menu, every choice made by a tap, a menu or a menu-bar button, the two
// switching to each other without a history entry; checked in the model they build and in what
// they draw.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/BarChartScreen.h>
#include <screens/reports/PieChartScreen.h>

#include <screens/accounts/AccountPickerPopup.h>
#include <screens/accounts/CalendarPopup.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <data/DataManager.h>

#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <map>
#include <string>

namespace {

using lists_test::ListsTest;

class ChartScreensTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking_ = AddAccount(L"Checking");
        savings_ = AddAccount(L"Savings");
        food_ = AddCategory(L"Food");
        rent_ = AddCategory(L"Rent");
        // The kinds' order, as the category screens leave it after an add.
        g_DataManager.categories.Sort();
        day_ = g_DisplayState.periodEnd - 48;
        Add(Transaction(checking_, -75.0, day_, &food_));
        Add(Transaction(savings_, -25.0, day_, &rent_));
        // A transfer of 10 between the two: +10 on Checking, -10 on Savings.
        Add(Transfer(checking_, savings_, 10.0, day_), true);
    }

    static PieChartScreen* Pie() { return ScreenOf<PieChartScreen>(kPieChartScreen); }
    static BarChartScreen* Bar() { return ScreenOf<BarChartScreen>(kBarChartScreen); }

    static void Show(UINT command) {
        Command(command);
        platform::test::PumpUntilIdle();
    }

    // The pie's listed buckets: name of the record -> (value, share in percent).
    static std::map<std::wstring, std::pair<double, double>> Slices() {
        std::map<std::wstring, std::pair<double, double>> slices;
        ChartModel& model = Pie()->Model();
        for (int i = 0; i < model.GetBucketCount(); ++i) {
            const ChartBucket* b = model.GetBucket(i);
            std::wstring name;
            if (b->kind == kBucketAccount) name = static_cast<AccountRecord*>(b->record)->name;
            if (b->kind == kBucketCategory) name = static_cast<CategoryRecord*>(b->record)->fullName.GetText();
            slices[name] = {b->value, (b->flags & kBucketCounted) ? 100.0 * b->share : -1.0};
        }
        return slices;
    }

    static bool Drawn(const std::wstring& text) { return platform::test::FindDrawnText(text).has_value(); }

    // Taps the drawn text with the next pop-up menu answered.
    static void ChooseFromMenuAt(const std::wstring& text, UINT answer) {
        const POINT at = CentreOf(text);
        platform::test::AnswerPopupMenu(answer);
        platform::test::Tap(at.x, at.y);
        platform::test::PumpUntilIdle();
    }

    AccountRecord checking_;
    AccountRecord savings_;
    CategoryRecord food_;
    CategoryRecord rent_;
    DWORD day_ = 0;
};

TEST_F(ChartScreensTest, ThePieFromTheScreensMenuShowsNetExpenseByAccountOverTheLastYear) {
    Show(32803);
    ASSERT_EQ(CurrentScreen(), kPieChartScreen);
    EXPECT_TRUE(Drawn(L"Net Expense by Account"));
    EXPECT_TRUE(Drawn(L"Include Transfer"));
    EXPECT_TRUE(Drawn(L"USD"));
    PieChartScreen* pie = Pie();
    EXPECT_EQ(pie->periodEnd - pie->periodStart, 8760u);
    EXPECT_GT(pie->periodEnd, day_);
    // Checking: -75 + 10 = -65; Savings: -25 - 10 = -35; of a counted total of -100.
    const auto slices = Slices();
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_DOUBLE_EQ(slices.at(L"Checking").first, -65.0);
    EXPECT_NEAR(slices.at(L"Checking").second, 65.0, 1e-9);
    EXPECT_NEAR(slices.at(L"Savings").second, 35.0, 1e-9);
    EXPECT_TRUE(Drawn(L"Checking"));
    EXPECT_TRUE(Drawn(L"-65.00"));
    EXPECT_TRUE(Drawn(L"35.00"));
}

TEST_F(ChartScreensTest, TheLegendSwatchesTakeTheSliceColoursAtBothScales) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        if (scale == 2) StartAtScale(2);
        ASSERT_EQ(g_DisplayState.displayScale, scale);
        platform::test::ClearDrawnTexts();
        Show(32803);
        // Largest expense first: Checking is row 0 and slice 0 (red), Savings row 1 (green).
        int row = 0;
        for (const wchar_t* name : {L"Checking", L"Savings"}) {
            const auto drawn = platform::test::FindDrawnText(name);
            ASSERT_TRUE(drawn.has_value());
            const int x = drawn->rect.left - 8 * scale;  // the middle of the swatch cell before it
            const int y = (drawn->rect.top + drawn->rect.bottom) / 2;
            EXPECT_EQ(platform::test::PixelAt(x, y), GetChartColour(row++, 64)) << std::string(name, name + wcslen(name));
        }
    }
}

TEST_F(ChartScreensTest, GroupingTypeAndTransfersEachRebuildThePie) {
    Show(32803);
    ChooseFromMenuAt(L"Include Transfer", 2);
    EXPECT_TRUE(Drawn(L"Exclude Transfer"));
    auto slices = Slices();
    EXPECT_NEAR(slices.at(L"Checking").second, 75.0, 1e-9);
    EXPECT_NEAR(slices.at(L"Savings").second, 25.0, 1e-9);

    Show(32845);
    EXPECT_TRUE(Drawn(L"Net Expense by Category"));
    slices = Slices();
    EXPECT_DOUBLE_EQ(slices.at(L"Food").first, -75.0);
    EXPECT_DOUBLE_EQ(slices.at(L"Rent").first, -25.0);

    // Income by category: only income categories get buckets, and none took any income.
    ChooseFromMenuAt(L"Options", kPieIncome);
    EXPECT_TRUE(Drawn(L"Income by Category"));
    EXPECT_EQ(Pie()->Model().GetBucketCount(), 0);
    EXPECT_TRUE(Drawn(L"Current"));

    Show(32844);
    EXPECT_TRUE(Drawn(L"Income by Account"));
    Show(32846);
    EXPECT_TRUE(Drawn(L"Income by Payee"));
}

TEST_F(ChartScreensTest, ADismissedMenuChangesNothing) {
    Show(32803);
    PieChartScreen* pie = Pie();
    ChooseFromMenuAt(L"Options", 0);
    EXPECT_EQ(pie->chartType, kPieNetExpense);
    ChooseFromMenuAt(L"Include Transfer", 0);
    EXPECT_EQ(pie->transfers, kIncludeTransfers);
    EXPECT_EQ(CurrentScreen(), kPieChartScreen);
}

TEST_F(ChartScreensTest, TheAccountPickerLimitsAPieByCategoryToOneAccount) {
    Show(32803);
    Show(32845);
    // The header names all accounts; the picker lists them after the all-accounts entry.
    const AccountRecord* all = g_DataManager.accounts.FindById(0xFFFFFFFFu);
    ASSERT_NE(all, nullptr);
    const POINT header = CentreOf(all->name);
    platform::test::Tap(header.x, header.y);
    TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Pie()->account, savings_.objectId);
    const auto slices = Slices();
    EXPECT_EQ(slices.count(L"Food"), 0u);
    EXPECT_DOUBLE_EQ(slices.at(L"Rent").first, -25.0);
}

TEST_F(ChartScreensTest, TheChartsSwitchWithoutAHistoryEntry) {
    Show(32803);
    Show(32848);
    EXPECT_EQ(CurrentScreen(), kBarChartScreen);
    EXPECT_TRUE(Drawn(L"Graph of Net Worth"));
    Show(32843);
    EXPECT_EQ(CurrentScreen(), kPieChartScreen);
    // Cancel goes back to where the first chart was opened from.
    Show(32838);
    EXPECT_EQ(CurrentScreen(), 0);
}

TEST_F(ChartScreensTest, TheBarChartKindsByButtonAndMenu) {
    Show(32804);
    ASSERT_EQ(CurrentScreen(), kBarChartScreen);
    BarChartScreen* bar = Bar();
    struct Case {
        UINT command;
        const wchar_t* title;
    };
    for (const Case& c : {Case{32840, L"Graph of Account Balance"}, Case{32841, L"Graph of Income vs Expense Trend"},
                          Case{32842, L"Graph of Income vs Expense"}, Case{32839, L"Graph of Net Worth"}}) {
        Show(c.command);
        EXPECT_TRUE(Drawn(c.title)) << std::string(c.title, c.title + wcslen(c.title));
    }
    ChooseFromMenuAt(L"Graphs", kChartExpenseActivities);
    EXPECT_EQ(bar->kind, kChartExpenseActivities);
    EXPECT_TRUE(Drawn(L"Graph of Expense Activities"));
}

TEST_F(ChartScreensTest, NetWorthGreysTheAccountAndTransfersAndChartsEveryAccount) {
    Show(32804);
    BarChartScreen* bar = Bar();
    Show(32842);
    ChooseFromMenuAt(L"Include Transfer", 2);
    EXPECT_EQ(bar->transfers, 2);
    Show(32839);
    EXPECT_EQ(bar->transfers, 1);
    EXPECT_EQ(bar->account, 0xFFFFFFFFu);
    // A tap on the greyed transfers selector opens nothing.
    platform::test::ClearPopupMenus();
    TapText(L"Include Transfer");
    EXPECT_TRUE(platform::test::PopupMenus().empty());
}

TEST_F(ChartScreensTest, TheBarChartBuildsAnOpeningBucketAndOnePerPeriod) {
    Show(32804);
    BarChartScreen* bar = Bar();
    ChartModel& model = bar->Model();
    const int bars = bar->Chart().barCount;
    ASSERT_GT(bars, 2);
    EXPECT_EQ(model.GetBucketCount(), bars);
    EXPECT_EQ(model.GetFilter(0)->dateTo, bar->startDate);
    EXPECT_EQ(bar->startDate, g_DisplayState.periodEnd - 2184);
    EXPECT_EQ(model.GetFilter(1)->dateTo - model.GetFilter(1)->dateFrom, 168u);
    ChooseFromMenuAt(L"Weekly", 'D');
    EXPECT_EQ(bar->period, 'D');
    EXPECT_TRUE(Drawn(L"Daily"));
    EXPECT_EQ(model.GetFilter(2)->dateTo - model.GetFilter(2)->dateFrom, 24u);
}

TEST_F(ChartScreensTest, ARelayoutClosesAnOpenCalendarWithoutAChange) {
    Show(32804);
    BarChartScreen* bar = Bar();
    const DWORD start = bar->startDate;
    bool calendarRan = false;
    platform::test::Call([&] {
        calendarRan = true;
        // While the calendar waits: the screen is laid out again (the display turned).
        g_MainFrame->RelayoutCurrentScreen();
    });
    TapText(std::wstring(g_AppContext.FormatShortDate(start)));
    EXPECT_TRUE(calendarRan);
    EXPECT_EQ(bar->startDate, start);
    EXPECT_EQ(CurrentScreen(), kBarChartScreen);
}

// The date labels under the bars stand apart: a label that would touch the one before it is
// left out; at both scales, and with the longer dates of a locale that writes the full year.
TEST_F(ChartScreensTest, TheBarChartsDateLabelsNeverTouch) {
    for (const auto& [locale, scale] : {std::pair{L"en-US", 1}, std::pair{L"en-US", 2}, std::pair{L"en-GB", 1}}) {
        SCOPED_TRACE(testing::Message() << scale << (locale[3] == L'G' ? " en-GB" : " en-US"));
        ASSERT_TRUE(platform::test::SetLocale(locale));
        StartAtScale(scale);
        Show(32804);
        ASSERT_EQ(CurrentScreen(), kBarChartScreen);
        AxisChartPanel& chart = Bar()->Chart();
        RECT row = chart.dateRow;
        chart.MapFromPanel(row, false);
        RECT below = row;
        below.bottom += 6 * scale;
        std::vector<platform::test::DrawnText> labels;
        platform::test::PumpUntilIdle();
        for (const platform::test::DrawnText& text : platform::test::DrawnTexts()) {
            POINT centre{(text.rect.left + text.rect.right) / 2, (text.rect.top + text.rect.bottom) / 2};
            if (text.text.find(L'/') != std::wstring::npos && PtInRect(&below, centre)) labels.push_back(text);
        }
        // The latest paint of the chart: from the last label that starts a row.
        size_t first = 0;
        for (size_t i = 1; i < labels.size(); ++i)
            if (labels[i].rect.left <= labels[i - 1].rect.left) first = i;
        labels.erase(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(first));
        ASSERT_GE(labels.size(), 2u);
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_GT(labels[i].rect.left, labels[i - 1].rect.right)
                << std::string(labels[i - 1].text.begin(), labels[i - 1].text.end()) << " touches "
                << std::string(labels[i].text.begin(), labels[i].text.end());
        for (const platform::test::DrawnText& label : labels) EXPECT_LE(label.rect.right, row.right);
    }
}

}  // namespace

