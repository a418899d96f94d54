/*
 * Splits an 8-bit text once, when it is set, into heap CeString tokens held in tokens_. GetToken
 * returns copies by a 1-based index, and Clear frees the tokens and the text so that SetText is
 * accepted again.
 */
#include <foundation/CeTokenizer.h>

#include <cstdlib>
#include <cstring>
#include <string>

CeTokenizer::CeTokenizer(DWORD options) : options_(options) { std::strcpy(delimiters_, ","); }

CeTokenizer::CeTokenizer(const char* text, const char* delimiters, DWORD options) : options_(options) {
    std::strcpy(delimiters_, ",");
    SetText(text, delimiters, options);
}

CeTokenizer::~CeTokenizer() { Clear(); }

int CeTokenizer::SetText(const char* text, const char* delimiters, DWORD options) {
    if (text_) return 0;
    options_ = options;
    text_ = strdup(text ? text : "");
    SetDelimiters(delimiters);
    Split();
    return 1;
}

int CeTokenizer::SetDelimiters(const char* delimiters) {
    if (!delimiters) return 0;
    // strncpy keeps at most 9 characters, and the explicit terminator covers the case where it
    // stopped without writing one.
    std::strncpy(delimiters_, delimiters, 9);
    delimiters_[9] = 0;
    return 0;
}

// The 0 test is needed because strchr would find the terminator of delimiters_ for the character
// 0.
bool CeTokenizer::IsDelimiter(char ch) const { return ch != 0 && std::strchr(delimiters_, ch) != nullptr; }

// The tokenizer splits for real: one that holds a text but never yields a token would only
// mislead a caller.
void CeTokenizer::Split() {
    std::string token;
    for (const char* p = text_;; ++p) {
        // Each delimiter and the end of the text close a token, so there are delimiters plus one
        // tokens: "a,,b" gives "a", "" and "b", and an empty text gives one empty token.
        if (*p == 0 || IsDelimiter(*p)) {
            tokens_.Add(new CeString(token.c_str(), static_cast<int>(token.size())));
            token.clear();
            if (*p == 0) break;
        } else {
            token += *p;
        }
    }
}

CeString CeTokenizer::GetToken(int n) const {
    if (n < 1 || n > tokens_.GetSize()) return CeString();
    return CeString(*static_cast<CeString*>(tokens_.GetAt(n - 1)));
}

void CeTokenizer::Clear() {
    for (int i = 0; i < tokens_.GetSize(); ++i) delete static_cast<CeString*>(tokens_.GetAt(i));
    tokens_.RemoveAll();
    std::free(text_);
    text_ = nullptr;
}
