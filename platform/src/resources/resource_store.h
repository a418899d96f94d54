// The program's resource table as the layer's calls see it.
#pragma once

#include <platform/resource_table.h>
#include <platform/types.h>

#include <cstdint>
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

// True when the device path names the program's own file (compared without regard to case);
// otherwise false with ERROR_FILE_NOT_FOUND or ERROR_RESOURCE_DATA_NOT_FOUND.
bool IsProgramFile(LPCWSTR fileName);

// The program's entry of `type` and `name`, or null with ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND.
const ResourceEntry* FindEntry(const ResourceKey& type, const ResourceKey& name);

// The entry behind an HRSRC, or null when it is not one of the program's.
const ResourceEntry* EntryOf(HRSRC resource);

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
