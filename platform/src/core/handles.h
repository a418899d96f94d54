// The table of kernel objects behind HANDLE values (files, find handles, databases, processes).
// A handle is a small number that is never 0 and never INVALID_HANDLE_VALUE; CloseHandle removes
// the object from the table and destroys it.
#pragma once

#include <platform/types.h>

#include <memory>

namespace platform::core {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// A kernel object that WaitForSingleObject can wait on.
class WaitableObject : public KernelObject {
public:
    // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT when `milliseconds` passed first (INFINITE
    // waits for ever).
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

// Takes ownership of `object` and returns its new handle.
HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// Last error := ERROR_INVALID_HANDLE.
void SetInvalidHandleError();

// The object behind `handle` when it is of type T, else null (and last error
// ERROR_INVALID_HANDLE).
KernelObject* FindHandle(HANDLE handle);
template <class T>
T* FindHandleAs(HANDLE handle) {
    auto* object = dynamic_cast<T*>(FindHandle(handle));
    if (!object) SetInvalidHandleError();
    return object;
}

// Removes and destroys the object; false (ERROR_INVALID_HANDLE) when the handle is unknown.
bool RemoveHandle(HANDLE handle);

}  // namespace platform::core
