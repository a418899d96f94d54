// CeRegKey: the one object through which the program reads and writes its settings, bound at
// construction to one of two back ends:
// - registry mode (mode 1): the platform registry. Every reading or writing call is made a
//   second time when the first fails; the result is 0 or the second call's Win32 code
//   negated. Counting and enumeration are not retried.
// - file mode (mode 0): an in-memory registry (CeRegStore) loaded from a settings text file and
//   merged back into it when the last key object on it goes (or on Flush).
//
// Results: 0 success; minus a Win32 code (-2 a missing value, -234 a value larger than the
// buffer); E_FAIL nothing to work on (key handle 0, no store, no key index, or in file mode no
// such key or value); E_INVALIDARG file-mode initialisation without a path; 259
// (ERROR_NO_MORE_ITEMS) an enumeration index past the end. No operation throws.
//
// Value names are matched without regard to case. A null value name is the key's unnamed
// value ("@" in file mode).
#pragma once

#include <foundation/CeList.h>
#include <foundation/CeRegStore.h>

#include <platform/registry.h>
#include <platform/types.h>

class CeRegKey {
public:
    // File mode on the default settings file, shared.
    CeRegKey();
    // The given mode; file mode on the default settings file, shared.
    explicit CeRegKey(int mode);
    // File mode on the file at the path (the default file when null), shared.
    explicit CeRegKey(const wchar_t* path);
    CeRegKey(int mode, const wchar_t* path);
    // The given mode; file mode on the file at the path, shared or private by `shared`.
    CeRegKey(int mode, const wchar_t* path, int shared);
    CeRegKey(const CeRegKey&) = delete;
    CeRegKey& operator=(const CeRegKey&) = delete;
    // Registry mode: Close. File mode: saves (when this is the store's last user and it
    // changed) and lets the store go.
    ~CeRegKey();

    // Stores the mode; in file mode binds the store of the path: the one g_RegStoreList
    // already holds for it (whatever `shared` says), else a new one, listed when shared.
    HRESULT Init(int mode, const wchar_t* path, int shared);

    // Closes the open key, then opens or creates root\subkey; *disposition (when given and
    // the result is not negative) gets 1 for a new key, 2 for an existing one. File mode: the
    // key named "<root name>\<subkey>" in the store.
    LONG Create(HKEY root, const wchar_t* subkey, DWORD* disposition);
    // File mode: makes the key of exactly that name current, creating it in memory. 0, or
    // E_FAIL without a store.
    LONG CreateSection(const wchar_t* name);
    // Closes the open key, then opens an existing one: 1 when found, else 0.
    int Open(HKEY root, const wchar_t* subkey);
    // Registry mode: flushes and closes an open key. Both modes: no key afterwards.
    void Close();
    // Registry mode: flushes the key. File mode: saves the store now.
    LONG Flush();
    // Reads a number into *value, which a failure leaves as it was.
    LONG QueryDword(const wchar_t* name, DWORD* value);
    // Copies the text into the buffer of `size` characters (0 stands for 200). Registry mode:
    // a longer value gives -234 and nothing copied; file mode: it is cut to fit. Always
    // terminated on success.
    LONG QueryString(const wchar_t* name, wchar_t* buffer, unsigned size);
    // Write a number (REG_DWORD) or a text (REG_SZ; a null text is stored as the empty text).
    LONG SetDword(const wchar_t* name, DWORD value);
    LONG SetString(const wchar_t* name, const wchar_t* text);
    // Deletes the value; -2 (registry) or E_FAIL (file) when there is none.
    LONG DeleteValue(const wchar_t* name);
    // The value's type (REG_SZ or REG_DWORD in file mode) into *type.
    LONG QueryType(const wchar_t* name, DWORD* type);
    // Closes the open key (registry mode), then deletes root\subkey with its subtree.
    LONG DeleteKey(HKEY root, const wchar_t* subkey);
    // Number of values of the key; 0 when it cannot be counted.
    int GetValueCount();
    // Registry mode: subkeys of the key. File mode: every key of the store.
    int GetSubkeyCount();
    // Creates or opens root\subkey (as Create) and counts its values; 0 on failure.
    int GetValueCountOf(HKEY root, const wchar_t* subkey);
    // The name of the value / subkey at the index into `name` of `size` characters (0 stands
    // for 200); 259 past the end.
    LONG EnumValue(int index, wchar_t* name, unsigned size);
    LONG EnumKey(int index, wchar_t* name, unsigned size);
    // New lists (the caller deletes them) with copies of every subkey / value name in index
    // order; names that cannot be read are left out.
    CeList<wchar_t*>* ListSubkeys();
    CeList<wchar_t*>* ListValues();

