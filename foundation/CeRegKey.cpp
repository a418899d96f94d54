/*
 * Implements CeRegKey's two back ends. Each member tests IsRegistryMode and either calls the
 * registry API, mostly through Retried, or works on the CeRegStore that GetStore finds. That store
 * is either private or shared through g_RegStoreList, where it is held by index and counted in
 * refCount. In file mode, keys carry full names built by FullKeyName, and the current key is the
 * store index keyIndex_. Save writes a changed store back under a process-wide lock, replaces it
 * with the merged result and finds the current key again by name. Import and export pair one key
 * object of each mode through ListValues and CopyValuesTo; the stand-alone calls at the end open,
 * act and close without retry.
 */
#include <foundation/CeRegKey.h>

#include <foundation/StringUtils.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Used as the path whenever Init gets none; IsListed and CeRegStore receive it as it stands, %s
// included.
const wchar_t kDefaultSettingsPath[] = L"%s\\Orvik\\Settings.txt";
// The character count that a size of 0 stands for, and the size of the stack name and text buffers
// of ListNames and CopyValuesTo.
constexpr unsigned kDefaultCapacity = 200;

// 0 stays 0; any other code becomes its negated absolute value.
LONG Negated(LONG code) { return code == 0 ? 0 : -(code < 0 ? -code : code); }

// Runs a registry call, and once more when it fails; the second call's code, negated.
template <class Call>
LONG Retried(Call call) {
    // The lambda runs again in full on the retry, so anything it writes (an out handle, a size) is
    // written a second time; the lambdas below reset their sizes inside for that reason.
    LONG code = call();
    if (code != ERROR_SUCCESS) code = call();
    // Negated(2) gives -2 (a missing value) and Negated(-5) stays -5, so every failure comes out
    // below 0 and success stays 0.
    return Negated(code);
}

// Bytes of a REG_SZ value, terminator included: "abc" gives (3 + 1) * 2 = 8, a null text 2.
DWORD TextBytes(const wchar_t* text) {
    return static_cast<DWORD>((platform::Utf16Length(text ? text : L"") + 1) * 2);
}

// One table serves both directions: FullKeyName maps root to name, SplitStoreKeyName name to root.
struct RootName {
    HKEY root;
    const wchar_t* name;
};
const RootName kRoots[] = {
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, L"HKEY_USERS"},
};

// A function-local static is built on first use; it serialises Save calls of all key objects.
std::mutex& SaveLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

// --- Construction ---

CeRegKey::CeRegKey() { Init(0, nullptr, 1); }
// Every constructor goes through Init; `shared` defaults to 1, so only the five-argument form can
// make a private store.
CeRegKey::CeRegKey(int mode) { Init(mode, nullptr, 1); }
CeRegKey::CeRegKey(const wchar_t* path) { Init(0, path, 1); }
CeRegKey::CeRegKey(int mode, const wchar_t* path) { Init(mode, path, 1); }
CeRegKey::CeRegKey(int mode, const wchar_t* path, int shared) { Init(mode, path, shared); }

CeRegKey::~CeRegKey() {
    if (IsRegistryMode()) {
        Close();
        return;
    }
    // Saving comes before the count drops: Save writes unforced only at refCount 1, so only the
    // last user saves. Dropping first would let a user at count 2 save as well.
    Save(false);
    if (shared_) {
        // A shared store is only uncounted here; it stays in g_RegStoreList, even at 0.
        if (CeRegStore* store = GetStore()) --store->refCount;
    } else {
        delete privateStore_;
    }
    privateStore_ = nullptr;
    storeIndex_ = -1;
    keyIndex_ = -1;
}

HRESULT CeRegKey::Init(int mode, const wchar_t* path, int shared) {
    mode_ = mode;
    // Registry mode binds no store; key_ stays ClosedKey until Create or Open.
    if (IsRegistryMode()) return S_OK;
    if (!path) path = kDefaultSettingsPath;
    // The index and the store are taken from g_RegStoreList's current entry right after IsListed,
    // so the lookup must leave it on the matching store. A listed store is joined even when
    // `shared` is 0.
    if (CeRegStore::IsListed(path)) {
        storeIndex_ = g_RegStoreList.GetCurrentIndex();
        shared_ = 1;
        ++(*g_RegStoreList.GetCurrent())->refCount;
        return S_OK;
    }
    auto* store = new CeRegStore(path, 0);
    if (shared) {
        // The list gets the store pointer, and storeIndex_ is its position, the last one; GetStore
        // later reads it back by that index.
        g_RegStoreList.Append(&store);
        storeIndex_ = g_RegStoreList.GetCount() - 1;
        shared_ = 1;
        store->refCount = 1;
    } else {
        privateStore_ = store;
        shared_ = 0;
    }
    return S_OK;
}

