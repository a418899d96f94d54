/*
 * Manages icon blocks held as a pointer and size pair: every block comes from LocalAlloc and goes
 * back through LocalFree, copies and file reads get an even-sized, zero-filled block, and a take
 * moves a block without copying. Each function that stores into a pair releases its old block
 * first.
 */
#include <data/IconBuffer.h>

#include <platform/files.h>
#include <platform/handle.h>
#include <platform/runtime.h>

#include <cstring>

BYTE* DuplicateIcon(const BYTE* data, DWORD size) {
    if (!data || size == 0) return nullptr;
    // LPTR zero-fills, and size & 1 adds a byte for an odd size: 5 bytes go into a 6-byte block
    // whose last byte stays 0.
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
    // When the allocation fails, the pair stays null and 0.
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
    if (!path) return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    const DWORD length = GetFileSize(file, &high);
    BYTE* block = nullptr;
    DWORD read = 0;
    bool whole = false;
    // A file of 4 GiB or more sets high; 0xFFFFFFFF with high 0 is also GetFileSize's failure
    // value, so it is turned down as well.
    if (high == 0 && length != 0xFFFFFFFF && length > 0 && length <= kMaxIconFileSize) {
        block = static_cast<BYTE*>(LocalAlloc(LPTR, length + (length & 1)));
        whole = block && ReadFile(file, block, length, &read, nullptr) && read == length;
    }
    CloseHandle(file);
    // The handle is already closed here, and on failure the caller's pair is left as it was.
    if (!whole) {
        if (block) LocalFree(block);
        return false;
    }
    ReleaseIcon(data, size);
    data = block;
    size = length;
    return true;
}
