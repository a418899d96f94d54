// One statement of a resource text file: the tokens of a line, and a cursor that takes them in
// order and reports malformed input as "file:line: message".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A malformed input; what() is the whole message with its place.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Token {
    enum Kind { Word, Number, Text, Bar } kind;
    std::string text;       // Word: the word; Text: the text with escapes resolved (UTF-8)
    std::int64_t number = 0;
};

class SourceLine {
public:
    // Splits one line into tokens: words, numbers (decimal, 0x hex, a leading '-'), texts in
    // double quotes (escapes \" \\ \n \t) and '|'; '#' outside a text starts a comment.
    SourceLine(std::filesystem::path file, int line, const std::string& content);

    bool Empty() const { return tokens_.empty(); }
    bool AtEnd() const { return next_ == tokens_.size(); }
    // The next token is this word (not consumed).
    bool PeekWord(const char* word) const {
        return next_ < tokens_.size() && tokens_[next_].kind == Token::Word && tokens_[next_].text == word;
    }
    // The next token is a quoted text (not consumed).
    bool PeekText() const { return next_ < tokens_.size() && tokens_[next_].kind == Token::Text; }

    std::string Word();
    std::int64_t Number(std::int64_t min, std::int64_t max);
    std::string Text();
    // Names and numbers joined by '|', names looked up in `names`.
    std::uint32_t Flags(const std::map<std::string, std::uint32_t>& names);
    void ExpectEnd();

    [[noreturn]] void Fail(const std::string& message) const;
    const std::filesystem::path& File() const { return file_; }
    int Line() const { return line_; }

private:
    const Token& Take(Token::Kind kind, const char* what);

    std::filesystem::path file_;
    int line_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

// Reads a resource text file (UTF-8) into its non-empty statements.
std::vector<SourceLine> ReadSourceFile(const std::filesystem::path& file);

// Fails with the place of `file` alone (no line).
[[noreturn]] void FailFile(const std::filesystem::path& file, const std::string& message);
// Fails at line `line` of `file` (its place alone for line 0).
[[noreturn]] void FailAt(const std::filesystem::path& file, int line, const std::string& message);

}  // namespace rc
