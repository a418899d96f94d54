// LanguageTable: the program's user-interface texts by string id, taken from the chosen
// language file first and from the program's string table second; it also puts the language
// file's texts on dialog controls, menus, menu-bar buttons and tooltips, and lists the language
// files of a folder.
//
// A language file is a settings text file with the sections "settings" (value "language": the
// name the options list it under), "strings" (string id in decimal -> text), "dialogs" (control
// id -> text), "menus" (command id -> text) and "tooltips <toolbar id>" (button index -> text).
// It is only read: looking a text up never writes the file. A value that is a number
// ("dword:...") or an empty text counts as missing.
//
// Lines the format passes over (comments, values outside a section, lines without "=") are
// skipped; a file that begins with the UTF-8 mark is read as UTF-8. A damaged file (one that
// cannot be read, or is not text) is not used at all: every lookup then falls back as without
// a language file.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

class CeRegKey;

class LanguageTable {
public:
    // The limits 1024 (a text), 64 (a tooltip) and 128 (toolbars with translated tooltips).
    LanguageTable();
    LanguageTable(int longestString, int longestTooltip, int tooltipCacheSize);
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;
    // Closes the language file and frees the tooltip texts.
    ~LanguageTable();

    // Opens the language file at the device path (a missing file reads as an empty one), or no
    // file when `path` is null or empty; `instance` is the module whose string table is the
    // fallback. A file opened before is closed first. Returns 0; -1 when the file is damaged,
    // which leaves the table without a language file.
    int Open(const wchar_t* path, HINSTANCE instance);

    // The text of `id`: the value named by the id in decimal in `section` of the language file
    // ("strings" when null) when it is a non-empty text; otherwise, with `fallback`, the
    // string-table entry of the fallback module (empty when there is none); otherwise empty.
    // Texts are cut to `length` - 1 characters (length 0 stands for the longest-string limit).
    CeString GetString(UINT id, const wchar_t* section, bool fallback, int length = 0);

    bool HasLanguageFile() const { return file_ != nullptr; }

    // A message box of the texts `textId` and `captionId` looked up as LoadLocalizedString does;
    // MessageBoxW's answer, or -1 without showing anything when either text is empty.
    int MessageBox(HWND owner, UINT textId, UINT captionId, UINT style);

    // Every child window of the dialog (first child, then each next sibling) whose id has a
    // text in "dialogs" (or, failing that, in the string table) gets it as its window text;
    // children with neither keep theirs. Returns 0.
    int TranslateDialog(HWND dialog);
    // Every button of the menu bar, by index, gets its "menus" text, and the menu it opens is
    // translated. Returns 0.
    int TranslateMenuBar(HWND bar);
    // The button of that command gets its "menus" text when it has one. Returns 0.
    int TranslateMenuBarButton(HWND bar, UINT command);
    // Every text item of the menu and its submenus whose command has a "menus" text gets it;
    // stops at the first item that cannot be read. Returns 0.
    int TranslateMenu(HMENU menu);
    // The toolbar's tooltips become the texts of "tooltips <toolbarId>" by button index (63
    // characters at most; a button without a text has none). Nothing happens without a toolbar,
    // without a language file, without buttons, or when the cache holds the limit of toolbars
    // already; a toolbar translated before reuses its entry. Returns 0.
    int TranslateTooltips(HWND toolbar, int toolbarId);

    // Whether the file at the device path is a language file: every settings text file is (a
    // missing or empty one too), a damaged one is not.
    static bool IsLanguageFile(const wchar_t* path);
    // The number of language files that the search for folder + pattern finds ("\*.lang").
    static int CountLanguageFiles(const wchar_t* folder, const wchar_t* pattern);
    // The file name (without folder) of the n-th language file in the search's order, n from 1:
    // the form the settings value "Language" stores. Empty for n below 1 or past the last.
    static CeString GetLanguageFilePath(const wchar_t* folder, const wchar_t* pattern, int n);
    // The "language" value of the "settings" section of the n-th language file (at most 1023
    // characters); empty when it has none or there is no n-th file.
    static CeString GetLanguageName(const wchar_t* folder, const wchar_t* pattern, int n);
    // The position (from 1) of the language file named `fileName` (case ignored), or -1.
    static int FindLanguageFile(const wchar_t* folder, const wchar_t* pattern, const wchar_t* fileName);

private:
    // The translated tooltips of one toolbar: the texts (owned, null where none) by button.
    struct TooltipEntry {
        wchar_t** texts = nullptr;
        int count = 0;
        int toolbarId = -1;
    };

    void FreeTooltips(TooltipEntry& entry);

    int longestString_;
    int longestTooltip_;
    int tooltipCacheSize_;
    CeRegKey* file_ = nullptr;
    HINSTANCE instance_ = nullptr;
    TooltipEntry* tooltips_ = nullptr;
    int tooltipsInUse_ = 0;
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

// The number of items of a menu: positions are probed from 0 until one cannot be read, at
// most 256.
int CountMenuItems(HMENU menu);
// The command id of the item at the position; 0 when it cannot be read.
UINT GetMenuItemId(HMENU menu, int position);
