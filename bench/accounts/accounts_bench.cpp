// The account screens on the location of 60,000 transactions (bench/data), in the program
// started headless: the home screen painted with every balance computed afresh (goal 30 ms),
// the all-accounts register of 66,000 rows opened and painted (goal 100 ms), and a page scroll
// of it (goal 5 ms). Each figure is the first run after the start, what a user waits for; beside
// it its floor, measured in the same run: one pass over the transactions summing their amounts
// (the least a balance or a filter costs), and for the scroll one repaint of the register
// without moving it.
#include "../data/finance_location.h"

#include "screens/accounts/TransactionListScreen.h"

#include <app/AppContext.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <screens/ScreenTable.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScrollBar.h>

#include <foundation/CeRegKey.h>

#include <platform/display.h>
#include <platform/paint.h>
#include <platform/process.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void DispatchAll() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double FloorMilliseconds() {
    const auto start = Clock::now();
    const TransactionList& list = g_DataManager.transactions;
    double sum = 0.0;
    for (int i = 0; i < list.GetCount(); ++i) sum += list.GetAt(i)->AccountAmount();
    benchmark::DoNotOptimize(sum);
    return MillisecondsSince(start);
}

// Starts the program on the location, runs `measure` once (its result in milliseconds) and
// ends the program.
void InStartedProgram(benchmark::State& state, const std::function<double()>& measure) {
    UseFinanceLocation();
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"FirstLaunch", 0);
    key.Close();
    g_DataManager.CloseLocation();
    platform::StartDisplay({1, true, 0});
    RegisterScreens(g_AppContext.GetScreenManager());
    wchar_t none[] = L"";
    HandOverRequest(none);
    CreateMainWindow(GetModuleHandleW(nullptr), 0);
    DispatchAll();
    double milliseconds = 0;
    for (auto _ : state) {
        milliseconds = measure();
        state.SetIterationTime(milliseconds / 1000.0);
    }
    state.counters["ms"] = milliseconds;
    state.counters["floor_ms"] = FloorMilliseconds();
    state.counters["rows"] = g_DataManager.transactions.GetCount();
    EndProgram();
    DispatchAll();
}

TransactionListScreen* Register() {
    return dynamic_cast<TransactionListScreen*>(g_AppContext.GetScreenManager().GetScreen(10));
}

void BM_HomeScreenWithAllBalances(benchmark::State& state) {
    InStartedProgram(state, [] {
        const auto start = Clock::now();
        // The balances computed anew, as after a change of the data, and the home screen shown.
        g_DataManager.accounts.ResetTotals();
        g_DataManager.transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd,
                                                        g_DataManager.accounts);
        g_AppContext.GetScreenManager().ShowScreen(0, ScreenManager::kReset, 0, true);
        DispatchAll();
        return MillisecondsSince(start);
    });
    state.counters["goal_ms"] = 30;
}
BENCHMARK(BM_HomeScreenWithAllBalances)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_AllAccountsRegisterOpened(benchmark::State& state) {
    InStartedProgram(state, [] {
        g_DisplayState.SetCurrentAccountId(kAllAccountsId);
        const auto start = Clock::now();
        g_AppContext.GetScreenManager().ShowScreen(10, ScreenManager::kPush, 0, true);
        DispatchAll();
        return MillisecondsSince(start);
    });
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_AllAccountsRegisterOpened)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_RegisterPageScroll(benchmark::State& state) {
    double repaint = 0;
    InStartedProgram(state, [&repaint] {
        g_DisplayState.SetCurrentAccountId(kAllAccountsId);
        g_AppContext.GetScreenManager().ShowScreen(10, ScreenManager::kPush, 0, true);
        DispatchAll();
        AccountRegisterGrid* grid = Register()->GetRegister();
        HWND panel = grid->GetOwner()->GetHandle();
        // The floor: the register painted again where it stands.
        auto start = Clock::now();
        InvalidateRect(panel, nullptr, FALSE);
        UpdateWindow(panel);
        DispatchAll();
        repaint = MillisecondsSince(start);
        start = Clock::now();
        SendMessageW(panel, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(grid->vScrollBar->GetHandle()));
        UpdateWindow(panel);
        DispatchAll();
        return MillisecondsSince(start);
    });
    state.counters["floor_repaint_ms"] = repaint;
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_RegisterPageScroll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
