// The bytes of a registry value and the program's buffers: text types are wchar_t text in the
// program and UTF-16LE bytes in the store, with sizes counted in UTF-16 bytes on both sides.
#pragma once

#include <platform/types.h>

#include <string>

namespace platform::registry {

bool IsTextType(DWORD type);

// The stored bytes for `size` bytes of `data` given by the program.
std::string StoredBytes(DWORD type, const BYTE* data, DWORD size);

// Delivers a stored value into the program's buffer of *size bytes, as RegQueryValueExW does:
// `data` null: only *size (the value's size). Too small: ERROR_MORE_DATA, nothing copied, the
// size needed in *size. Otherwise the value is copied and *size set to its size.
DWORD DeliverValue(DWORD type, const std::string& stored, BYTE* data, DWORD* size);

// Copies `name` into a buffer of *length characters (terminator included) and sets *length to
// its length; ERROR_MORE_DATA (nothing copied) when it does not fit.
DWORD DeliverName(const std::wstring& name, wchar_t* buffer, DWORD* length);

}  // namespace platform::registry
