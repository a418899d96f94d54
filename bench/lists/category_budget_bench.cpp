// The category and budget screens on a location of 60,000 transactions.
//
// BudgetGridSums: filling the rows grid of a 20-row budget, every row on the page, with the
// income and expense of each row's category in the budget's period (one pass over the
// transactions); beside it, as floor_ms, that pass alone. Goal: under 5 ms.
//
// ReplaceCategory: confirming the replacement of a category that 6,000 transactions, their split
// rows and a budget row name: every reference moved, the category deleted, the tables read
// again and the totals recomputed. Beside it, as floor_ms, the reload and recomputation that
// ends every deletion. Goal: under 1 s.
//
// Both are the first run after the location was opened: what a user waits for.
#include "../data/finance_location.h"

#include "screens/lists/BudgetHeaderForm.h"
#include "screens/lists/BudgetRowsGrid.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The transactions' first and last dates: a budget over all of them.
std::pair<DWORD, DWORD> DateRange() {
    DWORD first = 0xFFFFFFFF, last = 0;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
        if (!t->objectId) continue;
        first = std::min(first, t->date);
        last = std::max(last, t->date);
    }
    return {first, last};
}

void BM_BudgetGridSums(benchmark::State& state) {
    UseFinanceLocation();
    g_DataManager.CloseLocation();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    const auto [from, to] = DateRange();
    BudgetHeaderForm form;
    form.SetChildCount(6, true);
    form.GetChild(BudgetHeaderForm::kFromField)->value = from;
    form.GetChild(BudgetHeaderForm::kToField)->value = to;
    BudgetRowsGrid grid;
    grid.SetHeaderForm(&form);
    const int rows = 1 + 2 * 20;
    grid.bounds.Set(0, 0, 232, 15 + 16 * (rows - 1));
    grid.textRect = grid.bounds;
    grid.SetGridSize(rows, 7, 2);
    grid.SetFixedRows(1, 0);
    for (int row = 0; row < rows; ++row) grid.SetRowHeight(row, row ? 16 : 15);
    const int widths[7] = {40, 46, 16, 28, 16, 42, 30};
    for (int column = 0; column < 7; ++column) grid.SetColumnWidth(column, widths[column]);
    grid.ResetCellRects();
    for (int i = 0; i < 20; ++i) {
        BudgetRowRecord row;
        row.categoryId = g_DataManager.categories.GetAtStorage(10 * i)->storedId;
        row.currencyId = 1;
        row.plannedExpense = 100.0;
        grid.Rows().Add(row);
    }
    int filled = 0;
    for (auto _ : state) {
        grid.FillRows();
        ++filled;
    }
    const BudgetPeriod period = BudgetPeriodOf(from, to);
    std::vector<TransactionList::CategorySums> sums;
    for (int i = 0; i < 20; ++i) sums.push_back({grid.Rows().GetAt(i)->categoryId, period.first, period.last});
    const auto start = Clock::now();
    g_DataManager.transactions.SumForCategories(sums, g_DataManager.allSplits);
    state.counters["floor_ms"] = Since(start);
    state.counters["rows"] = grid.Rows().GetCount();
    state.counters["transactions"] = g_DataManager.transactions.CountLive();
}
BENCHMARK(BM_BudgetGridSums)->Unit(benchmark::kMillisecond)->Iterations(1);

int TransactionsOf(DWORD categoryStoredId) {
    int count = 0;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
        if (t->objectId && t->categoryId == categoryStoredId) ++count;
    }
    return count;
}

void BM_ReplaceCategory(benchmark::State& state) {
    UseFinanceLocation();
    // One expense category gathers the transactions of others until 6,000 name it; a budget
    // row names it too.
    CategoryRecord* kept = nullptr;
    for (int i = 0; i < g_DataManager.categories.GetCount() && !kept; ++i)
        if (!g_DataManager.categories.GetAtStorage(i)->IsIncome() &&
            g_DataManager.categories.IsLeaf(g_DataManager.categories.GetAtStorage(i)->objectId))
            kept = g_DataManager.categories.GetAtStorage(i);
    const CEOID keptId = kept->objectId;
    const DWORD keptStored = kept->storedId;
    while (TransactionsOf(keptStored) < 6000) {
        CategoryRecord* other = nullptr;
        for (int i = g_DataManager.categories.GetCount() - 1; i >= 0 && !other; --i) {
            CategoryRecord* c = g_DataManager.categories.GetAtStorage(i);
            if (c->objectId != keptId && !c->IsIncome() && g_DataManager.categories.IsLeaf(c->objectId)) other = c;
        }
        if (!other || !g_DataManager.DeleteCategory(other->objectId, keptId, true)) break;
    }
    BudgetHeaderRecord budget;
    budget.name = L"Bench";
    budget.fromDate = DateRange().first;
    budget.toDate = DateRange().second;
    g_DataManager.AddBudgetHeader(budget, true);
    BudgetRowTable rows;
    BudgetRowRecord row;
    row.categoryId = keptStored;
    row.currencyId = 1;
    row.plannedExpense = 10.0;
    row.alert = 1;
    rows.Add(row);
    rows.SetBudgetId(budget.storedId);
    g_DataManager.WriteBudgetRows(rows);
    const int moved = TransactionsOf(keptStored);
    CEOID replacement = 0;
    for (int i = 0; i < g_DataManager.categories.GetCount() && !replacement; ++i) {
        const CategoryRecord* c = g_DataManager.categories.GetAtStorage(i);
        if (c->objectId != keptId && !c->IsIncome()) replacement = c->objectId;
    }
    g_DataManager.CloseLocation();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);

    bool replaced = false;
    for (auto _ : state) replaced = g_DataManager.DeleteCategory(g_DataManager.categories.FindByStoredId(keptStored)->objectId,
                                                                 replacement, true);
    const auto start = Clock::now();
    g_DataManager.Reload(false, true);
    state.counters["floor_ms"] = Since(start);
    state.counters["replaced"] = replaced ? 1 : 0;
    state.counters["moved_transactions"] = moved;
    state.counters["left_naming_it"] = TransactionsOf(keptStored);
}
BENCHMARK(BM_ReplaceCategory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
