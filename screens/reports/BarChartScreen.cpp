/*
 * Builds and runs the bar chart screen: a header with the account name and the kind menu, a title
 * box above an AxisChartPanel, and a control bar for currency, wallet, start date, period and
 * transfers. CreateControls makes the elements, the ChartModel and the chart once, and OnShow
 * sizes them. Each activation lays the chart out first, because BuildChartData needs the chart's
 * barCount to know how many periods to filter; the chart's SetKind comes after, because it
 * rewrites the aggregated bucket values. Pen-up handlers change the public choice fields and then
 * refresh the screen, which activates it again.
 */
#include "screens/reports/BarChartScreen.h"

#include "screens/reports/ChartScreenParts.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/DataManager.h>

#include <framework/CeElementPanel.h>

#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

// Redraws the current screen; every changed choice goes through here so that the data and layout
// are rebuilt from the new fields.
void Refresh() { Screens().RefreshCurrentScreen(0, false); }

// Control-bar children.
enum : int { kCurrency = 0, kWallet = 1, kStartDate = 2, kPeriod = 3, kTransfers = 4 };

// Given to the chart as its formatDate and used for the start-date field, so both show dates in
// the same short form.
CeString ShortDate(DWORD hours) { return CeString(g_AppContext.FormatShortDate(hours)); }

}  // namespace

BarChartScreen::BarChartScreen() = default;

// The screen owns the four elements and the model; the chart only borrows the model pointer.
BarChartScreen::~BarChartScreen() {
    delete header_;
    delete titleBox_;
    delete chart_;
    delete controls_;
    delete model_;
}

void BarChartScreen::CreateControls() {
    // Three panels (header, title with chart, control bar) hold the four elements stored below.
    panelCount = 3;
    panels = new CeElementPanel*[3]{};
    elementCount = 4;
    elements = new CeElement*[4]{};
    constexpr LONG kPaleYellow = 0xD0FFFF;
    barStyle_ = MakeChartStyle(0, 0xD0D0D0, kAlignCenter);
    titleStyle_ = MakeChartStyle(4, 0xFF0000, kAlignCenter, kPaleYellow, kSideLeft | kSideTop | kSideRight);
    chartStyle_ = MakeChartStyle(8, 0xD0D0D0, kAlignCenter, kPaleYellow, kSideLeft | kSideRight | kSideBottom);
    graphsStyle_ = MakeChartStyle(1, 0, kAlignCenter);
    selectorStyle_ = MakeChartStyle(0, 0, kAlignLeft);
    headerStyle_ = MakeChartStyle(1, 0, kAlignLeft);
    wideSelectorStyle_ = selectorStyle_;
    arrow_ = ChartDropArrow();

    header_ = new CeCompositeElement;
    BuildChartHeader(*header_, headerStyle_, graphsStyle_, 33010, this);
    titleBox_ = new CeCompositeElement;
    controls_ = new CeCompositeElement;
    BuildChartTitleAndBar(*titleBox_, titleStyle_, *controls_, barStyle_, this);
    // Bucket and filter storage grows in steps of 64 entries once full.
    model_ = new ChartModel(64);
    chart_ = new AxisChartPanel;
    chart_->style = &chartStyle_;
    chart_->model = model_;
    chart_->formatDate = &ShortDate;
    elements[0] = header_;
    elements[1] = titleBox_;
    elements[2] = chart_;
    elements[3] = controls_;

    // The first start date is 2184 hours (91 days) before the display state's period end.
    startDate = g_DisplayState.periodEnd - 2184;
    OnShow(true);
}

void BarChartScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    ShowChartScreen(*this, *titleBox_, flag);
    // Every size is multiplied by displayScale, so the layout keeps its proportions at any display
    // scale.
    chart_->bounds.Set(0, 16 * s, W - 8 * s, H - 113 * s);
    chart_->frameRect = chart_->bounds;
    chart_->textRect = chart_->bounds;
    // The text area sits one scale unit inside the frame on each side.
    chart_->textRect.InflateRect(-s, -s, -s, -s);
    chart_->model = model_;

    PlaceChartControlBar(*controls_, {kStartDate, kPeriod, kTransfers, kCurrency, kWallet}, selectorStyle_,
                         wideSelectorStyle_, arrow_);
}

