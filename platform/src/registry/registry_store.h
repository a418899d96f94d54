// The registry's tables in the object store: keys in a tree below the four roots, and values.
// Names are kept as written and found by their case-folded form. Every function here expects
// StoreLock() to be held and reports a device error code (0 on success). A read the store fails
// (busy, an I/O error) is ERROR_CANTREAD, never taken for a missing key or value; a write that
// cannot begin or be stored says why (core::WriteErrorOf: ERROR_SHARING_VIOLATION while another process
// writes to the store, and while a bulk write on the object store that could not begin for that
// reason stands: see core::HoldOffWrites).
#pragma once

#include <platform/types.h>

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

using KeyId = std::int64_t;

// The object store with the registry's tables; null (last error set) when it cannot be opened.
sqlite3* RegistryStore();

// The id of a root key: HKEY_CLASSES_ROOT ... HKEY_USERS are the ids 1 to 4.
inline constexpr KeyId kFirstRootId = 1;
inline constexpr KeyId kLastRootId = 4;

// The components of a key path ("A\B\C"), empty components dropped.
std::vector<std::wstring> SplitKeyPath(const wchar_t* path);

// The case-folded form that names are found by.
std::string FoldedName(std::wstring_view name);

// 0 while `key` names a key; ERROR_KEY_DELETED once it has gone (deleted through another handle).
DWORD CheckKey(sqlite3* db, KeyId key);

// The key `path` below `parent`; ERROR_FILE_NOT_FOUND when some component is missing.
DWORD FindKey(sqlite3* db, KeyId parent, const std::vector<std::wstring>& path, KeyId& out);

// Finds or creates the key `path` below `parent` (in one transaction; a key that is there is
// found without a write); *created tells whether the last component was new.
DWORD CreateKey(sqlite3* db, KeyId parent, const std::vector<std::wstring>& path, KeyId* out, bool* created);

// Deletes `key` with every key below it and all their values.
DWORD DeleteKeyTree(sqlite3* db, KeyId key);

struct StoredValue {
    std::wstring name;
    DWORD type = 0;
    std::string data;  // bytes as stored (text types in UTF-16LE)
};

// The value `name` of `key`; ERROR_FILE_NOT_FOUND when missing.
DWORD ReadValue(sqlite3* db, KeyId key, std::wstring_view name, StoredValue& out);
// The value at `index` in creation order; ERROR_NO_MORE_ITEMS past the last.
DWORD ReadValueAt(sqlite3* db, KeyId key, DWORD index, StoredValue& out);
// Sets the value `name` of `key`, replacing one of that name; deletes it (ERROR_FILE_NOT_FOUND
// when missing).
DWORD WriteValue(sqlite3* db, KeyId key, std::wstring_view name, DWORD type, std::string_view data);
DWORD DeleteValue(sqlite3* db, KeyId key, std::wstring_view name);

// The name of the subkey at `index` in creation order; ERROR_NO_MORE_ITEMS past the last.
DWORD ReadSubkeyNameAt(sqlite3* db, KeyId key, DWORD index, std::wstring& name);

struct KeyCounts {
    DWORD subkeys = 0, maxSubkeyName = 0, values = 0, maxValueName = 0, maxValueData = 0;
};
// The numbers of subkeys and values of `key` and the longest name and data among them.
DWORD CountKey(sqlite3* db, KeyId key, KeyCounts& out);

}  // namespace platform::registry