CeRegStore* CeRegKey::GetStore() {
    if (IsRegistryMode()) return nullptr;
    if (!shared_) return privateStore_;
    // An index outside the list gives null, so callers get E_FAIL or 0 rather than a wrong store.
    if (storeIndex_ < 0 || storeIndex_ >= g_RegStoreList.GetCount()) return nullptr;
    return *g_RegStoreList.GetAt(storeIndex_);
}

CeRegStore* CeRegKey::GetStoreOrPlaceholder() {
    // One static placeholder serves every caller, so anything done to it is seen by all of them.
    static CeRegStore placeholder(L"", 1);
    CeRegStore* store = GetStore();
    return store ? store : &placeholder;
}

void CeRegKey::FullKeyName(HKEY root, const wchar_t* subkey, wchar_t* out) {
    const wchar_t* rootName = L"HKEY_CURRENT_USER";
    // An unknown root falls back to HKEY_CURRENT_USER's name.
    for (const auto& r : kRoots)
        if (r.root == root) rootName = r.name;
    // HKEY_LOCAL_MACHINE with "SOFTWARE\X" gives "HKEY_LOCAL_MACHINE\SOFTWARE\X"; a null subkey
    // gives "HKEY_CURRENT_USER\". The name is cut to MAX_PATH, which `out` must hold.
    std::wstring name = std::wstring(rootName) + L"\\" + (subkey ? subkey : L"");
    CopyTextN(out, MAX_PATH, name.c_str(), -1);
}

void CeRegKey::SplitStoreKeyName(const wchar_t* fullName, HKEY* root, const wchar_t** path) {
    *root = HKEY_CURRENT_USER;
    *path = nullptr;
    if (!fullName) return;
    for (const auto& r : kRoots) {
        size_t length = std::wcslen(r.name);
        // The root name is matched as a case-insensitive prefix.
        if (_wcsnicmp(fullName, r.name, length) != 0) continue;
        *root = r.root;
        // The path starts one character past the root name, and only when something follows it:
        // "HKEY_USERS\A" gives "A", while "HKEY_USERS" and "HKEY_USERS\" leave the path null.
        if (std::wcslen(fullName) > length + 1) *path = fullName + length + 1;
        return;
    }
}

// --- Keys ---

LONG CeRegKey::Create(HKEY root, const wchar_t* subkey, DWORD* disposition) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return E_FAIL;
        wchar_t name[MAX_PATH];
        FullKeyName(root, subkey, name);
        return store->CreateKey(name, &keyIndex_, disposition);
    }
    // Closing first flushes and releases any handle still held, whatever this call's outcome.
    Close();
    DWORD made = 0;
    HKEY opened = nullptr;
    LONG result = Retried([&] {
        return RegCreateKeyExW(root, subkey, 0, nullptr, 0, 0, nullptr, &opened, &made);
    });
    // Only a full success stores the handle; otherwise key_ is the ClosedKey that Close left.
    if (result == 0) key_ = opened;
    // Retried gives 0 or a negative code, so the disposition is written only on success.
    if (result >= 0 && disposition) *disposition = made;
    return result;
}

LONG CeRegKey::CreateSection(const wchar_t* name) {
    CeRegStore* store = GetStore();
    if (!store) return E_FAIL;
    // The name is used as given, not built by FullKeyName; ImportFrom passes the full names that
    // EnumKey returns.
    return store->CreateKey(name, &keyIndex_, nullptr);
}

int CeRegKey::Open(HKEY root, const wchar_t* subkey) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return 0;
        wchar_t name[MAX_PATH];
        FullKeyName(root, subkey, name);
        return store->OpenKey(name, &keyIndex_);
    }
    Close();
    HKEY opened = nullptr;
    LONG result = Retried([&] { return RegOpenKeyExW(root, subkey, 0, 0, &opened); });
    if (result == 0) key_ = opened;
    // Any success maps to 1; failures, all negative, map to 0.
    return result >= 0 ? 1 : 0;
}

