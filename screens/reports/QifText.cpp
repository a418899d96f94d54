#include <screens/reports/QifText.h>

#include <platform/codepage.h>

void QifText::Append(std::wstring_view text) {
    if (text.empty()) return;
    const int count = static_cast<int>(text.size());
    const size_t at = bytes_.size();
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
