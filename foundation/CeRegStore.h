// CeRegStore: an in-memory registry that belongs to one settings text file. It is loaded from
// the file when it is made; a save merges it with the file's current content on disk and
// writes the result back. Stores are shared between key objects by path through
// g_RegStoreList.
//
// The settings text format: UTF-16LE after the mark FF FE (else 8-bit text in the ANSI code
// page), lines split at line feeds and trimmed; "[name]" opens a key (a repeated section is a
// second key of that name, which lookups pass over for the first); a value line is a name,
// "=" and data, each unquoted when it starts and ends with a double quote; data "dword:" (any
// case) and hexadecimal digits is a number, any other data a text. Written: UTF-16LE with the
// mark, every line ended by CR LF, an empty first line, and per key with values its section
// line, its value lines ("@" names as they are, other names quoted; numbers as dword:%08lX,
// texts quoted) and an empty line; a text is cut so that its line, terminator counted, fits the
// longest line a load reads.
//
// Names of keys and values compare without regard to case. The store is flat: a key's name is
// its full name ("HKEY_CURRENT_USER\SOFTWARE\X") or a plain section name ("strings").
#pragma once

#include <foundation/CeList.h>

#include <platform/types.h>

#include <cstddef>

// One value: a number (type REG_DWORD) or a text (REG_SZ) under a name ("@": the unnamed one).
struct CeRegValueRecord {
    CeRegValueRecord(const wchar_t* name, ULONG_PTR data, DWORD type);
    ~CeRegValueRecord();
    CeRegValueRecord(const CeRegValueRecord&) = delete;
    CeRegValueRecord& operator=(const CeRegValueRecord&) = delete;

    // Replaces the data (a text is copied; the old text is released).
    void SetData(ULONG_PTR data, DWORD type);
    const wchar_t* Text() const { return reinterpret_cast<const wchar_t*>(data); }

    wchar_t* name;    // counted text
    ULONG_PTR data;   // the number, or the owned counted text
    DWORD type;       // REG_SZ or REG_DWORD
    DWORD modified;
};

// One key with its values and the names of values deleted from it since the store was loaded.
struct CeRegKeyRecord {
    explicit CeRegKeyRecord(const wchar_t* name);
    ~CeRegKeyRecord();
    CeRegKeyRecord(const CeRegKeyRecord&) = delete;
    CeRegKeyRecord& operator=(const CeRegKeyRecord&) = delete;

    // 1 when the key has a value of that name (it becomes the value list's current one).
    int FindValue(const wchar_t* name);
    // The value of that name, or null.
    CeRegValueRecord* Value(const wchar_t* name);
    // Appends a copy of a value.
    void AppendCopy(const CeRegValueRecord& value);

    wchar_t* name;  // counted text
    DWORD modified;
    CeList<CeRegValueRecord*> values;
    CeList<wchar_t*> deletedValues;
};

class CeRegStore {
public:
    // A store for the path ("%s" in it is replaced by the base folder). When nothing exists
    // at the path, the folders along it are created. Unless `noLoad`, the file is loaded; a
    // missing or unreadable file gives an empty store.
    CeRegStore(const wchar_t* path, int noLoad);
    ~CeRegStore();
    CeRegStore(const CeRegStore&) = delete;
    CeRegStore& operator=(const CeRegStore&) = delete;

    // The longest line, trimmed, that a load reads (a longer one is passed over); a save cuts a
    // value's text so that its line and a terminator fit it.
    static constexpr size_t kLongestLine = 8096;
    // The most characters a saved value name takes, quotes included: a longer name is cut.
    static constexpr size_t kLongestWrittenName = 255;

    // The path with "%s" replaced by the base folder text (an empty text), cut to 259
    // characters. The substitution is plain text: nothing in the path is a format.
    static void ExpandPath(const wchar_t* path, wchar_t* out);

    // Reads the file into an emptied key list: 0, or E_FAIL when it cannot be opened.
    HRESULT Load();
    // Writes the whole store, replacing the file only once everything was written: 0, or
    // E_FAIL (the file and every flag unchanged) when it cannot be written.
    HRESULT Write();
    // 1 when a key of that name exists (it becomes the key list's current one).
    int FindKey(const wchar_t* name);
    // Finds or appends the key; *disposition 2 for an existing key, 1 for a new one (which
    // takes over the value names recorded when a key of that name was deleted). Always 0.
    HRESULT CreateKey(const wchar_t* name, int* keyIndex, DWORD* disposition);
    // 1 and the key's index, or 0 and -1.
    int OpenKey(const wchar_t* name, int* keyIndex);
    // Removes the key, and every other key of its name (the file may repeat a section),
    // recording its name and the names of their values for the next save, and
    // marks the store changed, so that a store whose only change is a deletion is saved too;
    // E_FAIL when there is no such key.
    HRESULT DeleteKey(const wchar_t* name);
    // The data of a value (the number, or the text's address); E_FAIL without keys, without
    // such key or value.
    HRESULT QueryValue(int keyIndex, const wchar_t* name, ULONG_PTR* data);
    HRESULT QueryType(int keyIndex, const wchar_t* name, DWORD* type);
    // Writes a value (a text is copied) and marks value, key and store changed.
    HRESULT SetValue(int keyIndex, const wchar_t* name, ULONG_PTR data, DWORD type);
    // Removes the value, and every other value of its name (the file may repeat a name),
    // recording the name for the next save; marks key and store changed. E_FAIL without such
    // key or value.
    HRESULT DeleteValue(int keyIndex, const wchar_t* name);
    // 1 when g_RegStoreList holds a store for the path (it becomes the list's current one).
    static int IsListed(const wchar_t* path);

    // Merges this store into the file's current content on disk (values changed here win,
    // others stay as the file has them, deletions made here are applied) and writes the
    // result. Returns the merged store (the caller puts it in this one's place) with the
    // write's result in *result; on failure null, and this store stays as it is, dirty.
    CeRegStore* MergeAndWrite(HRESULT* result);

    const wchar_t* GetPath() const { return path_; }
    CeRegKeyRecord* KeyAt(int index);
    // The value of that name ("@" for null) of the key at the index, or null.
    CeRegValueRecord* ValueAt(int keyIndex, const wchar_t* name);
    int GetKeyCount() const { return keys_.GetCount(); }
    bool IsDirty() const { return dirty_ != 0; }
    LONG refCount = 0;

private:
    void ParseText(const wchar_t* text);

    wchar_t path_[MAX_PATH];
    CeList<CeRegKeyRecord*> keys_;
    CeList<wchar_t*> deletedKeys_;
    CeList<CeList<wchar_t*>*> deletedKeyValues_;
    DWORD dirty_ = 0;
};

// Case-insensitive comparison of names: equal pointers are equal, a null first operand sorts
// first and a null second one last.
int CompareRegNames(const wchar_t* a, const wchar_t* b);

// The program-wide list of shared settings stores, compared by path without regard to case.
// Destroying it (at exit) destroys every store still in it, without saving.
extern CeList<CeRegStore*> g_RegStoreList;
