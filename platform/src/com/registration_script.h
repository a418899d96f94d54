// A registration script as read from its text (the language is in platform/registrar.h): the
// keys it names, nested as in the text, with their marks, values and the lines they are on.
#pragma once

#include <platform/registrar.h>
#include <platform/registry.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::com {

// What unregistering does to a key, and whether registering clears it first.
enum class Removal {
    Whole,     // no mark: removed whole on unregistration
    Never,     // keep
    Replaced,  // replace: removed whole before registration and on unregistration
};

struct ScriptValue {
    int line;
    std::wstring name, text;
};

struct ScriptKey {
    int line;
    std::wstring name;
    std::optional<std::wstring> text;  // its unnamed value
    Removal removal = Removal::Whole;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> keys;
};

struct Script {
    int line;  // of the registry statement
    UINT id;
    HKEY root;
    std::vector<ScriptKey> keys;
};

// Reads `text` (UTF-8; a byte-order mark is skipped). False with *error set when it is malformed;
// *script is then unspecified. Names and texts keep their replacements unmade, their form checked.
bool ReadScript(std::string_view text, Script* script, ScriptError* error);

// Makes the replacements of every name and text of `script` in place. False, with *error set and
// *script unspecified, when a replacement is not among `replacements` or a key's name becomes
// empty or holds a '\'.
bool MakeReplacements(Script* script, std::span<const ScriptReplacement> replacements, ScriptError* error);

}  // namespace platform::com
