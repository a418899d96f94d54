// The registry calls on keys: create, open, close, flush, delete, count, enumerate.
#include "registry/key_handles.h"
#include "registry/registry_store.h"
#include "registry/value_data.h"

#include <platform/errors.h>
#include <platform/registry.h>

using namespace platform::registry;

// The class, options, access and security arguments are ignored. A null result is rejected before
// the store is touched. An empty subKey makes CreateKey return the parent itself with created
// false, so the call gives a new handle on the same key and REG_OPENED_EXISTING_KEY.
LONG RegCreateKeyExW(HKEY handle, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*, PHKEY result,
                     LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    return WithKey(handle, [&](sqlite3* db, KeyId parent) -> DWORD {
        KeyId key;
        bool created;
        if (DWORD error = CreateKey(db, parent, SplitKeyPath(subKey), &key, &created)) return error;
        *result = AddKeyHandle(key);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExW(HKEY handle, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    return WithKey(handle, [&](sqlite3* db, KeyId parent) -> DWORD {
        KeyId key = 0;
        // CheckKey is needed because FindKey with an empty path returns the parent without looking
        // it up. Without it, a handle on a deleted key would open that deleted key again instead
        // of reporting ERROR_KEY_DELETED.
        if (DWORD error = CheckKey(db, parent)) return error;
        if (DWORD error = FindKey(db, parent, SplitKeyPath(subKey), key)) return error;
        *result = AddKeyHandle(key);
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY handle) {
    // Root handles are answered with success and never passed to RemoveKeyHandle.
    if (IsRootHandle(handle)) return ERROR_SUCCESS;
    return RemoveKeyHandle(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Each store write commits its own transaction, so there is nothing to flush. The call only
// reports whether the handle maps to a key.
LONG RegFlushKey(HKEY handle) {
    KeyId key;
    return static_cast<LONG>(KeyOfHandle(handle, key));
}

LONG RegDeleteKeyW(HKEY handle, LPCWSTR subKey) {
    std::vector<std::wstring> path = SplitKeyPath(subKey);
    // An empty path is rejected here because FindKey would return the parent itself, and a handle
    // would then delete its own key.
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return WithKey(handle, [&](sqlite3* db, KeyId parent) -> DWORD {
        KeyId key = 0;
        if (DWORD error = CheckKey(db, parent)) return error;
        if (DWORD error = FindKey(db, parent, path, key)) return error;
        return DeleteKeyTree(db, key);
    });
}

// The store keeps no class, security descriptor or write time, so those outputs are reported as
// empty or zero. The counts all come from one CountKey call.
LONG RegQueryInfoKeyW(HKEY handle, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptor, LPFILETIME lastWrite) {
    return WithKey(handle, [&](sqlite3* db, KeyId key) -> DWORD {
        KeyCounts counts;
        if (DWORD error = CountKey(db, key, counts)) return error;
        // The empty class string is written only when a buffer with room for its terminator was
        // given.
        if (keyClass && classLength && *classLength > 0) keyClass[0] = L'\0';
        if (classLength) *classLength = 0;
        if (subKeys) *subKeys = counts.subkeys;
        if (maxSubKeyLength) *maxSubKeyLength = counts.maxSubkeyName;
        if (maxClassLength) *maxClassLength = 0;
        if (values) *values = counts.values;
        if (maxValueNameLength) *maxValueNameLength = counts.maxValueName;
        if (maxValueLength) *maxValueLength = counts.maxValueData;
        if (securityDescriptor) *securityDescriptor = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExW(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWrite) {
    return WithKey(handle, [&](sqlite3* db, KeyId key) -> DWORD {
        std::wstring found;
        // An index past the last subkey gives ERROR_NO_MORE_ITEMS, which ends an enumeration that
        // counts up from 0.
        if (DWORD error = ReadSubkeyNameAt(db, key, index, found)) return error;
        if (DWORD error = DeliverName(found, name, nameLength)) return error;
        if (keyClass && classLength && *classLength > 0) keyClass[0] = L'\0';
        if (classLength) *classLength = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}
