/*
 * Formats amounts with two decimals, the locale's number format and a suffix, and reads typed
 * amounts. Reading refuses text that normalizes to nothing and values whose cents exceed 2^53, and
 * it tells the user about each refusal.
 */
#include "screens/accounts/AmountText.h"
#include "screens/accounts/CalculatorKeypadPanel.h"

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
    // Rounding to cents happens before locale formatting: 1234.567 becomes "1234.57".
    plain.Format(L"%.2f", amount);
    CeString text = AppContext::FormatNumber(plain);
    text += suffix;
    return text;
}

AmountRead ReadTypedAmount(const CeString& text, double& amount) {
    // The calculator's error mark counts as nothing entered, as an empty text does.
    if (text.IsEmpty() || text.IsEqual(kCalcErrorText)) return AmountRead::NoNumber;
    const CeString plain = AppContext::NormalizeAmountText(text);
    if (plain.IsEmpty()) {
        ShowLocalizedMessage(kTextNotAnAmount, kTextProductName, MB_ICONEXCLAMATION);
        return AmountRead::Refused;
    }
    // Overflowing digits read as infinity, which is refused with the rest.
    const double value = std::wcstod(plain.GetText(), nullptr);
    // The negated test also refuses NaN. For example, 1e14 gives 1e16 cents, which is above about
    // 9.007e15, so it is refused.
    if (!(std::fabs(value) * 100.0 <= kMostCents)) {
        ShowLocalizedMessage(kTextAmountTooLarge, kTextProductName, MB_ICONEXCLAMATION);
        return AmountRead::Refused;
    }
    amount = value;
    return AmountRead::Number;
}

// The current time is converted with the app's own hour count.
DWORD TodayInHours() { return g_AppContext.DateToHours(CeDateTime::GetCurrentTime()); }
