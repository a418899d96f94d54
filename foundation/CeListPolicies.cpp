/*
 * Implements the element copy, free and compare operations that CeList's numbered policies pick,
 * each a thin call into the C runtime or the platform's heap, local-memory, system-string and
 * locale functions. The block copies take their size from the source's own allocation, so a source
 * must come from the matching allocator.
 */
#include <foundation/CeListPolicies.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

void* CeListPolicies::CopyHeapBlock(const void* source) {
    size_t size = _msize(const_cast<void*>(source));
    // A zero-size source still gets a one-byte block, so a non-null copy means success; nothing is
    // copied into it.
    void* copy = std::malloc(size ? size : 1);
    if (copy && size) std::memcpy(copy, source, size);
    return copy;
}

void* CeListPolicies::CopyLocalBlock(const void* source) {
    SIZE_T size = LocalSize(const_cast<void*>(source));
    void* copy = LocalAlloc(LMEM_FIXED, size);
    if (copy && size) std::memcpy(copy, source, size);
    return copy;
}

wchar_t* CeListPolicies::CopyWideText(const wchar_t* source) { return _wcsdup(source); }

char* CeListPolicies::CopyNarrowText(const char* source) { return _strdup(source); }

wchar_t* CeListPolicies::CopySysString(const wchar_t* source) {
    if (!*source) return SysAllocStringLen(nullptr, 0);
    return SysAllocString(source);
}

void CeListPolicies::FreeLocalBlock(void* block) { LocalFree(block); }

// Every system string is freed, the empty ones that copy policy 6 makes included.
void CeListPolicies::FreeSysString(wchar_t* text) { SysFreeString(text); }

LONG CeListPolicies::CompareWide(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b); }

LONG CeListPolicies::CompareWideNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }

LONG CeListPolicies::CompareNarrow(const char* a, const char* b) { return std::strcmp(a, b); }

LONG CeListPolicies::CompareNarrowNoCase(const char* a, const char* b) { return _stricmp(a, b); }

LONG CeListPolicies::CompareCollated(const wchar_t* a, const wchar_t* b, bool ignoreCase) {
    DWORD flags = SORT_STRINGSORT | (ignoreCase ? NORM_IGNORECASE : 0);
    // CompareStringW returns 1, 2 or 3 for less, equal and greater, so subtracting 2 gives -1, 0
    // or 1.
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - 2;
}
