// Conversions between the program's wide text (wchar_t, one code point per character) and the
// byte forms that files, archives, the registry and stored records use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 little-endian bytes of `text`: characters above U+FFFF become surrogate pairs; a
// character that is no Unicode scalar value (a lone surrogate, above U+10FFFF) becomes U+FFFD.
std::string ToUtf16LE(std::wstring_view text);

// Wide text from UTF-16LE bytes. A surrogate pair becomes one character, a lone surrogate
// becomes U+FFFD, and an odd last byte is ignored.
std::wstring FromUtf16LE(const void* bytes, std::size_t byteCount);
inline std::wstring FromUtf16LE(std::string_view bytes) { return FromUtf16LE(bytes.data(), bytes.size()); }

// Number of 16-bit units `text` takes in UTF-16.
std::size_t Utf16Length(std::wstring_view text);

// UTF-8 forms, with the same replacement rules; malformed UTF-8 input gives U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// The same conversions into the caller's room, for large texts that should not be built twice:
// each returns the units it gives and, with a null `out`, only counts them. EncodeUtf8 needs room
// for the bytes it counts; DecodeUtf8 for as many characters as `bytes` has bytes (never more
// are given). `replaced`, when given, counts the U+FFFD that the input did not hold as such (a
// malformed sequence, or a value that is no Unicode scalar value).
std::size_t EncodeUtf8(std::wstring_view text, char* out);
std::size_t DecodeUtf8(std::string_view bytes, wchar_t* out, std::size_t* replaced = nullptr);

}  // namespace platform
