// The layer's one case mapping: fixed tables, independent of the host's locale, so that the
// same text compares and converts alike on every machine. Covers ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic; other characters map to themselves.
#pragma once

namespace platform::core {

wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);

}  // namespace platform::core
