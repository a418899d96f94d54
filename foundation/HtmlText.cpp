/*
 * Converts between HTML and plain text: reading is passed to the platform layer, and writing
 * escapes character by character here.
 */
#include <foundation/HtmlText.h>

#include <platform/html_text.h>

#include <cstdlib>
#include <cwchar>

// The reading of HTML is the layer's, whose shell shows notification texts with it.
wchar_t HtmlEntityChar(const wchar_t* entity) { return platform::HtmlEntityChar(entity); }

wchar_t* HtmlToText(const wchar_t* text) {
    const std::wstring out = platform::HtmlToPlainText(text);
    auto* copy = static_cast<wchar_t*>(std::malloc((out.size() + 1) * sizeof(wchar_t)));
    if (!copy) return nullptr;
    // Copying size + 1 characters includes the terminator, and the malloc copy lets callers
    // release it with free.
    std::wmemcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

CeString TextToHtml(const wchar_t* text) {
    CeString html;
    if (!text) return html;
    for (const wchar_t* p = text; *p; ++p) {
        switch (*p) {
            case L'&': html += L"&amp;"; break;
            case L'<': html += L"&lt;"; break;
            case L'>': html += L"&gt;"; break;
            case L'"': html += L"&quot;"; break;
            default: html += CeString(*p); break;
        }
    }
    return html;
}