void BarChartScreen::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (active) {
        CeRect layout = chart_->bounds;
        // SetBounds computes barCount, which BuildChartData below reads, so it has to run first.
        layout.right -= 8 * g_DisplayState.displayScale;
        chart_->SetBounds(layout);

        CeElement* name = header_->GetChild(0);
        // Every field is enabled here and then locked again for the kinds that fix a choice.
        CeElement* transfersField = controls_->GetChild(kTransfers);
        name->enabled = 1;
        transfersField->enabled = 1;
        controls_->GetChild(kCurrency)->enabled = 1;
        controls_->GetChild(kWallet)->enabled = 1;
        // Net Worth always covers all accounts with transfers at 1, so the account name and
        // transfers field cannot be changed.
        if (kind == kChartNetWorth) {
            account = kAll;
            transfers = 1;
            name->enabled = 0;
            transfersField->enabled = 0;
        } else if (kind == kChartAccountBalance) {
            transfers = 1;
            transfersField->enabled = 0;
        }
        // The title is the ticked entry of menu 11; the trend kind takes a localized string
        // instead, and the result is prefixed with the "graph of" text.
        title_ = TickChartMenuItem(11, static_cast<UINT>(kind));
        if (kind == kChartIncomeVsExpenseTrend) title_ = LoadLocalizedString(kTextIncomeVsExpenseTrend);
        CeString graphOf = LoadLocalizedString(kTextGraphOf);
        graphOf += title_;
        title_ = graphOf;
        titleBox_->GetChild(0)->text = title_;
        transfersField->text = TickChartMenuItem(12, static_cast<UINT>(transfers));
        controls_->GetChild(kPeriod)->text = TickChartMenuItem(13, period);
        controls_->GetChild(kStartDate)->text = ShortDate(startDate);
        // Build the data, place the panels, then SetKind: the chart's scale is computed from the
        // buckets that BuildChartData has just filled.
        BuildChartData();
        PlacePanels();
        chart_->SetKind(kind);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        // When the screen is deactivated, all three panels are emptied.
        for (int i = 0; i < 3; ++i) EmptyPanel(panels[i]);
    }
    if (MainFrame* frame = g_MainFrame) {
        frame->ShowAccountBalanceButton(active);
        frame->ShowIncomeVsExpenseButton(active);
        frame->ShowIncomeVsExpenseTrendButton(active);
        frame->ShowNetWorthButton(active);
        frame->ShowCancelButton(active);
        frame->ShowPieGraphButton(active);
        frame->ShowSpacerButton(active);
        frame->ShowHelpButton(active);
        frame->ShowGoToMenuButton(active);
        SHDoneButton(frame->GetHandle(), 2);
    }
}

void BarChartScreen::BuildChartData() {
    // An account id of 0 means all accounts. The header name changes only when the id is found
    // among the accounts.
    if (account == 0) account = kAll;
    if (const AccountRecord* record = g_DataManager.accounts.FindById(account))
        header_->GetChild(0)->text = CeString(record->name);
    ResolveChartCurrency(currency);
    chart_->currencyId = currency;
    controls_->GetChild(kCurrency)->text = ChartCurrencyCode(currency);
    if (wallet == 0) wallet = kAll;
    if (g_DataManager.wallets.FindById(wallet)) controls_->GetChild(kWallet)->text = ChartWalletName(wallet);

    // The model and the shared filter template are cleared before the filters are rebuilt; every
    // bucket is added as a copy of the reset bucket_.
    bucket_.Reset();
    model_->Reset();
    filter_.Reset();
    // Every filter tests the date and the wallet. The account is tested only when one account is
    // chosen, and the transfer account (id 0) only when transfers is 2.
    filter_.tests = FilterDate | FilterWallet;
    filter_.walletObjectId = wallet;
    if (account != kAll) {
        filter_.tests |= FilterAccount;
        filter_.accountObjectId = account;
    }
    if (transfers == 2) {
        filter_.tests |= FilterTransferAccount;
        filter_.transferAccountObjectId = 0;
    }
    // Filter and bucket 0 are the opening range, from 0 up to the start date.
    filter_.dateFrom = 0;
    filter_.dateTo = startDate;
    model_->AddFilter(filter_);
    model_->AddBucket(bucket_);
    DWORD d = startDate;
    // Adds barCount - 1 consecutive periods, each running from the previous end to the next
    // recurrence of period. With barCount 5, the model holds the opening bucket plus 4 period
    // buckets, 5 in all.
    for (int i = 1; i < chart_->barCount; ++i) {
        const DWORD next = g_AppContext.NextRecurrenceDate(d, period);
        filter_.dateFrom = d;
        filter_.dateTo = next;
        model_->AddFilter(filter_);
        model_->AddBucket(bucket_);
        d = next;
    }
    // Filter j is paired with bucket j, and amounts are converted into the chosen currency.
    model_->AggregateTrend(g_DataManager.transactions, currency);
}

