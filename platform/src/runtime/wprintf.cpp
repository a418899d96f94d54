/*
 * A wide printf engine: FormatWide walks the format, parses each specification into a Field, takes
 * the argument and hands it to an emitter, which builds the digits or text and passes them to Emit
 * for sign, prefix and padding. All output goes through WideOutput, which stores only what fits
 * yet counts the full length, so the public entry points can truncate or report the size needed.
 * Narrow characters and strings are widened through the ANSI code page.
 */
#include "runtime/ansi_codepage.h"

#include <platform/wprintf.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Collects output into a caller's buffer of `capacity` characters, never past it, while counting
// the length the whole output has.
class WideOutput {
public:
    // A null buffer gets capacity 0, so output is only counted.
    WideOutput(wchar_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {}

    // Every character is counted even when not stored, which keeps Length the size of the full
    // output.
    void Put(wchar_t c) {
        if (length_ < capacity_) buffer_[length_] = c;
        ++length_;
    }
    void Put(const wchar_t* text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(text[i]);
    }
    void Put(const char* ascii, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(static_cast<wchar_t>(static_cast<unsigned char>(ascii[i])));
    }
    // Same rule as Put in bulk: only the room left is filled, but all count characters are added
    // to the length.
    void Repeat(wchar_t c, std::size_t count) {
        std::size_t room = length_ < capacity_ ? capacity_ - length_ : 0;
        for (std::size_t i = 0; i < count && i < room; ++i) buffer_[length_ + i] = c;
        length_ += count;
    }

    std::size_t Length() const { return length_; }
    std::size_t Stored() const { return length_ < capacity_ ? length_ : capacity_; }

private:
    wchar_t* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

// The argument size that a length modifier selects.
enum class Size { Default, Half, Long, Wide, LongLong, Pointer };

struct Field {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::Default;
};

// Floating-point digits beyond this many places are all zeros for any double.
constexpr int kMaxFloatPrecision = 1100;

// Writes `prefix` (sign, "0x"), then `body`, padded to the width: spaces on the left or right,
// or zeros between prefix and body when `zeroPad`.
void Emit(WideOutput& out, const Field& field, const char* prefix, const wchar_t* body, std::size_t bodyLength,
          bool zeroPad, std::size_t leadingZeros = 0) {
    // Example: width 8, prefix "-", body "42": total 3, pad 5, giving "     -42", or "-0000042"
    // with zeroPad. Left alignment ignores zeroPad and puts the spaces last.
    std::size_t prefixLength = std::strlen(prefix);
    std::size_t total = prefixLength + leadingZeros + bodyLength;
    std::size_t pad = field.width > 0 && static_cast<std::size_t>(field.width) > total ? field.width - total : 0;
    if (!field.left && !zeroPad) out.Repeat(L' ', pad);
    out.Put(prefix, prefixLength);
    if (!field.left && zeroPad) out.Repeat(L'0', pad);
    out.Repeat(L'0', leadingZeros);
    out.Put(body, bodyLength);
    if (field.left) out.Repeat(L' ', pad);
}

void EmitInteger(WideOutput& out, const Field& field, wchar_t conversion, std::uint64_t magnitude, bool negative) {
    int base = 10;
    if (conversion == L'x' || conversion == L'X' || conversion == L'p') base = 16;
    if (conversion == L'o') base = 8;
    // Only 'x' uses lowercase digits; 'X' and 'p' use uppercase.
    const char* digitSet = conversion == L'x' ? "0123456789abcdef" : "0123456789ABCDEF";

    // 24 places hold the longest case, the 22 octal digits of a 64-bit value.
    wchar_t digits[24];
    std::size_t count = 0;
    for (std::uint64_t v = magnitude; v != 0; v /= base) digits[count++] = static_cast<wchar_t>(digitSet[v % base]);
    // Precision 0 with the value 0 prints no digit at all.
    if (magnitude == 0 && field.precision != 0) digits[count++] = L'0';
    // The digits came out least significant first and are reversed here.
    for (std::size_t i = 0; i < count / 2; ++i) std::swap(digits[i], digits[count - 1 - i]);

    // Example: %.5d of 42 has count 2 and gets three leading zeros, "00042".
    std::size_t leadingZeros = field.precision > 0 && static_cast<std::size_t>(field.precision) > count ? field.precision - count : 0;
    const char* prefix = "";
    if (conversion == L'd' || conversion == L'i') {
        // A sign or space appears only for signed conversions; 'u', 'o' and 'x' never show one.
        prefix = negative ? "-" : field.plus ? "+" : field.space ? " " : "";
    } else if (field.alternate && magnitude != 0) {
        if (conversion == L'x') prefix = "0x";
        if (conversion == L'X') prefix = "0X";
        // %#o adds a leading zero only when the precision has not already supplied one: %#o of 8
        // gives "010".
        if (conversion == L'o' && leadingZeros == 0 && digits[0] != L'0') leadingZeros = 1;
    }
    // A precision turns zero padding off, as does the '-' flag.
    Emit(out, field, prefix, digits, count, field.zero && !field.left && field.precision < 0, leadingZeros);
}

// Digits of `magnitude` (not negative) in fixed or exponent form, as the C locale writes them.
std::string FloatDigits(double magnitude, wchar_t form, int precision) {
    // 400 characters leave room for the 309 integer digits of the largest double besides the
    // requested places.
    std::string text(400 + precision, '\0');
    auto format = form == L'e' ? std::chars_format::scientific : std::chars_format::fixed;
    auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude, format, precision);
    text.resize(result.ptr - text.data());
    return text;
}

// The exponent of `magnitude` once rounded to `significant` digits.
int DecimalExponent(double magnitude, int significant) {
    // Rounding can raise the exponent: 9.99996 with 5 significant digits formats as "1.0000e+01",
    // so 1 is returned, not 0.
    if (magnitude == 0) return 0;
    std::string e = FloatDigits(magnitude, L'e', significant - 1);
    return std::atoi(e.c_str() + e.find('e') + 1);
}

void EmitFloat(WideOutput& out, const Field& field, wchar_t conversion, double value) {
    const bool upper = conversion == L'F' || conversion == L'E' || conversion == L'G';
    // Setting bit 0x20 lowercases the letter, so 'F', 'E' and 'G' take the same paths as their
    // lowercase forms.
    const wchar_t form = static_cast<wchar_t>(conversion | 0x20);
    const bool negative = std::signbit(value);
    // The sign comes from the sign bit, so -0.0 prints as "-0.000000".
    const char* sign = negative ? "-" : field.plus ? "+" : field.space ? " " : "";
    double magnitude = std::fabs(value);

    std::string text;
    bool finite = std::isfinite(magnitude);
    if (!finite) {
        text = std::isnan(magnitude) ? "nan" : "inf";
    } else {
        // Default precision 6; larger requests are capped at kMaxFloatPrecision.
        int precision = field.precision < 0 ? 6 : field.precision > kMaxFloatPrecision ? kMaxFloatPrecision : field.precision;
        if (form == L'g') {
            int significant = precision == 0 ? 1 : precision;
            int exponent = DecimalExponent(magnitude, significant);
            // Example: %g of 123456.7 has exponent 5, below 6, so fixed form with 0 places gives
            // "123457"; 1234567.0 has exponent 6 and gives "1.23457e+06".
            bool fixed = exponent >= -4 && exponent < significant;
            text = FloatDigits(magnitude, fixed ? L'f' : L'e', fixed ? significant - 1 - exponent : significant - 1);
            // Only the mantissa is trimmed: "1.50000e+06" becomes "1.5e+06", and "0.000100000"
            // becomes "0.0001".
            if (!field.alternate) {
                // %g drops the zeros that end the fraction, and then a bare point.
                std::size_t mantissaEnd = text.find('e');
                if (mantissaEnd == std::string::npos) mantissaEnd = text.size();
                if (text.find('.') < mantissaEnd) {
                    std::size_t cut = mantissaEnd;
                    while (text[cut - 1] == '0') --cut;
                    if (text[cut - 1] == '.') --cut;
                    text.erase(cut, mantissaEnd - cut);
                }
            }
        } else {
            text = FloatDigits(magnitude, form, precision);
        }
        // With '#' a point is always present, before any exponent: %#.0f of 3 gives "3." and %#.0e
        // gives "3.e+00".
        if (field.alternate && text.find('.') == std::string::npos) {
            std::size_t at = text.find('e');
            text.insert(at == std::string::npos ? text.size() : at, 1, '.');
        }
    }
    std::wstring body(text.begin(), text.end());
    // Uppercasing also reaches "inf", "nan" and the exponent letter.
    if (upper)
        for (wchar_t& c : body)
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    // Zero padding applies only to finite values, so "inf" and "nan" are padded with spaces.
    Emit(out, field, sign, body.data(), body.size(), finite && field.zero && !field.left);
}

// The precision caps how many characters are read and printed; a null pointer prints "(null)".
void EmitWideText(WideOutput& out, const Field& field, const wchar_t* text) {
    if (!text) text = L"(null)";
    std::size_t length = 0;
    while (text[length] && (field.precision < 0 || length < static_cast<std::size_t>(field.precision))) ++length;
    Emit(out, field, "", text, length, false);
}

// Each byte is widened through the ANSI code page, one character per byte, so the precision counts
// bytes.
void EmitNarrowText(WideOutput& out, const Field& field, const char* text) {
    if (!text) text = "(null)";
    std::wstring wide;
    for (std::size_t i = 0; text[i] && (field.precision < 0 || i < static_cast<std::size_t>(field.precision)); ++i)
        wide.push_back(platform::runtime::WideFromAnsi(static_cast<unsigned char>(text[i])));
    Emit(out, field, "", wide.data(), wide.size(), false);
}

// Reads a decimal count from the format, saturating instead of overflowing.
int ReadCount(const wchar_t*& p) {
    // Example: 214748364 followed by 8 would pass INT_MAX, since 214748364 > (2147483647 - 8) /
    // 10, so the value becomes INT_MAX; followed by 7 it becomes exactly 2147483647.
    int value = 0;
    while (*p >= L'0' && *p <= L'9') {
        int digit = *p++ - L'0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

// Works on a copy of the list, so the caller's va_list is not advanced; arguments are taken in the
// order the conversions appear.
void FormatWide(WideOutput& out, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        Field field;
        for (;; ++p) {
            if (*p == L'-') field.left = true;
            else if (*p == L'+') field.plus = true;
            else if (*p == L' ') field.space = true;
            else if (*p == L'0') field.zero = true;
            else if (*p == L'#') field.alternate = true;
            else break;
        }
        if (*p == L'*') {
            ++p;
            // A negative '*' width means left alignment with its magnitude; INT_MIN, which has no
            // positive counterpart, becomes INT_MAX.
            int width = va_arg(ap, int);
            if (width < 0) {
                field.left = true;
                width = width == INT_MIN ? INT_MAX : -width;
            }
            field.width = width;
        } else {
            field.width = ReadCount(p);
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++p;
                int precision = va_arg(ap, int);
                // A negative '*' precision counts as none given.
                field.precision = precision < 0 ? -1 : precision;
            } else {
                field.precision = ReadCount(p);
            }
        }
        if (*p == L'h') {
            field.size = Size::Half;
            ++p;
        } else if (*p == L'l' && p[1] == L'l') {
            field.size = Size::LongLong;
            p += 2;
        } else if (*p == L'l') {
            field.size = Size::Long;
            ++p;
        } else if (*p == L'w') {
            field.size = Size::Wide;
            ++p;
        } else if (*p == L'I' && p[1] == L'6' && p[2] == L'4') {
            field.size = Size::LongLong;
            p += 3;
        } else if (*p == L'I' && p[1] == L'3' && p[2] == L'2') {
            field.size = Size::Long;
            p += 3;
        } else if (*p == L'I') {
            field.size = Size::Pointer;
            ++p;
        }

        const wchar_t conversion = *p;
        // A format that ends right after '%' and its modifiers stops the output there.
        if (!conversion) break;
        ++p;
        switch (conversion) {
        case L'd':
        case L'i': {
            std::int64_t v;
            // Half values arrive promoted to int and are cut back to short here, so 70000 with %hd
            // prints 4464.
            if (field.size == Size::LongLong) v = va_arg(ap, long long);
            else if (field.size == Size::Pointer) v = va_arg(ap, std::intptr_t);
            else if (field.size == Size::Half) v = static_cast<short>(va_arg(ap, int));
            else v = va_arg(ap, int);
            std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            EmitInteger(out, field, conversion, magnitude, v < 0);
            break;
        }
        case L'u':
        case L'o':
        case L'x':
        case L'X': {
            std::uint64_t v;
            if (field.size == Size::LongLong) v = va_arg(ap, unsigned long long);
            else if (field.size == Size::Pointer) v = va_arg(ap, std::uintptr_t);
            else if (field.size == Size::Half) v = static_cast<unsigned short>(va_arg(ap, unsigned));
            else v = va_arg(ap, unsigned);
            EmitInteger(out, field, conversion, v, false);
            break;
        }
        case L'p': {
            Field pointer = field;
            // Without a precision a pointer prints 2*sizeof(void*) uppercase hex digits and no
            // prefix, 16 on a 64-bit build.
            if (pointer.precision < 0) pointer.precision = 2 * sizeof(void*);
            EmitInteger(out, pointer, L'p', reinterpret_cast<std::uintptr_t>(va_arg(ap, void*)), false);
            break;
        }
        case L'c':
        case L'C': {
            wchar_t c;
            // In this wide formatter %c is wide and %C narrow by default; h forces narrow, and l
            // or w force wide for %C.
            bool narrow = field.size == Size::Half || (conversion == L'C' && field.size != Size::Long && field.size != Size::Wide);
            int raw = va_arg(ap, int);
            c = narrow ? platform::runtime::WideFromAnsi(static_cast<unsigned char>(raw)) : static_cast<wchar_t>(raw);
            Field character = field;
            // A precision has no effect on a single character.
            character.precision = -1;
            Emit(out, character, "", &c, 1, false);
            break;
        }
        case L's':
        case L'S': {
            bool narrow = field.size == Size::Half || (conversion == L'S' && field.size != Size::Long && field.size != Size::Wide);
            if (narrow) EmitNarrowText(out, field, va_arg(ap, const char*));
            else EmitWideText(out, field, va_arg(ap, const wchar_t*));
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            EmitFloat(out, field, conversion, va_arg(ap, double));
            break;
        // The pointer is still taken from the list so that later conversions read their own
        // arguments.
        case L'n':
            // Writing the count through a pointer is refused: a format text must never be able
            // to write into memory.
            (void)va_arg(ap, void*);
            break;
        default:
            out.Put(conversion);  // "%%" and unknown conversions print the character itself
            break;
        }
    }
    va_end(ap);
}

// wsprintfW's buffer is 1024 characters by the platform's rule.
constexpr std::size_t kWsprintfCapacity = 1024;

}  // namespace

// Writes at most 1023 characters and always a terminator; longer output is cut without notice and
// the stored count, terminator excluded, is returned. The buffer must hold 1024 characters.
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
    WideOutput out(buffer, kWsprintfCapacity - 1);
    FormatWide(out, format, args);
    buffer[out.Stored()] = 0;
    return static_cast<int>(out.Stored());
}

// Gathers the variadic arguments for wvsprintfW.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int result = wvsprintfW(buffer, format, args);
    va_end(args);
    return result;
}

// A null buffer with count 0 only asks for the length. Otherwise the terminator is written only if
// room remains: with count 5, "hello" stores five characters without a terminator and returns 5,
// while "hello!" stores "hello" and returns -1.
int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
    WideOutput out(buffer, count);
    FormatWide(out, format, args);
    std::size_t length = out.Length();
    if (!buffer && count == 0) return length > INT_MAX ? -1 : static_cast<int>(length);
    if (length < count) buffer[length] = 0;
    if (length > count || length > INT_MAX) return -1;
    return static_cast<int>(length);
}

// Gathers the variadic arguments for _vsnwprintf.
int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return result;
}
