/*
 * Implements FindResourceW, LoadResource, LockResource and SizeofResource over resource tables,
 * and turns resource names and module handles or file names into lookups. A module handle selects
 * the program's linked table or, through the loaded-module registry, a server module's table; a
 * file name selects the program's table or a table read from a host module's file. An HRSRC is a
 * pointer to a ResourceEntry inside the chosen table, and the HGLOBAL is that entry's data
 * pointer, so LockResource only passes it back. The `keep` pointer holds a server module's
 * resources while a call reads them.
 */
#include "resources/resource_store.h"

#include "core/casefold.h"
#include "core/device_folder.h"
#include "process/loaded_modules.h"
#include "process/program_files.h"

#include <platform/errors.h>
#include <platform/process.h>
#include <platform/resource.h>
#include <platform/resource_templates.h>

#include <cwchar>

namespace platform::resources {

namespace {

// An id key matches only an entry with no text and the same id; a text key is compared exactly, so
// KeyOf's upper-casing finds only entries whose stored names are upper case.
bool Matches(const ResourceKey& key, const wchar_t* text, WORD id) {
    if (key.isId) return !text && id == key.id;
    return text && key.text == text;
}

}  // namespace

// MAKEINTRESOURCEW values, whose high bits are zero, become ids from their low 16 bits.
ResourceKey KeyOf(LPCWSTR value) {
    ResourceKey key;
    if (IS_INTRESOURCE(value)) {
        key.isId = true;
        key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value) & 0xFFFF);
        return key;
    }
    // "#123" becomes the id 123. The loop stops once the value passes 0xFFFF, which also prevents
    // overflow, so "#70000" fails the second check and stays the text "#70000"; "#12a" becomes the
    // text "#12A".
    if (value[0] == L'#' && value[1] != 0) {
        unsigned long id = 0;
        const wchar_t* p = value + 1;
        while (*p >= L'0' && *p <= L'9' && id <= 0xFFFF) id = id * 10 + static_cast<unsigned long>(*p++ - L'0');
        if (*p == 0 && id <= 0xFFFF) {
            key.isId = true;
            key.id = static_cast<WORD>(id);
            return key;
        }
    }
    for (const wchar_t* p = value; *p; ++p) key.text.push_back(core::ToUpperChar(*p));
    return key;
}

// A null handle means the program, as does the program's own handle.
bool IsProgramModule(HMODULE module) { return module == nullptr || module == GetModuleHandleW(nullptr); }

// The program's table needs nothing kept; any other module's table is kept alive through `keep`.
const ResourceTable* TableOf(HMODULE module, std::shared_ptr<const ModuleResources>* keep) {
    if (IsProgramModule(module)) return &ProgramResources();
    *keep = process::ResourcesOfModule(module);
    if (*keep) return &(*keep)->Table();
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
}

const ResourceTable* TableOfFile(LPCWSTR fileName, std::shared_ptr<const ModuleResources>* keep) {
    wchar_t program[MAX_PATH];
    // A return of MAX_PATH means the name was cut short, so the program's file is compared only
    // when its full name fit.
    if (GetModuleFileNameW(nullptr, program, MAX_PATH) < MAX_PATH && core::NamesEqual(fileName, program))
        return &ProgramResources();
    std::filesystem::path module;
    // A host module's file is read directly, so it need not be loaded.
    if (process::FindHostModule(fileName, &module) == ERROR_SUCCESS) {
        DWORD error = ERROR_SUCCESS;
        *keep = ModuleResources::Read(module, &error);
        if (*keep) return &(*keep)->Table();
        // Any read failure other than a missing file, such as no block or a damaged one, is
        // reported as no resource data.
        SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_FILE_NOT_FOUND : ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Without a host module, an existing regular file reports no resources; a missing file, a
    // directory or a failed resolve reports file not found.
    core::ResolvedPath resolved = core::ResolveDevicePath(fileName);
    SetLastError(resolved.error == 0 && resolved.exists && !resolved.isDirectory ? ERROR_RESOURCE_DATA_NOT_FOUND
                                                                                 : ERROR_FILE_NOT_FOUND);
    return nullptr;
}

// Scans the entries in table order, so the first match wins among duplicates. typeSeen chooses the
// error: name not found when some entry has the type, type not found otherwise, including for an
// empty table.
const ResourceEntry* FindEntry(const ResourceTable& table, const ResourceKey& type, const ResourceKey& name) {
    bool typeSeen = false;
    for (std::size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& entry = table.entries[i];
        if (!Matches(type, entry.typeName, entry.typeId)) continue;
        typeSeen = true;
        if (Matches(name, entry.name, entry.nameId)) return &entry;
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

namespace {

// The entry behind an HRSRC of `module`, or null when it is none of that module's.
const ResourceEntry* EntryOf(HMODULE module, HRSRC resource) {
    std::shared_ptr<const ModuleResources> keep;
    const ResourceTable* found = TableOf(module, &keep);
    if (!found) return nullptr;
    const ResourceTable& table = *found;
    auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    // Only a pointer inside this module's entry array is accepted, so a handle from another table
    // or any other value yields null.
    if (table.count == 0 || entry < table.entries || entry >= table.entries + table.count) return nullptr;
    return entry;
}

}  // namespace

}  // namespace platform::resources

using platform::resources::EntryOf;
using platform::resources::FindEntry;
using platform::resources::KeyOf;

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    std::shared_ptr<const platform::resources::ModuleResources> keep;
    const platform::ResourceTable* table = platform::resources::TableOf(module, &keep);
    if (!table) return nullptr;
    // The table is fetched first, so a module without resources reports that even when the
    // arguments are null.
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const platform::ResourceEntry* entry = FindEntry(*table, KeyOf(type), KeyOf(name));
    // A failed search gives a null HRSRC and keeps FindEntry's error.
    return reinterpret_cast<HRSRC>(const_cast<platform::ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const platform::ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(entry->data));
}

LPVOID LockResource(HGLOBAL data) { return reinterpret_cast<LPVOID>(data); }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const platform::ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}

// Returns the bytes from `data` to the end of the program entry that contains it, or 0 when it
// lies in none; for example, an entry at 0x1000 of size 0x40 and data at 0x1010 give 0x30.
std::size_t platform::ResourceBytesFrom(const void* data) {
    auto p = reinterpret_cast<std::uintptr_t>(data);
    const ResourceTable& table = ProgramResources();
    for (std::size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& entry = table.entries[i];
        auto start = reinterpret_cast<std::uintptr_t>(entry.data);
        if (p >= start && p < start + entry.size) return start + entry.size - p;
    }
    return 0;
}

bool platform::ReadHandedOverDialogTemplate(LPCDLGTEMPLATE dialogTemplate, DialogTemplate* out) {
    constexpr std::size_t kUnboundedTemplate = 1 << 20;
    if (!dialogTemplate) return false;
    const std::size_t size = ResourceBytesFrom(dialogTemplate);
    // A template outside the program's resources, such as one the program built in memory, has no
    // known size and is read with a 1 MiB bound.
    return ReadDialogTemplate(dialogTemplate, size ? size : kUnboundedTemplate, out);
}
