#include <screens/ScreenTable.h>

#include <screens/accounts/CalendarPopup.h>
#include <screens/accounts/EntryScreenIds.h>
#include <screens/accounts/TransactionDetailsPopup.h>
#include <screens/accounts/TransactionMemoScreen.h>
#include <screens/accounts/TransactionMiscScreen.h>
#include <screens/accounts/TransferDetailsPopup.h>
#include <screens/lists/BudgetEditScreen.h>
#include <screens/lists/BudgetListScreen.h>
#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryEditScreen.h>
#include <screens/lists/CategoryListScreen.h>
#include <screens/lists/CategoryReplacementScreen.h>
#include <screens/lists/CategoryScreenIds.h>
#include <screens/lists/CurrencyEditScreen.h>
#include <screens/lists/CurrencyListScreen.h>
#include <screens/lists/CurrencyReplacementScreen.h>
#include <screens/lists/ListScreenIds.h>
#include <screens/lists/PickerPopups.h>
#include <screens/lists/WalletEditScreen.h>
#include <screens/lists/WalletListScreen.h>
#include <screens/lists/WalletReplacementScreen.h>

#include <app/ScreenManager.h>

void RegisterScreens(ScreenManager& screens) {
    screens.RegisterScreen(kTransactionDetailsScreen, [] { return new TransactionDetailsPopup; });
    screens.RegisterScreen(kTransferDetailsScreen, [] { return new TransferDetailsPopup; });
    screens.RegisterScreen(kMemoPageScreen, [] { return new TransactionMemoScreen; });
    screens.RegisterScreen(kMiscPageScreen, [] { return new TransactionMiscScreen; });
    screens.RegisterScreen(kCalendarScreen, [] { return new CalendarPopup; });
    screens.RegisterScreen(kWalletReplacementScreen, [] { return new WalletReplacementScreen; });
    screens.RegisterScreen(kCurrencyReplacementScreen, [] { return new CurrencyReplacementScreen; });
    screens.RegisterScreen(kPayeePickerScreen, [] { return new PayeePickerPopup; });
    screens.RegisterScreen(kCurrencyPickerScreen, [] { return new CurrencyPickerPopup; });
    screens.RegisterScreen(kWalletPickerScreen, [] { return new WalletPickerPopup; });
    screens.RegisterScreen(kCurrencyListScreen, [] { return new CurrencyListScreen; });
    screens.RegisterScreen(kCurrencyEditScreen, [] { return new CurrencyEditScreen; });
    screens.RegisterScreen(kWalletListScreen, [] { return new WalletListScreen; });
    screens.RegisterScreen(kWalletEditScreen, [] { return new WalletEditScreen; });
    screens.RegisterScreen(kCategoryListScreen, [] { return new CategoryListScreen; });
    screens.RegisterScreen(kCategoryBalancesPopup, [] { return new CategoryBalancesPopup; });
    screens.RegisterScreen(kCategoryEditScreen, [] { return new CategoryEditScreen; });
    screens.RegisterScreen(kCategoryReplacementScreen, [] { return new CategoryReplacementScreen; });
    screens.RegisterScreen(kBudgetListScreen, [] { return new BudgetListScreen; });
    screens.RegisterScreen(kBudgetEditScreen, [] { return new BudgetEditScreen; });
    screens.RegisterOperation(ScreenOperation::NewBudget, [](DWORD) { BudgetListScreen::NewBudget(); });
    screens.RegisterOperation(ScreenOperation::NewCategory, [](DWORD) { CategoryListScreen::NewCategory(); });
    screens.RegisterOperation(ScreenOperation::NewWallet, [](DWORD) { WalletListScreen::NewWallet(); });
    screens.RegisterOperation(ScreenOperation::NewCurrency, [](DWORD) { CurrencyListScreen::NewCurrency(); });
}
