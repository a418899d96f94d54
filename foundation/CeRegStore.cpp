/*
 * Keeps an in-memory registry for each settings text file. The constructor expands the path and
 * calls Load, which reads the file and passes it to ParseText to build key records that hold value
 * records. CreateKey, SetValue, DeleteKey and DeleteValue edit those records, set modified flags
 * and dirty_, and record deleted names. MergeAndWrite reloads the file into a fresh store, replays
 * this store's changes and deletions onto it, and saves it through Write. Write builds a side file
 * and copies it over the settings file.
 */
#include <foundation/CeRegStore.h>

#include <foundation/CeFile.h>
#include <foundation/CeStringBuffer.h>
#include <foundation/StringUtils.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The folder that fills "%s" in a settings path. Nothing in the program assigns it.
const wchar_t kBaseFolder[] = L"";

// Element and key are both pointers to the list's slot type. The element slot holds a record
// pointer, while the key slot holds a name cast by NameKey, so the key is read back as text.
template <class T>
LONG CompareByName(const T* element, const T* key, DWORD_PTR) {
    return CompareRegNames((*element)->name, reinterpret_cast<const wchar_t*>(*key));
}

// Works like CompareByName, but compares a store's expanded path with the probe path. This is how
// IsListed finds a shared store.
LONG CompareStorePaths(CeRegStore* const* element, CeRegStore* const* key, DWORD_PTR) {
    return CompareRegNames((*element)->GetPath(), reinterpret_cast<const wchar_t*>(*key));
}

// A probe for CeList::Find: the name passed where an element is expected; the compare
// functions above read it back as a name.
template <class T>
T NameKey(const wchar_t* name) {
    return reinterpret_cast<T>(const_cast<wchar_t*>(name));
}

void SetUpNameList(CeList<wchar_t*>& list) {
    // Every name list (deletedValues, deletedKeys_ and each list in deletedKeyValues_) is set up
    // through this function, so they all share one copy and compare setup.
    list.SetCopyPolicy(4);
    list.SetComparePolicy(2);
}

bool InNameList(CeList<wchar_t*>& list, const wchar_t* name) {
    wchar_t* key = const_cast<wchar_t*>(name);
    // The probe is the name itself in a slot. A match makes it the list's current element, which
    // RemoveFromNameList and CreateKey read through GetCurrentIndex.
    return list.Find(&key, 0, true) == 1;
}

void RemoveFromNameList(CeList<wchar_t*>& list, const wchar_t* name) {
    if (InNameList(list, name)) list.RemoveAt(list.GetCurrentIndex());
}

// Lines are split at line feeds only, so a trailing CR from CR LF files is trimmed here along with
// other blanks.
bool IsLineSpace(wchar_t c) { return c == L'\r' || IsSpaceChar(c); }

// Removes one pair of enclosing double quotes; a lone quote becomes empty.
std::wstring Unquote(const std::wstring& text) {
    if (text.size() == 1 && text[0] == L'"') return std::wstring();
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') return text.substr(1, text.size() - 2);
    return text;
}

// The device runtime's wcstoul in base 16 for a 32-bit unsigned long: blanks, a sign and a
// "0x" prefix are accepted; no digits give 0; an overflow gives 0xFFFFFFFF; a minus negates.
DWORD ParseHexDword(const wchar_t* text) {
    while (IsSpaceChar(*text)) ++text;
    // A sign is taken before the prefix, so "-0x1" is accepted, and it negates 1 to 0xFFFFFFFF.
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    // The prefix is skipped only when a hex digit follows it. For "0x" alone, the '0' is read as a
    // digit and parsing stops at 'x', which gives 0.
    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X') && std::iswxdigit(static_cast<wint_t>(text[2]))) text += 2;
    // The value is accumulated in 64 bits so that a ninth significant digit is caught. For
    // example, "100000000" reaches 0x100000000 and sets overflow.
    ULONGLONG value = 0;
    bool overflow = false;
    for (; *text; ++text) {
        wchar_t c = *text;
        unsigned digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F') digit = static_cast<unsigned>(c - L'A' + 10);
        else break;
        value = value * 16 + digit;
        // Once set, overflow stays set while further digits keep multiplying the value. The result
        // is still 0xFFFFFFFF even though the wide value may wrap later.
        if (value > 0xFFFFFFFFull) overflow = true;
    }
    if (overflow) return 0xFFFFFFFFu;
    DWORD result = static_cast<DWORD>(value);
    // Unsigned negation: "-1A" gives 0 - 0x1A = 0xFFFFFFE6.
    return negative ? 0u - result : result;
}

}  // namespace

