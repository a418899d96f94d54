// Matching of file names against the device's search patterns.
#pragma once

#include <string_view>

namespace platform::files {

bool HasWildcards(std::wstring_view pattern);

// True when `name` matches `pattern` without regard to case: '*' matches any run of characters
// (also none), '?' exactly one, and "*.*" every name.
bool MatchesPattern(std::wstring_view pattern, std::wstring_view name);

}  // namespace platform::files
