// The resource tables as the layer's calls see them: the program's, and those of the server
// modules, which their files carry.
#pragma once

#include "resources/module_resources.h"

#include <platform/resource_table.h>
#include <platform/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform::resources {

// A type or a name as callers pass it: an integer id or a text.
struct ResourceKey {
    bool isId = false;
    WORD id = 0;
    std::wstring text;  // upper case
};

// Reads a MAKEINTRESOURCEW value or a text ("#123" is the id 123).
ResourceKey KeyOf(LPCWSTR value);

// True for 0 and the program's module handle.
bool IsProgramModule(HMODULE module);

// The resources of a module: the program's for 0 and the program's handle, a loaded server
// module's own otherwise. Null with ERROR_RESOURCE_DATA_NOT_FOUND for a module that has none.
// `keep` holds a server module's resources while the caller reads them.
const ResourceTable* TableOf(HMODULE module, std::shared_ptr<const ModuleResources>* keep);

// The resources of the file at the device path `fileName`: the program's own file (compared
// without regard to case) or a server module's file in the program folder, which need not be
// loaded. Null with ERROR_FILE_NOT_FOUND when there is no such file, ERROR_RESOURCE_DATA_NOT_FOUND
// when it has no resources (or they are damaged).
const ResourceTable* TableOfFile(LPCWSTR fileName, std::shared_ptr<const ModuleResources>* keep);

// The entry of `type` and `name` in `table`, or null with ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND.
const ResourceEntry* FindEntry(const ResourceTable& table, const ResourceKey& type, const ResourceKey& name);
// The same in the program's table.
inline const ResourceEntry* FindEntry(const ResourceKey& type, const ResourceKey& name) {
    return FindEntry(ProgramResources(), type, name);
}

// Calls `visit` for every program resource of the integer type `typeId`.
template <class Visit>
void ForEachEntryOfType(WORD typeId, Visit visit) {
    const ResourceTable& table = ProgramResources();
    for (std::size_t i = 0; i < table.count; ++i)
        if (!table.entries[i].typeName && table.entries[i].typeId == typeId) visit(table.entries[i]);
}

// Little-endian 16- and 32-bit values of resource data.
inline WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace platform::resources
