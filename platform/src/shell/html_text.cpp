// HTML text as plain text: the shell's reading of a notification's text, which the program's
// string utilities share.
#include <platform/html_text.h>

#include <cwchar>
#include <string>

namespace {

// Names of the Latin-1 entities, from code 160 on.
const wchar_t* const kLatin1Names[96] = {
    L"nbsp",   L"iexcl",  L"cent",   L"pound",  L"curren", L"yen",    L"brvbar", L"sect",
    L"uml",    L"copy",   L"ordf",   L"laquo",  L"not",    L"shy",    L"reg",    L"macr",
    L"deg",    L"plusmn", L"sup2",   L"sup3",   L"acute",  L"micro",  L"para",   L"middot",
    L"cedil",  L"sup1",   L"ordm",   L"raquo",  L"frac14", L"frac12", L"frac34", L"iquest",
    L"Agrave", L"Aacute", L"Acirc",  L"Atilde", L"Auml",   L"Aring",  L"AElig",  L"Ccedil",
    L"Egrave", L"Eacute", L"Ecirc",  L"Euml",   L"Igrave", L"Iacute", L"Icirc",  L"Iuml",
    L"ETH",    L"Ntilde", L"Ograve", L"Oacute", L"Ocirc",  L"Otilde", L"Ouml",   L"times",
    L"Oslash", L"Ugrave", L"Uacute", L"Ucirc",  L"Uuml",   L"Yacute", L"THORN",  L"szlig",
    L"agrave", L"aacute", L"acirc",  L"atilde", L"auml",   L"aring",  L"aelig",  L"ccedil",
    L"egrave", L"eacute", L"ecirc",  L"euml",   L"igrave", L"iacute", L"icirc",  L"iuml",
    L"eth",    L"ntilde", L"ograve", L"oacute", L"ocirc",  L"otilde", L"ouml",   L"divide",
    L"oslash", L"ugrave", L"uacute", L"ucirc",  L"uuml",   L"yacute", L"thorn",  L"yuml",
};

struct BasicEntity {
    const wchar_t* name;
    wchar_t code;
};
// The named entities outside the Latin-1 table, paired with their character codes.
const BasicEntity kBasic[] = {{L"quot", 34}, {L"amp", 38}, {L"lt", 60}, {L"gt", 62}};

// Numeric references may produce only the codes a named entity can produce.
bool IsKnownCode(unsigned code) { return code == 34 || code == 38 || code == 60 || code == 62 || (code >= 160 && code <= 255); }

}  // namespace

namespace platform {

wchar_t HtmlEntityChar(const wchar_t* entity) {
    if (!entity || entity[0] != L'&') return 0;
    size_t length = std::wcslen(entity);
    // The shortest accepted form is three characters, as in "&x;".
    if (length < 3 || entity[length - 1] != L';') return 0;
    std::wstring body(entity + 1, length - 2);
    if (body[0] == L'#') {
        // At most three digits follow '#', so `code` stays below 1000 and cannot overflow.
        if (body.size() < 2 || body.size() > 4) return 0;
        unsigned code = 0;
        for (size_t i = 1; i < body.size(); ++i) {
            if (body[i] < L'0' || body[i] > L'9') return 0;
            code = code * 10 + static_cast<unsigned>(body[i] - L'0');
        }
        // Only the codes of the table, written without leading zeros.
        if (body[1] == L'0' || !IsKnownCode(code)) return 0;
        return static_cast<wchar_t>(code);
    }
    // Names are compared case-sensitively, so "&AMP;" is not decoded.
    for (const auto& e : kBasic)
        if (body == e.name) return e.code;
    for (int i = 0; i < 96; ++i)
        if (body == kLatin1Names[i]) return static_cast<wchar_t>(160 + i);
    // 0 means "no entity", and no accepted reference can decode to 0.
    return 0;
}

std::wstring HtmlToPlainText(const wchar_t* text) {
    std::wstring out;
    // A null text yields an empty result.
    size_t length = text ? std::wcslen(text) : 0;
    for (size_t i = 0; i < length;) {
        wchar_t ch = text[i];
        if (ch == L'<') {
            const wchar_t* close = std::wcschr(text + i, L'>');
            // A '<' with no '>' after it drops the rest of the text.
            i = close ? static_cast<size_t>(close - text) + 1 : length;
            continue;
        }
        if (ch == L'&') {
            size_t end = i;
            // The terminator is taken into the candidate, and scanning stops after 255 characters
            // at most.
            while (end < length && end - i < 255) {
                wchar_t c = text[end++];
                if (c == L';' || c == L' ' || c == L'\r' || c == L'\n') break;
            }
            std::wstring candidate(text + i, end - i);
            // If the candidate is not a complete entity, the '&' is copied as text and scanning
            // resumes at the next character, so what follows it is kept.
            if (wchar_t decoded = HtmlEntityChar(candidate.c_str())) {
                out += decoded;
                i = end;
                continue;
            }
        }
        out += ch;
        ++i;
    }
    return out;
}

}  // namespace platform

