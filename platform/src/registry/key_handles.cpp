#include "registry/key_handles.h"

#include <platform/errors.h>

#include <mutex>
#include <unordered_map>

namespace platform::registry {

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, KeyId> keys;
    std::uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

// The root a handle names, 0 for none. Roots are accepted with their upper half zero or all
// ones, as code that kept them in a signed 32-bit number would hand them back.
KeyId RootOf(HKEY handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    std::uintptr_t upper = value >> 32;
    if (upper != 0 && upper != 0xFFFFFFFFu) return 0;
    std::uint32_t low = static_cast<std::uint32_t>(value);
    return low >= 0x80000000u && low <= 0x80000003u ? kFirstRootId + (low - 0x80000000u) : 0;
}

}  // namespace

HKEY AddKeyHandle(KeyId key) {
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    std::uintptr_t value = t.next;
    t.next += 4;
    t.keys.emplace(value, key);
    return reinterpret_cast<HKEY>(value);
}

DWORD KeyOfHandle(HKEY handle, KeyId& key) {
    if (KeyId root = RootOf(handle)) {
        key = root;
        return ERROR_SUCCESS;
    }
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.keys.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.keys.end()) return ERROR_INVALID_HANDLE;
    key = it->second;
    return ERROR_SUCCESS;
}

bool IsRootHandle(HKEY handle) { return RootOf(handle) != 0; }

bool RemoveKeyHandle(HKEY handle) {
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    return t.keys.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

}  // namespace platform::registry