int CompareRegNames(const wchar_t* a, const wchar_t* b) {
    // Equal pointers include two nulls, so this returns 0 before either side is dereferenced.
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return _wcsicmp(a, b);
}

CeList<CeRegStore*> g_RegStoreList;
namespace {
// This runs during static initialisation, after g_RegStoreList above has been constructed, because
// both are defined in this file in this order. The list is therefore configured before any code
// that runs later in the program can search it.
const bool kStoreListReady = [] {
    g_RegStoreList.SetFreePolicy(1);
    g_RegStoreList.SetCompareFunction(&CompareStorePaths);
    return true;
}();
}  // namespace

// --- Records ---

CeRegValueRecord::CeRegValueRecord(const wchar_t* valueName, ULONG_PTR valueData, DWORD valueType)
    : name(AllocCountedText(valueName)), data(0), type(REG_DWORD), modified(0) {
    // type starts as REG_DWORD, so SetData finds no old text to release on a record that has just
    // been built.
    SetData(valueData, valueType);
}

CeRegValueRecord::~CeRegValueRecord() {
    FreeCountedText(name);
    // Number data is not a pointer and is left alone. Only text data is owned.
    if (type == REG_SZ) FreeCountedText(reinterpret_cast<wchar_t*>(data));
}

void CeRegValueRecord::SetData(ULONG_PTR newData, DWORD newType) {
    // The new text is copied before the old one is freed, so newData may point into this record's
    // own current text.
    wchar_t* copy = newType == REG_SZ ? AllocCountedText(reinterpret_cast<const wchar_t*>(newData)) : nullptr;
    if (type == REG_SZ) FreeCountedText(reinterpret_cast<wchar_t*>(data));
    type = newType;
    data = newType == REG_SZ ? reinterpret_cast<ULONG_PTR>(copy) : newData;
}

CeRegKeyRecord::CeRegKeyRecord(const wchar_t* keyName) : name(AllocCountedText(keyName)), modified(0) {
    values.SetFreePolicy(1);
    values.SetCompareFunction(&CompareByName<CeRegValueRecord*>);
    SetUpNameList(deletedValues);
}

CeRegKeyRecord::~CeRegKeyRecord() { FreeCountedText(name); }

int CeRegKeyRecord::FindValue(const wchar_t* valueName) {
    auto key = NameKey<CeRegValueRecord*>(valueName);
    return values.Find(&key, 0, true);
}

CeRegValueRecord* CeRegKeyRecord::Value(const wchar_t* valueName) {
    // Relies on FindValue leaving the match as the list's current element.
    return FindValue(valueName) ? *values.GetCurrent() : nullptr;
}

void CeRegKeyRecord::AppendCopy(const CeRegValueRecord& value) {
    // The constructor copies REG_SZ text through SetData, so the copy owns its own text and not
    // the source's.
    auto* copy = new CeRegValueRecord(value.name, value.data, value.type);
    copy->modified = value.modified;
    values.Append(&copy);
}

// --- Store ---

void CeRegStore::ExpandPath(const wchar_t* path, wchar_t* out) {
    // ReplaceText's result is a heap text released with std::free below. A null result is treated
    // as empty.
    wchar_t* expanded = ReplaceText(path ? path : L"", L"%s", kBaseFolder, 0, TRUE);
    // The copy is limited to MAX_PATH characters including the terminator, which is where the cut
    // to 259 characters comes from.
    CopyTextN(out, MAX_PATH, expanded ? expanded : L"", -1);
    std::free(expanded);
}

