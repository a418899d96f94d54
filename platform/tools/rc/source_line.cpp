/*
 * Turns each line of a resource text file into typed tokens, then lets the compilers take them in
 * order through a cursor that checks kind and range. The constructor does all the scanning; Word,
 * Number, Text, Flags and ExpectEnd only advance the cursor. Every failure goes through FailAt,
 * which throws InputError naming the file and line. ReadSourceFile makes one SourceLine per
 * physical line and keeps only those with tokens.
 */
#include "source_line.h"

#include <platform/script_tokens.h>

#include <cctype>
#include <fstream>

namespace rc {

namespace {

// Characters are cast to unsigned char because the <cctype> functions are undefined for negative
// values, which UTF-8 bytes above 0x7F become where char is signed.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

const char* KindName(Token::Kind kind) {
    switch (kind) {
    case Token::Word: return "a word";
    case Token::Number: return "a number";
    case Token::Text: return "a quoted text";
    case Token::Bar: return "'|'";
    }
    return "?";
}

}  // namespace

SourceLine::SourceLine(std::filesystem::path file, int line, const std::string& content)
    : file_(std::move(file)), line_(line) {
    for (std::size_t i = 0; platform::NextToken(content, i);) {
        char c = content[i];
        if (c == '|') {
            tokens_.push_back({Token::Bar, "|"});
            ++i;
        } else if (c == '"') {
            // The lambda makes errors inside the quoted text report this line's place; ++i steps
            // past the opening quote.
            auto fail = [this](const std::string& message) { Fail(message); };
            tokens_.push_back({Token::Text, platform::ReadQuotedText(content, ++i, fail)});
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            std::size_t start = i++;
            while (i < content.size() && IsWordChar(content[i])) ++i;
            std::string digits = content.substr(start, i - start);
            std::size_t used = 0;
            std::int64_t value = 0;
            try {
                // Overflow and text without digits throw; both become used = 0, so the single
                // check below reports them.
                value = std::stoll(digits, &used, 0);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != digits.size() || digits == "-") Fail("'" + digits + "' is not a number");
            tokens_.push_back({Token::Number, digits, value});
        } else if (IsWordStart(c)) {
            std::size_t start = i;
            while (i < content.size() && IsWordChar(content[i])) ++i;
            tokens_.push_back({Token::Word, content.substr(start, i - start)});
        } else {
            Fail(std::string("unexpected character '") + c + "'");
        }
    }
}

// Consumes the next token only when it has the wanted kind. The returned reference stays valid
// because only the constructor fills tokens_.
const Token& SourceLine::Take(Token::Kind kind, const char* what) {
    if (next_ >= tokens_.size()) Fail(std::string("expected ") + what + " at the end of the line");
    const Token& token = tokens_[next_];
    if (token.kind != kind) Fail(std::string("expected ") + what + ", found '" + token.text + "'");
    ++next_;
    return token;
}

std::string SourceLine::Word() { return Take(Token::Word, KindName(Token::Word)).text; }

std::int64_t SourceLine::Number(std::int64_t min, std::int64_t max) {
    const Token& token = Take(Token::Number, KindName(Token::Number));
    if (token.number < min || token.number > max)
        Fail(token.text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    return token.number;
}

std::string SourceLine::Text() { return Take(Token::Text, KindName(Token::Text)).text; }

// Reads one or more terms joined by '|' and ORs them: "WS_CHILD | 0x10" gives WS_CHILD's mapped
// value with 0x10 set. Any term that is not a word must be a number, so a trailing '|' fails with
// "expected a number at the end of the line".
std::uint32_t SourceLine::Flags(const std::map<std::string, std::uint32_t>& names) {
    std::uint32_t flags = 0;
    while (true) {
        if (next_ < tokens_.size() && tokens_[next_].kind == Token::Word) {
            std::string name = Word();
            auto found = names.find(name);
            if (found == names.end()) Fail("unknown style name '" + name + "'");
            flags |= found->second;
        } else {
            flags |= static_cast<std::uint32_t>(Number(0, 0xFFFFFFFFll));
        }
        if (next_ >= tokens_.size() || tokens_[next_].kind != Token::Bar) return flags;
        ++next_;
    }
}

void SourceLine::ExpectEnd() {
    if (!AtEnd()) Fail("unexpected '" + tokens_[next_].text + "' at the end of the line");
}

void SourceLine::Fail(const std::string& message) const { FailAt(file_, line_, message); }

void FailFile(const std::filesystem::path& file, const std::string& message) { FailAt(file, 0, message); }

void FailAt(const std::filesystem::path& file, int line, const std::string& message) {
    throw InputError(file.string() + (line ? ":" + std::to_string(line) : "") + ": error: " + message);
}

std::vector<SourceLine> ReadSourceFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) FailFile(file, "cannot be read");
    std::vector<SourceLine> lines;
    std::string content;
    // Blank and comment-only lines are counted but dropped, so reported line numbers match the
    // file. A byte-order mark is removed only at the very start.
    for (int number = 1; std::getline(in, content); ++number) {
        if (number == 1 && content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
        SourceLine line(file, number, content);
        if (!line.Empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace rc
