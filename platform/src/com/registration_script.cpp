// Reading registration scripts, and making their replacements.
#include "com/registration_script.h"

#include <platform/script_tokens.h>
#include <platform/utf16.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace platform::com {

namespace {

// Deep enough for any key a server registers; a damaged script nests no deeper.
constexpr std::size_t kMaxDepth = 32;

// A refusal on its way out of the reader.
struct Refusal {
    // 0 when the refusal concerns the whole script rather than one line.
    int line;
    std::string message;
};

// ReadScript and MakeReplacements catch this throw and turn it into a ScriptError. A refusal found
// at any depth of the reader therefore unwinds straight out.
[[noreturn]] void Refuse(int line, std::string message) { throw Refusal{line, std::move(message)}; }

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// Names in "%NAME%" are ASCII letters, digits and '_'. The `< 0x80` test stops a wide character
// from being narrowed to a char that would match.
bool IsNameChar(wchar_t c) { return c < 0x80 && IsWordChar(static_cast<char>(c)); }

// `c` as an error message shows it: itself in quotes when it prints, else its byte value.
std::string Shown(char c) {
    // Printable, non-space ASCII is shown quoted. Space, control characters and bytes from 0x80 up
    // (negative as a signed char) fail this test and are shown in hex: a tab gives "byte 0x09".
    if (c > 0x20 && c < 0x7F) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
    return std::string("byte ") + hex;
}

struct Token {
    enum Kind { Word, Number, Text } kind;
    std::string text;  // a text without its quotes, its escapes resolved
};

// The tokens of one line, taken in order.
class Statement {
public:
    Statement(int line, std::string_view content) : line_(line) {
        for (std::size_t i = 0; NextToken(content, i);) {
            char c = content[i];
            if (c == '"') {
                auto fail = [this](std::string message) { Refuse(line_, std::move(message)); };
                // Scanning starts past the opening quote. The callback makes any error in the
                // quoted text a refusal on this line.
                tokens_.push_back({Token::Text, ReadQuotedText(content, ++i, fail)});
            } else if (IsWordChar(c)) {
                std::size_t start = i;
                while (i < content.size() && IsWordChar(content[i])) ++i;
                std::string token(content.substr(start, i - start));
                // A token that starts with a digit must be all digits. "12ab" is refused rather
                // than read as a word, so a word never starts with a digit.
                bool number = std::isdigit(static_cast<unsigned char>(c));
                if (number && token.find_first_not_of("0123456789") != std::string::npos)
                    Refuse(line_, "'" + token + "' is not a number");
                tokens_.push_back({number ? Token::Number : Token::Word, token});
            } else {
                Refuse(line_, "unexpected character " + Shown(c));
            }
        }
    }

    int Line() const { return line_; }
    bool Empty() const { return tokens_.empty(); }
    bool AtEnd() const { return next_ == tokens_.size(); }
    bool PeekText() const { return next_ < tokens_.size() && tokens_[next_].kind == Token::Text; }

    std::string Word() { return Take(Token::Word, "a word").text; }
    std::string Text() { return Take(Token::Text, "a quoted text").text; }
    UINT Number(unsigned long max) {
        const std::string& digits = Take(Token::Number, "a number").text;
        // More than 9 digits gives 0, which the range check then refuses; this keeps std::stoul
        // from throwing on a huge number. Example: both "0" and "1234567890" are refused as out of
        // range.
        unsigned long value = digits.size() > 9 ? 0 : std::stoul(digits);
        if (value < 1 || value > max) Refuse(line_, digits + " is out of range (1 to " + std::to_string(max) + ")");
        return static_cast<UINT>(value);
    }
    // A key's or value's name: a word or a quoted text that is not empty.
    std::wstring Name() {
        // A word is never empty, so only a quoted name needs the emptiness check below.
        if (next_ < tokens_.size() && tokens_[next_].kind == Token::Word) return FromUtf8(Word());
        std::wstring name = FromUtf8(Text());
        if (name.empty()) Refuse(line_, "a name is empty");
        return name;
    }
    void ExpectEnd() const {
        if (!AtEnd()) Refuse(line_, "unexpected '" + tokens_[next_].text + "' at the end of the line");
    }

private:
    // The token is consumed only when it has the expected kind; otherwise the refusal throws and
    // `next_` stays where it was.
    const Token& Take(Token::Kind kind, const char* what) {
        if (AtEnd()) Refuse(line_, std::string("expected ") + what + " at the end of the line");
        if (tokens_[next_].kind != kind)
            Refuse(line_, std::string("expected ") + what + ", found '" + tokens_[next_].text + "'");
        return tokens_[next_++];
    }

