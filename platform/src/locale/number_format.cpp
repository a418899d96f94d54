#include "locale/locale_table.h"

#include <platform/errors.h>
#include <platform/localeinfo.h>

#include <string>
#include <vector>

using platform::locale::DeliverText;
using platform::locale::LocaleData;
using platform::locale::ResolveLocale;

namespace {

// How a number is laid out, from a NUMBERFMTW/CURRENCYFMTW or from the locale.
struct Layout {
    UINT decimals;
    bool leadingZero;
    UINT grouping;
    std::wstring decimalSeparator;
    std::wstring thousandSeparator;
};

// The locale's grouping text ("3;0", "3;2;0", "3") as the number the format records use
// (3, 32, 30): a final 0 means the last group repeats, which the number says by leaving it out.
UINT GroupingNumber(const wchar_t* text) {
    std::wstring digits;
    for (const wchar_t* p = text; *p; ++p)
        if (*p >= L'0' && *p <= L'9') digits.push_back(*p);
    if (digits.size() > 1 && digits.back() == L'0') digits.pop_back();
    else if (digits != L"0") digits.push_back(L'0');
    return static_cast<UINT>(std::stoul(digits));
}

UINT Number(const wchar_t* text) { return static_cast<UINT>(std::wcstoul(text, nullptr, 10)); }

// The digits of `grouping`, most significant first, are the group sizes from the point leftwards.
std::wstring Group(const std::wstring& digits, UINT grouping, const std::wstring& separator) {
    std::vector<UINT> sizes;
    for (UINT g = grouping; g != 0; g /= 10) sizes.insert(sizes.begin(), g % 10);
    bool repeat = true;
    if (sizes.size() > 1 && sizes.back() == 0) {
        sizes.pop_back();
        repeat = false;
    }
    if (sizes.empty() || sizes[0] == 0) return digits;
    std::wstring out;
    std::size_t end = digits.size();
    std::size_t index = 0;
    while (end > 0) {
        UINT size = index < sizes.size() ? sizes[index] : repeat ? sizes.back() : 0;
        std::size_t start = size == 0 || size >= end ? 0 : end - size;
        out.insert(0, digits, start, end - start);
        if (start > 0) out.insert(0, separator);
        end = start;
        ++index;
    }
    return out;
}

// The records may ask for at most this many decimals, as the locale items may hold.
constexpr UINT kMaxDecimals = 9;

// Lays out the magnitude of `value` (already checked) by `layout`; sets `negative` when the
// rounded value is below zero.
bool LayOut(const wchar_t* value, const Layout& layout, std::wstring& text, bool& negative) {
    const wchar_t* p = value;
    negative = *p == L'-';
    if (negative) ++p;
    std::wstring whole, fraction;
    while (*p >= L'0' && *p <= L'9') whole.push_back(*p++);
    if (*p == L'.') {
        ++p;
        while (*p >= L'0' && *p <= L'9') fraction.push_back(*p++);
    }
    if (*p != 0 || (whole.empty() && fraction.empty())) return false;

    // Round half away from zero at the wanted number of decimals.
    bool roundUp = fraction.size() > layout.decimals && fraction[layout.decimals] >= L'5';
    fraction.resize(layout.decimals, L'0');
    std::wstring digits = whole + fraction;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == L'9') digits[--i] = L'0';
        if (i == 0) digits.insert(0, 1, L'1');
        else ++digits[i - 1];
    }
    std::size_t wholeLength = digits.size() - layout.decimals;
    whole = digits.substr(0, wholeLength);
    fraction = digits.substr(wholeLength);
    whole.erase(0, std::min(whole.find_first_not_of(L'0'), whole.size()));
    if (digits.find_first_not_of(L'0') == std::wstring::npos) negative = false;  // no "-0.00"

    if (whole.empty() && (layout.leadingZero || layout.decimals == 0)) whole = L"0";
    text = Group(whole, layout.grouping, layout.thousandSeparator);
    if (layout.decimals > 0) text += layout.decimalSeparator + fraction;
    return true;
}

