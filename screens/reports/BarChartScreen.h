// BarChartScreen: the "Graphs" screen, balances, income and expense over a row of equal periods
// as bars and lines in one of eight kinds, for one account or all, one wallet or all,
// converted into one currency, from a chosen start date, with daily, weekly, monthly or
// quarterly periods and transfers included or left out. The model holds an opening bucket
// (everything before the start date) and one bucket and filter per period; the choices last
// for the run and are stored nowhere.
#pragma once

#include "screens/reports/AxisChartPanel.h"
#include "screens/reports/ChartModel.h"

#include <data/TransactionFilter.h>
#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class BarChartScreen : public CeScreen, public CeInputTarget {
public:
    BarChartScreen();
    ~BarChartScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;
    void OnClose() override;         // Cancel: back
    void OnCommand32839() override;  // Net Worth
    void OnCommand32840() override;  // Account Balance
    void OnCommand32841() override;  // Income vs Expense Trend
    void OnCommand32842() override;  // Income vs Expense
    void OnCommand32843() override;  // Pie Graph: to the pie chart, no history entry

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // Fills the model: the opening bucket, then bar count - 1 periods from the start date.
    void BuildChartData();

    ChartModel& Model() { return *model_; }
    AxisChartPanel& Chart() { return *chart_; }
    const CeString& Title() const { return title_; }

    // The choices, as the user left them.
    DWORD account = kAll;
    DWORD currency = 0;
    DWORD wallet = kAll;
    DWORD startDate = 0;
    WORD period = 'W';
    LONG kind = kChartNetWorth;
    LONG transfers = 1;

private:
    static constexpr DWORD kAll = 0xFFFFFFFFu;
    void SetKind(LONG chosen);
    void PlacePanels();

    int pressedChild_ = -1;
    CeString title_;
    CeBitmap arrow_;
    CeTextStyle barStyle_;
    CeTextStyle titleStyle_;
    CeTextStyle chartStyle_;
    CeTextStyle graphsStyle_;
    CeTextStyle selectorStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle wideSelectorStyle_;
    CeCompositeElement* header_ = nullptr;
    CeCompositeElement* titleBox_ = nullptr;
    AxisChartPanel* chart_ = nullptr;
    CeCompositeElement* controls_ = nullptr;
    ChartModel* model_ = nullptr;
    ChartBucket bucket_;
    TransactionFilter filter_;
};
