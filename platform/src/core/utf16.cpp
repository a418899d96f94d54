/*
 * Converts between wide strings, UTF-16LE byte strings and UTF-8. Every wide character goes
 * through Scalar first, so lone surrogate halves and values past U+10FFFF come out as U+FFFD in
 * every encoding. The UTF-8 encoder and decoder each only count when given a null output, which
 * lets ToUtf8 measure before it fills a buffer of exactly that size.
 */
#include <platform/utf16.h>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogate halves and values past U+10FFFF are not Unicode scalar values, so each becomes U+FFFD
// here instead of being encoded.
char32_t Scalar(wchar_t c) {
    auto v = static_cast<char32_t>(c);
    if ((v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return kReplacement;
    return v;
}

// Low byte first, so U+00E9 is written as E9 00.
void PutUnit(std::string& out, char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

std::string ToUtf16LE(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (wchar_t c : text) {
        char32_t v = Scalar(c);
        // Example: U+1F600 less 0x10000 is 0xF600; the high unit is 0xD800 + 0x3D = 0xD83D and the
        // low unit is 0xDC00 + 0x200 = 0xDE00.
        if (v >= 0x10000) {
            v -= 0x10000;
            PutUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            PutUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            PutUnit(out, static_cast<char16_t>(v));
        }
    }
    return out;
}

std::wstring FromUtf16LE(const void* bytes, std::size_t byteCount) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // An odd trailing byte is dropped.
    std::size_t units = byteCount / 2;
    std::wstring out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t u = static_cast<char32_t>(p[2 * i] | (p[2 * i + 1] << 8));
        // A high surrogate is joined only with a low surrogate right after it; a lone or reversed
        // half falls through to U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            char32_t next = static_cast<char32_t>(p[2 * i + 2] | (p[2 * i + 3] << 8));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00)));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = kReplacement;
        out.push_back(static_cast<wchar_t>(u));
    }
    return out;
}

std::size_t Utf16Length(std::wstring_view text) {
    std::size_t n = 0;
    // Counts UTF-16 units after replacement, as ToUtf16LE writes them: two for a character past
    // U+FFFF, else one.
    for (wchar_t c : text) n += Scalar(c) >= 0x10000 ? 2 : 1;
    return n;
}

// With out null the bytes are only counted, and the count matches exactly what a second pass with
// a buffer writes.
std::size_t EncodeUtf8(std::wstring_view text, char* out) {
    std::size_t n = 0;
    // Counting only, the bytes go nowhere.
    auto put = [out, &n](char32_t byte) {
        if (out) out[n] = static_cast<char>(byte);
        ++n;
    };
    for (wchar_t c : text) {
        char32_t v = Scalar(c);
        if (v < 0x80) {
            put(v);
        } else if (v < 0x800) {
            put(0xC0 | (v >> 6));
            put(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            put(0xE0 | (v >> 12));
            put(0x80 | ((v >> 6) & 0x3F));
            put(0x80 | (v & 0x3F));
        } else {
            // Example: U+1F600 gives F0 9F 98 80.
            put(0xF0 | (v >> 18));
            put(0x80 | ((v >> 12) & 0x3F));
            put(0x80 | ((v >> 6) & 0x3F));
            put(0x80 | (v & 0x3F));
        }
    }
    return n;
}

std::string ToUtf8(std::wstring_view text) {
    std::string out(EncodeUtf8(text, nullptr), '\0');
    EncodeUtf8(text, out.data());
    return out;
}

// With out null it only counts. Each U+FFFD put in place of a malformed sequence adds one to
// *replaced when given; the counter is added to, never reset.
std::size_t DecodeUtf8(std::string_view bytes, wchar_t* out, std::size_t* replaced) {
    std::size_t n = 0;
    auto put = [out, &n](char32_t v) {
        if (out) out[n] = static_cast<wchar_t>(v);
        ++n;
    };
    auto putReplacement = [&put, replaced] {
        put(kReplacement);
        if (replaced) ++*replaced;
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        int extra;
        char32_t v;
        char32_t min;
        if (b < 0x80) {
            put(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, v = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, v = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, v = b & 0x07, min = 0x10000;
        } else {
            putReplacement();
            ++i;
            continue;
        }
        std::size_t j = 1;
        // Stops at a byte that is not a continuation byte, or at the end of the input; that byte
        // is not consumed, so it starts the next sequence.
        for (; j <= static_cast<std::size_t>(extra) && i + j < bytes.size(); ++j) {
            auto c = static_cast<unsigned char>(bytes[i + j]);
            if ((c & 0xC0) != 0x80) break;
            v = (v << 6) | (c & 0x3F);
        }
        i += j;
        // An overlong form fails the minimum: C0 80 decodes to 0, below 0x80, and gives one
        // U+FFFD.
        const bool whole = j == static_cast<std::size_t>(extra) + 1 && v >= min;
        const char32_t scalar = whole ? Scalar(static_cast<wchar_t>(v)) : kReplacement;
        // An encoded U+FFFD (EF BF BD) is kept and not counted as replaced, while an encoded
        // surrogate such as ED A0 80 (0xD800) is counted.
        if (!whole || (scalar == kReplacement && v != kReplacement))
            putReplacement();
        else
            put(scalar);
    }
    return n;
}

std::wstring FromUtf8(std::string_view bytes) {
    // Each input byte yields at most one wide character, so bytes.size() is enough; the string is
    // then cut to the count DecodeUtf8 returns.
    std::wstring out(bytes.size(), L'\0');
    out.resize(DecodeUtf8(bytes, out.data()));
    return out;
}

}  // namespace platform