void CeRegKey::Close() {
    if (IsRegistryMode()) {
        // HasHandle rules out both null and ClosedKey, so a key that was never opened is neither
        // flushed nor closed.
        if (HasHandle()) {
            Flush();
            RegCloseKey(key_);
        }
        key_ = ClosedKey();
        return;
    }
    // File mode only forgets the current key; the store is left unchanged and unsaved.
    keyIndex_ = -1;
}

LONG CeRegKey::Flush() {
    // Forced, so a file-mode Flush writes even while other key objects share the store.
    if (!IsRegistryMode()) return Save(true);
    if (!key_) return E_FAIL;
    return Retried([&] { return RegFlushKey(key_); });
}

LONG CeRegKey::DeleteKey(HKEY root, const wchar_t* subkey) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return E_FAIL;
        wchar_t name[MAX_PATH];
        FullKeyName(root, subkey, name);
        // Unlike registry mode, file mode does not close first, so keyIndex_ is kept.
        return store->DeleteKey(name);
    }
    Close();
    return Retried([&] { return RegDeleteKeyW(root, subkey); });
}

// --- Values ---

LONG CeRegKey::QueryDword(const wchar_t* name, DWORD* value) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        CeRegValueRecord* record = store ? store->ValueAt(keyIndex_, name) : nullptr;
        if (!record) return E_FAIL;
        *value = static_cast<DWORD>(record->data);
        return 0;
    }
    if (!key_) return E_FAIL;
    return Retried([&] {
        DWORD read = *value;
        DWORD size = sizeof read;
        LONG code = RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size);
        // Copying back only on success leaves *value as it was when both calls fail.
        if (code == ERROR_SUCCESS) *value = read;
        return code;
    });
}

LONG CeRegKey::QueryString(const wchar_t* name, wchar_t* buffer, unsigned size) {
    if (size == 0) size = kDefaultCapacity;
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        CeRegValueRecord* value = store ? store->ValueAt(keyIndex_, name) : nullptr;
        // A number has no text to give: its data word read as a text address would reach into
        // memory the store does not own.
        if (!value || value->type != REG_SZ) return E_FAIL;
        // Cut to `size` characters by CopyTextN.
        CopyTextN(buffer, size, value->Text(), -1);
        return 0;
    }
    if (!key_) return E_FAIL;
    return Retried([&] {
        // Set inside the lambda because the first call overwrites it; size 0 becomes 200
        // characters, or 400 bytes.
        DWORD bytes = size * 2;
        return RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
    });
}

LONG CeRegKey::SetDword(const wchar_t* name, DWORD value) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        // Without a current key (index -1) there is nothing to write into.
        if (!store || keyIndex_ < 0) return E_FAIL;
        return store->SetValue(keyIndex_, name, value, REG_DWORD);
    }
    if (!key_) return E_FAIL;
    return Retried([&] {
        return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    });
}

LONG CeRegKey::SetString(const wchar_t* name, const wchar_t* text) {
    if (!text) text = L"";
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store || keyIndex_ < 0) return E_FAIL;
        // The text goes as its address in the data word, and REG_SZ tells the store it is a text.
        return store->SetValue(keyIndex_, name, reinterpret_cast<ULONG_PTR>(text), REG_SZ);
    }
    if (!key_) return E_FAIL;
    return Retried([&] {
        return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), TextBytes(text));
    });
}

LONG CeRegKey::DeleteValue(const wchar_t* name) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store || keyIndex_ < 0) return E_FAIL;
        return store->DeleteValue(keyIndex_, name);
    }
    if (!key_) return E_FAIL;
    return Retried([&] { return RegDeleteValueW(key_, name); });
}

LONG CeRegKey::QueryType(const wchar_t* name, DWORD* type) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store || keyIndex_ < 0) return E_FAIL;
        return store->QueryType(keyIndex_, name, type);
    }
    if (!key_) return E_FAIL;
    // Null data and size ask for the type alone.
    return Retried([&] { return RegQueryValueExW(key_, name, nullptr, type, nullptr, nullptr); });
}

// --- Counting and enumeration ---

