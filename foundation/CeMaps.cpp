/*
 * Supplies CeStringMap's key hash and key comparison, and its lookup that copies a stored key's
 * text out.
 */
#include <foundation/CeMaps.h>

#include <foundation/StringUtils.h>

#include <cwchar>

UINT HashMapText(const wchar_t* key) {
    UINT hash = 0;
    if (key)
        for (; *key; ++key) hash = hash * 33 + static_cast<UINT>(*key);
    return hash;
}

// A null key compares as an empty text, and HashMapText gives both the hash 0.
bool MapTextEqual(const CeString& stored, const wchar_t* key) { return std::wcscmp(stored.GetText(), key ? key : L"") == 0; }

bool CeStringMap::LookupKey(const wchar_t* key, wchar_t* text, size_t size) const {
    Node* node = Find(key);
    if (!node) return false;
    CopyTextN(text, size, node->key.GetText(), -1);
    return true;
}
