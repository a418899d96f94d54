#include "registry/value_data.h"

#include <platform/errors.h>
#include <platform/registry.h>
#include <platform/utf16.h>

#include <algorithm>
#include <cstring>

namespace platform::registry {

namespace {

std::size_t UnitsOf(wchar_t c) { return Utf16Length(std::wstring_view(&c, 1)); }

}  // namespace

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

std::string StoredBytes(DWORD type, const BYTE* data, DWORD size) {
    if (!data || size == 0) return {};
    if (!IsTextType(type)) return std::string(reinterpret_cast<const char*>(data), size);
    // `size` counts UTF-16 bytes: take the characters that fill that many units, and no more of
    // the caller's memory than that.
    const auto* text = reinterpret_cast<const wchar_t*>(data);
    std::size_t units = size / 2;
    std::wstring taken;
    for (std::size_t i = 0; units > 0; ++i) {
        std::size_t need = UnitsOf(text[i]);
        if (need > units) break;
        taken.push_back(text[i]);
        units -= need;
    }
    return ToUtf16LE(taken);
}

DWORD DeliverValue(DWORD type, const std::string& stored, BYTE* data, DWORD* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    DWORD needed = static_cast<DWORD>(stored.size());
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (IsTextType(type)) {
        // A text is written as wchar_t. A buffer of 4 bytes or fewer may be a number rather than
        // text, so it only takes a text whose characters fit in it whole.
        std::wstring text = FromUtf16LE(stored);
        if (*size <= 4 && text.size() * sizeof(wchar_t) > *size) {
            *size = std::max<DWORD>(needed, 5);
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, text.data(), text.size() * sizeof(wchar_t));
    } else {
        std::memcpy(data, stored.data(), stored.size());
    }
    *size = needed;
    return ERROR_SUCCESS;
}

DWORD DeliverName(const std::wstring& name, wchar_t* buffer, DWORD* length) {
    if (!buffer || !length) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *length) {
        *length = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = L'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