int CeRegKey::GetValueCount() {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        CeRegKeyRecord* key = store ? store->KeyAt(keyIndex_) : nullptr;
        return key ? key->values.GetCount() : 0;
    }
    if (!key_) return 0;
    DWORD values = 0;
    // The return code is not checked; a failed call leaves the count at 0.
    RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    return static_cast<int>(values);
}

int CeRegKey::GetSubkeyCount() {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        // The store is flat, so this counts every key it holds, not the children of the current
        // one.
        return store ? store->GetKeyCount() : 0;
    }
    if (!key_) return 0;
    DWORD subkeys = 0;
    RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return static_cast<int>(subkeys);
}

int CeRegKey::GetValueCountOf(HKEY root, const wchar_t* subkey) {
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return 0;
        wchar_t name[MAX_PATH];
        FullKeyName(root, subkey, name);
        int index = -1;
        // A local index is used, so the current key is left alone; file mode only opens and never
        // creates.
        if (!store->OpenKey(name, &index)) return 0;
        return store->KeyAt(index)->values.GetCount();
    }
    // Registry mode goes through Create, which creates a missing key and leaves this object on
    // root\subkey.
    if (Create(root, subkey, nullptr) != 0) return 0;
    return GetValueCount();
}

LONG CeRegKey::EnumValue(int index, wchar_t* name, unsigned size) {
    if (size == 0) size = kDefaultCapacity;
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return E_FAIL;
        CeRegKeyRecord* key = store->KeyAt(keyIndex_);
        // Out-of-range indexes, and a missing current key, report the end of the list.
        if (!key || index < 0 || index >= key->values.GetCount()) return ERROR_NO_MORE_ITEMS;
        CopyTextN(name, size, (*key->values.GetAt(index))->name, -1);
        return 0;
    }
    if (!key_) return E_FAIL;
    DWORD capacity = size;
    LONG code = RegEnumValueW(key_, static_cast<DWORD>(index), name, &capacity, nullptr, nullptr, nullptr, nullptr);
    // Not retried. ERROR_NO_MORE_ITEMS passes through positive so loops can tell the end from a
    // failure, which is negated.
    return code == ERROR_NO_MORE_ITEMS ? code : Negated(code);
}

LONG CeRegKey::EnumKey(int index, wchar_t* name, unsigned size) {
    if (size == 0) size = kDefaultCapacity;
    if (!IsRegistryMode()) {
        CeRegStore* store = GetStore();
        if (!store) return E_FAIL;
        // The index runs over every key of the store; KeyAt gives null past the end.
        CeRegKeyRecord* key = store->KeyAt(index);
        if (!key) return ERROR_NO_MORE_ITEMS;
        CopyTextN(name, size, key->name, -1);
        return 0;
    }
    if (!key_) return E_FAIL;
    DWORD capacity = size;
    LONG code = RegEnumKeyExW(key_, static_cast<DWORD>(index), name, &capacity, nullptr, nullptr, nullptr, nullptr);
    return code == ERROR_NO_MORE_ITEMS ? code : Negated(code);
}

CeList<wchar_t*>* CeRegKey::ListNames(int count, LONG (CeRegKey::*enumerate)(int, wchar_t*, unsigned)) {
    auto* list = new CeList<wchar_t*>;
    list->SetCopyPolicy(4);  // the list keeps copies of the names
    list->SetComparePolicy(6);
    wchar_t name[kDefaultCapacity];
    for (int i = 0; i < count; ++i) {
        // A failed index is skipped rather than filled in, so the list can hold fewer than `count`
        // names.
        if ((this->*enumerate)(i, name, kDefaultCapacity) != 0) continue;
        // Every entry points at the same reused stack buffer, which works only because the list
        // copies each name.
        wchar_t* entry = name;
        list->Append(&entry);
    }
    return list;
}

CeList<wchar_t*>* CeRegKey::ListSubkeys() { return ListNames(GetSubkeyCount(), &CeRegKey::EnumKey); }

CeList<wchar_t*>* CeRegKey::ListValues() { return ListNames(GetValueCount(), &CeRegKey::EnumValue); }

// --- Saving ---

