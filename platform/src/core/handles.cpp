/*
 * Keeps one process-wide table that maps handle values to the kernel objects it owns, guarded by a
 * single mutex. AddHandle takes ownership and gives out the next value. FindHandle returns a
 * pointer the table still owns. RemoveHandle takes the object out under the lock and destroys it
 * only after releasing it. CloseHandle and WaitForSingleObject are the public calls built on
 * these.
 */
#include "core/handles.h"

#include <platform/errors.h>
#include <platform/handle.h>

#include <mutex>
#include <unordered_map>

namespace platform::core {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::unique_ptr<KernelObject>> objects;
    // Values start at 0x100 and step by 4 (0x100, 0x104, 0x108…), so none is 0.
    std::uintptr_t next = 0x100;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    std::uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* FindHandle(HANDLE handle) {
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    // The table keeps ownership after the lock is released.
    return it == t.objects.end() ? nullptr : it->second.get();
}

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

bool RemoveHandle(HANDLE handle) {
    std::unique_ptr<KernelObject> doomed;
    {
        Table& t = GetTable();
        std::lock_guard guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == t.objects.end()) {
            SetInvalidHandleError();
            return false;
        }
        // Moved out so that erasing the entry does not destroy the object while the lock is held.
        doomed = std::move(it->second);
        t.objects.erase(it);
    }
    return true;  // destroyed outside the lock: a destructor may close other handles
}

}  // namespace platform::core

BOOL CloseHandle(HANDLE handle) { return platform::core::RemoveHandle(handle) ? TRUE : FALSE; }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // The object is looked up afresh: the table lock is not held while waiting.
    auto* object = platform::core::FindHandleAs<platform::core::WaitableObject>(handle);
    // An unknown or non-waitable handle gives WAIT_FAILED, with the last error already set by
    // FindHandleAs.
    return object ? object->Wait(milliseconds) : WAIT_FAILED;
}
