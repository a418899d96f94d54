// Reading and writing a text value without sizing a buffer by hand. The registry counts text
// sizes in UTF-16 bytes while the program's characters are wider, and a stored text need not end
// in a terminator, so a buffer sized from the reported byte count is an overrun waiting to happen.
#pragma once

#include <platform/registry.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Reads the REG_SZ value `name` of `key` (null or empty: the unnamed value) into *text, up to
// its first terminator; a text stored without one is read whole. False, with *text unchanged,
// when the value is missing, of another type, or stores more than `maxLength` UTF-16 units
// (terminator included).
bool RegQueryText(HKEY key, LPCWSTR name, std::size_t maxLength, std::wstring* text);

// Opens `subKey` below `root`, creating it and the keys on the way, and sets its REG_SZ value
// `name` (null: the unnamed value) to `text` and a terminator, sized in UTF-16 bytes. The first
// error code of the registry calls, or ERROR_SUCCESS; the key is closed again either way.
LONG RegSetTextValue(HKEY root, LPCWSTR subKey, LPCWSTR name, std::wstring_view text);

}  // namespace platform
