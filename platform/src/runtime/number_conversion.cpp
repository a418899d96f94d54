/*
 * Integer-to-text and text-to-integer conversions, plus two double formatters. The integer writers
 * share WriteInteger, which builds digits least significant first in a local array and copies them
 * out reversed; signed values pass through WriteSigned for the sign rule. The readers share
 * ReadDecimal, and the double formatters rely on std::to_chars for correctly rounded digits.
 */
#include <platform/numconv.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

// The buffer must hold the digits, an optional sign and the terminator; a radix outside 2-36
// leaves an empty string. Digits past 9 are lowercase letters.
wchar_t* WriteInteger(std::uint64_t magnitude, bool negative, wchar_t* buffer, int radix) {
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // 64 entries cover the longest case, a 64-bit value in radix 2.
    wchar_t digits[65];
    int count = 0;
    do {
        int d = static_cast<int>(magnitude % radix);
        digits[count++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10);
        magnitude /= radix;
    } while (magnitude != 0);
    wchar_t* p = buffer;
    if (negative) *p++ = L'-';
    while (count > 0) *p++ = digits[--count];
    *p = 0;
    return buffer;
}

// Signed values are written with a sign in radix 10 only; elsewhere their bits as unsigned.
template <class Signed>
wchar_t* WriteSigned(Signed value, wchar_t* buffer, int radix) {
    using Unsigned = std::make_unsigned_t<Signed>;
    // Negation happens in the unsigned type, so the most negative value works: INT32_MIN gives
    // magnitude 2147483648 and "-2147483648". In radix 16, -1 as int32 is written "ffffffff".
    if (radix == 10 && value < 0)
        return WriteInteger(static_cast<Unsigned>(0 - static_cast<Unsigned>(value)), true, buffer, radix);
    return WriteInteger(static_cast<Unsigned>(value), false, buffer, radix);
}

bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

template <class Result>
Result ReadDecimal(const wchar_t* text) {
    if (!text) return 0;
    while (IsSpace(*text)) ++text;
    bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') ++text;
    // Accumulate the magnitude toward the limit so that large inputs saturate.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(INT32_MAX) + 1 : INT32_MAX;
    std::uint64_t magnitude = 0;
    // Reading ends at the first non-digit. Example "-99999999999": the magnitude stops at
    // 2147483648 and the result is INT32_MIN; a positive input stops at INT32_MAX.
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*text - L'0');
        if (magnitude > limit) magnitude = limit;
    }
    return negative ? static_cast<Result>(-static_cast<std::int64_t>(magnitude)) : static_cast<Result>(magnitude);
}

constexpr int kMaxPlaces = 340;

}  // namespace

wchar_t* _itow(int value, wchar_t* buffer, int radix) { return WriteSigned<std::int32_t>(value, buffer, radix); }
wchar_t* _ltow(LONG value, wchar_t* buffer, int radix) { return WriteSigned<std::int32_t>(value, buffer, radix); }
wchar_t* _ultow(ULONG value, wchar_t* buffer, int radix) { return WriteInteger(value, false, buffer, radix); }
wchar_t* _i64tow(LONGLONG value, wchar_t* buffer, int radix) { return WriteSigned<std::int64_t>(value, buffer, radix); }

LONG _wtol(const wchar_t* text) { return ReadDecimal<LONG>(text); }
int _wtoi(const wchar_t* text) { return ReadDecimal<int>(text); }

char* _fcvt(double value, int count, int* decimalPoint, int* sign) {
    thread_local std::string digits;
    if (count < 0) count = 0;
    if (count > kMaxPlaces) count = kMaxPlaces;
    *sign = std::signbit(value) ? 1 : 0;
    double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        digits = std::isnan(magnitude) ? "nan" : "inf";
        *decimalPoint = static_cast<int>(digits.size());
        return digits.data();
    }
    // The exact decimal expansion, rounded to `count` places: "ddd.ddd".
    std::string fixed(320 + count, '\0');
    auto result = std::to_chars(fixed.data(), fixed.data() + fixed.size(), magnitude, std::chars_format::fixed, count);
    fixed.resize(result.ptr - fixed.data());
    std::size_t point = fixed.find('.');
    if (point == std::string::npos) point = fixed.size();
    digits = fixed.substr(0, point) + (point < fixed.size() ? fixed.substr(point + 1) : std::string());
    int pointPosition = static_cast<int>(point);
    std::size_t leading = digits.find_first_not_of('0');
    // Example: 0.0001 with count 2 becomes "00" with *decimalPoint 0.
    if (leading == std::string::npos) {
        // Rounds to zero: `count` zeros, the point in front of them.
        digits.assign(count, '0');
        *decimalPoint = 0;
    } else {
        digits.erase(0, leading);
        *decimalPoint = pointPosition - static_cast<int>(leading);
    }
    return digits.data();
}

// std::to_chars may use at most digits + 7 characters of buffer, in fixed or exponent form as its
// general format chooses; the terminator goes right after what it wrote.
char* _gcvt(double value, int digits, char* buffer) {
    if (digits < 1) digits = 1;
    if (digits > kMaxPlaces) digits = kMaxPlaces;
    auto result = std::to_chars(buffer, buffer + digits + 7, value, std::chars_format::general, digits);
    *result.ptr = 0;
    return buffer;
}
