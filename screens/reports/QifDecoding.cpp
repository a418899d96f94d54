// Reading a QIF file's bytes and decoding them into text.
#include <screens/reports/QifDecoding.h>

#include <platform/codepage.h>
#include <platform/files.h>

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

bool Convert(UINT codePage, DWORD flags, const unsigned char* p, size_t count, std::wstring& out) {
    if (count == 0) return true;
    const char* text = reinterpret_cast<const char*>(p);
    int needed = MultiByteToWideChar(codePage, flags, text, static_cast<int>(count), nullptr, 0);
    if (needed <= 0) return false;
    out.resize(static_cast<size_t>(needed));
    return MultiByteToWideChar(codePage, flags, text, static_cast<int>(count), out.data(), needed) == needed;
}

}  // namespace

void DecodeText(const std::string& bytes, bool eightBit, std::wstring& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        Convert(CP_UTF8, 0, p + 3, n - 3, text);
    } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        AppendUtf16(p + 2, n - 2, false, text);
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        AppendUtf16(p + 2, n - 2, true, text);
    } else if (!eightBit) {
        AppendUtf16(p, n, false, text);
    } else if (!Convert(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, text)) {
        Convert(CP_ACP, 0, p, n, text);
    }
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