CeRegStore::CeRegStore(const wchar_t* path, int noLoad) {
    keys_.SetFreePolicy(1);
    keys_.SetCompareFunction(&CompareByName<CeRegKeyRecord*>);
    SetUpNameList(deletedKeys_);
    deletedKeyValues_.SetFreePolicy(1);
    ExpandPath(path, path_);
    // Only checks existence and creates the folders. Load below still fails with E_FAIL on a
    // missing file, and the constructor ignores that failure, which leaves the store empty.
    if (!FileExists(path_)) CreateFolderPath(path_);
    if (!noLoad) Load();
}

CeRegStore::~CeRegStore() = default;

CeRegKeyRecord* CeRegStore::KeyAt(int index) {
    if (index < 0 || index >= keys_.GetCount()) return nullptr;
    return *keys_.GetAt(index);
}

HRESULT CeRegStore::Load() {
    // The list is emptied first, so reloading a store does not append a second copy of every key.
    keys_.RemoveAll();
    CeFile file;
    if (!file.Open(path_, GENERIC_READ, FILE_SHARE_READ, 0)) return E_FAIL;
    std::wstring text = file.ReadText(file.IsUnicode());
    file.Close();
    ParseText(text.c_str());
    return S_OK;
}

void CeRegStore::ParseText(const wchar_t* text) {
    // The tokenizer receives a writable copy of the text, not the caller's text.
    std::wstring work(text);
    TokenState lines;
    lines.pendingText = work.data();
    lines.delimiter = L"\n";
    CeRegKeyRecord* current = nullptr;
    while (wchar_t* raw = NextToken(&lines)) {
        const wchar_t* begin = raw;
        const wchar_t* end = raw + std::wcslen(raw);
        while (begin < end && IsLineSpace(*begin)) ++begin;
        while (end > begin && IsLineSpace(end[-1])) --end;
        size_t length = static_cast<size_t>(end - begin);
        // Blank lines and lines longer than kLongestLine after trimming are skipped without
        // creating any key or value.
        if (length == 0 || length > kLongestLine) continue;
        std::wstring line(begin, length);
        if (line[0] == L'[') {
            // The name drops the first and last characters, so "[strings]" gives "strings". A lone
            // "[" gives an empty name.
            std::wstring name = length >= 2 ? line.substr(1, length - 2) : std::wstring();
            // Each section line creates a new key, even for a repeated name. Later value lines
            // attach to the most recent key.
            current = new CeRegKeyRecord(name.c_str());
            keys_.Append(&current);
            continue;
        }
        size_t equals = line.find(L'=');
        // Value lines that come before the first section, and lines without '=', are dropped. Only
        // the first '=' splits, so data may contain further '=' signs.
        if (!current || equals == std::wstring::npos) continue;
        std::wstring name = Unquote(line.substr(0, equals));
        std::wstring data = Unquote(line.substr(equals + 1));
        CeRegValueRecord* value;
        // For example, "Count=dword:0000001A" becomes a REG_DWORD of 26. Data such as "dword:"
        // followed by nothing gives 0.
        if (data.size() >= 6 && _wcsnicmp(data.c_str(), L"dword:", 6) == 0)
            value = new CeRegValueRecord(name.c_str(), ParseHexDword(data.c_str() + 6), REG_DWORD);
        else
            value = new CeRegValueRecord(name.c_str(), reinterpret_cast<ULONG_PTR>(data.c_str()), REG_SZ);
        current->values.Append(&value);
    }
}

