// The icon pictures that account and category records own: blocks from LocalAlloc, as the
// property read hands them out, so that a record frees every icon it holds the same way.
#pragma once

#include <platform/types.h>

// A zero-filled copy of `size` bytes in a block rounded up to an even size; null when `data`
// is null, `size` is 0 or no memory can be had.
BYTE* DuplicateIcon(const BYTE* data, DWORD size);
// Frees the block and sets the pointer to null and the size to 0.
void ReleaseIcon(BYTE*& data, DWORD& size);
// Releases (data, size) and makes it a copy of the source icon; none when the source has none or
// no memory can be had.
void CopyIcon(BYTE*& data, DWORD& size, const BYTE* sourceData, DWORD sourceSize);
// Releases (data, size) and hands it the source's block, leaving the source without one.
void TakeIcon(BYTE*& data, DWORD& size, BYTE*& sourceData, DWORD& sourceSize);

// The largest icon file an account or category takes: a stored property holds at most 64 KiB,
// and an icon shown 12 units square needs far less.
inline constexpr DWORD kMaxIconFileSize = 60 * 1024;

// Reads the whole picture file at the device path into a new icon block (as DuplicateIcon
// makes them). False, with (data, size) untouched, when the file cannot be opened or read
// whole, is empty or larger than kMaxIconFileSize; on success the old block is released and
// (data, size) hold the file's bytes unchanged, whatever picture format they are.
bool ReadIconFile(const wchar_t* path, BYTE*& data, DWORD& size);
