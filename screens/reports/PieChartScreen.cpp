/*
 * Builds the pie chart screen. CreateControls allocates three panels and five elements (header,
 * title box, pie, legend, control bar), their styles and the model, and sets the default period.
 * OnShow sizes the pie and legend for the work area's orientation. Each activation rebuilds from
 * the current choices in a fixed order: title texts, BuildFilter, BuildBuckets, the model's
 * aggregation and shares, ShowSlices, then placement and the legend's layout. Pen releases on the
 * header or the control bar change a choice through the chart pickers and, when one changed, ask
 * the screen manager to refresh the current screen.
 */
#include "screens/reports/PieChartScreen.h"

#include "screens/reports/ChartScreenParts.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <data/DataManager.h>

#include <foundation/CeDateTime.h>

#include <framework/CeElementPanel.h>

#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

// Every choice and grouping change goes through this single refresh of the current screen.
void Refresh() { Screens().RefreshCurrentScreen(0, false); }

// Control-bar children.
enum : int { kStartDate = 0, kEndDate = 1, kTransfers = 2, kCurrency = 3, kWallet = 4 };

}  // namespace

PieChartScreen::PieChartScreen() = default;

// The screen deletes the model and all five elements it created.
PieChartScreen::~PieChartScreen() {
    delete model_;
    delete header_;
    delete titleBox_;
    delete pie_;
    delete legend_;
    delete controls_;
}

void PieChartScreen::CreateControls() {
    panelCount = 3;
    panels = new CeElementPanel*[3]{};
    elementCount = 5;
    elements = new CeElement*[5]{};
    constexpr LONG kPaleYellow = 0xD0FFFF;
    constexpr LONG kSelectorFill = 0xA0B0C0;
    optionsStyle_ = MakeChartStyle(1, 0, kAlignCenter);
    headerStyle_ = MakeChartStyle(1, 0, kAlignLeft);
    barStyle_ = MakeChartStyle(0, 0xD0D0D0, kAlignCenter);
    titleStyle_ = MakeChartStyle(4, 0xFF0000, kAlignCenter, kPaleYellow, kSideLeft | kSideTop | kSideRight);
    pieStyle_ = MakeChartStyle(8, 0xD0D0D0, kAlignCenter, kPaleYellow, kSideLeft | kSideRight);
    legendStyle_ = MakeChartStyle(8, 0xD0D0D0, kAlignCenter, kPaleYellow, kSideLeft | kSideRight | kSideBottom);
    selectorStyle_ = MakeChartStyle(0, 0, kAlignLeft);
    selectorStyle_.fillColor = kSelectorFill;
    selectorStyle_.borderColor = 0x800000;
    // Copied after the selector style is finished, so the wide style shares its fill and border
    // colours.
    wideSelectorStyle_ = selectorStyle_;
    arrow_ = ChartDropArrow();

    header_ = new CeCompositeElement;
    BuildChartHeader(*header_, headerStyle_, optionsStyle_, 33009, this);
    titleBox_ = new CeCompositeElement;
    controls_ = new CeCompositeElement;
    BuildChartTitleAndBar(*titleBox_, titleStyle_, *controls_, barStyle_, this);
    pie_ = new PieChartPanel;
    pie_->style = &pieStyle_;
    legend_ = new ChartLegendGrid;
    legend_->style = &legendStyle_;
    // The legend formats its amounts with the app context's number formatter.
    legend_->formatNumber = &AppContext::FormatNumber;
    model_ = new ChartModel(64);
    elements[0] = header_;
    elements[1] = titleBox_;
    elements[2] = pie_;
    elements[3] = legend_;
    elements[4] = controls_;

    // The period ends at the next whole day in hours: e.g. 1000 hours rounds down to 984, plus 24
    // gives 1008. The start is 8760 hours (365 days) earlier.
    periodEnd = g_AppContext.DateToHours(CeDateTime::GetCurrentTime()) / 24 * 24 + 24;
    periodStart = periodEnd - 8760;
    OnShow(true);
}

void PieChartScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    ShowChartScreen(*this, *titleBox_, flag);

    // Wide means landscape or square, H <= W.
    const bool wide = H <= W;
    // The pie spans from 16s down to 72s in landscape or 102s in portrait, and the legend begins
    // where the pie ends.
    pie_->bounds.Set(0, 16 * s, W - 8 * s, (wide ? 72 : 102) * s);
    pie_->frameRect = pie_->bounds;
    pie_->textRect = pie_->bounds;
    pie_->textRect.InflateRect(-s, -s, -s, -s);

    // The legend gets as many whole rows of 12s as fit after a fixed allowance: at s = 1 and H =
    // 320 in portrait, (320 - 226) / 12 = 7 rows, and the bottom is 7 * 12 + 123 = 207.
    const int rows = (H - (wide ? 196 : 226) * s) / (12 * s);
    const int legendTop = (wide ? 72 : 102) * s;
    legend_->bounds.Set(0, legendTop, W - 8 * s, rows * 12 * s + (wide ? 91 : 123) * s);
    legend_->frameRect = legend_->bounds;
    legend_->textRect = legend_->bounds;
    legend_->textRect.InflateRect(-s, -s, -s, -s);
    legend_->SetGridSize(rows, 4, 1);
    legend_->SetFixedRows(0, 0);
    legend_->SetFixedColumns(0, 0);
    for (int row = 0; row < rows; ++row) legend_->SetRowHeight(row, 12 * s);
    // Four columns (colour, name, amount, percentage) totalling 218s.
    const int widths[4] = {12 * s, 110 * s, 54 * s, 42 * s};
    for (int column = 0; column < 4; ++column) legend_->SetColumnWidth(column, widths[column]);
    // Cell rectangles are recomputed only after every row height and column width is set.
    legend_->ResetCellRects();

    PlaceChartControlBar(*controls_, {kStartDate, kEndDate, kTransfers, kCurrency, kWallet}, selectorStyle_,
                         wideSelectorStyle_, arrow_);
}

void PieChartScreen::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    // The legend returns to its first record on every activation and deactivation.
    legend_->topRecord = 0;
    if (active) {
        // The title is the ticked chart type's menu text followed by the grouping's text; kByTexts
        // is indexed by grouping, which the commands set only to 0, 1 or 2.
        title = TickChartMenuItem(10, chartType);
        static constexpr UINT kByTexts[] = {33051, 33052, 33053};
        title += LoadLocalizedString(kByTexts[grouping]);
        titleBox_->GetChild(0)->text = title;
        // e.g. kPieNetExpense gives income_ false and net_ true, and kPieIncome gives income_ true
        // and net_ false.
        income_ = chartType == kPieIncome || chartType == kPieNetIncome;
        net_ = chartType == kPieNetIncome || chartType == kPieNetExpense;
        // The flag is false only for plain income or plain expense grouped by category.
        dropOppositeSign_ = !(grouping == kByCategory && (chartType == kPieIncome || chartType == kPieExpense));
        controls_->GetChild(kTransfers)->text = TickChartMenuItem(12, static_cast<UINT>(transfers));
        controls_->GetChild(kStartDate)->text = g_AppContext.FormatShortDate(periodStart);
        controls_->GetChild(kEndDate)->text = g_AppContext.FormatShortDate(periodEnd);
        // The order matters: BuildBuckets adds the filter just built and reads income_, and
        // ShowSlices reads the bucket flags and values left by aggregation and ComputeShares.
        BuildFilter();
        BuildBuckets();
        model_->AggregateSlices(g_DataManager.transactions, g_DataManager.allSplits, currency);
        model_->ComputeShares(net_, income_, dropOppositeSign_);
        ShowSlices();
        PlacePanels();
        // The legend reads the model only after the slices and panels are in place.
        legend_->model = model_;
        legend_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        // When inactive, all three panels are emptied.
        for (int i = 0; i < 3; ++i) EmptyPanel(panels[i]);
    }
    if (MainFrame* frame = g_MainFrame) {
        frame->ShowByAccountButton(active);
        frame->ShowByPayeeButton(active);
        frame->ShowByCategoryButton(active);
        frame->ShowBarGraphButton(active);
        frame->ShowCancelButton(active);
        frame->ShowSpacerButton(active);
        frame->ShowHelpButton(active);
        frame->ShowGoToMenuButton(active);
        frame->ShowEditMenu(false);
        SHDoneButton(frame->GetHandle(), 2);
    }
}

