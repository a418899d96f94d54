// The element operations behind the numbered policies of CeList, on untyped element values.
// Every operation takes a non-null element; the list keeps null elements null itself.
#pragma once

#include <platform/types.h>

struct CeListPolicies {
    // Copy policy 1: a new heap block (malloc) of the source block's size as _msize reports it,
    // the bytes copied.
    static void* CopyHeapBlock(const void* source);
    // Copy policy 2: a new fixed local block of the source's LocalSize, the bytes copied.
    static void* CopyLocalBlock(const void* source);
    // Copy policy 4: a heap copy of a wide text (free with free).
    static wchar_t* CopyWideText(const wchar_t* source);
    // Copy policy 5: a heap copy of an 8-bit text (free with free).
    static char* CopyNarrowText(const char* source);
    // Copy policy 6: a system string copy; an empty source gives an empty system string.
    static wchar_t* CopySysString(const wchar_t* source);

    // Free policy 3.
    static void FreeLocalBlock(void* block);
    // Free policy 5: SysFreeString.
    static void FreeSysString(wchar_t* text);

    // Compare policies 1 to 6 on the texts; 5 and 6 give CompareStringW's result minus 2.
    static LONG CompareWide(const wchar_t* a, const wchar_t* b);
    static LONG CompareWideNoCase(const wchar_t* a, const wchar_t* b);
    static LONG CompareNarrow(const char* a, const char* b);
    static LONG CompareNarrowNoCase(const char* a, const char* b);
    static LONG CompareCollated(const wchar_t* a, const wchar_t* b, bool ignoreCase);
};
