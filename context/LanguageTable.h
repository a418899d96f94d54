// LanguageTable: the program's user-interface texts by string id, taken from the chosen
// language file first and from the program's string table second.
//
// A language file is a settings text file whose "strings" section names values by the string
// id in decimal. It is only read: looking a text up never writes the file.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

class CeRegKey;

class LanguageTable {
public:
    LanguageTable();
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;
    // Closes the language file.
    ~LanguageTable();

    // Opens the language file at the device path (a missing or unreadable file reads as an
    // empty one), or no file when `path` is null or empty; `instance` is the module whose
    // string table is the fallback. A file opened before is closed first. Returns 0.
    int Open(const wchar_t* path, HINSTANCE instance);

    // The text of `id`: the value named by the id in decimal in `section` of the language file
    // ("strings" when null) when it is not empty; otherwise, with `fallback`, the string-table
    // entry of the fallback module (empty when there is none); otherwise empty. Texts are cut
    // to `length` - 1 characters (length 0 stands for 1024).
    CeString GetString(UINT id, const wchar_t* section, bool fallback, int length = 0);

    bool HasLanguageFile() const { return file_ != nullptr; }

    // A message box of the texts `textId` and `captionId` as LoadLocalizedString gives them;
    // MessageBoxW's answer, or -1 without showing anything when either text is empty.
    int MessageBox(HWND owner, UINT textId, UINT captionId, UINT style);

private:
    static constexpr int kLongestString = 1024;

    CeRegKey* file_ = nullptr;
    HINSTANCE instance_ = nullptr;
};

// The program's one language table. The application context opens it at start-up and hands it
// out as its own (AppContext::GetLanguageTable).
extern LanguageTable g_LanguageTable;

// The text of `id` as the program's language table gives it (section "strings", with the
// string table as fallback). `instance` and `length` are accepted for the callers' sake and
// change nothing: the result is never cut below 1023 characters.
CeString LoadLocalizedString(UINT id, HINSTANCE instance = nullptr, int length = 100);

// The program's LanguageTable::MessageBox without an owner.
int ShowLocalizedMessage(UINT textId, UINT captionId, UINT style);
