/*
 * A base lock waits on a handle that its constructor leaves null, ignoring the name. The
 * critical-section lock enters and leaves its own section and always answers true.
 */
#include <foundation/CeSyncObject.h>

#include <platform/platform.h>

CeSyncObject::CeSyncObject(const wchar_t*) : handle_(nullptr) {}

CeSyncObject::~CeSyncObject() {
    // Closing only a non-null handle means a critical-section lock, whose handle stays null, has
    // nothing to close.
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
}

bool CeSyncObject::Lock(DWORD timeout) { return WaitForSingleObject(handle_, timeout) == WAIT_OBJECT_0; }

bool CeSyncObject::Unlock(LONG, LONG*) { return true; }

CeCriticalSection::CeCriticalSection() { InitializeCriticalSection(&section_); }

CeCriticalSection::~CeCriticalSection() { DeleteCriticalSection(&section_); }

bool CeCriticalSection::Lock(DWORD) {
    EnterCriticalSection(&section_);
    return true;
}

bool CeCriticalSection::Unlock() {
    LeaveCriticalSection(&section_);
    return true;
}
