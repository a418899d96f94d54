// The fixed forms of the QIF format: dates, amounts, account type words and the two settings.
#include <screens/reports/QifEngine.h>

#include <data/AccountList.h>
#include <data/FinanceDatabase.h>

#include <app/AppContext.h>

#include <context/StoredDate.h>

#include <foundation/CeDateTime.h>
#include <foundation/CeRegKey.h>
#include <foundation/StringUtils.h>

#include <platform/localeinfo.h>
#include <platform/textcase.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <cwchar>

namespace {

// The type words as files hold them, by the index of AccountList::QifTypeName (1 to 8).
constexpr const wchar_t* kFileTypeWords[] = {L"",      L"Asset", L"Bank", L"Cash", L"CCard",
                                             L"Oth L", L"Oth A", L"Port", L"Invst"};
constexpr int kFirstTypeWord = 1;
constexpr int kLastTypeWord = 8;
constexpr int kBankWord = 2;

DWORD ReadSetting(const wchar_t* name, DWORD fallback) {
    CeRegKey key(1);
    DWORD value = fallback;
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) == 0) key.QueryDword(name, &value);
    return value;
}

// The index (1 to 8) of a stored or file type word, 0 for none of them.
int TypeWordIndex(const wchar_t* word) {
    for (int i = kFirstTypeWord; i <= kLastTypeWord; ++i)
        if (_wcsicmp(word, kFileTypeWords[i]) == 0 || AccountList::QifTypeName(i).CompareNoCase(word) == 0) return i;
    return 0;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x202F || c == 0x2009; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// One number of a date text: its value and how many digits it had.
struct DateNumber {
    LONG value = 0;
    int digits = 0;
};

// Splits a date text into three numbers; `apostropheBeforeLast` tells whether the separator
// before the third was an apostrophe. False unless the text is exactly three runs of digits
// between separators (blanks anywhere are passed over).
bool SplitDate(const wchar_t* text, DateNumber (&numbers)[3], bool& apostropheBeforeLast) {
    int index = 0;
    apostropheBeforeLast = false;
    for (const wchar_t* p = text; *p; ++p) {
        wchar_t c = *p;
        if (IsBlank(c)) continue;
        if (IsDigit(c)) {
            DateNumber& n = numbers[index];
            if (n.digits >= 6) return false;
            n.value = n.value * 10 + (c - L'0');
            ++n.digits;
        } else if (c == L'/' || c == L'.' || c == L'-' || c == L'\'') {
            if (numbers[index].digits == 0 || index == 2) return false;
            ++index;
            if (index == 2) apostropheBeforeLast = c == L'\'';
        } else {
            return false;
        }
    }
    return index == 2 && numbers[2].digits > 0;
}

// The full year of a year number: four digits stand; after an apostrophe 2000 + n; otherwise
// up to two digits pivot at 51. 0 for anything else.
LONG FullYear(const DateNumber& year, bool afterApostrophe) {
    if (year.digits == 4) return year.value >= 1900 ? year.value : 0;
    if (afterApostrophe && year.digits <= 3) return 2000 + year.value;
    if (year.digits <= 2) return year.value < 51 ? 2000 + year.value : 1900 + year.value;
    return 0;
}

bool DateInOrder(const DateNumber (&n)[3], bool apostrophe, DWORD order, DWORD& hours) {
    LONG day = 0;
    LONG month = 0;
    LONG year = 0;
    if (n[0].digits == 4) {
        year = FullYear(n[0], false);
        month = n[1].value;
        day = n[2].value;
    } else if (order == kQifMonthDayYear) {
        month = n[0].value;
        day = n[1].value;
        year = FullYear(n[2], apostrophe);
    } else if (order == kQifYearMonthDay) {
        year = FullYear(n[0], false);
        month = n[1].value;
        day = n[2].value;
    } else {
        day = n[0].value;
        month = n[1].value;
        year = FullYear(n[2], apostrophe);
    }
    if (year == 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)) return false;
    hours = DateToStoredHours(CeDateTime(year, month, day, 0, 0, 0, -1));
    return true;
}

