// The version calls. The RT_VERSION resource of the program or a module is the platform's tree of nodes (length,
// value length, type, UTF-16 key, value, children, each on a 4-byte boundary). The block handed
// to the program is ours: a flat list of every value under its full path, texts already wide,
// so that VerQueryValueW can return wchar_t text as the program expects:
//   DWORD magic, DWORD total size, DWORD count, then per value
//   DWORD path length (with terminator), DWORD kind (0 bytes, 1 text), DWORD value size in
//   bytes, the path (wchar_t), the value, padded to 4 bytes.
#include "resources/resource_store.h"

#include "core/casefold.h"

#include <platform/errors.h>
#include <platform/resource.h>
#include <platform/utf16.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::resources {

namespace {

constexpr WORD kVersionType = 16;
constexpr DWORD kBlockMagic = 0x31495650;  // "PVI1"
constexpr DWORD kBytesValue = 0;
constexpr DWORD kTextValue = 1;

struct VersionValue {
    std::wstring path;
    DWORD kind;
    std::vector<BYTE> bytes;  // for text: the wide characters with terminator
};

std::size_t Align4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

// Reads the node at `at` (relative to `base`) and its children; false on damage.
bool ReadNode(const BYTE* base, std::size_t at, std::size_t end, const std::wstring& path, bool root,
              std::vector<VersionValue>* values) {
    if (at + 6 > end) return false;
    std::size_t length = ReadWord(base + at);
    std::size_t valueLength = ReadWord(base + at + 2);
    WORD type = ReadWord(base + at + 4);
    if (length < 6 || at + length > end) return false;
    std::size_t nodeEnd = at + length;
    std::size_t p = at + 6;
    std::u16string key;
    while (true) {
        if (p + 2 > nodeEnd) return false;
        WORD unit = ReadWord(base + p);
        p += 2;
        if (!unit) break;
        key.push_back(static_cast<char16_t>(unit));
    }
    std::wstring nodePath = root ? L"" : path + L"\\" + FromUtf16LE(key.data(), key.size() * 2);
    p = Align4(p);
    std::size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
    if (valueLength) {
        if (p + valueBytes > nodeEnd) return false;
        VersionValue value{root ? L"\\" : nodePath, type == 1 ? kTextValue : kBytesValue, {}};
        if (type == 1) {
            std::wstring text = FromUtf16LE(base + p, valueBytes);
            if (std::size_t zero = text.find(L'\0'); zero != std::wstring::npos) text.resize(zero);
            text.push_back(0);
            value.bytes.resize(text.size() * sizeof(wchar_t));
            std::memcpy(value.bytes.data(), text.data(), value.bytes.size());
        } else {
            value.bytes.assign(base + p, base + p + valueBytes);
        }
        values->push_back(std::move(value));
    }
    p = Align4(p + valueBytes);
    while (p < nodeEnd) {
        if (!ReadNode(base, p, nodeEnd, nodePath, false, values)) return false;
        p = Align4(p + ReadWord(base + p));
    }
    return true;
}

// The version values of the program's file or a server module's file; false (with the error
// set) when there are none.
bool FileVersionValues(LPCWSTR fileName, std::vector<VersionValue>* values) {
    if (!fileName) return false;
    std::shared_ptr<const ModuleResources> keep;
    const ResourceTable* table = TableOfFile(fileName, &keep);
    if (!table) return false;
    const ResourceEntry* entry = FindEntry(*table, ResourceKey{true, kVersionType, {}}, ResourceKey{true, 1, {}});
    if (!entry || !ReadNode(entry->data, 0, entry->size, L"", true, values) || values->empty()) {
        values->clear();
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return true;
}

std::size_t EntrySize(const VersionValue& value) {
    return 12 + (value.path.size() + 1) * sizeof(wchar_t) + Align4(value.bytes.size());
}

std::size_t BlockSize(const std::vector<VersionValue>& values) {
    std::size_t size = 12;
    for (const VersionValue& value : values) size += EntrySize(value);
    return size;
}

void PutDword(BYTE* p, DWORD value) { std::memcpy(p, &value, 4); }
DWORD GetDword(const BYTE* p) {
    DWORD value;
    std::memcpy(&value, p, 4);
    return value;
}

bool SamePath(const wchar_t* stored, std::size_t storedLength, LPCWSTR asked) {
    std::size_t i = 0;
    for (; i < storedLength && asked[i]; ++i)
        if (core::ToUpperChar(stored[i]) != core::ToUpperChar(asked[i])) return false;
    return i == storedLength && asked[i] == 0;
}

}  // namespace

}  // namespace platform::resources

using namespace platform::resources;

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    std::vector<VersionValue> values;
    if (!FileVersionValues(fileName, &values)) return 0;
    return static_cast<DWORD>(BlockSize(values));
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD size, LPVOID data) {
    std::vector<VersionValue> values;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!FileVersionValues(fileName, &values)) return FALSE;
    std::size_t total = BlockSize(values);
    if (size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = static_cast<BYTE*>(data);
    PutDword(out, kBlockMagic);
    PutDword(out + 4, static_cast<DWORD>(total));
    PutDword(out + 8, static_cast<DWORD>(values.size()));
    BYTE* p = out + 12;
    for (const VersionValue& value : values) {
        std::size_t pathChars = value.path.size() + 1;
        PutDword(p, static_cast<DWORD>(pathChars));
        PutDword(p + 4, value.kind);
        PutDword(p + 8, static_cast<DWORD>(value.bytes.size()));
        std::memcpy(p + 12, value.path.c_str(), pathChars * sizeof(wchar_t));
        BYTE* v = p + 12 + pathChars * sizeof(wchar_t);
        std::memcpy(v, value.bytes.data(), value.bytes.size());
        std::memset(v + value.bytes.size(), 0, Align4(value.bytes.size()) - value.bytes.size());
        p += EntrySize(value);
    }
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* value, UINT* length) {
    if (!block || !subBlock || !value || !length) return FALSE;
    auto* base = static_cast<const BYTE*>(block);
    if (GetDword(base) != kBlockMagic) return FALSE;
    std::size_t total = GetDword(base + 4);
    DWORD count = GetDword(base + 8);
    std::size_t at = 12;
    for (DWORD i = 0; i < count; ++i) {
        if (at + 12 > total) return FALSE;
        std::size_t pathChars = GetDword(base + at);
        DWORD kind = GetDword(base + at + 4);
        std::size_t valueBytes = GetDword(base + at + 8);
        std::size_t valueAt = at + 12 + pathChars * sizeof(wchar_t);
        if (pathChars == 0 || valueAt + valueBytes > total) return FALSE;
        auto* path = reinterpret_cast<const wchar_t*>(base + at + 12);
        if (SamePath(path, pathChars - 1, subBlock)) {
            *value = const_cast<BYTE*>(base + valueAt);
            *length = static_cast<UINT>(kind == kTextValue ? valueBytes / sizeof(wchar_t) : valueBytes);
            return TRUE;
        }
        at = valueAt + Align4(valueBytes);
    }
    return FALSE;
}
