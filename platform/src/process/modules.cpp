// Module handles: the program's own module, the layer's built-in modules and shared objects in
// the program folder.
#include "process/builtin_modules.h"
#include "process/loaded_modules.h"
#include "process/program_files.h"

#include "core/device_folder.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/process.h>
#include <platform/utf16.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <string>

namespace {

using platform::process::BuiltinModule;

// In a list entry, exactly one of builtin and library is set; the program entry has neither. loads
// counts LoadLibraryW calls, and FreeLibrary removes the entry when it drops to zero.
struct LoadedModule {
    std::wstring devicePath;
    const BuiltinModule* builtin = nullptr;  // a module of the layer
    void* library = nullptr;                 // a shared object from the program folder
    std::shared_ptr<const platform::resources::ModuleResources> resources;  // the shared object's, if any
    int loads = 0;
};

std::wstring ProgramDevicePath() { return std::wstring(platform::kProgramDevicePath) + L"\\" + platform::kProgramFileName; }

struct ModuleTable {
    // The program entry is a member, not in the list, so FreeLibrary can never remove it.
    ModuleTable() { program.devicePath = ProgramDevicePath(); }
    std::mutex lock;
    LoadedModule program;
    std::list<LoadedModule> loaded;  // a list: handles point into it and must stay put
};

ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

// A handle is the entry's address, so it is only meaningful while the entry stays in the table;
// Find checks it against the table before any use.
HMODULE HandleOf(LoadedModule* module) { return reinterpret_cast<HMODULE>(module); }

// The module behind a handle, or null; the table lock is held.
LoadedModule* Find(ModuleTable& t, HMODULE handle) {
    if (handle == HandleOf(&t.program)) return &t.program;
    for (auto& m : t.loaded)
        if (HandleOf(&m) == handle) return &m;
    return nullptr;
}

// A module answers to its whole device path or its bare file name, both without regard to case.
bool NameMatches(const LoadedModule& m, std::wstring_view name) {
    return platform::core::NamesEqual(m.devicePath, name) ||
           platform::core::NamesEqual(platform::process::FileNameOf(m.devicePath), name);
}

// The file name of a built-in module asked for by `name`: the bare file name, or that name in
// the device's "\Windows" folder; empty when `name` is anything else.
std::wstring BuiltinNameOf(std::wstring_view name) {
    std::wstring_view file = platform::process::FileNameOf(name);
    if (file.size() == name.size()) return std::wstring(name);
    // The folder keeps its trailing separator: "\Windows\cplmain.cpl" gives folder "\Windows\" and
    // file "cplmain.cpl", while any other folder gives an empty result.
    std::wstring_view folder = name.substr(0, name.size() - file.size());
    for (const wchar_t* windows : {L"\\Windows\\", L"/Windows/"})
        if (platform::core::NamesEqual(folder, windows)) return std::wstring(file);
    return {};
}

HMODULE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR name) {
    ModuleTable& t = Table();
    std::lock_guard guard(t.lock);
    // A null name asks for the program itself.
    if (!name) return HandleOf(&t.program);
    if (NameMatches(t.program, name)) return HandleOf(&t.program);
    for (auto& m : t.loaded)
        if (NameMatches(m, name)) return HandleOf(&m);
    return Fail(ERROR_MOD_NOT_FOUND);
}

DWORD GetModuleFileNameW(HMODULE handle, LPWSTR buffer, DWORD size) {
    std::wstring path;
    {
        ModuleTable& t = Table();
        std::lock_guard guard(t.lock);
        LoadedModule* m = handle ? Find(t, handle) : &t.program;
        if (!m) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = m->devicePath;
    }
    // An unknown handle is reported before the buffer is checked.
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A 10-character path with size 6 copies 5 characters plus the terminator and returns 6 with
    // ERROR_INSUFFICIENT_BUFFER.
    DWORD copied = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
    std::copy_n(path.begin(), copied, buffer);
    buffer[copied] = L'\0';
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return copied;
}

HMODULE LoadLibraryW(LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    ModuleTable& t = Table();
    std::lock_guard guard(t.lock);
    for (auto& m : t.loaded) {
        // A built-in entry is reused when asked for by file name or path. A shared object is
        // reused only when asked for by its exact device path, since bare names go to the built-in
        // lookup below.
        if (NameMatches(m, name) && (m.builtin || platform::core::NamesEqual(m.devicePath, name))) {
            ++m.loads;
            return HandleOf(&m);
        }
    }
    LoadedModule module;
    std::wstring builtinName = BuiltinNameOf(name);
    if (!builtinName.empty()) {
        // A bare name is never looked up anywhere but among the layer's own modules.
        module.builtin = platform::process::FindBuiltinModule(builtinName);
        if (!module.builtin) return Fail(ERROR_MOD_NOT_FOUND);
        // The path is always recorded in "\Windows\", so later lookups by either form match it.
        module.devicePath = L"\\Windows\\" + module.builtin->fileName;
    } else {
        std::filesystem::path host;
        if (DWORD error = platform::process::FindHostModule(name, &host)) return Fail(error);
        // RTLD_NOW resolves every symbol during dlopen, so a library that cannot link fails here;
        // RTLD_LOCAL keeps its symbols from serving other libraries.
        module.library = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module.library) return Fail(ERROR_BAD_EXE_FORMAT);
        module.devicePath = name;
        DWORD noResources;  // a module without resources loads all the same
        // The error from Read is ignored, and resources may stay null.
        module.resources = platform::resources::ModuleResources::Read(host, &noResources);
    }
    module.loads = 1;
    // Appending to a list moves no existing entry, so earlier handles keep their addresses.
    t.loaded.push_back(std::move(module));
    return HandleOf(&t.loaded.back());
}

BOOL FreeLibrary(HMODULE handle) {
    ModuleTable& t = Table();
    std::lock_guard guard(t.lock);
    LoadedModule* m = Find(t, handle);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Freeing the program's handle always succeeds and changes nothing.
    if (m == &t.program || --m->loads > 0) return TRUE;
    if (m->library) ::dlclose(m->library);
    // The entry is destroyed and its handle becomes unknown to Find; holders of its resources keep
    // their own shared pointer.
    t.loaded.remove_if([&](const LoadedModule& entry) { return &entry == m; });
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE handle, LPCWSTR procName) {
    ModuleTable& t = Table();
    std::lock_guard guard(t.lock);
    LoadedModule* m = Find(t, handle);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!procName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (m->builtin) {
        // A pointer value that fits in 16 bits is an ordinal, not a string.
        bool byOrdinal = IS_INTRESOURCE(procName);
        auto ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName) & 0xFFFF);
        std::string name = byOrdinal ? std::string() : platform::ToUtf8(procName);
        for (const auto& e : m->builtin->exports) {
            // An export with ordinal 0 never matches by ordinal; names compare exactly, case
            // included, after conversion to UTF-8.
            if (byOrdinal ? (e.ordinal != 0 && e.ordinal == ordinal) : e.name == name) return e.proc;
        }
    } else if (m->library && !IS_INTRESOURCE(procName)) {
        if (void* symbol = ::dlsym(m->library, platform::ToUtf8(procName).c_str()))
            return reinterpret_cast<FARPROC>(symbol);
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

std::shared_ptr<const platform::resources::ModuleResources> platform::process::ResourcesOfModule(HMODULE handle) {
    ModuleTable& t = Table();
    std::lock_guard guard(t.lock);
    LoadedModule* m = Find(t, handle);
    // A copy of the shared pointer is returned, so the resources outlive a later FreeLibrary.
    return m ? m->resources : nullptr;
}