void BarChartScreen::PlacePanels() {
    const LONG s = g_DisplayState.displayScale;
    PlaceInPanel(panels[0], *header_, popupX + 4 * s, popupY + 3 * s);
    if (CeElementPanel* panel = panels[1]) {
        panel->RemoveAllElements();
        panel->AddElement(titleBox_);
        panel->AddElement(chart_);
        // The chart panel is as wide as the chart and as tall as title plus chart. It is placed
        // behind g_BackgroundWindow, hidden and not activated.
        SetWindowPos(panel->GetHandle(), g_BackgroundWindow, popupX + 4 * s, popupY + 21 * s, chart_->bounds.Width(),
                     titleBox_->bounds.Height() + chart_->bounds.Height(), SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    // The control bar is anchored 92 scale units above the bottom of the work area.
    PlaceInPanel(panels[2], *controls_, popupX + 4 * s, popupY + g_WorkAreaHeight - 92 * s);
}

void BarChartScreen::SetKind(LONG chosen) {
    kind = chosen;
    Refresh();
}

void BarChartScreen::OnClose() { Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true); }
void BarChartScreen::OnCommand32839() { SetKind(kChartNetWorth); }
void BarChartScreen::OnCommand32840() { SetKind(kChartAccountBalance); }
void BarChartScreen::OnCommand32841() { SetKind(kChartIncomeVsExpenseTrend); }
void BarChartScreen::OnCommand32842() { SetKind(kChartIncomeVsExpense); }
void BarChartScreen::OnCommand32843() { Screens().ShowScreen(kPieChartScreen, ScreenManager::kSwitch, 0, true); }

// Claims the stylus for the header and the control bar; for the header it also remembers which
// child was pressed.
bool BarChartScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == header_) {
        pressedChild_ = header_->HitTest(x, y);
        return true;
    }
    return element == controls_;
}

bool BarChartScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    bool changed = false;
    if (element == header_) {
        const int child = header_->HitTest(x, y);
        // The account picker works only while the name is enabled, which is not the case for Net
        // Worth. A menu result of 0 means nothing was chosen, so nothing changes.
        if (child == 0 && header_->GetChild(0)->enabled) {
            changed = PickChartAccount(header_->GetChild(0), account);
        } else if (child == 1) {
            const UINT chosen = TrackChartMenu(11, *header_->GetChild(1), TPM_RIGHTALIGN);
            if (chosen > 0) {
                kind = static_cast<LONG>(chosen);
                changed = true;
            }
        }
    } else if (element == controls_) {
        const int child = controls_->HitTest(x, y);
        CeElement* field = child >= 0 ? controls_->GetChild(child) : nullptr;
        if (field && field->enabled) {
            switch (child) {
            case kCurrency: changed = PickChartCurrency(field, currency); break;
            case kWallet: changed = PickChartWallet(field, wallet); break;
            case kStartDate: changed = PickChartDate(field, startDate); break;
            case kPeriod: {
                const UINT chosen = TrackChartMenu(13, *field, TPM_BOTTOMALIGN);
                if (chosen > 0) {
                    // The chosen menu id is stored directly as the period code.
                    period = static_cast<WORD>(chosen);
                    changed = true;
                }
                break;
            }
            case kTransfers: changed = PickChartTransfers(field, transfers); break;
            default: break;
            }
        }
    }
    // Whether or not anything changed, the pressed child is cleared; the screen is refreshed only
    // when a choice actually changed.
    pressedChild_ = -1;
    if (changed) Refresh();
    return false;
}