// Fills a pattern: '$' the symbol, 'n' the number, '-' the sign; other characters as they stand.
std::wstring Fill(const wchar_t* pattern, const std::wstring& number, const std::wstring& sign, const std::wstring& symbol) {
    std::wstring out;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (*p == L'$') out += symbol;
        else if (*p == L'n') out += number;
        else if (*p == L'-') out += sign;
        else out.push_back(*p);
    }
    return out;
}

constexpr const wchar_t* kNumberNegative[] = {L"(n)", L"-n", L"- n", L"n-", L"n -"};
constexpr const wchar_t* kCurrencyPositive[] = {L"$n", L"n$", L"$ n", L"n $"};
constexpr const wchar_t* kCurrencyNegative[] = {L"($n)", L"-$n", L"$-n", L"$n-", L"(n$)", L"-n$", L"n-$", L"n$-",
                                                L"-n $", L"-$ n", L"n $-", L"$ n-", L"$ -n", L"n- $", L"($ n)", L"(n $)"};

bool CheckFlags(DWORD flags, bool hasFormat) {
    DWORD allowed = hasFormat ? 0 : LOCALE_NOUSEROVERRIDE;
    if (flags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return false;
    }
    return true;
}

int Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace

int GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR out, int outCount) {
    const LocaleData* data = ResolveLocale(locale);
    if (!data || !CheckFlags(flags, format != nullptr)) return 0;
    if (!value) return Invalid();
    Layout layout;
    UINT negativeOrder;
    if (format) {
        if (!format->lpDecimalSep || !format->lpThousandSep || format->NegativeOrder > 4 ||
            format->NumDigits > kMaxDecimals)
            return Invalid();
        layout = {format->NumDigits, format->LeadingZero != 0, format->Grouping, format->lpDecimalSep, format->lpThousandSep};
        negativeOrder = format->NegativeOrder;
    } else {
        layout = {Number(data->digits), Number(data->leadingZero) != 0, GroupingNumber(data->grouping), data->decimal,
                  data->thousand};
        negativeOrder = Number(data->negativeNumber);
    }
    std::wstring number;
    bool negative;
    if (!LayOut(value, layout, number, negative)) return Invalid();
    std::wstring text = negative ? Fill(kNumberNegative[negativeOrder], number, data->negativeSign, L"") : number;
    return DeliverText(text, out, outCount);
}

int GetCurrencyFormatW(LCID locale, DWORD flags, LPCWSTR value, const CURRENCYFMTW* format, LPWSTR out, int outCount) {
    const LocaleData* data = ResolveLocale(locale);
    if (!data || !CheckFlags(flags, format != nullptr)) return 0;
    if (!value) return Invalid();
    Layout layout;
    UINT negativeOrder, positiveOrder;
    std::wstring symbol;
    if (format) {
        if (!format->lpDecimalSep || !format->lpThousandSep || !format->lpCurrencySymbol || format->NegativeOrder > 15 ||
            format->PositiveOrder > 3 || format->NumDigits > kMaxDecimals)
            return Invalid();
        layout = {format->NumDigits, format->LeadingZero != 0, format->Grouping, format->lpDecimalSep, format->lpThousandSep};
        negativeOrder = format->NegativeOrder;
        positiveOrder = format->PositiveOrder;
        symbol = format->lpCurrencySymbol;
    } else {
        layout = {Number(data->currDigits), Number(data->leadingZero) != 0, GroupingNumber(data->monGrouping),
                  data->monDecimal, data->monThousand};
        negativeOrder = Number(data->negativeCurrency);
        positiveOrder = Number(data->positiveCurrency);
        symbol = data->currency;
    }
    std::wstring number;
    bool negative;
    if (!LayOut(value, layout, number, negative)) return Invalid();
    const wchar_t* pattern = negative ? kCurrencyNegative[negativeOrder] : kCurrencyPositive[positiveOrder];
    return DeliverText(Fill(pattern, number, data->negativeSign, symbol), out, outCount);
}
