// A registration script as a damaged module resource may hold it: the registrar either refuses it
// and has then written nothing, or runs it; and the resource compiler's check refuses exactly the
// scripts the registrar cannot read, leaving to the run only the faults its replacements show.
#include "support/scratch_device.h"

#include <platform/errors.h>
#include <platform/registrar.h>
#include <platform/registry.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr HRESULT kRefused = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

const platform::ScriptReplacement kReplacements[] = {
    {L"MODULE", L"\\Program Files\\Orvik Pursa\\PursaNewItem.DLL"},
    {L"CLSID", L"{C320E1A2-9E3B-48BE-A23A-05ED7BCBD872}"},
    {L"TYPELIB", L"{E93EED97-7BD0-4177-B6BC-56BAB7CF72F9}"},
};

// The names of the keys right below `root`.
std::vector<std::wstring> KeysOf(HKEY root) {
    std::vector<std::wstring> keys;
    wchar_t name[MAX_PATH];
    for (DWORD i = 0;; ++i) {
        DWORD length = MAX_PATH;
        if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        keys.push_back(name);
    }
    return keys;
}

bool RootsEmpty() {
    for (HKEY root : kRoots)
        if (!KeysOf(root).empty()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseScratchDevice();
    for (HKEY root : kRoots)
        for (const std::wstring& key : KeysOf(root)) RegDeleteKeyW(root, key.c_str());
    FUZZ_CHECK(RootsEmpty());

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UINT id = 0;
    platform::ScriptError checkError;
    const bool checked = platform::CheckRegistrationScript(text, &id, &checkError);
    FUZZ_CHECK(checked || !checkError.message.empty());
    for (bool registering : {true, false}) {
        platform::ScriptError error;
        HRESULT result = platform::RunRegistrationScript(text, registering, kReplacements, &error);
        if (!checked)
            FUZZ_CHECK(result == kRefused && error.line == checkError.line && error.message == checkError.message);
        if (result == kRefused) FUZZ_CHECK(RootsEmpty() && !error.message.empty());
    }
    return 0;
}