LONG CeRegKey::Save(bool force) {
    CeRegStore* store = GetStore();
    // Registry mode has no store, so there is nothing to save: 0.
    if (!store) return 0;
    if (!force && !(store->IsDirty() && store->refCount <= 1)) return 0;
    std::lock_guard<std::mutex> hold(SaveLock());
    // The merged store is ordered as the file is: find the current key again by its name.
    std::wstring current;
    // The name is taken before the swap because keyIndex_ indexes the old store.
    if (CeRegKeyRecord* key = store->KeyAt(keyIndex_)) current = key->name;
    HRESULT result = S_OK;
    CeRegStore* merged = store->MergeAndWrite(&result);
    // On failure the old store stays in place and the result is returned.
    if (!merged) return result;
    if (shared_) {
        g_RegStoreList.SetAt(storeIndex_, &merged);  // destroys the old store
    } else {
        delete privateStore_;
        privateStore_ = merged;
    }
    // Without a current key (-1) none is looked up.
    if (keyIndex_ >= 0) merged->OpenKey(current.c_str(), &keyIndex_);
    return result;
}

// --- Copying between settings files and the registry ---

LONG CeRegKey::CopyValuesTo(CeRegKey& destination) {
    CeList<wchar_t*>* names = ListValues();
    wchar_t text[kDefaultCapacity];
    for (LONG i = 0; i < names->GetCount(); ++i) {
        const wchar_t* name = *names->GetAt(i);
        DWORD type = 0;
        // Values whose type cannot be read are skipped; any type other than REG_DWORD is read as
        // text.
        if (QueryType(name, &type) != 0) continue;
        if (type == REG_DWORD) {
            DWORD value = 0;
            if (QueryDword(name, &value) == 0) destination.SetDword(name, value);
        } else if (QueryString(name, text, 0) == 0) {
            destination.SetString(name, text);
        }
    }
    delete names;
    return E_FAIL;
}

LONG CeRegKey::ImportFrom(const wchar_t* path, const wchar_t* find, const wchar_t* replace) {
    // A shared file-mode key, so a store already listed for the path is reused.
    CeRegKey source(0, path, 1);
    int keys = source.GetSubkeyCount();
    wchar_t fullName[MAX_PATH];
    for (int i = 0; i < keys; ++i) {
        if (source.EnumKey(i, fullName, MAX_PATH) != 0) continue;
        HKEY root;
        const wchar_t* keyPath;
        SplitStoreKeyName(fullName, &root, &keyPath);
        // A null keyPath, or a missing `find` or `replace`, keeps the path as split.
        wchar_t* target = (find && replace) ? ReplaceText(keyPath, find, replace, 0, TRUE) : nullptr;
        // Makes the enumerated key the source's current one, so CopyValuesTo reads its values.
        source.CreateSection(fullName);
        Create(root, target ? target : keyPath, nullptr);
        // The replaced path is released only after Create has used it.
        std::free(target);
        source.CopyValuesTo(*this);
        // Releases each key (in registry mode, flushed) before the next one is opened.
        Close();
    }
    return E_FAIL;
}

LONG CeRegKey::ImportFileToRegistry(const wchar_t* path) {
    // A temporary registry-mode key object that receives the file's keys.
    CeRegKey registry(1);
    return registry.ImportFrom(path, nullptr, nullptr);
}

LONG CeRegKey::ExportTo(HKEY root, const wchar_t* path, const wchar_t* filePath, CeRegKey* destination) {
    // Only a key object made here is owned; deleting it at the end runs its destructor's save.
    CeRegKey* fileKey = destination ? nullptr : new CeRegKey(0, filePath, 1);
    CeRegKey& target = destination ? *destination : *fileKey;
    std::wstring top = path ? path : L"";
    auto copyKey = [&](const std::wstring& keyPath) {
        // Makes keyPath current in both objects, so CopyValuesTo reads it here and writes it
        // there.
        Create(root, keyPath.c_str(), nullptr);
        target.Create(root, keyPath.c_str(), nullptr);
        CopyValuesTo(target);
    };
    if (IsRegistryMode()) {
        // The subtree, parents before children.
        std::vector<std::wstring> pending{top};
        while (!pending.empty()) {
            std::wstring keyPath = pending.back();
            pending.pop_back();
            copyKey(keyPath);
            CeList<wchar_t*>* children = ListSubkeys();
            // Children are pushed in reverse, so they pop in index order: a parent, then its
            // subtree in enumeration order.
            for (LONG i = children->GetCount() - 1; i >= 0; --i)
                pending.push_back(keyPath.empty() ? *children->GetAt(i) : keyPath + L"\\" + *children->GetAt(i));
            delete children;
        }
    } else {
        // A store is flat and its keys carry full names: those of the root that begin with
        // the path are the subtree.
        int keys = GetSubkeyCount();
        wchar_t fullName[MAX_PATH];
        for (int i = 0; i < keys; ++i) {
            if (EnumKey(i, fullName, MAX_PATH) != 0) continue;
            HKEY keyRoot;
            const wchar_t* keyPath;
            SplitStoreKeyName(fullName, &keyRoot, &keyPath);
            // An empty path matches every key of the root; unlike the root match, this compare is
            // case-sensitive.
            if (keyRoot != root || !keyPath || std::wcsncmp(keyPath, top.c_str(), top.size()) != 0) continue;
            copyKey(keyPath);
        }
    }
    // Closes this object's current key; the target's last key is closed by its own destructor or
    // left to the caller.
    Close();
    delete fileKey;
    return E_FAIL;
}

