/*
 * Keeps at most one language file open as a CeRegKey store and answers text lookups from it,
 * falling back to the module's string table where the caller allows. GetString is the single
 * lookup path: message boxes, dialog children, menu items, menu-bar buttons and tooltips all go
 * through it, each with its own section. Until Open finds a usable file, only the fallback
 * answers. Tooltip texts are copied into per-toolbar entries that the table owns, and the static
 * listing helpers share one folder search that counts only language files.
 */
#include <context/LanguageTable.h>

#include <foundation/CeFile.h>
#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/files.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/messages.h>
#include <platform/resource.h>
#include <platform/textcase.h>
#include <platform/window.h>

#include <cwchar>
#include <string>
#include <vector>

LanguageTable g_LanguageTable;

namespace {

// Bounds the probing in CountMenuItems, so a menu that keeps answering cannot loop without end.
constexpr int kMostMenuItems = 256;
constexpr UINT kMenuBarSubmenu = SHCMBM_GETSUBMENU;

// Whether the file at the path exists but cannot be read as a settings text: it cannot be
// opened, has an odd number of bytes after the UTF-16 mark, or holds a zero character (a binary
// file, or UTF-16 without its mark). Lines the format passes over (a comment, a value outside
// any section, a line without "=") leave the rest of the file in use. A missing file is not
// damaged: it reads as an empty one.
bool IsDamaged(const wchar_t* path) {
    // Checked first, so a missing file counts as undamaged and is later opened as an empty store.
    if (!FileExists(path)) return false;
    CeFile file;
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ, 0)) return true;
    const DWORD size = file.GetSize();
    const bool wide = file.IsUnicode() != 0;
    if (size == INVALID_FILE_SIZE || (wide && size % 2 != 0)) return true;
    return file.ReadText(wide).find(L'\0') != std::wstring::npos;
}

