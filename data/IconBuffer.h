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
