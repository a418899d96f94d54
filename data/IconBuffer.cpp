#include <data/IconBuffer.h>

#include <foundation/CeFile.h>

#include <platform/runtime.h>

#include <cstring>
#include <vector>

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

bool ReadIconFile(const wchar_t* path, BYTE*& data, DWORD& size) {
    CeFile file;
    if (!path || !file.Open(path, GENERIC_READ, FILE_SHARE_READ, 0)) return false;
    // The open skips a UTF-16 mark; a picture is read from its first byte.
    file.SeekToBegin();
    const DWORD length = file.GetSize();
    if (length == 0 || length > kMaxIconFileSize) return false;
    std::vector<BYTE> bytes(length);
    if (file.Read(bytes.data(), length) != length) return false;
    BYTE* block = DuplicateIcon(bytes.data(), length);
    if (!block) return false;
    data = block;
    size = length;
    return true;
}
