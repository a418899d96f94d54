// The registry keys this process has open: HKEY values that stand for keys of the store.
#pragma once

#include "registry/registry_store.h"

#include "core/store_file.h"

#include <platform/errors.h>
#include <platform/types.h>

#include <mutex>

namespace platform::registry {

// A new handle for `key`.
HKEY AddKeyHandle(KeyId key);

// The key behind a root or an open handle: ERROR_SUCCESS, or ERROR_INVALID_HANDLE.
DWORD KeyOfHandle(HKEY handle, KeyId& key);

// True for the four predefined roots.
bool IsRootHandle(HKEY handle);

// Forgets an open handle; false when it is not one (roots included).
bool RemoveKeyHandle(HKEY handle);

// Runs `body(db, key)` with the registry's store and the key behind `handle`, under the store
// lock, and returns its code; an unknown handle or an unreachable store fails before it runs.
template <class Body>
LONG WithKey(HKEY handle, Body body) {
    KeyId key;
    if (DWORD error = KeyOfHandle(handle, key)) return static_cast<LONG>(error);
    std::lock_guard guard(core::StoreLock());
    sqlite3* db = RegistryStore();
    if (!db) return GetLastError() ? GetLastError() : ERROR_CANTOPEN;  // why the store cannot be used
    return static_cast<LONG>(body(db, key));
}

}  // namespace platform::registry
