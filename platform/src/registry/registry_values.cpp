// The registry calls on values: query, set, delete, enumerate.
#include "registry/key_handles.h"
#include "registry/registry_store.h"
#include "registry/value_data.h"

#include <platform/errors.h>
#include <platform/registry.h>

using namespace platform::registry;

namespace {

// A null name is looked up as the empty name.
std::wstring_view ValueName(LPCWSTR name) { return name ? std::wstring_view(name) : std::wstring_view(); }

}  // namespace

LONG RegQueryValueExW(HKEY handle, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    // A data buffer without a size is rejected before the store is opened, since there is no size
    // to compare the value against.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    return WithKey(handle, [&](sqlite3* db, KeyId key) -> DWORD {
        StoredValue value;
        if (DWORD error = ReadValue(db, key, ValueName(name), value)) return error;
        if (type) *type = value.type;
        return DeliverValue(value.type, value.data, data, size);
    });
}

LONG RegSetValueExW(HKEY handle, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size) return ERROR_INVALID_PARAMETER;
    // Text types are converted to their stored UTF-16LE bytes before WithKey, and only the first
    // `size` bytes of `data` are read.
    std::string bytes = StoredBytes(type, data, size);
    return WithKey(handle, [&](sqlite3* db, KeyId key) { return WriteValue(db, key, ValueName(name), type, bytes); });
}

LONG RegDeleteValueW(HKEY handle, LPCWSTR name) {
    return WithKey(handle, [&](sqlite3* db, KeyId key) { return DeleteValue(db, key, ValueName(name)); });
}

LONG RegEnumValueW(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    return WithKey(handle, [&](sqlite3* db, KeyId key) -> DWORD {
        StoredValue value;
        if (DWORD error = ReadValueAt(db, key, index, value)) return error;
        // Both parts are checked before anything is copied.
        if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
        // The name needs room for its terminator: a value named "Path" needs *nameLength of at
        // least 5. When it is too small, nothing is written.
        if (value.name.size() + 1 > *nameLength) return ERROR_MORE_DATA;
        // A data buffer that is too small gets the needed size in *dataSize and returns before the
        // name is copied.
        if (data && *dataSize < value.data.size()) {
            *dataSize = static_cast<DWORD>(value.data.size());
            return ERROR_MORE_DATA;
        }
        if (DWORD error = DeliverValue(value.type, value.data, data, dataSize)) return error;
        if (type) *type = value.type;
        return DeliverName(value.name, name, nameLength);
    });
}