    // The store the key object is bound to; null in registry mode or without one.
    CeRegStore* GetStore();
    // The same, never null: an empty placeholder stands in.
    CeRegStore* GetStoreOrPlaceholder();
    // Saves the store: unless forced, only when it changed and this is its last user. The
    // merged store takes the old one's place; on failure the old one stays, still changed.
    LONG Save(bool force);

    // Copies every key of the settings file at `path` into this key object (full key names
    // split into root and path; `find` replaced by `replace` in the path when both are given).
    LONG ImportFrom(const wchar_t* path, const wchar_t* find, const wchar_t* replace);
    // The same into the registry.
    static LONG ImportFileToRegistry(const wchar_t* path);
    // Copies root\path and its subkeys (as EnumKey lists them) from this key object into
    // `destination`, or, when it is null, into a file-mode key on `filePath` that is saved.
    LONG ExportTo(HKEY root, const wchar_t* path, const wchar_t* filePath, CeRegKey* destination);
    // The same from the registry.
    static LONG ExportRegistryToFile(HKEY root, const wchar_t* path, const wchar_t* filePath, CeRegKey* destination);
    // Splits a full key name ("HKEY_CURRENT_USER\SOFTWARE\X") into root and path; an unknown
    // prefix gives HKEY_CURRENT_USER and an empty path.
    static void SplitStoreKeyName(const wchar_t* fullName, HKEY* root, const wchar_t** path);

    bool IsRegistryMode() const { return mode_ == 1; }

private:
    bool HasHandle() const { return key_ != nullptr && key_ != ClosedKey(); }
    static HKEY ClosedKey() { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(-1)); }
    static void FullKeyName(HKEY root, const wchar_t* subkey, wchar_t* out);
    // A new name list of what `enumerate` gives for the indexes 0 to count - 1.
    CeList<wchar_t*>* ListNames(int count, LONG (CeRegKey::*enumerate)(int, wchar_t*, unsigned));
    LONG CopyValuesTo(CeRegKey& destination);

    int mode_;
    int shared_ = 0;
    CeRegStore* privateStore_ = nullptr;
    LONG storeIndex_ = -1;
    HKEY key_ = ClosedKey();  // registry mode
    int keyIndex_ = -1;       // file mode
};

// Stand-alone registry calls: each opens (the setters create) root\subkey, does one thing and
// closes it, returning the platform's code unchanged (0 or a positive Win32 code), no retry.
LONG CeRegQueryKeyInfo(HKEY root, const wchar_t* subkey, DWORD* maxSubkeyNameLength, DWORD* maxValueLength,
                       DWORD* maxValueNameLength, DWORD* subkeyCount, DWORD* valueCount);
// The subkey name at the index into `name` of `size` characters.
LONG CeRegEnumSubkey(HKEY root, const wchar_t* subkey, wchar_t* name, DWORD size, DWORD index);
LONG CeRegDeleteValueAt(HKEY root, const wchar_t* subkey, const wchar_t* name);
LONG CeRegSetDwordAt(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD value);
LONG CeRegQueryDwordAt(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD* value);
LONG CeRegSetStringAt(HKEY root, const wchar_t* subkey, const wchar_t* name, const wchar_t* text);
// The text into `buffer` of `size` characters (ERROR_MORE_DATA, nothing copied, when longer).
LONG CeRegQueryStringAt(HKEY root, const wchar_t* subkey, const wchar_t* name, wchar_t* buffer, DWORD size);