// Visits the language files that the search for folder + pattern finds, in its order, with
// their positions from 1, until `visit` returns false.
template <typename Visit>
void ForEachLanguageFile(const wchar_t* folder, const wchar_t* pattern, Visit visit) {
    // A null folder or pattern counts as empty, and each found name is joined to the folder with a
    // backslash.
    std::wstring base = folder ? folder : L"";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((base + (pattern ? pattern : L"")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    int position = 0;
    do {
        // Folders, and files that fail IsLanguageFile, are skipped without taking a position, so
        // positions number language files only: with a.lang damaged and b.lang fine, b.lang is
        // position 1.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring path = base + L"\\" + found.cFileName;
        if (!LanguageTable::IsLanguageFile(path.c_str())) continue;
        // The position is raised before the call, so the first language file is 1; a false answer
        // ends the search early but still reaches FindClose.
        if (!visit(++position, found.cFileName, path)) break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

LanguageTable::LanguageTable() : LanguageTable(1024, 64, 128) {}

LanguageTable::LanguageTable(int longestString, int longestTooltip, int tooltipCacheSize)
    : longestString_(longestString),
      longestTooltip_(longestTooltip),
      tooltipCacheSize_(tooltipCacheSize),
      tooltips_(new TooltipEntry[static_cast<size_t>(tooltipCacheSize)]) {}

// Only the entries in use hold texts; the rest of the array was never filled.
LanguageTable::~LanguageTable() {
    delete file_;
    for (int i = 0; i < tooltipsInUse_; ++i) FreeTooltips(tooltips_[i]);
    delete[] tooltips_;
}

void LanguageTable::FreeTooltips(TooltipEntry& entry) {
    for (int i = 0; i < entry.count; ++i) delete[] entry.texts[i];
    delete[] entry.texts;
    entry.texts = nullptr;
    entry.count = 0;
}

int LanguageTable::Open(const wchar_t* path, HINSTANCE instance) {
    // The old file is dropped and the instance stored before any check, so a null, empty or
    // damaged path still installs the new fallback module and leaves no file.
    delete file_;
    file_ = nullptr;
    instance_ = instance;
    if (!path || !*path) return 0;
    if (IsDamaged(path)) return -1;
    // A store of its own: a file read before and changed since is read afresh.
    file_ = new CeRegKey(0, path, 0);
    return 0;
}

CeString LanguageTable::GetString(UINT id, const wchar_t* section, bool fallback, int length) {
    // A length of 0 or less picks the longest-string limit; the buffer is zero-filled, so a failed
    // or empty query leaves buffer[0] zero.
    int size = length > 0 ? length : longestString_;
    std::vector<wchar_t> buffer(static_cast<size_t>(size), L'\0');
    // A file text is used only when the section is found, the query succeeds and the text is
    // non-empty; any other outcome moves on to the fallback.
    if (file_ && file_->CreateSection(section ? section : L"strings") == 0) {
        CeString name;
        name.FromUInt32(id, 10);
        if (file_->QueryString(name.GetText(), buffer.data(), static_cast<unsigned>(size)) == 0 && buffer[0])
            return CeString(buffer.data(), -1);
    }
    if (!fallback) return CeString();
    // LoadStringW answers a character count, so zero or less means no entry and gives the empty
    // text.
    if (LoadStringW(instance_, id, buffer.data(), size) <= 0) return CeString();
    return CeString(buffer.data(), -1);
}

CeString LoadLocalizedString(UINT id, HINSTANCE, int) { return g_LanguageTable.GetString(id, L"strings", true, 0); }

int LanguageTable::MessageBox(HWND owner, UINT textId, UINT captionId, UINT style) {
    CeString text = GetString(textId, L"strings", true);
    CeString caption = GetString(captionId, L"strings", true);
    // Both texts are required; an empty one shows nothing rather than a box with a blank text or
    // caption.
    if (text.IsEmpty() || caption.IsEmpty()) return -1;
    return MessageBoxW(owner, text.GetText(), caption.GetText(), style);
}

int ShowLocalizedMessage(UINT textId, UINT captionId, UINT style) {
    return g_LanguageTable.MessageBox(nullptr, textId, captionId, style);
}

int LanguageTable::TranslateDialog(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Only the low 16 bits of the window id serve as the string id.
        const UINT id = static_cast<UINT>(GetWindowLongW(child, GWL_ID)) & 0xFFFF;
        CeString text = GetString(id, L"dialogs", true);
        if (!text.IsEmpty()) SetWindowTextW(child, text.GetText());
    }
    return 0;
}

int LanguageTable::TranslateMenuBar(HWND bar) {
    TBBUTTON button{};
    for (int index = 0; SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
         ++index) {
        const UINT command = static_cast<UINT>(button.idCommand);
        TranslateMenuBarButton(bar, command);
        if (HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, kMenuBarSubmenu, 0, static_cast<LPARAM>(command))))
            TranslateMenu(menu);
    }
    return 0;
}

int LanguageTable::TranslateMenuBarButton(HWND bar, UINT command) {
    // Passes no fallback, so a command without a menus entry keeps the button's current text.
    CeString text = GetString(command, L"menus", false);
    if (text.IsEmpty()) return 0;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<wchar_t*>(text.GetText());
    SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
    return 0;
}

int LanguageTable::TranslateMenu(HMENU menu) {
    const int count = CountMenuItems(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) break;
        // Separators and items with id 0 keep their text; only string items with a command id are
        // looked up.
        if (item.wID != 0 && item.fType == MFT_STRING) {
            CeString text = GetString(item.wID, L"menus", false);
            if (!text.IsEmpty()) {
                MENUITEMINFOW change{};
                change.cbSize = sizeof(change);
                change.fMask = MIIM_TYPE;
                change.fType = MFT_STRING;
                change.dwTypeData = const_cast<wchar_t*>(text.GetText());
                SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &change);
            }
        }
        // Submenus are walked whatever the item's type or id, so nested menus are translated
        // depth-first.
        if (item.hSubMenu) TranslateMenu(item.hSubMenu);
    }
    return 0;
}