LONG CeRegKey::ExportRegistryToFile(HKEY root, const wchar_t* path, const wchar_t* filePath, CeRegKey* destination) {
    CeRegKey registry(1);
    return registry.ExportTo(root, path, filePath, destination);
}

// --- Stand-alone calls ---

namespace {

template <class Body>
LONG WithKey(HKEY root, const wchar_t* subkey, bool create, Body body) {
    HKEY key = nullptr;
    // The disposition is not asked for; the setters create a missing key, the other calls only
    // open.
    LONG code = create ? RegCreateKeyExW(root, subkey, 0, nullptr, 0, 0, nullptr, &key, nullptr)
                       : RegOpenKeyExW(root, subkey, 0, 0, &key);
    // An open failure comes back as the platform's positive code, with nothing to close.
    if (code != ERROR_SUCCESS) return code;
    code = body(key);
    // The key is closed whatever the body returned.
    RegCloseKey(key);
    return code;
}

}  // namespace

LONG CeRegQueryKeyInfo(HKEY root, const wchar_t* subkey, DWORD* maxSubkeyNameLength, DWORD* maxValueLength,
                       DWORD* maxValueNameLength, DWORD* subkeyCount, DWORD* valueCount) {
    return WithKey(root, subkey, false, [&](HKEY key) {
        // The given pointers go to RegQueryInfoKeyW as they are; a null one skips that figure.
        return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, subkeyCount, maxSubkeyNameLength, nullptr, valueCount,
                                maxValueNameLength, maxValueLength, nullptr, nullptr);
    });
}

LONG CeRegEnumSubkey(HKEY root, const wchar_t* subkey, wchar_t* name, DWORD size, DWORD index) {
    return WithKey(root, subkey, false, [&](HKEY key) {
        // A character count, as RegEnumKeyExW expects.
        DWORD capacity = size;
        return RegEnumKeyExW(key, index, name, &capacity, nullptr, nullptr, nullptr, nullptr);
    });
}

LONG CeRegDeleteValueAt(HKEY root, const wchar_t* subkey, const wchar_t* name) {
    return WithKey(root, subkey, false, [&](HKEY key) { return RegDeleteValueW(key, name); });
}

LONG CeRegSetDwordAt(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD value) {
    return WithKey(root, subkey, true, [&](HKEY key) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    });
}

LONG CeRegQueryDwordAt(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD* value) {
    return WithKey(root, subkey, false, [&](HKEY key) {
        DWORD read = 0, size = sizeof read;
        LONG code = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size);
        // *value changes only on success; `read` starts at 0 for the call.
        if (code == ERROR_SUCCESS) *value = read;
        return code;
    });
}

LONG CeRegSetStringAt(HKEY root, const wchar_t* subkey, const wchar_t* name, const wchar_t* text) {
    if (!text) text = L"";
    return WithKey(root, subkey, true, [&](HKEY key) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), TextBytes(text));
    });
}

LONG CeRegQueryStringAt(HKEY root, const wchar_t* subkey, const wchar_t* name, wchar_t* buffer, DWORD size) {
    return WithKey(root, subkey, false, [&](HKEY key) {
        // The buffer's byte count: `size` characters times two.
        DWORD bytes = size * 2;
        return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
    });
}