// Whole cents of an amount, rounded as printf's "%.2f" rounds its exact binary value; false for
// a tie (an exact half cent, which printf gives to the even cent), an amount of 2^57 or more, or
// one that is not finite.
bool WholeCents(double amount, std::uint64_t& cents) {
    // The amount is m * 2^e, m below 2^53: times 100 it is below 2^60, and its rounding needs
    // only the bits shifted out.
    const auto bits = std::bit_cast<std::uint64_t>(amount);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF) return false;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) m |= std::uint64_t{1} << 52;
    const int e = (biased == 0 ? 1 : biased) - 1075;
    if (e >= 0) {
        if (e > 4) return false;
        cents = (m << e) * 100;
        return true;
    }
    const int shift = -e;
    const std::uint64_t product = m * 100;
    // Shifted out entirely, the product is less than half a cent.
    if (shift > 60) {
        cents = 0;
        return true;
    }
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest == half) return false;
    cents = (product >> shift) + (rest > half ? 1 : 0);
    return true;
}

// "%.2f" of the amount into `text`, ended by a 0; its length. An export writes one or more a
// transaction: whole cents are laid out directly, and only what WholeCents leaves out takes the
// general conversion.
int PlainAmount(double amount, wchar_t (&text)[kQifAmountLength]) {
    std::uint64_t cents = 0;
    if (WholeCents(amount, cents)) {
        // The digits from the right end, at least three (so "0.05"), the point before the last two.
        wchar_t digits[24];
        int n = 0;
        do {
            if (n == 2) digits[n++] = L'.';
            digits[n++] = static_cast<wchar_t>(L'0' + cents % 10);
            cents /= 10;
        } while (cents != 0 || n < 4);
        int length = 0;
        if (std::signbit(amount)) text[length++] = L'-';
        while (n > 0) text[length++] = digits[--n];
        text[length] = 0;
        return length;
    }
    char digits[kQifAmountLength];
    const char* end = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 2).ptr;
    const int length = static_cast<int>(end - digits);
    std::copy(static_cast<const char*>(digits), end, text);
    text[length] = 0;
    return length;
}

}  // namespace

DWORD QifEngine::ReadDateOrder() {
    DWORD order = ReadSetting(L"QIFDate", kQifDayMonthYear);
    return order >= kQifDayMonthYear && order <= kQifYearMonthDay ? order : kQifDayMonthYear;
}

DWORD QifEngine::ReadNumberForm() { return ReadSetting(L"QIFNumFormat", kQifLocaleNumbers); }

CeString QifEngine::FormatDate(DWORD hours, DWORD order) {
    // The date is broken down once (an export writes one a transaction).
    CeDateTime date;
    std::tm local{};
    StoredHoursToDate(hours, date).GetLocalTm(&local);
    const int d = local.tm_mday;
    const int m = local.tm_mon + 1;
    const int y = local.tm_year + 1900;
    const int first = order == kQifYearMonthDay ? y : order == kQifMonthDayYear ? m : d;
    const int second = order == kQifYearMonthDay ? m : order == kQifMonthDayYear ? d : m;
    const int last = order == kQifYearMonthDay ? d : y >= 2000 ? y - 2000 : y;
    const wchar_t lastSeparator = order != kQifYearMonthDay && y >= 2000 ? L'\'' : L'/';
    wchar_t text[40];
    wchar_t* p = text;
    // The decimal digits of a number without leading zeros (a year of 0 to 9999).
    auto put = [&p](int number) {
        wchar_t digits[12];
        int n = 0;
        unsigned value = static_cast<unsigned>(number < 0 ? -number : number);
        do digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        while ((value /= 10) != 0);
        if (number < 0) *p++ = L'-';
        while (n > 0) *p++ = digits[--n];
    };
    put(first);
    *p++ = L'/';
    put(second);
    *p++ = lastSeparator;
    put(last);
    return CeString(text, static_cast<int>(p - text));
}

bool QifEngine::ParseDate(const wchar_t* text, DWORD order, DWORD& hours) {
    DateNumber numbers[3];
    bool apostrophe = false;
    return SplitDate(text, numbers, apostrophe) && DateInOrder(numbers, apostrophe, order, hours);
}

DWORD QifEngine::FittingDateOrder(const wchar_t* text, DWORD order) {
    DWORD hours = 0;
    for (DWORD other = kQifDayMonthYear; other <= kQifYearMonthDay; ++other)
        if (other != order && ParseDate(text, other, hours)) return other;
    return 0;
}

CeString QifEngine::FormatAmount(double amount, DWORD numberForm) {
    wchar_t text[kQifAmountLength];
    return CeString(text, FormatAmount(amount, numberForm, text));
}

