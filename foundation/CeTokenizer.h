// CeTokenizer: splits an 8-bit text into tokens at any of up to 9 delimiter characters
// (default ","); consecutive delimiters give empty tokens.
#pragma once

#include <foundation/CeArrays.h>
#include <foundation/CeString.h>

#include <platform/types.h>

class CeTokenizer {
public:
    explicit CeTokenizer(DWORD options = 0);
    CeTokenizer(const char* text, const char* delimiters, DWORD options);
    CeTokenizer(const CeTokenizer&) = delete;
    CeTokenizer& operator=(const CeTokenizer&) = delete;
    ~CeTokenizer();

    // Refused (0) while a text is held; otherwise takes the text and delimiters and splits: 1.
    int SetText(const char* text, const char* delimiters, DWORD options);
    // Takes up to 9 delimiter characters (null keeps the current ones); 0.
    int SetDelimiters(const char* delimiters);
    bool IsDelimiter(char ch) const;
    int GetTokenCount() const { return tokens_.GetSize(); }
    // The n-th token (from 1), or the empty string outside 1 to the count.
    CeString GetToken(int n) const;
    // Frees the text and every token.
    void Clear();

private:
    void Split();

    DWORD options_;
    char delimiters_[10];
    CePtrArray tokens_;  // CeString*
    char* text_ = nullptr;
};
