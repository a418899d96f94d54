/*
 * Tests patterns for the '*' and '?' wildcards, and matches names against them case-insensitively
 * by passing both sides through ToUpperChar, using a scan that remembers only the last star.
 */
#include "files/wildcard.h"

#include "core/casefold.h"

namespace platform::files {

bool HasWildcards(std::wstring_view pattern) { return pattern.find_first_of(L"*?") != std::wstring_view::npos; }

bool MatchesPattern(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*.*") pattern = L"*";
    // Greedy matching with one remembered star: linear in practice, never exponential.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::wstring_view::npos, starN = 0;
    // On a mismatch after a star, the star takes one more name character. For example, "*b"
    // against "abb": after the first 'b' matches, the pattern is used up while a 'b' remains. The
    // scan backs up, the star takes "ab", and the last 'b' matches.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || core::ToUpperChar(pattern[p]) == core::ToUpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace platform::files
