#include "runtime/ansi_codepage.h"

#include <platform/codepage.h>
#include <platform/errors.h>
#include <platform/utf16.h>

#include <algorithm>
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
template <class Char>
int Deliver(const std::basic_string<Char>& result, Char* out, int outCount) {
    if (outCount == 0) return static_cast<int>(result.size());
    if (result.size() > static_cast<std::size_t>(outCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.begin(), result.end(), out);
    return static_cast<int>(result.size());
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
    std::wstring result;
    if (IsAnsi(codePage)) {
        result.reserve(length);
        for (char b : bytes) result.push_back(WideFromAnsi(static_cast<unsigned char>(b)));
    } else {
        result = platform::FromUtf8(bytes);
        if (flags & MB_ERR_INVALID_CHARS) {
            // Every U+FFFD the decoder produced must have been written as such in the input.
            std::size_t replaced = std::count(result.begin(), result.end(), L'\uFFFD');
            std::size_t written = 0;
            for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos;
                 at = bytes.find("\xEF\xBF\xBD", at + 3))
                ++written;
            if (replaced != written) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
        }
    }
    return Deliver(result, out, outCount);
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
    std::string result;
    if (IsAnsi(codePage)) {
        const char fallback = defaultChar ? *defaultChar : '?';
        bool used = false;
        result.reserve(length);
        for (wchar_t c : chars) {
            int b = AnsiFromWide(c);
            if (b < 0) used = true;
            result.push_back(b < 0 ? fallback : static_cast<char>(b));
        }
        if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    } else {
        result = platform::ToUtf8(chars);
    }
    return Deliver(result, out, outBytes);
}
