// The registrar: runs a server's registration script, the text that says which registry keys and
// values registering the server writes and which of them unregistering it removes. A server
// carries its script as its resource "REGISTRY" (see resource.h), compiled from a ".registry"
// file by the resource compiler, which refuses a script this reader would refuse.
//
// The language, one statement a line, '#' starting a comment outside quotes, texts in double
// quotes with the escapes \n, \t, \\ and \":
//
//     registry 101 HKEY_CLASSES_ROOT
//     key CLSID keep begin
//         key "%CLSID%" "Item Class" replace begin
//             key InprocServer32 "%MODULE%" begin
//                 value ThreadingModel "Both"
//             end
//             key Programmable replace
//         end
//     end
//
// - The first statement names the script's resource id and the root its keys are under
//   (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS).
// - `key <name> [<text>] [keep | replace] [begin]`: a key below the enclosing one, with the text
//   of its unnamed value when one is given. With `begin`, the statements up to the matching `end`
//   are inside it. A name is a word (letters, digits, '_') or a quoted text without '\'.
// - `value <name> <text>`: a named text value of the enclosing key.
// - A key's removal mark says what becomes of it:
//       (none)    registering creates it or writes into it, leaving what else it holds;
//                 unregistering removes it whole.
//       keep      registering as above; unregistering never removes it (nor its values), only
//                 what its subkeys' marks say.
//       replace   registering removes it whole first, so nothing of an earlier registration
//                 lingers; unregistering removes it whole.
// - Every value is a REG_SZ, sized in UTF-16 bytes with its terminator.
// - In names and texts, "%NAME%" (letters, digits, '_') is replaced by the text the caller hands
//   for NAME, taken as it stands (a '%' in it is no replacement); "%%" is one '%'.
#pragma once

#include <platform/types.h>

#include <span>
#include <string>
#include <string_view>

namespace platform {

// A text put in place of "%name%" in a script.
struct ScriptReplacement {
    std::wstring_view name;
    std::wstring_view text;
};

// Why a script was refused: its line (1 for the first; 0 when the fault has no line) and what
// is wrong there.
struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads the script `text` (UTF-8, a byte-order mark allowed) as RunRegistrationScript does,
// without running it: true with the resource id it names in *id; false with *error set.
bool CheckRegistrationScript(std::string_view text, UINT* id, ScriptError* error);

// Registers (`registering`) or unregisters what the script `text` says, with `replacements`
// substituted. The whole script is read and every replacement made before the first write: a
// malformed script, or one naming a replacement not handed, is refused with
// HRESULT_FROM_WIN32(ERROR_INVALID_DATA) and *error set (when given), and the registry is left
// as it was. A registry call that fails stops a registration with its code as an HRESULT; what
// was written before stays, and unregistering the same script takes it away. Unregistering goes
// on past a failed removal and returns the first failure. Keys already missing are no failure.
HRESULT RunRegistrationScript(std::string_view text, bool registering, std::span<const ScriptReplacement> replacements,
                              ScriptError* error);

// The same for the script that `module` (a loaded server module, or null for the program) carries
// as its resource "REGISTRY" `id`, whose registry statement must name that id. The resource
// calls' error as an HRESULT when there is no such resource; for a refused script the reason,
// with the module's path and the line, goes to the debugger output (OutputDebugStringW).
HRESULT RunRegistrationScript(HMODULE module, UINT id, bool registering,
                              std::span<const ScriptReplacement> replacements);

}  // namespace platform
