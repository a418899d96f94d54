#include "locale/locale_table.h"

#include <platform/errors.h>
#include <platform/localeinfo.h>

#include <algorithm>
#include <string>
#include <string_view>

using platform::locale::DeliverText;
using platform::locale::LocaleData;
using platform::locale::ResolveLocale;

namespace {

// How a number is laid out, from a NUMBERFMTW/CURRENCYFMTW or from the locale (whose texts
// outlive the call).
struct Layout {
    UINT decimals;
    bool leadingZero;
    UINT grouping;
    std::wstring_view decimalSeparator;
    std::wstring_view thousandSeparator;
};

// The locale's grouping text ("3;0", "3;2;0", "3") as the number the format records use
// (3, 32, 30): a final 0 means the last group repeats, which the number says by leaving it out.
UINT GroupingNumber(const wchar_t* text) {
    wchar_t digits[12];
    std::size_t count = 0;
    for (const wchar_t* p = text; *p && count < 10; ++p)
        if (*p >= L'0' && *p <= L'9') digits[count++] = *p;
    if (count > 1 && digits[count - 1] == L'0') --count;
    else if (std::wstring_view(digits, count) != L"0") digits[count++] = L'0';
    UINT number = 0;
    for (std::size_t i = 0; i < count; ++i) number = number * 10 + static_cast<UINT>(digits[i] - L'0');
    return number;
}

// The table's number items are plain decimal digits, read at every call: without the library's
// general conversion, which weighs more than laying out the number itself.
UINT Number(const wchar_t* text) {
    UINT number = 0;
    for (const wchar_t* p = text; *p >= L'0' && *p <= L'9'; ++p) number = number * 10 + static_cast<UINT>(*p - L'0');
    return number;
}

// Appends `digits` to `out` with `separator` between their groups: the digits of `grouping`,
// most significant first, are the group sizes from the point leftwards. (Numbers are formatted
// by the thousand, for every amount a list shows: the groups are counted first, and the text,
// made its full length at once, is filled from its right end, so that nothing is moved.)
void Group(std::wstring_view digits, UINT grouping, std::wstring_view separator, std::wstring& out) {
    UINT sizes[10];
    std::size_t count = 0;
    for (UINT g = grouping; g != 0; g /= 10) sizes[count++] = g % 10;
    std::reverse(sizes, sizes + count);
    bool repeat = true;
    if (count > 1 && sizes[count - 1] == 0) {
        --count;
        repeat = false;
    }
    if (count == 0 || sizes[0] == 0) {
        out.append(digits);
        return;
    }
    // Where the group that ends at `end` starts, the index-th from the right.
    auto groupStart = [&](std::size_t end, std::size_t index) -> std::size_t {
        const UINT size = index < count ? sizes[index] : repeat ? sizes[count - 1] : 0;
        return size == 0 || size >= end ? 0 : end - size;
    };
    std::size_t separators = 0;
    for (std::size_t end = digits.size(), index = 0; end > 0; ++index) {
        end = groupStart(end, index);
        if (end > 0) ++separators;
    }
    const std::size_t begin = out.size();
    out.resize(begin + digits.size() + separators * separator.size());
    wchar_t* at = out.data() + out.size();
    for (std::size_t end = digits.size(), index = 0; end > 0; ++index) {
        const std::size_t start = groupStart(end, index);
        at -= end - start;
        std::copy(digits.begin() + static_cast<std::ptrdiff_t>(start),
                  digits.begin() + static_cast<std::ptrdiff_t>(end), at);
        if (start > 0) {
            at -= separator.size();
            std::copy(separator.begin(), separator.end(), at);
        }
        end = start;
    }
}

// The records may ask for at most this many decimals, as the locale items may hold.
constexpr UINT kMaxDecimals = 9;

// Lays out the magnitude of `value` (already checked) by `layout`; sets `negative` when the
// rounded value is below zero.
bool LayOut(const wchar_t* value, const Layout& layout, std::wstring& text, bool& negative) {
    const wchar_t* p = value;
    negative = *p == L'-';
    if (negative) ++p;
    const wchar_t* wholeStart = p;
    while (*p >= L'0' && *p <= L'9') ++p;
    const std::wstring_view givenWhole(wholeStart, static_cast<std::size_t>(p - wholeStart));
    std::wstring_view givenFraction;
    if (*p == L'.') {
        const wchar_t* fractionStart = ++p;
        while (*p >= L'0' && *p <= L'9') ++p;
        givenFraction = std::wstring_view(fractionStart, static_cast<std::size_t>(p - fractionStart));
    }
    if (*p != 0 || (givenWhole.empty() && givenFraction.empty())) return false;

    // The digits of the whole part and of the wanted decimals, rounded half away from zero.
    const bool roundUp = givenFraction.size() > layout.decimals && givenFraction[layout.decimals] >= L'5';
    // Kept from call to call, as are the texts the callers build: a list formats a number a row.
    thread_local std::wstring digits;
    digits.clear();
    digits.append(givenWhole);
    digits.append(givenFraction.substr(0, layout.decimals));
    digits.append(layout.decimals - std::min<std::size_t>(givenFraction.size(), layout.decimals), L'0');
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == L'9') digits[--i] = L'0';
        if (i == 0) digits.insert(0, 1, L'1');
        else ++digits[i - 1];
    }
    const std::size_t wholeLength = digits.size() - layout.decimals;
    const std::wstring_view all(digits);
    std::wstring_view whole = all.substr(0, wholeLength);
    const std::wstring_view fraction = all.substr(wholeLength);
    whole.remove_prefix(std::min(whole.find_first_not_of(L'0'), whole.size()));
    if (all.find_first_not_of(L'0') == std::wstring_view::npos) negative = false;  // no "-0.00"

    if (whole.empty() && (layout.leadingZero || layout.decimals == 0)) whole = L"0";
    text.clear();
    Group(whole, layout.grouping, layout.thousandSeparator, text);
    if (layout.decimals > 0) {
        text += layout.decimalSeparator;
        text += fraction;
    }
    return true;
}

// Fills a pattern: '$' the symbol, 'n' the number, '-' the sign; other characters as they stand.
void Fill(const wchar_t* pattern, std::wstring_view number, std::wstring_view sign, std::wstring_view symbol,
          std::wstring& out) {
    out.clear();
    for (const wchar_t* p = pattern; *p; ++p) {
        if (*p == L'$') out += symbol;
        else if (*p == L'n') out += number;
        else if (*p == L'-') out += sign;
        else out.push_back(*p);
    }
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
    thread_local std::wstring number;
    thread_local std::wstring text;
    bool negative;
    if (!LayOut(value, layout, number, negative)) return Invalid();
    if (!negative) return DeliverText(number, out, outCount);
    Fill(kNumberNegative[negativeOrder], number, data->negativeSign, L"", text);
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
    thread_local std::wstring number;
    thread_local std::wstring text;
    bool negative;
    if (!LayOut(value, layout, number, negative)) return Invalid();
    const wchar_t* pattern = negative ? kCurrencyNegative[negativeOrder] : kCurrencyPositive[positiveOrder];
    Fill(pattern, number, data->negativeSign, symbol, text);
    return DeliverText(text, out, outCount);
}
