#include <platform/registry_text.h>

#include <platform/errors.h>
#include <platform/utf16.h>

#include <algorithm>

namespace platform {

bool RegQueryText(HKEY key, LPCWSTR name, std::size_t maxLength, std::wstring* text) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
        size / 2 > maxLength)
        return false;
    // A text of `capacity` UTF-16 bytes has at most capacity / 2 characters, so the buffer holds
    // any text the registry accepts for that capacity (also one that grew meanwhile) and keeps a
    // terminator after it. Capacities of 4 bytes or fewer are taken for numbers (see registry.h),
    // so a short text is asked for with 5.
    DWORD capacity = std::max<DWORD>(size, 5);
    std::wstring buffer(capacity / 2 + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &capacity) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    text->assign(buffer.c_str());
    return true;
}

LONG RegSetTextValue(HKEY root, LPCWSTR subKey, LPCWSTR name, std::wstring_view text) {
    HKEY key;
    LONG result = RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    const std::wstring terminated(text);
    const auto bytes = static_cast<DWORD>((Utf16Length(text) + 1) * 2);
    result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(terminated.c_str()), bytes);
    RegCloseKey(key);
    return result;
}

}  // namespace platform
