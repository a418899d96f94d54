// The numbers under which the screen manager holds the screens, and what each screen is. This
// is the one place that names a screen number: the shell, the screens and their tests all
// reach a screen through these names. Which class makes each screen is entered by the screens
// library (screens/ScreenTable.cpp).
#pragma once

inline constexpr int kHomeScreen = 0;  // the account summary
inline constexpr int kAccountBalancesPopup = 1;
inline constexpr int kAccountEditScreen = 2;
inline constexpr int kAccountInfoScreen = 3;
inline constexpr int kCategoryListScreen = 4;
inline constexpr int kCategoryBalancesPopup = 5;
inline constexpr int kCategoryEditScreen = 6;
inline constexpr int kCategoryReplacementScreen = 7;
inline constexpr int kWalletReplacementScreen = 8;
inline constexpr int kCurrencyReplacementScreen = 9;
inline constexpr int kTransactionListScreen = 10;
inline constexpr int kIncomeExpenseEditScreen = 11;
inline constexpr int kTransactionDetailsScreen = 12;
inline constexpr int kTransferDetailsScreen = 13;
inline constexpr int kMiscPageScreen = 14;
inline constexpr int kMemoPageScreen = 15;
inline constexpr int kTransferEditScreen = 16;
inline constexpr int kSplitPageScreen = 17;
inline constexpr int kExchangeRatesScreen = 18;
inline constexpr int kQifImportScreen = 19;
inline constexpr int kQifExportScreen = 20;
inline constexpr int kPieChartScreen = 21;
inline constexpr int kOptionsScreen = 22;
inline constexpr int kBarChartScreen = 23;
inline constexpr int kAccountPickerScreen = 24;
inline constexpr int kCategoryPickerScreen = 25;
inline constexpr int kPayeePickerScreen = 26;
inline constexpr int kCurrencyPickerScreen = 27;
inline constexpr int kWalletPickerScreen = 28;
inline constexpr int kCalendarScreen = 29;
inline constexpr int kCalculatorScreen = 30;
inline constexpr int kBalanceAlertsScreen = 31;
inline constexpr int kBudgetListScreen = 32;
inline constexpr int kBudgetEditScreen = 33;
inline constexpr int kCurrencyListScreen = 34;
inline constexpr int kCurrencyEditScreen = 35;
inline constexpr int kWalletListScreen = 36;
inline constexpr int kWalletEditScreen = 37;
inline constexpr int kOldDataImportScreen = 38;

inline constexpr int kScreenIdCount = 39;

// What a screen is, as flags of its entry below.
enum ScreenRole : unsigned {
    // An editor: a screen it opens returns to it with kKeepEditorInput and flag false, so that it
    // keeps the record it holds (ScreenManager::IsPreviousScreenEditor).
    kEditsRecord = 1u << 0,
    // The user types into it: a new entry asked for from outside the program is dropped while
    // it is shown, rather than losing what is typed.
    kHoldsTypedInput = 1u << 1,
    // A picker pop-up (of a list or the calendar): a request from outside ends it.
    kPicks = 1u << 2,
};

struct ScreenEntry {
    int id;
    unsigned roles;
};

// The table of screens, in id order: what each screen is.
inline constexpr ScreenEntry kScreenEntries[kScreenIdCount] = {
    {kHomeScreen, 0},
    {kAccountBalancesPopup, 0},
    {kAccountEditScreen, kEditsRecord | kHoldsTypedInput},
    {kAccountInfoScreen, kHoldsTypedInput},
    {kCategoryListScreen, 0},
    {kCategoryBalancesPopup, 0},
    {kCategoryEditScreen, kHoldsTypedInput},
    {kCategoryReplacementScreen, 0},
    {kWalletReplacementScreen, 0},
    {kCurrencyReplacementScreen, 0},
    {kTransactionListScreen, 0},
    {kIncomeExpenseEditScreen, kEditsRecord | kHoldsTypedInput},
    {kTransactionDetailsScreen, 0},
    {kTransferDetailsScreen, 0},
    {kMiscPageScreen, kHoldsTypedInput},
    {kMemoPageScreen, kHoldsTypedInput},
    {kTransferEditScreen, kEditsRecord | kHoldsTypedInput},
    {kSplitPageScreen, kHoldsTypedInput},
    {kExchangeRatesScreen, kEditsRecord},
    {kQifImportScreen, 0},
    {kQifExportScreen, 0},
    {kPieChartScreen, 0},
    {kOptionsScreen, kEditsRecord | kHoldsTypedInput},
    {kBarChartScreen, 0},
    {kAccountPickerScreen, kPicks},
    {kCategoryPickerScreen, kPicks},
    {kPayeePickerScreen, kPicks},
    {kCurrencyPickerScreen, kPicks},
    {kWalletPickerScreen, kPicks},
    {kCalendarScreen, kPicks},
    {kCalculatorScreen, 0},
    {kBalanceAlertsScreen, kEditsRecord | kHoldsTypedInput},
    {kBudgetListScreen, 0},
    {kBudgetEditScreen, kEditsRecord | kHoldsTypedInput},
    {kCurrencyListScreen, 0},
    {kCurrencyEditScreen, kEditsRecord},
    {kWalletListScreen, 0},
    {kWalletEditScreen, kEditsRecord},
    {kOldDataImportScreen, kEditsRecord},
};

// Whether screen `id` has `role`; false for a number that is no screen.
constexpr bool ScreenHasRole(int id, ScreenRole role) {
    return id >= 0 && id < kScreenIdCount && (kScreenEntries[id].roles & role) != 0;
}

namespace screen_ids_detail {
constexpr bool EntriesInIdOrder() {
    for (int id = 0; id < kScreenIdCount; ++id)
        if (kScreenEntries[id].id != id) return false;
    return true;
}
static_assert(EntriesInIdOrder(), "the table of screens is indexed by screen id");
}  // namespace screen_ids_detail
