// Memory blocks, BSTR strings, atomic counters, critical sections and system message texts, as
// the device's runtime offers them to the program.
#pragma once

#include <platform/types.h>

#include <pthread.h>

// ---- Local memory --------------------------------------------------------------------------
// A local block is a plain pointer to its bytes; the layer remembers the exact size asked for.

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// A new block of exactly `bytes` bytes (0 allowed), zero-filled with LMEM_ZEROINIT, aligned for
// any type. Null and ERROR_NOT_ENOUGH_MEMORY when the heap cannot supply it, or
// ERROR_INVALID_PARAMETER for flags other than those above.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);

// Resizes a block, keeping its first min(old, new) bytes; with LMEM_ZEROINIT the added bytes are
// zero. With LMEM_MOVEABLE the block may move and the new pointer is returned; without it the
// block never moves, and a size it cannot take where it is fails with ERROR_NOT_ENOUGH_MEMORY.
// On failure the result is null and the old block is unchanged and still owned by the caller.
HLOCAL LocalReAlloc(HLOCAL block, SIZE_T bytes, UINT flags);

// Releases a block from LocalAlloc/LocalReAlloc. Null on success (a null block is accepted);
// the block itself and ERROR_INVALID_HANDLE when it is not a live local block.
HLOCAL LocalFree(HLOCAL block);

// The exact size of a live block; 0 and ERROR_INVALID_HANDLE for anything else.
SIZE_T LocalSize(HLOCAL block);

// ---- Heap blocks ---------------------------------------------------------------------------
// Blocks from the C heap (malloc, _wcsdup, _strdup) carry no size of their own in the program.

// The number of bytes the heap holds for `block`, a live block from malloc, calloc or realloc:
// at least the size asked for (the heap may round it up), all of it the caller's to read and
// write. 0 for null.
size_t _msize(void* block);

// ---- BSTR ----------------------------------------------------------------------------------
// A BSTR points at its characters, which are followed by a 0 character; the length is kept in
// front of them, so a BSTR may hold 0 characters inside it.

using OLECHAR = WCHAR;

// A BSTR copy of `text` up to its terminator; null for a null text or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);

// A BSTR of exactly `length` characters copied from `text` (which must hold that many), or
// uninitialised characters when `text` is null; always terminated. Null when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);

// Frees a BSTR; null is ignored.
void SysFreeString(BSTR text);

// The stored length in characters; 0 for null.
UINT SysStringLen(BSTR text);

// ---- Atomic counters -----------------------------------------------------------------------

// Adds or subtracts 1 atomically and returns the new value.
inline LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

// ---- Critical sections ---------------------------------------------------------------------
// A lock that the thread holding it may enter again; each Enter needs one Leave.

struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

// Makes the section ready for use, free.
void InitializeCriticalSection(LPCRITICAL_SECTION section);
// Releases what Initialize set up; the section must not be held.
void DeleteCriticalSection(LPCRITICAL_SECTION section);
// Waits as long as it takes for the section to be free.
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// ---- System message texts ------------------------------------------------------------------

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

// The system's text for the error code `messageId` (a plain code or its HRESULT form
// 0x8007xxxx), ending in "\r\n". Only FORMAT_MESSAGE_FROM_SYSTEM is served; the language is
// ignored (every text is English). With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really a
// LPWSTR* that receives a LocalAlloc block (freed with LocalFree); otherwise the text goes into
// `buffer` of `size` characters. Returns the character count without the terminator; 0 with
// ERROR_MR_MID_NOT_FOUND for an unknown code, ERROR_INSUFFICIENT_BUFFER when the text does not
// fit, ERROR_INVALID_PARAMETER for other sources. The inserts argument is never read.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments);

// ---- Operating system version --------------------------------------------------------------

#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;  // the caller sets it to sizeof(OSVERSIONINFOW)
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

// The version of the handheld's system the layer stands for: 4.21, build 1088, on the CE
// platform. FALSE with ERROR_INVALID_PARAMETER when the size field is not that of the record.
BOOL GetVersionExW(LPOSVERSIONINFOW info);
