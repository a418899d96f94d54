// Reading a whole settings store back, as the program's settings calls do, and comparing what
// two stores answer, for the targets that load settings text files.
#pragma once

#include "support/scratch_device.h"

#include <foundation/CeRegStore.h>

#include <platform/registry.h>

#include <cwchar>

namespace fuzz {

// Reads every value of every key by its name. Of keys or values of one name (the file may
// repeat a name) the first answers, so a later key of a repeated name is passed over.
inline void ReadAllValues(CeRegStore& store) {
    for (int k = 0; k < store.GetKeyCount(); ++k) {
        CeRegKeyRecord* key = store.KeyAt(k);
        int index = -1;
        FUZZ_CHECK(store.OpenKey(key->name, &index) && index <= k);
        if (index != k) continue;
        for (int v = 0; v < key->values.GetCount(); ++v) {
            CeRegValueRecord* value = *key->values.GetAt(v);
            ULONG_PTR data = 0;
            DWORD type = 0;
            FUZZ_CHECK(store.QueryValue(index, value->name, &data) == S_OK);
            FUZZ_CHECK(store.QueryType(index, value->name, &type) == S_OK);
            FUZZ_CHECK(type == REG_SZ || type == REG_DWORD);
        }
    }
}

// Calls visit(key name, value) for every value a lookup finds: of keys or values of one name
// the first answers.
template <typename Visit>
void ForEachVisible(CeRegStore& store, Visit visit) {
    for (int k = 0; k < store.GetKeyCount(); ++k) {
        CeRegKeyRecord* key = store.KeyAt(k);
        int index = -1;
        if (!store.OpenKey(key->name, &index) || index != k) continue;
        for (int v = 0; v < key->values.GetCount(); ++v) {
            CeRegValueRecord* value = *key->values.GetAt(v);
            if (store.ValueAt(k, value->name) == value) visit(key->name, *value);
        }
    }
}

// The value a lookup of the key and value names finds, or null.
inline CeRegValueRecord* Lookup(CeRegStore& store, const wchar_t* key, const wchar_t* value) {
    int index = -1;
    return store.OpenKey(key, &index) ? store.ValueAt(index, value) : nullptr;
}

// The characters a value name takes in a written file: "@" names as they are, others quoted.
inline std::size_t WrittenNameLength(const wchar_t* name) {
    const std::size_t length = std::wcslen(name);
    return name[0] == L'@' ? length : length + 2;
}

// Whether a save writes the value as it is: not a value without a name, nor one whose name or
// line the writer cuts.
inline bool Carried(const CeRegValueRecord& value) {
    if (!value.name[0]) return false;
    const std::size_t name = WrittenNameLength(value.name);
    if (name > CeRegStore::kLongestWrittenName) return false;
    // name="text" and the terminator
    return value.type != REG_SZ || name + 4 + std::wcslen(value.Text()) <= CeRegStore::kLongestLine;
}

// Whether the first key of the name has values (a save writes only keys that have).
inline bool HasValues(CeRegStore& store, const wchar_t* key) {
    int index = -1;
    return store.OpenKey(key, &index) && store.KeyAt(index)->values.GetCount() > 0;
}

// Whether two values hold the same: `cut` allows the second's text to be the first's cut.
inline bool SameValue(const CeRegValueRecord& a, const CeRegValueRecord& b, bool cut = false) {
    if (a.type != b.type) return false;
    if (a.type != REG_SZ) return a.data == b.data;
    return cut ? std::wcsncmp(a.Text(), b.Text(), std::wcslen(b.Text())) == 0 : std::wcscmp(a.Text(), b.Text()) == 0;
}

// A store read from a file and the store read back after it was saved answer every lookup
// alike: every value found in `read` that the save carries is found equal in `written`, and
// every value found in `written` is found in `read` (its text cut where the writer cut it).
// Values for which changed(key name, value name) holds are passed over.
template <typename Changed>
void SameLookups(CeRegStore& read, CeRegStore& written, Changed changed) {
    ForEachVisible(read, [&](const wchar_t* key, const CeRegValueRecord& value) {
        if (!Carried(value) || changed(key, value.name)) return;
        const CeRegValueRecord* back = Lookup(written, key, value.name);
        FUZZ_CHECK(back && SameValue(value, *back));
    });
    ForEachVisible(written, [&](const wchar_t* key, const CeRegValueRecord& value) {
        // A name at the limit may be a longer one cut.
        if (WrittenNameLength(value.name) >= CeRegStore::kLongestWrittenName || changed(key, value.name)) return;
        // A key the save does not write lets a later section of its name come forward.
        if (!HasValues(read, key)) return;
        const CeRegValueRecord* first = Lookup(read, key, value.name);
        FUZZ_CHECK(first && SameValue(*first, value, true));
    });
}

}  // namespace fuzz
