// The pieces of a line of a text script that every script reader of the system takes alike:
// blanks and '#' comments between tokens, and texts in double quotes with their escapes.
// Registration scripts and the resource compiler's sources both read their lines with these, so
// a text means the same in both.
#pragma once

#include <platform/utf16.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Moves `at` past blanks (space, tab, a stray carriage return) to the next token of `line`;
// false when none is left: the line ends there or a '#' comment starts.
inline bool NextToken(std::string_view line, std::size_t& at) {
    while (at < line.size()) {
        const char c = line[at];
        if (c == '#') return false;
        if (c != ' ' && c != '\t' && c != '\r') return true;
        ++at;
    }
    return false;
}

// The quoted text of `line` whose opening quote `at` is just past, its escapes (\n \t \\ \")
// resolved; `at` is left past the closing quote. A text missing its closing quote, holding a
// control character other than a tab, an unknown escape, or not valid UTF-8 is handed to
// `fail(message)`, which must not return.
template <class Fail>
std::string ReadQuotedText(std::string_view line, std::size_t& at, Fail&& fail) {
    std::string text;
    while (true) {
        if (at >= line.size()) fail(std::string("text without its closing quote"));
        char c = line[at++];
        if (c == '"') break;
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') fail(std::string("a text holds a control character"));
        if (c == '\\') {
            if (at >= line.size()) fail(std::string("text without its closing quote"));
            const char escaped = line[at++];
            if (escaped == 'n') c = '\n';
            else if (escaped == 't') c = '\t';
            else if (escaped == '"' || escaped == '\\') c = escaped;
            else fail(std::string("unknown escape \\") + escaped + " (use \\n, \\t, \\\\ or \\\")");
        }
        text.push_back(c);
    }
    if (ToUtf8(FromUtf8(text)) != text) fail(std::string("text is not valid UTF-8"));
    return text;
}

}  // namespace platform
