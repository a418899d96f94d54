#include <screens/ScreenTable.h>

#include <screens/accounts/AccountBalancesPanel.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/AccountInfoScreen.h>
#include <screens/accounts/AccountSummaryScreen.h>
#include <screens/accounts/CalculatorKeypadPanel.h>
#include <screens/accounts/CalculatorPopup.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/lists/BalanceAlertsScreen.h>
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
#include <screens/lists/ExchangeRatesScreen.h>
#include <screens/lists/ListScreenIds.h>
#include <screens/lists/PickerPopups.h>
#include <screens/lists/WalletEditScreen.h>
#include <screens/lists/WalletListScreen.h>
#include <screens/lists/WalletReplacementScreen.h>

#include <app/ScreenManager.h>

namespace {

AccountSummaryScreen* Home(ScreenManager& screens) { return dynamic_cast<AccountSummaryScreen*>(screens.GetScreen(0)); }

TransactionListScreen* Register(ScreenManager& screens) {
    return dynamic_cast<TransactionListScreen*>(screens.GetScreen(10));
}

}  // namespace

void RegisterScreens(ScreenManager& screens) {
    screens.RegisterScreen(0, [] { return new AccountSummaryScreen; });
    screens.RegisterScreen(1, [] { return new AccountBalancesPopup; });
    screens.RegisterScreen(2, [] { return new AccountEditScreen; });
    screens.RegisterScreen(3, [] { return new AccountInfoScreen; });
    screens.RegisterScreen(10, [] { return new TransactionListScreen; });
    screens.RegisterScreen(30, [] { return new CalculatorPopup; });
    screens.RegisterScreen(kWalletReplacementScreen, [] { return new WalletReplacementScreen; });
    screens.RegisterScreen(kCurrencyReplacementScreen, [] { return new CurrencyReplacementScreen; });
    screens.RegisterScreen(kExchangeRatesScreen, [] { return new ExchangeRatesScreen; });
    screens.RegisterScreen(kPayeePickerScreen, [] { return new PayeePickerPopup; });
    screens.RegisterScreen(kCurrencyPickerScreen, [] { return new CurrencyPickerPopup; });
    screens.RegisterScreen(kWalletPickerScreen, [] { return new WalletPickerPopup; });
    screens.RegisterScreen(kBalanceAlertsScreen, [] { return new BalanceAlertsScreen; });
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

    screens.RegisterOperation(ScreenOperation::NewAccount, [&screens](DWORD) {
        if (AccountSummaryScreen* home = Home(screens)) home->NewAccount();
    });
    screens.RegisterOperation(ScreenOperation::RelayoutAccountList, [&screens](DWORD) {
        if (AccountSummaryScreen* home = Home(screens)) home->GetAccountList()->Layout(true);
    });
    screens.RegisterOperation(ScreenOperation::NewExpense, [&screens](DWORD) {
        if (TransactionListScreen* list = Register(screens)) list->NewExpense();
    });
    screens.RegisterOperation(ScreenOperation::NewIncome, [&screens](DWORD) {
        if (TransactionListScreen* list = Register(screens)) list->NewIncome();
    });
    screens.RegisterOperation(ScreenOperation::NewTransfer, [&screens](DWORD) {
        if (TransactionListScreen* list = Register(screens)) list->NewTransfer();
    });
    screens.RegisterOperation(ScreenOperation::RelayoutRegister, [&screens](DWORD) {
        if (TransactionListScreen* list = Register(screens)) list->ApplyView()->Layout(true);
    });
    screens.RegisterOperation(ScreenOperation::NewWallet, [](DWORD) { WalletListScreen::NewWallet(); });
    screens.RegisterOperation(ScreenOperation::NewCurrency, [](DWORD) { CurrencyListScreen::NewCurrency(); });
    screens.RegisterOperation(ScreenOperation::ResetCalculatorKeypad, [](DWORD) {
        g_CalcPendingOp = kCalcNoOperation;
        g_CalcAccumulator = 0.0;
        g_CalcMemory = 0.0;
    });
}
