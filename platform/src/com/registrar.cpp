// The registrar: runs a registration script over the registry.
#include "com/registration_script.h"

#include <platform/errors.h>
#include <platform/process.h>
#include <platform/registry_text.h>
#include <platform/resource.h>
#include <platform/utf16.h>

#include <new>
#include <optional>

namespace platform::com {

namespace {

// Writes `key` below `parent` with its values and subkeys; the first error code.
LONG WriteKey(HKEY parent, const ScriptKey& key) {
    // A key marked "replace" is deleted before it is created again, so values and subkeys left by
    // an earlier registration do not survive. A key that does not exist yet is not an error here.
    if (key.removal == Removal::Replaced) {
        LONG removed = RegDeleteKeyW(parent, key.name.c_str());
        if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) return removed;
    }
    HKEY handle;
    // RegCreateKeyExW also opens a key that already exists, so an unmarked or "keep" key is
    // written over in place, and any values the script does not name stay.
    LONG result = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    if (result != ERROR_SUCCESS) return result;
    if (key.text) result = RegSetTextValue(handle, nullptr, nullptr, *key.text);
    // This loop and the next stop at the first failure. The handle is still closed below, and the
    // failing code is returned.
    for (std::size_t i = 0; result == ERROR_SUCCESS && i < key.values.size(); ++i)
        result = RegSetTextValue(handle, nullptr, key.values[i].name.c_str(), key.values[i].text);
    // Subkeys are written below this key's handle. Nesting depth is bounded by the reader's limit
    // on open blocks.
    for (std::size_t i = 0; result == ERROR_SUCCESS && i < key.keys.size(); ++i) result = WriteKey(handle, key.keys[i]);
    RegCloseKey(handle);
    return result;
}

// Removes what `key` below `parent` marks for removal; the first error code, a missing key being
// none.
LONG RemoveKey(HKEY parent, const ScriptKey& key) {
    // An unmarked or "replace" key is deleted whole, without visiting its children. Only a "keep"
    // key is opened, to remove the children marked inside it.
    if (key.removal != Removal::Never) {
        LONG removed = RegDeleteKeyW(parent, key.name.c_str());
        return removed == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : removed;
    }
    HKEY handle;
    LONG result = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_WRITE, &handle);
    // A missing "keep" key has nothing below it to remove, so it counts as success.
    if (result != ERROR_SUCCESS) return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    // Unlike WriteKey, every child is tried even after a failure, and only the first error is
    // kept. Unregistration therefore removes as much as it can.
    for (const ScriptKey& child : key.keys) {
        LONG removed = RemoveKey(handle, child);
        if (result == ERROR_SUCCESS) result = removed;
    }
    RegCloseKey(handle);
    return result;
}

// Reads, checks and runs the script; `id`, when given, is the resource id its registry statement
// must name.
HRESULT Run(std::string_view text, std::optional<UINT> id, bool registering,
            std::span<const ScriptReplacement> replacements, ScriptError* error) {
    Script script;
    ScriptError refusal;
    bool read = ReadScript(text, &script, &refusal);
    // The registry statement's id must match the resource the script was loaded from. A mismatch
    // becomes a refusal on the statement's line.
    if (read && id && script.id != *id) {
        refusal = {script.line,
                   "the script names resource " + std::to_string(script.id) + ", not " + std::to_string(*id)};
        read = false;
    }
    // Replacements are made only on a script that was read and passed the id check. Any refusal
    // returns before the registry is touched.
    if (!read || !MakeReplacements(&script, replacements, &refusal)) {
        if (error) *error = std::move(refusal);
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    }
    LONG result = ERROR_SUCCESS;
    // Registering stops at the first top-level key that fails, while unregistering tries them all
    // and keeps the first error. Example: with keys A, B and C and a failure on B, registering
    // writes A and skips C; unregistering tries A, B and C and returns B's code.
    for (const ScriptKey& key : script.keys) {
        if (registering && result == ERROR_SUCCESS) {
            result = WriteKey(script.root, key);
        } else if (!registering) {
            LONG removed = RemoveKey(script.root, key);
            if (result == ERROR_SUCCESS) result = removed;
        }
    }
    return HRESULT_FROM_WIN32(result);
}

}  // namespace

}  // namespace platform::com

namespace platform {

// The script is only read, with no replacements made, so a "%NAME%" whose replacement would be
// missing still passes this check.
bool CheckRegistrationScript(std::string_view text, UINT* id, ScriptError* error) {
    try {
        com::Script script;
        if (!com::ReadScript(text, &script, error)) return false;
        *id = script.id;
        return true;
    } catch (const std::bad_alloc&) {
        *error = ScriptError{0, "out of memory"};
        return false;
    }
}

HRESULT RunRegistrationScript(std::string_view text, bool registering, std::span<const ScriptReplacement> replacements,
                              ScriptError* error) {
    try {
        // No resource id is expected, so the id check in Run is skipped.
        return com::Run(text, std::nullopt, registering, replacements, error);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RunRegistrationScript(HMODULE module, UINT id, bool registering,
                              std::span<const ScriptReplacement> replacements) {
    // The script is looked up as a resource of type "REGISTRY". When it is not found or cannot be
    // loaded, the last error code becomes the HRESULT.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    if (!data) return HRESULT_FROM_WIN32(GetLastError());
    try {
        // The resource is viewed with its exact size, so the text need not end in a terminator.
        std::string_view text(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
        ScriptError error;
        HRESULT result = com::Run(text, id, registering, replacements, &error);
        // Run sets `error` only when it refuses the script, so a registry failure returns its code
        // without a debug message.
        if (!error.message.empty()) {
            // The path starts empty, so the message can still be built when the module's file name
            // cannot be had.
            wchar_t path[MAX_PATH] = L"";
            GetModuleFileNameW(module, path, MAX_PATH);
            OutputDebugStringW((L"The registration script " + std::to_wstring(id) + L" of " + path + L" is refused: " +
                                (error.line ? L"line " + std::to_wstring(error.line) + L": " : L"") +
                                FromUtf8(error.message) + L"\r\n")
                                   .c_str());
        }
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace platform
