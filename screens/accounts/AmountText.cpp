#include "screens/accounts/AmountText.h"

#include <app/AppContext.h>

#include <foundation/CeDateTime.h>

CeString AmountText(double amount, const CeString& suffix) {
    CeString plain;
    plain.Format(L"%.2f", amount);
    CeString text = AppContext::FormatNumber(plain);
    text += suffix;
    return text;
}

DWORD TodayInHours() { return g_AppContext.DateToHours(CeDateTime::GetCurrentTime()); }
