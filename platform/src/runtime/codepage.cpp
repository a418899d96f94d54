#include "runtime/ansi_codepage.h"

#include <platform/codepage.h>
#include <platform/errors.h>
#include <platform/utf16.h>

#include <cstring>
#include <string>
#include <string_view>

namespace platform::runtime {

namespace {

// Bytes 0x80-0x9F. The five bytes the code page leaves undefined keep the control character of
// the same value, so that every byte survives a round trip.
constexpr wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

wchar_t WideFromAnsi(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return static_cast<wchar_t>(byte);
}

int AnsiFromWide(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace platform::runtime

namespace {

using platform::runtime::AnsiFromWide;
using platform::runtime::WideFromAnsi;

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == 1252; }

// The caller's buffer convention shared by both directions: with outCount 0 the size is asked
// for; otherwise the whole result must fit, or nothing is written.
bool Fits(std::size_t size, int outCount) {
    if (outCount == 0 || size <= static_cast<std::size_t>(outCount)) return true;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
}

bool CheckCounts(const void* text, int count, const void* out, int outCount) {
    if (!text || count == 0 || count < -1 || outCount < 0 || (outCount > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int byteCount, LPWSTR out, int outCount) {
    if (!CheckCounts(text, byteCount, out, outCount)) return 0;
    if (!IsAnsi(codePage) && codePage != CP_UTF8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::size_t length = byteCount == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(byteCount);
    std::string_view bytes(text, length);
    // Counted first and written straight into the caller's buffer: a large text is not built
    // a second time.
    if (IsAnsi(codePage)) {
        if (!Fits(length, outCount)) return 0;
        if (outCount != 0)
            for (std::size_t i = 0; i < length; ++i) out[i] = WideFromAnsi(static_cast<unsigned char>(bytes[i]));
        return static_cast<int>(length);
    }
    // With MB_ERR_INVALID_CHARS every U+FFFD must have been written as such in the input.
    std::size_t replaced = 0;
    const std::size_t count = platform::DecodeUtf8(bytes, nullptr, &replaced);
    if ((flags & MB_ERR_INVALID_CHARS) && replaced != 0) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (!Fits(count, outCount)) return 0;
    if (outCount != 0) platform::DecodeUtf8(bytes, out);
    return static_cast<int>(count);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int charCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
    if (!CheckCounts(text, charCount, out, outBytes)) return 0;
    if ((!IsAnsi(codePage) && codePage != CP_UTF8) ||
        (codePage == CP_UTF8 && (defaultChar || usedDefault))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::size_t length = charCount == -1 ? std::wcslen(text) + 1 : static_cast<std::size_t>(charCount);
    std::wstring_view chars(text, length);
    if (IsAnsi(codePage)) {
        const char fallback = defaultChar ? *defaultChar : '?';
        if (!Fits(length, outBytes)) return 0;
        bool used = false;
        for (std::size_t i = 0; i < length; ++i) {
            int b = AnsiFromWide(chars[i]);
            if (b < 0) used = true;
            if (outBytes != 0) out[i] = b < 0 ? fallback : static_cast<char>(b);
        }
        if (usedDefault) *usedDefault = used ? TRUE : FALSE;
        return static_cast<int>(length);
    }
    const std::size_t count = platform::EncodeUtf8(chars, nullptr);
    if (!Fits(count, outBytes)) return 0;
    if (outBytes != 0) platform::EncodeUtf8(chars, out);
    return static_cast<int>(count);
}
