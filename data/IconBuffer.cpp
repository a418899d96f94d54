#include <data/IconBuffer.h>

#include <platform/runtime.h>

#include <cstring>

BYTE* DuplicateIcon(const BYTE* data, DWORD size) {
    if (!data || size == 0) return nullptr;
    auto* copy = static_cast<BYTE*>(LocalAlloc(LPTR, size + (size & 1)));
    if (copy) std::memcpy(copy, data, size);
    return copy;
}

void ReleaseIcon(BYTE*& data, DWORD& size) {
    if (data) LocalFree(data);
    data = nullptr;
    size = 0;
}

void CopyIcon(BYTE*& data, DWORD& size, const BYTE* sourceData, DWORD sourceSize) {
    ReleaseIcon(data, size);
    data = DuplicateIcon(sourceData, sourceSize);
    size = data ? sourceSize : 0;
}

void TakeIcon(BYTE*& data, DWORD& size, BYTE*& sourceData, DWORD& sourceSize) {
    ReleaseIcon(data, size);
    data = sourceData;
    size = sourceSize;
    sourceData = nullptr;
    sourceSize = 0;
}
