/*
 * Fills a ScreenManager with a factory for each screen id and a handler for each ScreenOperation
 * the shell can start. A factory is a lambda that returns a new object of the screen's class, and
 * the manager decides when to call it. Most handlers fetch the live screen by id through GetScreen
 * and dynamic_cast it to the class registered under that id. When the cast gives null, because the
 * screen is not built yet or another class sits under the id, the operation does nothing. Other
 * handlers call static members of the list screens, and one resets the calculator's global state.
 */
#include <screens/ScreenTable.h>

#include <screens/accounts/AccountBalancesPanel.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/AccountInfoScreen.h>
#include <screens/accounts/AccountPickerPopup.h>
#include <screens/accounts/AccountSummaryScreen.h>
#include <screens/accounts/CalculatorKeypadPanel.h>
#include <screens/accounts/CalculatorPopup.h>
#include <screens/accounts/CalendarPopup.h>
#include <screens/accounts/CategoryPickerPopup.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransactionDetailsPopup.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/accounts/TransactionMemoScreen.h>
#include <screens/accounts/TransactionMiscScreen.h>
#include <screens/accounts/TransferDetailsPopup.h>
#include <screens/accounts/TransferEditScreen.h>
#include <screens/lists/BalanceAlertsScreen.h>
#include <screens/lists/BudgetEditScreen.h>
#include <screens/lists/BudgetListScreen.h>
#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryEditScreen.h>
#include <screens/lists/CategoryListScreen.h>
#include <screens/lists/CategoryReplacementScreen.h>
#include <screens/lists/CurrencyEditScreen.h>
#include <screens/lists/CurrencyListScreen.h>
#include <screens/lists/CurrencyReplacementScreen.h>
#include <screens/lists/ExchangeRatesScreen.h>
#include <screens/lists/PickerPopups.h>
#include <screens/lists/WalletEditScreen.h>
#include <screens/lists/WalletListScreen.h>
#include <screens/lists/WalletReplacementScreen.h>
#include <screens/reports/BarChartScreen.h>
#include <screens/reports/OldDataImportScreen.h>
#include <screens/reports/OptionsScreen.h>
#include <screens/reports/PieChartScreen.h>
#include <screens/reports/QifExportScreen.h>
#include <screens/reports/QifImportScreen.h>

#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

namespace {

// The screen under kHomeScreen as an AccountSummaryScreen. It is null when GetScreen gives null,
// since dynamic_cast passes null through, and also when the object there is of another class.
AccountSummaryScreen* Home(ScreenManager& screens) {
    return dynamic_cast<AccountSummaryScreen*>(screens.GetScreen(kHomeScreen));
}

// The screen under kTransactionListScreen as a TransactionListScreen, or null on the same terms as
// Home.
TransactionListScreen* Register(ScreenManager& screens) {
    return dynamic_cast<TransactionListScreen*>(screens.GetScreen(kTransactionListScreen));
}

}  // namespace

