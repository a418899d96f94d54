// GUIDs in their braced text form.
#include <platform/com.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr int kGuidTextLength = 38;  // "{" 8 "-" 4 "-" 4 "-" 4 "-" 12 "}"

// The value of one hexadecimal digit, or -1.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at *at, moving past them; false when one is no digit.
bool ReadHex(const wchar_t*& at, int digits, unsigned long long* value) {
    *value = 0;
    for (int i = 0; i < digits; ++i, ++at) {
        int d = HexDigit(*at);
        if (d < 0) return false;
        *value = *value << 4 | static_cast<unsigned>(d);
    }
    return true;
}

bool Expect(const wchar_t*& at, wchar_t c) { return *at++ == c; }

bool ParseGuid(const wchar_t* at, GUID* guid) {
    unsigned long long d1, d2, d3, clock, node;
    if (!Expect(at, L'{') || !ReadHex(at, 8, &d1) || !Expect(at, L'-') || !ReadHex(at, 4, &d2) ||
        !Expect(at, L'-') || !ReadHex(at, 4, &d3) || !Expect(at, L'-') || !ReadHex(at, 4, &clock) ||
        !Expect(at, L'-') || !ReadHex(at, 12, &node) || !Expect(at, L'}') || *at != L'\0')
        return false;
    guid->Data1 = static_cast<DWORD>(d1);
    guid->Data2 = static_cast<WORD>(d2);
    guid->Data3 = static_cast<WORD>(d3);
    guid->Data4[0] = static_cast<BYTE>(clock >> 8);
    guid->Data4[1] = static_cast<BYTE>(clock);
    for (int i = 0; i < 6; ++i) guid->Data4[2 + i] = static_cast<BYTE>(node >> (8 * (5 - i)));
    return true;
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
    if (!text || size < kGuidTextLength + 1) return 0;
    std::swprintf(text, static_cast<std::size_t>(size), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return kGuidTextLength + 1;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    // Reading stops at the first character that does not fit, so a short text is never overrun.
    if (!ParseGuid(text, clsid)) {
        *clsid = CLSID_NULL;
        return CO_E_CLASSSTRING;
    }
    return NOERROR;
}
