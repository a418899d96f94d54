/*
 * Maps single UTF-16 characters between cases by arithmetic on fixed ranges, never on the host's
 * locale. ASCII, Latin-1, Greek capitals and the first Cyrillic block shift by 32. Latin
 * Extended-A pairs each letter with its neighbour code, and Cyrillic 0x400–0x40F pairs with
 * 0x450–0x45F at a distance of 80. Any character outside these rules maps to itself.
 */
#include "core/casefold.h"

namespace platform::core {

namespace {

// Latin Extended-A pairs an upper-case letter at an even (or, in two runs, odd) code with the
// lower-case letter that follows it.
bool IsLatinExtAUpper(wchar_t c) {
    if (c < 0x100 || c > 0x17E) return false;
    // These codes fall outside the one-step pairing; 0x178 is paired with 0xFF instead.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178) return false;
    bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return oddRun ? (c & 1) == 1 : (c & 1) == 0;
}

bool IsLatinExtALower(wchar_t c) {
    if (c < 0x101 || c > 0x17F) return false;
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return false;
    return IsLatinExtAUpper(static_cast<wchar_t>(c - 1));
}

}  // namespace

wchar_t ToUpperChar(wchar_t c) {
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
    if (c < 0x80) return c;
    // 0xF7 is the division sign and has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (IsLatinExtALower(c)) return static_cast<wchar_t>(c - 1);
    // 0x3C2, the final sigma, keeps its form, since 0x3A2 holds no capital.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<wchar_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 80);
    return c;
}

wchar_t ToLowerChar(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (IsLatinExtAUpper(c)) return static_cast<wchar_t>(c + 1);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<wchar_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<wchar_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 80);
    return c;
}

}  // namespace platform::core
