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

// The largest icon file read: a picture of an account or category is a few hundred bytes, and
// the record holds it whole.
inline constexpr DWORD kMaxIconFileSize = 64 * 1024;
// Reads the whole file at the device path into a new block (as DuplicateIcon makes them) that
// (data, size) receive; what they held before is not freed, so callers pass empty ones and
// hand the block on once they have decoded it. False, and (data, size) untouched, when the file cannot be opened or read whole, is empty or
// larger than kMaxIconFileSize. The bytes are not inspected: the caller decodes them before it
// keeps them.
bool ReadIconFile(const wchar_t* path, BYTE*& data, DWORD& size);