int QifEngine::FormatAmount(double amount, DWORD numberForm, wchar_t (&text)[kQifAmountLength]) {
    wchar_t plain[kQifAmountLength];
    const int length = PlainAmount(amount, plain);
    // A number the locale form cannot take (or longer than it lays out) stays plain.
    if (numberForm == kQifLocaleNumbers) {
        const int local = AppContext::FormatNumber(plain, text, kQifLocalAmountLength);
        if (local > 0) return local;
    }
    std::copy(plain, plain + length + 1, text);
    return length;
}

bool QifEngine::ParseAmount(const wchar_t* text, DWORD numberForm, double& amount) {
    // The digits and separators in order; blanks (between digits they group them) are passed
    // over. The buffers are kept from call to call: a file has an amount a transaction.
    thread_local std::wstring digits;
    thread_local std::string plain;
    digits.clear();
    // The sign: a leading or trailing '-' or '+', or parentheses around the number.
    bool negative = false;
    bool parenthesis = false;
    for (const wchar_t* p = text; *p; ++p) {
        wchar_t c = *p;
        if (IsBlank(c) || c == L'\'') continue;
        if (c == L'-' || c == L'+' || c == L'(' || c == L')') {
            const bool first = digits.empty();
            bool last = true;
            for (const wchar_t* q = p + 1; *q; ++q)
                if (!IsBlank(*q) && *q != L')') last = false;
            if (!first && !last) return false;
            if (c == L'-') {
                if (negative) return false;
                negative = true;
            }
            if (c == L'(') parenthesis = true;
            if (c == L')' && !parenthesis) return false;
        } else if (IsDigit(c) || c == L',' || c == L'.') {
            digits.push_back(c);
        } else {
            return false;
        }
    }
    if (parenthesis) negative = !negative;
    if (digits.empty()) return false;
    const size_t lastComma = digits.rfind(L',');
    const size_t lastPoint = digits.rfind(L'.');
    wchar_t point = 0;
    if (lastComma != std::wstring::npos && lastPoint != std::wstring::npos) {
        point = lastComma > lastPoint ? L',' : L'.';
    } else if (lastComma != std::wstring::npos || lastPoint != std::wstring::npos) {
        const wchar_t only = lastComma != std::wstring::npos ? L',' : L'.';
        const size_t at = digits.rfind(only);
        const bool repeated = digits.find(only) != at;
        const bool threeFollow = digits.size() - at - 1 == 3;
        if (repeated) {
            point = 0;
        } else if (!threeFollow) {
            point = only;
        } else if (numberForm == kQifLocaleNumbers) {
            wchar_t thousand[8] = {};
            GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8);
            point = thousand[0] == only ? 0 : only;
        } else {
            point = only == L'.' ? L'.' : 0;
        }
    }
    plain.clear();
    if (negative) plain.push_back('-');
    bool seenPoint = false;
    int count = 0;
    for (wchar_t c : digits) {
        if (IsDigit(c)) {
            plain.push_back(static_cast<char>(c));
            ++count;
        } else if (c == point) {
            if (seenPoint) return false;
            seenPoint = true;
            plain.push_back('.');
        }
        // Any other separator groups digits.
    }
    if (count == 0) return false;
    amount = std::strtod(plain.c_str(), nullptr);
    return true;
}

bool QifEngine::ParseInteger(const wchar_t* text, DWORD& value) {
    const wchar_t* p = text;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+') ++p;
    if (!IsDigit(*p)) return false;
    unsigned long long magnitude = 0;
    for (; IsDigit(*p); ++p) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - L'0');
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    while (IsBlank(*p)) ++p;
    if (*p != 0) return false;
    value = static_cast<DWORD>(negative ? 0u - magnitude : magnitude);
    return true;
}

CeString QifEngine::GetQifTypeName(const wchar_t* typeWord) {
    int index = TypeWordIndex(typeWord);
    if (index == 1) return CeString(L"Oth A");
    if (index == 7) return CeString(L"Invst");
    return CeString(kFileTypeWords[index ? index : kBankWord]);
}

CeString QifEngine::FileTypeWord(const wchar_t* typeWord) {
    int index = TypeWordIndex(typeWord);
    return CeString(kFileTypeWords[index ? index : kBankWord]);
}

CeString QifEngine::StoredTypeWord(const wchar_t* fileWord) {
    int index = TypeWordIndex(fileWord);
    return AccountList::QifTypeName(index ? index : kBankWord);
}