    int line_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

HKEY RootNamed(const Statement& statement, const std::string& name) {
    // Root names are compared exactly, case included.
    static const std::pair<const char*, HKEY> kRoots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                          {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                          {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                          {"HKEY_USERS", HKEY_USERS}};
    for (const auto& [rootName, root] : kRoots)
        if (name == rootName) return root;
    // Refuse does not return, so nothing follows the loop.
    Refuse(statement.Line(), "unknown root '" + name +
                                 "' (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS)");
}

// `text` with "%NAME%" made the text handed for NAME and "%%" one '%'. Without `replacements`
// only the form is checked (and `text` given back as it is).
std::wstring Replaced(const std::wstring& text, const std::span<const ScriptReplacement>* replacements, int line) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') {
            out.push_back(text[i]);
            continue;
        }
        // After a '%', name characters are read up to a closing '%'. Example: "%APPID%" gives the
        // name APPID, "%%" gives an empty name and so one '%', and "50% off" is refused because '
        // ' ends the name without a '%'.
        std::size_t close = i + 1;
        while (close < text.size() && IsNameChar(text[close])) ++close;
        if (close >= text.size() || text[close] != L'%')
            Refuse(line, "a '%' starts no replacement (\"%NAME%\", or \"%%\" for a '%')");
        std::wstring_view name(text.data() + i + 1, close - i - 1);
        if (name.empty()) {
            out.push_back(L'%');
        } else if (replacements) {
            const ScriptReplacement* found = nullptr;
            // Should `replacements` name the same thing twice, the last one wins.
            for (const ScriptReplacement& r : *replacements)
                if (r.name == name) found = &r;
            if (!found) Refuse(line, "no replacement is handed for %" + ToUtf8(name) + "%");
            out.append(found->text);
        }
        // Moving `i` to the closing '%' lets the loop's ++i step past it.
        i = close;
    }
    // In check-only mode `out` lacks the names, so the text is handed back unchanged.
    return replacements ? out : text;
}

// A key's name names one key: a '\' would make a path of it, and a mark would then remove only
// its last part.
void CheckKeyName(const std::wstring& name, int line) {
    // This runs both when reading and after replacements, since a replacement can make a name
    // empty or bring in a '\'.
    if (name.empty()) Refuse(line, "a key's name is empty");
    if (name.find(L'\\') != std::wstring::npos)
        Refuse(line, "the key name '" + ToUtf8(name) + "' holds a '\\' (nest the keys instead)");
}

// Reads a `key` statement's rest into *key; true when it opens a block.
bool ReadKey(Statement& statement, ScriptKey* key) {
    key->line = statement.Line();
    key->name = statement.Name();
    CheckKeyName(key->name, key->line);
    // At read time, names and texts have only their "%" form checked, and the result is dropped.
    // The replacements themselves are made later, by MakeReplacements.
    Replaced(key->name, nullptr, key->line);
    // A quoted text right after the name is the key's unnamed value.
    if (statement.PeekText()) key->text = Replaced(FromUtf8(statement.Text()), nullptr, key->line);
    bool marked = false;
    // The options are words after the name and text, with "begin" allowed only last.
    while (!statement.AtEnd()) {
        std::string option = statement.Word();
        if (option == "begin") {
            statement.ExpectEnd();
            return true;
        }
        if (option != "keep" && option != "replace")
            Refuse(key->line, "unknown key option '" + option + "' (keep, replace, begin)");
        // A second mark is refused even when it repeats the first.
        if (marked) Refuse(key->line, "a key has one removal mark, keep or replace");
        marked = true;
        key->removal = option == "keep" ? Removal::Never : Removal::Replaced;
    }
    return false;
}

