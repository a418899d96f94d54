#include <screens/reports/QifText.h>

#include <platform/codepage.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkSize = sizeof kMark - 1;

}  // namespace

QifText::QifText() {
    Grow(4096);
    std::memcpy(buffer_.get(), kMark, kMarkSize);
    size_ = kMarkSize;
}

void QifText::Reserve(size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(size_ + bytes);
}

void QifText::Grow(size_t needed) {
    const size_t capacity = std::max(needed, capacity_ * 2);
    // Left uninitialised: a byte is written only when the text reaches it.
    std::unique_ptr<char[]> buffer(new char[capacity]);
    if (size_ > 0) std::memcpy(buffer.get(), buffer_.get(), size_);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
}

std::string_view QifText::Bytes() const {
    const size_t from = utf8_ ? 0 : kMarkSize;
    return std::string_view(buffer_.get() + from, size_ - from);
}

void QifText::Append(std::wstring_view text) {
    // ASCII, most of a file, has the same bytes in both encodings: each character is copied as
    // its byte, and the text is converted only when one of them was none.
    char* out = Room(text.size());
    std::uint32_t all = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        all |= static_cast<std::uint32_t>(text[i]);
        out[i] = static_cast<char>(text[i]);
    }
    if (all < 0x80) {
        size_ += text.size();
        return;
    }
    const int count = static_cast<int>(text.size());
    if (!utf8_) {
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(CP_ACP, 0, text.data(), count, out, count, nullptr, &usedDefault);
        if (!usedDefault) {
            size_ += text.size();
            return;
        }
        // A character without a Windows-1252 byte: what was written goes over into UTF-8 (every
        // byte gives back the character it was made from), and so does all that follows.
        std::wstring before(size_ - kMarkSize, L'\0');
        if (!before.empty())
            MultiByteToWideChar(CP_ACP, 0, buffer_.get() + kMarkSize, static_cast<int>(before.size()), before.data(),
                                static_cast<int>(before.size()));
        utf8_ = true;
        size_ = kMarkSize;
        Append(before);
        Append(text);
        return;
    }
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    out = Room(static_cast<size_t>(needed));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), count, out, needed, nullptr, nullptr);
    size_ += static_cast<size_t>(needed);
}
