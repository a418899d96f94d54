// PieChartScreen: how the income or expense of a period divides over the accounts, the
// categories or the payees: a title ("Net Expense by Account"), a 3D pie, a legend with colour,
// name, amount and percentage, and a control bar choosing the period, the currency, the wallet
// and whether transfers count. Every choice re-activates the screen, which rebuilds its model
// from the data manager's transactions; the choices last for the run and are stored nowhere.
#pragma once

#include "screens/reports/ChartLegendGrid.h"
#include "screens/reports/ChartModel.h"
#include "screens/reports/PieChartPanel.h"

#include <data/TransactionFilter.h>
#include <foundation/CeString.h>
#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

// The chart types, the ids of pop-up menu 10.
enum PieChartType : WORD { kPieIncome = 'D', kPieExpense = 'P', kPieNetIncome = 'A', kPieNetExpense = 'L' };
// What the pie is grouped by.
enum PieGrouping : LONG { kByAccount = 0, kByCategory = 1, kByPayee = 2 };
// The ids of pop-up menu 12.
inline constexpr LONG kIncludeTransfers = 1;
inline constexpr LONG kExcludeTransfers = 2;

class PieChartScreen : public CeScreen, public CeInputTarget {
public:
    PieChartScreen();
    ~PieChartScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;
    void OnCommand32848() override;  // Bar Graph: to the bar chart, no history entry
    void OnCommand32845() override;  // By Category
    void OnCommand32846() override;  // By Payee
    void OnCommand32844() override;  // By Account
    void OnClose() override;         // Cancel: back

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    ChartModel& Model() { return *model_; }
    PieChartPanel& Pie() { return *pie_; }
    ChartLegendGrid& Legend() { return *legend_; }
    const CeString& Title() const { return title; }

    // The choices, as the user left them.
    DWORD account = kAllAccounts;
    DWORD currency = 0;
    DWORD wallet = 0;
    DWORD periodStart = 0;
    DWORD periodEnd = 0;
    WORD chartType = kPieNetExpense;
    LONG grouping = kByAccount;
    LONG transfers = kIncludeTransfers;

private:
    static constexpr DWORD kAllAccounts = 0xFFFFFFFFu;
    void SetGrouping(LONG by);
    void BuildFilter();
    void BuildBuckets();
    void ShowSlices();
    void PlacePanels();

    CeString title;
    bool net_ = true;
    bool income_ = false;
    bool dropOppositeSign_ = true;
    CeBitmap arrow_;
    CeTextStyle optionsStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle barStyle_;
    CeTextStyle titleStyle_;
    CeTextStyle pieStyle_;
    CeTextStyle legendStyle_;
    CeTextStyle selectorStyle_;
    CeTextStyle wideSelectorStyle_;
    CeCompositeElement* header_ = nullptr;
    CeCompositeElement* titleBox_ = nullptr;
    PieChartPanel* pie_ = nullptr;
    ChartLegendGrid* legend_ = nullptr;
    CeCompositeElement* controls_ = nullptr;
    ChartModel* model_ = nullptr;
    ChartBucket templateBucket_;
    TransactionFilter filter_;
};
