#include <screens/reports/QifText.h>

#include <platform/codepage.h>


void QifText::Append(std::wstring_view text) {
    if (text.empty()) return;
    const size_t at = bytes_.size();
    // ASCII, most of a file, has the same bytes in both encodings: it is copied as it is read,
    // into the room made for the file.
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) bytes_.push_back(static_cast<char>(text[ascii++]));
    if (ascii == text.size()) return;
    bytes_.resize(at);
    const int count = static_cast<int>(text.size());
    if (!utf8_) {
        BOOL usedDefault = FALSE;
        bytes_.resize(at + text.size());
        WideCharToMultiByte(CP_ACP, 0, text.data(), count, bytes_.data() + at, count, nullptr, &usedDefault);
        if (!usedDefault) return;
        // A character without a Windows-1252 byte: what was written goes over into UTF-8 (every
        // byte gives back the character it was made from), and so does all that follows.
        bytes_.resize(at);
        std::wstring before(bytes_.size(), L'\0');
        if (!bytes_.empty())
            MultiByteToWideChar(CP_ACP, 0, bytes_.data(), static_cast<int>(bytes_.size()), before.data(),
                                static_cast<int>(before.size()));
        utf8_ = true;
        bytes_.clear();
        Append(before);
        Append(text);
        return;
    }
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    bytes_.resize(at + static_cast<size_t>(needed));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), count, bytes_.data() + at, needed, nullptr, nullptr);
}

std::string QifText::TakeBytes() {
    if (utf8_) bytes_.insert(0, "\xEF\xBB\xBF");
    std::string bytes = std::move(bytes_);
    bytes_.clear();
    return bytes;
}