void PieChartScreen::BuildFilter() {
    filter_.Reset();
    // The date and wallet tests always apply; account and transfer tests are added only when the
    // choices ask for them.
    filter_.tests = FilterDate | FilterWallet;
    filter_.dateFrom = periodStart;
    filter_.dateTo = periodEnd;
    CeElement* name = header_->GetChild(0);
    // Grouped by account, every account is a slice, so the header's name is cleared and no account
    // test is added. Otherwise 0 is taken as all accounts, and a single chosen account narrows the
    // filter.
    if (grouping == kByAccount) {
        name->text = CeString();
    } else {
        if (account == 0) account = kAllAccounts;
        name->text = ChartAccountName(account);
        if (account != kAllAccounts) {
            filter_.tests |= FilterAccount;
            filter_.accountObjectId = account;
        }
    }
    // A wallet of 0 becomes kAllAccounts, which is then passed as the wallet object id.
    if (wallet == 0) wallet = kAllAccounts;
    filter_.walletObjectId = wallet;
    // Excluding transfers adds a transfer-account test for object id 0.
    if (transfers == kExcludeTransfers) {
        filter_.tests |= FilterTransferAccount;
        filter_.transferAccountObjectId = 0;
    }
}

void PieChartScreen::BuildBuckets() {
    // The model is reset before the filter is added again, so no bucket or filter from an earlier
    // activation remains.
    model_->Reset();
    model_->AddFilter(filter_);
    ResolveChartCurrency(currency);
    controls_->GetChild(kCurrency)->text = ChartCurrencyCode(currency);
    controls_->GetChild(kWallet)->text = ChartWalletName(wallet);

    // Each bucket starts from the untouched template, then takes the grouping, the record's object
    // id and a pointer to the record; null records are skipped.
    ChartBucket bucket = templateBucket_;
    bucket.kind = grouping;
    auto add = [&](CEOID key, void* record) {
        bucket.key = key;
        bucket.record = record;
        model_->AddBucket(bucket);
    };
    if (grouping == kByAccount) {
        AccountList& accounts = g_DataManager.accounts;
        for (int i = 0, n = accounts.GetCount(false); i < n; ++i)
            if (AccountRecord* a = accounts.GetAtStorage(i, false)) add(a->objectId, a);
    } else if (grouping == kByCategory) {
        // Category slices cover one kind only: 'I' categories for the income chart types and 'E'
        // for the expense ones.
        const WORD kind = income_ ? 'I' : 'E';
        CategoryTable& categories = g_DataManager.categories;
        for (int i = 0, n = categories.GetCountOfKind(kind); i < n; ++i)
            if (CategoryRecord* c = categories.GetAtOfKind(i, kind)) add(c->objectId, c);
    } else {
        PayeeTable& payees = g_DataManager.payees;
        for (int i = 0, n = payees.GetCount(); i < n; ++i)
            if (PayeeRecord* p = payees.GetAt(i)) add(p->objectId, p);
    }
}

void PieChartScreen::ShowSlices() {
    // Points are first allocated for every bucket, then trimmed to k, the count of counted
    // buckets.
    const int count = model_->GetBucketCount();
    pie_->SetPointCount(count);
    int k = 0;
    for (int i = 0; i < count; ++i) {
        ChartBucket* bucket = model_->GetBucket(i);
        // A bucket without kBucketCounted gets colour 0 and no point.
        if (!(bucket->flags & kBucketCounted)) {
            bucket->colour = 0;
            continue;
        }
        // The k-th counted slice is point k, so the points in use are the counted ones.
        bucket->colour = GetChartColour(k, 64);
        // With buckets A counted, B not, and C counted, A becomes point 0 with chart colour 0, C
        // becomes point 1 with colour 1, and two points remain.
        CeElement* point = pie_->GetChild(k);
        point->style->textColor = bucket->colour;
        point->value = bucket->value;
        ++k;
    }
    pie_->SetPointCount(k);
}

