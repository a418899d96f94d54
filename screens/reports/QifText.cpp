#include <screens/reports/QifText.h>

#include <platform/codepage.h>
#include <platform/files.h>

#include <cstdint>
#include <cstring>

namespace {

// The piece written at a time: large enough that the writes are few, small enough that the
// buffer stays in the processor's cache while it is filled and written.
constexpr size_t kPiece = 256 * 1024;

}  // namespace

QifText::QifText(HANDLE file, bool utf8)
    : file_(file), utf8_(utf8), buffer_(new char[kPiece]), capacity_(kPiece) {
    if (!utf8_) return;
    std::memcpy(buffer_.get(), "\xEF\xBB\xBF", 3);
    size_ = 3;
}

void QifText::Flush() {
    DWORD written = 0;
    if (!failed_ && !needsUtf8_ && size_ > 0)
        failed_ = !WriteFile(file_, buffer_.get(), static_cast<DWORD>(size_), &written, nullptr) || written != size_;
    size_ = 0;
}

void QifText::MakeRoom(size_t count) {
    Flush();
    if (count <= capacity_) return;
    // One value longer than a piece: the buffer grows to hold it.
    buffer_.reset(new char[count]);
    capacity_ = count;
}

bool QifText::Finish() {
    Flush();
    return !failed_ && !needsUtf8_;
}

std::wstring QifText::WithoutLineBreaks(std::wstring_view text) {
    std::wstring oneLine;
    oneLine.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n';
        oneLine += text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i];
        if (crLf) ++i;
    }
    return oneLine;
}

void QifText::Append(std::wstring_view text) {
    // ASCII, most of a file, has the same bytes in both encodings: each character is copied as
    // its byte, and the text is converted only when one of them was none.
    char* out = Room(text.size());
    std::uint32_t all = 0;
    bool control = false;
    for (size_t i = 0; i < text.size(); ++i) {
        all |= static_cast<std::uint32_t>(text[i]);
        control |= text[i] < 0x20;
        out[i] = static_cast<char>(text[i]);
    }
    if (control && text.find_first_of(L"\r\n") != std::wstring_view::npos) {
        Append(WithoutLineBreaks(text));
        return;
    }
    if (all < 0x80) {
        size_ += text.size();
        return;
    }
    const int count = static_cast<int>(text.size());
    if (!utf8_) {
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(CP_ACP, 0, text.data(), count, out, count, nullptr, &usedDefault);
        needsUtf8_ = needsUtf8_ || usedDefault;
        aboveAscii_ = true;
        // Every text stands between ASCII bytes (its field code or a line end, and its line
        // end), so the file's bytes form UTF-8 when those of each text do.
        notUtf8_ = notUtf8_ || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, out, count, nullptr, 0) == 0;
        size_ += text.size();
        return;
    }
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    out = Room(static_cast<size_t>(needed));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), count, out, needed, nullptr, nullptr);
    size_ += static_cast<size_t>(needed);
}
