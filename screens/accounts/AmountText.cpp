#include "screens/accounts/AmountText.h"

#include <app/AppContext.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/CeDateTime.h>

#include <platform/dialog.h>

#include <cmath>
#include <cwchar>

namespace {

// 2^53: beyond this many cents a double no longer tells one cent from the next.
constexpr double kMostCents = 9007199254740992.0;

}  // namespace

CeString AmountText(double amount, const CeString& suffix) {
    CeString plain;
    plain.Format(L"%.2f", amount);
    CeString text = AppContext::FormatNumber(plain);
    text += suffix;
    return text;
}

AmountRead ReadTypedAmount(const CeString& text, AmountForm form, double& amount) {
    const CeString plain = form == AmountForm::Shown ? AppContext::NormalizeAmountText(text) : text;
    const wchar_t* start = plain.GetText();
    wchar_t* end = nullptr;
    const double value = std::wcstod(start, &end);
    if (end == start) return AmountRead::NoNumber;
    // Overflowing digits read as infinity, which is refused with the rest.
    if (!(std::fabs(value) * 100.0 <= kMostCents)) {
        ShowLocalizedMessage(kTextAmountTooLarge, kTextProductName, MB_ICONEXCLAMATION);
        return AmountRead::TooLarge;
    }
    amount = value;
    return AmountRead::Number;
}

DWORD TodayInHours() { return g_AppContext.DateToHours(CeDateTime::GetCurrentTime()); }
