// Reading a QIF file's bytes and decoding them into text.
#include <screens/reports/QifDecoding.h>

#include <platform/codepage.h>
#include <platform/files.h>

#include <algorithm>

namespace QifReading {

namespace {

void AppendUtf16(const unsigned char* p, size_t count, bool bigEndian, std::wstring& out) {
    out.reserve(count / 2);
    for (size_t i = 0; i + 1 < count; i += 2) {
        unsigned unit = bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i] | p[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < count) {
            unsigned low = bigEndian ? (p[i + 2] << 8 | p[i + 3]) : (p[i + 2] | p[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
}

// The first line of `rest` without its end, which `rest` then no longer holds.
template <class Char>
std::basic_string_view<Char> CutLine(std::basic_string_view<Char>& rest) {
    size_t stop = 0;
    while (stop < rest.size() && rest[stop] != Char('\r') && rest[stop] != Char('\n')) ++stop;
    const std::basic_string_view<Char> line = rest.substr(0, stop);
    if (stop < rest.size() && rest[stop] == Char('\r') && stop + 1 < rest.size() && rest[stop + 1] == Char('\n')) ++stop;
    rest.remove_prefix(std::min(stop + 1, rest.size()));
    return line;
}

bool IsUtf8(std::string_view bytes) {
    return bytes.empty() ||
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// The number (from 1) of the line that the character at `offset` stands on, as Next counts
// lines; 0 for npos.
template <class Char>
int LineAt(std::basic_string_view<Char> text, size_t offset) {
    if (offset == std::basic_string_view<Char>::npos) return 0;
    int line = 1;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == Char('\r') || (text[i] == Char('\n') && (i == 0 || text[i - 1] != Char('\r')))) ++line;
    return line;
}

}  // namespace

TextLines::TextLines(const std::string& bytes, bool eightBit) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        bytes_ = std::string_view(bytes).substr(3);
        codePage_ = CP_UTF8;
    } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        AppendUtf16(p + 2, n - 2, false, wide_);
        utf16_ = true;
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        AppendUtf16(p + 2, n - 2, true, wide_);
        utf16_ = true;
    } else if (!eightBit) {
        AppendUtf16(p, n, false, wide_);
        utf16_ = true;
    } else {
        bytes_ = bytes;
        // Counting the characters checks the whole text; nothing is widened yet.
        const bool utf8 = IsUtf8(bytes_);
        codePage_ = utf8 ? CP_UTF8 : CP_ACP;
        // No character of UTF-8 spans a line end: the first line that is not UTF-8 by itself
        // is where the text stops being UTF-8.
        std::string_view rest = bytes_;
        for (int line = 1; !utf8 && !rest.empty(); ++line) {
            if (IsUtf8(CutLine(rest))) continue;
            notUtf8Line_ = line;
            break;
        }
    }
    rest_ = wide_;
}

int TextLines::NulLine() const {
    return utf16_ ? LineAt<wchar_t>(wide_, wide_.find(L'\0')) : LineAt<char>(bytes_, bytes_.find('\0'));
}

bool TextLines::Next(std::wstring_view& line) {
    if (utf16_) {
        if (rest_.empty()) return false;
        line = CutLine(rest_);
        return true;
    }
    if (bytes_.empty()) return false;
    const std::string_view bytes = CutLine(bytes_);
    // A line of ASCII reads the same in UTF-8 and Windows-1252: each byte is its character.
    line_.resize(bytes.size());
    size_t i = 0;
    for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) line_[i] = static_cast<wchar_t>(bytes[i]);
    if (i < bytes.size()) {
        // Each byte gives one character at most.
        const int count = MultiByteToWideChar(codePage_, 0, bytes.data(), static_cast<int>(bytes.size()), line_.data(),
                                              static_cast<int>(line_.size()));
        line_.resize(static_cast<size_t>(std::max(count, 0)));
    }
    line = line_;
    return true;
}

bool ReadBytes(const wchar_t* path, std::string& bytes, QifError& error) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = QifError::CannotOpen;
        return false;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    bool ok = size != INVALID_FILE_SIZE;
    if (ok && (high != 0 || size > kQifMaxFileSize)) {
        error = QifError::TooLarge;
        ok = false;
    }
    if (ok) {
        bytes.resize(size);
        DWORD got = 0;
        DWORD total = 0;
        while (total < size && ::ReadFile(file, bytes.data() + total, size - total, &got, nullptr) && got > 0)
            total += got;
        ok = total == size;
        if (!ok) error = QifError::CannotOpen;
    } else if (error == QifError::None) {
        error = QifError::CannotOpen;
    }
    CloseHandle(file);
    return ok;
}

}  // namespace QifReading