HRESULT CeRegStore::Write() {
    // Everything goes to a file beside the settings file first, which replaces it only once it
    // is complete: a full disk leaves the old file as it was.
    std::wstring temporary = std::wstring(path_) + L".new";
    // Set inside the block so that the CeFile is closed, on leaving the block, before the side
    // file is copied or deleted.
    bool complete;
    {
        CeFile file;
        if (!file.Create(temporary.c_str(), GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 1)) return E_FAIL;
        // Expected byte count: 2 for the byte order mark, then for each line its UTF-16 units
        // times 2 plus 4 for CR LF. For example, "[x]" adds 3*2+4 = 10.
        size_t expected = 2;
        auto line = [&](const std::wstring& text) {
            expected += platform::Utf16Length(text) * 2 + 4;
            file.WriteLine(text.c_str(), false);
        };
        file.WriteByteOrderMark();
        line(L"");
        for (LONG k = 0; k < keys_.GetCount(); ++k) {
            CeRegKeyRecord* key = *keys_.GetAt(k);
            // Keys without values are not written, so an empty key does not survive a save and
            // reload.
            if (key->values.GetCount() == 0) continue;
            line(L"[" + std::wstring(key->name) + L"]");
            for (LONG v = 0; v < key->values.GetCount(); ++v) {
                CeRegValueRecord* value = *key->values.GetAt(v);
                std::wstring name = value->name;
                // Values with empty names are skipped.
                if (name.empty()) continue;
                if (name[0] == L'@') {
                    if (name.size() > kLongestWrittenName) name.resize(kLongestWrittenName);
                } else {
                    // A non-"@" name is cut to 253 characters, so that with its two quotes it
                    // takes at most kLongestWrittenName (255).
                    if (name.size() > kLongestWrittenName - 2) name.resize(kLongestWrittenName - 2);
                    name = L"\"" + name + L"\"";
                }
                if (value->type == REG_DWORD) {
                    wchar_t number[16];
                    _snwprintf(number, 16, L"%08lX", static_cast<DWORD>(value->data));
                    line(name + L"=dword:" + number);
                    continue;
                }
                std::wstring text = value->Text() ? value->Text() : L"";
                // name="text" and the line's terminator fit the longest line.
                if (text.size() + name.size() + 4 > kLongestLine) text.resize(kLongestLine - 4 - name.size());
                line(name + L"=\"" + text + L"\"");
            }
            line(L"");
        }
        file.Flush();
        // A short write, such as on a full disk, shows up as a size mismatch, and then the
        // settings file is not touched.
        complete = file.GetSize() == expected;
    }
    // CopyFileW with FALSE overwrites the existing settings file. The side file is removed whether
    // the copy succeeds or fails.
    if (!complete || !CopyFileW(temporary.c_str(), path_, FALSE)) {
        DeleteFileW(temporary.c_str());
        return E_FAIL;
    }
    DeleteFileW(temporary.c_str());
    // Flags are cleared only after a successful copy, so a failed save leaves the store dirty and
    // able to retry.
    dirty_ = 0;
    for (LONG k = 0; k < keys_.GetCount(); ++k) {
        CeRegKeyRecord* key = *keys_.GetAt(k);
        key->modified = 0;
        for (LONG v = 0; v < key->values.GetCount(); ++v) (*key->values.GetAt(v))->modified = 0;
    }
    return S_OK;
}

int CeRegStore::FindKey(const wchar_t* name) {
    auto key = NameKey<CeRegKeyRecord*>(name);
    return keys_.Find(&key, 0, true);
}

HRESULT CeRegStore::CreateKey(const wchar_t* name, int* keyIndex, DWORD* disposition) {
    // Only the first key of a repeated name is found. That key is returned as the existing one.
    if (FindKey(name)) {
        if (keyIndex) *keyIndex = keys_.GetCurrentIndex();
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        return S_OK;
    }
    auto* record = new CeRegKeyRecord(name);
    // deletedKeys_ and deletedKeyValues_ are parallel lists, filled together in DeleteKey. The
    // same index is therefore removed from both, which keeps them aligned.
    if (InNameList(deletedKeys_, name)) {
        LONG index = deletedKeys_.GetCurrentIndex();
        CeList<wchar_t*>* names = *deletedKeyValues_.GetAt(index);
        // The recreated key inherits the old key's value names as deletions. During a merge, those
        // names are removed from the file's copy of the key, so values of the old key do not come
        // back.
        if (names) record->deletedValues.AppendList(names, false);
        deletedKeys_.RemoveAt(index);
        deletedKeyValues_.RemoveAt(index);
    }
    keys_.Append(&record);
    if (keyIndex) *keyIndex = keys_.GetCount() - 1;
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
    return S_OK;
}

