#include <screens/ScreenTable.h>

#include <screens/accounts/AccountBalancesPanel.h>
#include <screens/accounts/AccountSummaryScreen.h>
#include <screens/accounts/CalculatorPopup.h>

#include <app/ScreenManager.h>

namespace {

AccountSummaryScreen* Home(ScreenManager& screens) { return dynamic_cast<AccountSummaryScreen*>(screens.GetScreen(0)); }

}  // namespace

void RegisterScreens(ScreenManager& screens) {
    screens.RegisterScreen(0, [] { return new AccountSummaryScreen; });
    screens.RegisterScreen(1, [] { return new AccountBalancesPopup; });
    screens.RegisterScreen(30, [] { return new CalculatorPopup; });

    screens.RegisterOperation(ScreenOperation::NewAccount, [&screens](DWORD) {
        if (AccountSummaryScreen* home = Home(screens)) home->NewAccount();
    });
    screens.RegisterOperation(ScreenOperation::RelayoutAccountList, [&screens](DWORD) {
        if (AccountSummaryScreen* home = Home(screens)) home->GetAccountList()->Layout(true);
    });
}
