// Lock classes over the platform's synchronisation objects.
#pragma once

#include <platform/runtime.h>
#include <platform/types.h>

// The base of the locks: one platform object handle (0 when none), closed by the destructor.
class CeSyncObject {
public:
    explicit CeSyncObject(const wchar_t* name = nullptr);
    CeSyncObject(const CeSyncObject&) = delete;
    CeSyncObject& operator=(const CeSyncObject&) = delete;
    virtual ~CeSyncObject();

    // Waits for the object up to `timeout` milliseconds; true when it was signalled. Without
    // an object the wait fails at once: false.
    virtual bool Lock(DWORD timeout);
    // Releases a counted lock; the base does nothing and answers true.
    virtual bool Unlock(LONG count, LONG* previousCount);
    virtual bool Unlock() = 0;

protected:
    HANDLE handle_;
};

// A lock over a platform critical section: the thread that holds it may enter again, and each
// Lock needs one Unlock. The time-out is ignored: Lock waits until the section is free.
class CeCriticalSection : public CeSyncObject {
public:
    CeCriticalSection();
    ~CeCriticalSection() override;

    bool Lock(DWORD timeout) override;
    bool Lock() { return Lock(0xFFFFFFFFu); }
    using CeSyncObject::Unlock;
    bool Unlock() override;
    // The section, for platform calls that take one.
    CRITICAL_SECTION* GetCriticalSection() { return &section_; }

private:
    CRITICAL_SECTION section_;
};