void PieChartScreen::PlacePanels() {
    const LONG s = g_DisplayState.displayScale;
    const int x0 = popupX;
    const int y0 = popupY;
    // The header sits 3s below the origin, panel 1 (title box, pie, legend) 21s below it, and the
    // control bar 92s above the work area's bottom.
    PlaceInPanel(panels[0], *header_, x0 + 4 * s, y0 + 3 * s);
    if (CeElementPanel* panel = panels[1]) {
        panel->RemoveAllElements();
        panel->AddElement(titleBox_);
        panel->AddElement(pie_);
        panel->AddElement(legend_);
        // Panel 1 takes the pie's width and the legend's bottom as its size, and is left hidden by
        // SWP_HIDEWINDOW.
        SetWindowPos(panel->GetHandle(), g_BackgroundWindow, x0 + 4 * s, y0 + 21 * s, pie_->bounds.Width(),
                     legend_->bounds.bottom, SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    PlaceInPanel(panels[2], *controls_, x0 + 4 * s, y0 + g_WorkAreaHeight - 92 * s);
    // The pie's bounds shrink inside its frame by 8s at each side and 4s at the top: at s = 1 a
    // 232-wide frame leaves 216.
    CeRect extents = pie_->frameRect;
    extents.InflateRect(-8 * s, -4 * s, -8 * s, 0);
    pie_->SetBounds(extents);
}

void PieChartScreen::SetGrouping(LONG by) {
    // Only the grouping changes; the refresh rebuilds the title, the filter and the buckets.
    grouping = by;
    Refresh();
}

void PieChartScreen::OnCommand32848() { Screens().ShowScreen(kBarChartScreen, ScreenManager::kSwitch, 0, true); }
void PieChartScreen::OnCommand32845() { SetGrouping(kByCategory); }
void PieChartScreen::OnCommand32846() { SetGrouping(kByPayee); }
void PieChartScreen::OnCommand32844() { SetGrouping(kByAccount); }
void PieChartScreen::OnClose() { Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true); }

bool PieChartScreen::OnPenDown(WPARAM, int, int, CeElement* element) {
    // Presses are claimed only on the header and the control bar, the two elements OnPenUp acts
    // on.
    return element == header_ || element == controls_;
}

bool PieChartScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    bool changed = false;
    if (element == header_) {
        const int child = header_->HitTest(x, y);
        // The account name can be picked only when not grouped by account, the same case in which
        // BuildFilter shows it.
        if (child == 0 && grouping != kByAccount) {
            changed = PickChartAccount(header_->GetChild(0), account);
        } else if (child == 1) {
            const UINT chosen = TrackChartMenu(10, *header_->GetChild(1), TPM_RIGHTALIGN);
            // A dismissed menu (0) keeps the chart type.
            if (chosen > 0) {
                chartType = static_cast<WORD>(chosen);
                changed = true;
            }
        }
    } else if (element == controls_) {
        const int child = controls_->HitTest(x, y);
        // A tap on no child gives a null field and falls through to the default case.
        CeElement* field = child >= 0 ? controls_->GetChild(child) : nullptr;
        switch (child) {
        case kStartDate: changed = PickChartDate(field, periodStart); break;
        case kEndDate: changed = PickChartDate(field, periodEnd); break;
        case kTransfers: changed = PickChartTransfers(field, transfers); break;
        case kCurrency: changed = PickChartCurrency(field, currency); break;
        case kWallet: changed = PickChartWallet(field, wallet); break;
        default: break;
        }
    }
    // Nothing is rebuilt unless a picker reports a change.
    if (changed) Refresh();
    return false;
}