void Read(std::string_view text, Script* script) {
    // A UTF-8 byte-order mark is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool started = false;
    std::vector<ScriptKey*> open;  // the keys whose blocks are open, innermost last
    int number = 0;
    // `at <= size` lets a last line without a '\n' be read. A text ending in '\n' adds one empty
    // line, which is skipped. Lines are numbered from 1.
    for (std::size_t at = 0; at <= text.size();) {
        // With no further '\n', find gives npos, which the min clamps to the text's end.
        std::size_t end = std::min(text.find('\n', at), text.size());
        Statement statement(++number, text.substr(at, end - at));
        at = end + 1;
        if (statement.Empty()) continue;
        std::string word = statement.Word();
        // The first line that holds any token must be the registry statement.
        if (!started) {
            if (word != "registry") Refuse(number, "the script starts with its registry statement");
            script->line = number;
            // The id ranges from 1 to 0xFFFF.
            script->id = statement.Number(0xFFFF);
            script->root = RootNamed(statement, statement.Word());
            statement.ExpectEnd();
            started = true;
        } else if (word == "key") {
            // A key goes into the innermost open block, or at the top level when no block is open.
            std::vector<ScriptKey>& siblings = open.empty() ? script->keys : open.back()->keys;
            siblings.emplace_back();
            if (ReadKey(statement, &siblings.back())) {
                // With 32 blocks already open, a 33rd is refused.
                if (open.size() == kMaxDepth) Refuse(number, "keys nest too deep");
                // Only the innermost open key's list grows, so the pointers stay valid.
                open.push_back(&siblings.back());
            }
        } else if (word == "value") {
            // A value outside every block would have no key to belong to.
            if (open.empty()) Refuse(number, "a value belongs inside a key's block");
            ScriptValue value{number, statement.Name(), FromUtf8(statement.Text())};
            Replaced(value.name, nullptr, number);
            Replaced(value.text, nullptr, number);
            statement.ExpectEnd();
            open.back()->values.push_back(std::move(value));
        } else if (word == "end") {
            if (open.empty()) Refuse(number, "'end' without a block to close");
            statement.ExpectEnd();
            // "end" closes the innermost open block.
            open.pop_back();
        } else {
            Refuse(number, "expected key, value or end, found '" + word + "'");
        }
    }
    // No registry statement was found: the script has no tokens at all.
    if (!started) Refuse(0, "the script is empty: it starts with its registry statement");
    // The refusal is reported at the line of the innermost key left open.
    if (!open.empty()) Refuse(open.back()->line, "this key's block has no 'end'");
}

void Replace(ScriptKey& key, std::span<const ScriptReplacement> replacements) {
    // Names and texts are replaced in place, recursing through every nested key.
    key.name = Replaced(key.name, &replacements, key.line);
    // The name is checked again: a replacement may empty it or bring in a '\'.
    CheckKeyName(key.name, key.line);
    if (key.text) key.text = Replaced(*key.text, &replacements, key.line);
    for (ScriptValue& value : key.values) {
        value.name = Replaced(value.name, &replacements, value.line);
        value.text = Replaced(value.text, &replacements, value.line);
        // A value's name can only become empty through a replacement, as when "%NAME%" is handed
        // an empty text. Texts may stay empty.
        if (value.name.empty()) Refuse(value.line, "a value's name is empty");
    }
    for (ScriptKey& child : key.keys) Replace(child, replacements);
}

}  // namespace

// The script is cleared first, so keys from an earlier use never mix in. Only refusals are caught
// here; std::bad_alloc goes on to the caller.
bool ReadScript(std::string_view text, Script* script, ScriptError* error) {
    try {
        *script = Script{};
        Read(text, script);
        return true;
    } catch (const Refusal& refusal) {
        *error = ScriptError{refusal.line, refusal.message};
        return false;
    }
}

bool MakeReplacements(Script* script, std::span<const ScriptReplacement> replacements, ScriptError* error) {
    try {
        // The first refusal stops the walk, leaving the keys handled before it already replaced.
        for (ScriptKey& key : script->keys) Replace(key, replacements);
        return true;
    } catch (const Refusal& refusal) {
        *error = ScriptError{refusal.line, refusal.message};
        return false;
    }
}

}  // namespace platform::com