int CeRegStore::OpenKey(const wchar_t* name, int* keyIndex) {
    int found = FindKey(name);
    // found is 0 or 1, and the index is meaningful only when found is 1.
    if (keyIndex) *keyIndex = found ? keys_.GetCurrentIndex() : -1;
    return found;
}

HRESULT CeRegStore::DeleteKey(const wchar_t* name) {
    if (!FindKey(name)) return E_FAIL;
    // The first match's name is recorded before any removal, because FindKey left that key as
    // current.
    wchar_t* keyName = (*keys_.GetCurrent())->name;
    deletedKeys_.Append(&keyName);
    auto* names = new CeList<wchar_t*>;
    SetUpNameList(*names);
    // Every key of the name goes (the file may repeat a section): one further on would
    // otherwise answer in its place. `name` may be the name of a key deleted here.
    const std::wstring gone = name;
    do {
        LONG index = keys_.GetCurrentIndex();
        CeRegKeyRecord* key = *keys_.GetAt(index);
        // Names are collected without duplicates across every removed key. The collection covers
        // values deleted earlier from these keys and values they still hold.
        for (LONG i = 0; i < key->deletedValues.GetCount(); ++i)
            if (!InNameList(*names, *key->deletedValues.GetAt(i))) names->Append(key->deletedValues.GetAt(i));
        for (LONG i = 0; i < key->values.GetCount(); ++i) {
            wchar_t* valueName = (*key->values.GetAt(i))->name;
            if (!InNameList(*names, valueName)) names->Append(&valueName);
        }
        // Removing the key shifts later keys down. FindKey then searches again from scratch, using
        // the copied name.
        keys_.RemoveAt(index);
    } while (FindKey(gone.c_str()));
    // The appended list sits at the same index as the name appended to deletedKeys_ above.
    deletedKeyValues_.Append(&names);
    dirty_ = 1;
    return S_OK;
}

CeRegValueRecord* CeRegStore::ValueAt(int keyIndex, const wchar_t* name) {
    CeRegKeyRecord* key = KeyAt(keyIndex);
    // A null name stands for the unnamed value "@".
    return key ? key->Value(name ? name : L"@") : nullptr;
}

HRESULT CeRegStore::QueryValue(int keyIndex, const wchar_t* name, ULONG_PTR* data) {
    CeRegValueRecord* value = ValueAt(keyIndex, name);
    if (!value) return E_FAIL;
    // For a text value, this is the record's own text pointer. It stays valid only until SetData
    // replaces that text or the value is removed.
    if (data) *data = value->data;
    return S_OK;
}

HRESULT CeRegStore::QueryType(int keyIndex, const wchar_t* name, DWORD* type) {
    CeRegValueRecord* value = ValueAt(keyIndex, name);
    if (!value) return E_FAIL;
    if (type) *type = value->type;
    return S_OK;
}

HRESULT CeRegStore::SetValue(int keyIndex, const wchar_t* name, ULONG_PTR data, DWORD type) {
    CeRegKeyRecord* key = KeyAt(keyIndex);
    if (!key) return E_FAIL;
    if (!name) name = L"@";
    CeRegValueRecord* value = key->Value(name);
    if (value) {
        // An existing value keeps its position and its name's original spelling. Only data and
        // type change.
        value->SetData(data, type);
    } else {
        value = new CeRegValueRecord(name, data, type);
        key->values.Append(&value);
        // The name must leave deletedValues. Otherwise MergeAndWrite, which applies deletions
        // after copying values, would remove the value that was just set.
        RemoveFromNameList(key->deletedValues, name);
    }
    value->modified = 1;
    key->modified = 1;
    dirty_ = 1;
    return S_OK;
}