int LanguageTable::TranslateTooltips(HWND toolbar, int toolbarId) {
    if (!toolbar || !file_) return 0;
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    if (count <= 0) return 0;
    TooltipEntry* entry = nullptr;
    // Entries are searched linearly by toolbar id, so a repeat call for the same toolbar reuses
    // its slot rather than taking a new one.
    for (int i = 0; i < tooltipsInUse_ && !entry; ++i)
        if (tooltips_[i].toolbarId == toolbarId) entry = &tooltips_[i];
    if (entry) {
        // The toolbar lets go of the old texts before they are freed.
        std::vector<LPCWSTR> none(static_cast<size_t>(entry->count), nullptr);
        SendMessageW(toolbar, TB_SETTOOLTIPS, static_cast<WPARAM>(entry->count), reinterpret_cast<LPARAM>(none.data()));
        FreeTooltips(*entry);
    } else {
        // A new toolbar past the cache limit gets no tooltips, and its existing tooltips are left
        // untouched.
        if (tooltipsInUse_ >= tooltipCacheSize_) return 0;
        entry = &tooltips_[tooltipsInUse_++];
        entry->toolbarId = toolbarId;
    }
    // Zero-initialised, so a button without a text keeps a null pointer, which FreeTooltips can
    // delete without effect.
    entry->texts = new wchar_t*[static_cast<size_t>(count)]();
    CeString section(L"tooltips ");
    CeString number;
    number.FromUInt32(static_cast<DWORD>(toolbarId), 10);
    section += number;
    for (int i = 0; i < count; ++i) {
        // Button indices from 0 are the value names; the tooltip limit caps each text, so 64 gives
        // at most 63 characters.
        CeString text = GetString(static_cast<UINT>(i), section.GetText(), false, longestTooltip_);
        if (text.IsEmpty()) continue;
        const size_t length = static_cast<size_t>(text.GetLength());
        // Each text is copied with its terminator into storage the entry owns, which FreeTooltips
        // releases on the next call for this toolbar or in the destructor.
        entry->texts[i] = new wchar_t[length + 1];
        std::wmemcpy(entry->texts[i], text.GetText(), length + 1);
    }
    // Set only after the copies, because FreeTooltips later uses it to free each slot.
    entry->count = count;
    SendMessageW(toolbar, TB_SETTOOLTIPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(entry->texts));
    return 0;
}

bool LanguageTable::IsLanguageFile(const wchar_t* path) {
    if (IsDamaged(path)) return false;
    // A zero answer from CreateSection for the settings section is what marks a language file.
    CeRegKey file(0, path, 0);
    return file.CreateSection(L"settings") == 0;
}

int LanguageTable::CountLanguageFiles(const wchar_t* folder, const wchar_t* pattern) {
    int count = 0;
    ForEachLanguageFile(folder, pattern, [&](int position, const wchar_t*, const std::wstring&) {
        // Positions rise by one per language file, so the last one seen is the count.
        count = position;
        return true;
    });
    return count;
}

CeString LanguageTable::GetLanguageFilePath(const wchar_t* folder, const wchar_t* pattern, int n) {
    CeString name;
    if (n < 1) return name;
    ForEachLanguageFile(folder, pattern, [&](int position, const wchar_t* fileName, const std::wstring&) {
        if (position != n) return true;
        name = fileName;
        return false;
    });
    return name;
}

CeString LanguageTable::GetLanguageName(const wchar_t* folder, const wchar_t* pattern, int n) {
    CeString name;
    if (n < 1) return name;
    ForEachLanguageFile(folder, pattern, [&](int position, const wchar_t*, const std::wstring& path) {
        if (position != n) return true;
        wchar_t text[1024] = {};
        CeRegKey file(0, path.c_str(), 0);
        if (file.CreateSection(L"settings") == 0 && file.QueryString(L"language", text, 1024) == 0) name = text;
        return false;
    });
    return name;
}

int LanguageTable::FindLanguageFile(const wchar_t* folder, const wchar_t* pattern, const wchar_t* fileName) {
    int found = -1;
    ForEachLanguageFile(folder, pattern, [&](int position, const wchar_t* name, const std::wstring&) {
        // Matches the bare file name without regard to case; a null name never matches, which
        // gives -1.
        if (!fileName || _wcsicmp(name, fileName) != 0) return true;
        found = position;
        return false;
    });
    return found;
}

int CountMenuItems(HMENU menu) {
    int count = 0;
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID;
    while (count < kMostMenuItems && GetMenuItemInfoW(menu, static_cast<UINT>(count), TRUE, &item)) ++count;
    return count;
}

UINT GetMenuItemId(HMENU menu, int position) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) return 0;
    return item.wID;
}