// Screens must be registered before anything asks the manager for them by id. Handlers that
// capture `screens` by reference hold it only as long as that manager lives, which is where they
// are stored. Each handler takes a DWORD argument; only the three template handlers read it.
void RegisterScreens(ScreenManager& screens) {
    screens.RegisterScreen(kHomeScreen, [] { return new AccountSummaryScreen; });
    screens.RegisterScreen(kAccountBalancesPopup, [] { return new AccountBalancesPopup; });
    screens.RegisterScreen(kAccountEditScreen, [] { return new AccountEditScreen; });
    screens.RegisterScreen(kAccountInfoScreen, [] { return new AccountInfoScreen; });
    screens.RegisterScreen(kTransactionListScreen, [] { return new TransactionListScreen; });
    screens.RegisterScreen(kCalculatorScreen, [] { return new CalculatorPopup; });
    screens.RegisterScreen(kIncomeExpenseEditScreen, [] { return new IncomeExpenseEditScreen; });
    screens.RegisterScreen(kTransferEditScreen, [] { return new TransferEditScreen; });
    screens.RegisterScreen(kAccountPickerScreen, [] { return new AccountPickerPopup; });
    screens.RegisterScreen(kCategoryPickerScreen, [] { return new CategoryPickerPopup; });
    screens.RegisterScreen(kTransactionDetailsScreen, [] { return new TransactionDetailsPopup; });
    screens.RegisterScreen(kTransferDetailsScreen, [] { return new TransferDetailsPopup; });
    screens.RegisterScreen(kSplitPageScreen, [] { return new SplitScreen; });
    screens.RegisterScreen(kMemoPageScreen, [] { return new TransactionMemoScreen; });
    screens.RegisterScreen(kMiscPageScreen, [] { return new TransactionMiscScreen; });
    screens.RegisterScreen(kCalendarScreen, [] { return new CalendarPopup; });
    screens.RegisterScreen(kWalletReplacementScreen, [] { return new WalletReplacementScreen; });
    screens.RegisterScreen(kCurrencyReplacementScreen, [] { return new CurrencyReplacementScreen; });
    screens.RegisterScreen(kPayeePickerScreen, [] { return new PayeePickerPopup; });
    screens.RegisterScreen(kCurrencyPickerScreen, [] { return new CurrencyPickerPopup; });
    screens.RegisterScreen(kWalletPickerScreen, [] { return new WalletPickerPopup; });
    screens.RegisterScreen(kExchangeRatesScreen, [] { return new ExchangeRatesScreen; });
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
    screens.RegisterScreen(kPieChartScreen, [] { return new PieChartScreen; });
    screens.RegisterScreen(kBarChartScreen, [] { return new BarChartScreen; });
    screens.RegisterScreen(kOptionsScreen, [] { return new OptionsScreen; });
    screens.RegisterScreen(kOldDataImportScreen, [] { return new OldDataImportScreen; });
    screens.RegisterScreen(kQifExportScreen, [] { return new QifExportScreen; });
    screens.RegisterScreen(kQifImportScreen, [] { return new QifImportScreen; });
    // Marks the options screen with notFoundMode 1, and does so only if that screen already exists
    // as an OptionsScreen.
    screens.RegisterOperation(ScreenOperation::MarkDatabaseNotOpened, [&screens](DWORD) {
        if (auto* options = dynamic_cast<OptionsScreen*>(screens.GetScreen(kOptionsScreen))) options->notFoundMode = 1;
    });
    // These four need no screen object: they call static members, so they run even when no list
    // screen has been built.
    screens.RegisterOperation(ScreenOperation::NewBudget, [](DWORD) { BudgetListScreen::NewBudget(); });
    screens.RegisterOperation(ScreenOperation::NewCategory, [](DWORD) { CategoryListScreen::NewCategory(); });
    screens.RegisterOperation(ScreenOperation::NewWallet, [](DWORD) { WalletListScreen::NewWallet(); });
    screens.RegisterOperation(ScreenOperation::NewCurrency, [](DWORD) { CurrencyListScreen::NewCurrency(); });

    screens.RegisterOperation(ScreenOperation::NewAccount, [&screens](DWORD) {
        if (AccountSummaryScreen* home = Home(screens)) home->NewAccount();
    });
    screens.RegisterOperation(ScreenOperation::RelayoutAccountList, [&screens](DWORD) {
        // Relays out the home screen's account list with Layout(true), and only when the home
        // screen exists.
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
    // The loop registers the same handler code once for each of the two operations. Both hand
    // their DWORD argument, as the account, to the income/expense editor's PrepareTemplate.
    for (auto operation : {ScreenOperation::PrepareExpenseTemplate, ScreenOperation::PrepareIncomeTemplate})
        screens.RegisterOperation(operation, [&screens](DWORD account) {
            if (auto* entry = dynamic_cast<IncomeExpenseEditScreen*>(screens.GetScreen(kIncomeExpenseEditScreen)))
                entry->PrepareTemplate(account);
        });
    // The transfer template goes to its own editor. As above, nothing happens if that editor is
    // not built.
    screens.RegisterOperation(ScreenOperation::PrepareTransferTemplate, [&screens](DWORD account) {
        if (auto* entry = dynamic_cast<TransferEditScreen*>(screens.GetScreen(kTransferEditScreen)))
            entry->PrepareTemplate(account);
    });
    screens.RegisterOperation(ScreenOperation::RelayoutRegister, [&screens](DWORD) {
        // Relays out the view that ApplyView gives back, so the register must exist for this to
        // have any effect.
        if (TransactionListScreen* list = Register(screens)) list->ApplyView()->Layout(true);
    });
    // Resets the calculator's pending operation, accumulator and memory. These are globals, so no
    // calculator screen is needed.
    screens.RegisterOperation(ScreenOperation::ResetCalculatorKeypad, [](DWORD) {
        g_CalcPendingOp = kCalcNoOperation;
        g_CalcAccumulator = 0.0;
        g_CalcMemory = 0.0;
    });
}