HRESULT CeRegStore::DeleteValue(int keyIndex, const wchar_t* name) {
    CeRegKeyRecord* key = KeyAt(keyIndex);
    if (!key) return E_FAIL;
    if (!name) name = L"@";
    if (!key->FindValue(name)) return E_FAIL;
    const std::wstring gone = name;  // `name` may be the text of a value deleted here
    wchar_t* valueName = (*key->values.GetCurrent())->name;
    // The name is recorded once, whatever the number of duplicates removed below.
    key->deletedValues.Append(&valueName);
    // Every value of the name goes: one further on would otherwise answer in its place.
    do {
        key->values.RemoveAt(key->values.GetCurrentIndex());
    } while (key->FindValue(gone.c_str()));
    key->modified = 1;
    dirty_ = 1;
    return S_OK;
}

int CeRegStore::IsListed(const wchar_t* path) {
    wchar_t expanded[MAX_PATH];
    // The path is expanded the same way as each store's path_, so the comparison matches stores by
    // their stored form.
    ExpandPath(path, expanded);
    auto key = NameKey<CeRegStore*>(expanded);
    return g_RegStoreList.Find(&key, 0, true);
}

CeRegStore* CeRegStore::MergeAndWrite(HRESULT* result) {
    // The fresh store loads the file as it is now on disk. If the file cannot be read, the fresh
    // store is empty and receives only this store's keys.
    auto* fresh = new CeRegStore(path_, 0);
    for (LONG k = 0; k < keys_.GetCount(); ++k) {
        CeRegKeyRecord* mine = *keys_.GetAt(k);
        // Only the first key of a repeated name on disk receives this store's changes.
        CeRegKeyRecord* theirs = fresh->FindKey(mine->name) ? *fresh->keys_.GetCurrent() : nullptr;
        if (theirs) {
            // Values are added or overwritten only in keys changed here. Values this store loaded
            // but never changed do not override newer values on disk.
            if (mine->modified) {
                for (LONG v = 0; v < mine->values.GetCount(); ++v) {
                    CeRegValueRecord* value = *mine->values.GetAt(v);
                    CeRegValueRecord* old = theirs->Value(value->name);
                    // A value missing on disk is copied even when it is unmodified here, so values
                    // this store knows about are kept.
                    if (!old) theirs->AppendCopy(*value);
                    else if (value->modified) old->SetData(value->data, value->type);
                }
            }
        } else {
            // A key absent from disk is copied whole, whether or not it was modified.
            theirs = new CeRegKeyRecord(mine->name);
            for (LONG v = 0; v < mine->values.GetCount(); ++v) theirs->AppendCopy(**mine->values.GetAt(v));
            fresh->keys_.Append(&theirs);
        }
        // Deletions run after additions. They remove every duplicate of each deleted name from the
        // merged key.
        for (LONG d = 0; d < mine->deletedValues.GetCount(); ++d) {
            const wchar_t* gone = *mine->deletedValues.GetAt(d);
            while (theirs->FindValue(gone)) theirs->values.RemoveAt(theirs->values.GetCurrentIndex());
        }
    }
    // Key deletions run last, so a key deleted here goes even if it was also added back above on
    // the merge side. CreateKey prevents this case by clearing the name from deletedKeys_.
    for (LONG d = 0; d < deletedKeys_.GetCount(); ++d) {
        const wchar_t* gone = *deletedKeys_.GetAt(d);
        while (fresh->FindKey(gone)) fresh->keys_.RemoveAt(fresh->keys_.GetCurrentIndex());
    }
    *result = fresh->Write();
    if (*result != S_OK) {
        delete fresh;
        return nullptr;
    }
    // The merged store takes over this store's reference count, because the caller puts it in this
    // store's place.
    fresh->refCount = refCount;
    return fresh;
}
