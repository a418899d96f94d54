/*
 * Holds what an open or save dialog decides apart from its windows: the filters read from
 * lpstrFilter, the filter selected, the folder shown as a device path, and the outcome of a typed
 * name. The constructor picks the filter and a starting folder, falling back from the initial
 * folder to "\My Documents" to the root. Entries lists the folder shown through the current
 * filter; Choose resolves a typed name with core::ResolveDevicePath and may move folder_; Store
 * writes an accepted path back into the OPENFILENAMEW. folder_ is always either the root or a path
 * with no trailing separator, as DevicePathOf or OpenParent leave it.
 */
#include "commdlg/file_chooser.h"

#include "core/casefold.h"
#include "core/device_folder.h"
#include "files/wildcard.h"

#include <platform/errors.h>
#include <platform/files.h>
#include <platform/handle.h>

#include <algorithm>

namespace platform::commdlg {

namespace {

constexpr const wchar_t* kRoot = L"\\";
constexpr const wchar_t* kDocuments = L"\\My Documents";

// The text of a caller's buffer of at most `limit` characters, terminated or not.
std::wstring BoundedText(const wchar_t* text, std::size_t limit) {
    // Stops at limit so an unterminated buffer is not read past; a limit of 0 gives an empty text.
    if (!text) return {};
    std::size_t length = 0;
    while (length < limit && text[length]) ++length;
    return std::wstring(text, length);
}

std::wstring Join(const std::wstring& folder, std::wstring_view name) {
    // The root needs no extra separator: "\" and "a" give "\a", while "\Docs" and "a" give
    // "\Docs\a".
    return folder == kRoot ? kRoot + std::wstring(name) : folder + L"\\" + std::wstring(name);
}

// The canonical device path of an existing folder, or empty.
std::wstring FolderPath(const std::wstring& devicePath) {
    core::ResolvedPath resolved = core::ResolveDevicePath(devicePath);
    if (resolved.error || !resolved.exists || !resolved.isDirectory) return {};
    return core::DevicePathOf(resolved.host);
}

bool LessWithoutCase(const FolderEntry& a, const FolderEntry& b) {
    // Compares character by character after ToLowerChar; a name that is a prefix of another sorts
    // first.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](wchar_t x, wchar_t y) { return core::ToLowerChar(x) < core::ToLowerChar(y); });
}

// Only spaces are trimmed, not other blanks.
std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

std::wstring_view LastComponent(std::wstring_view path) {
    std::size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

}  // namespace

std::vector<FileFilter> ReadFilters(LPCWSTR filter) {
    std::vector<FileFilter> filters;
    // Each pass takes a description and then its patterns, e.g. "Text\0*.txt; *.log\0\0" gives
    // "Text" with "*.txt" and "*.log".
    for (const wchar_t* p = filter; p && *p;) {
        std::wstring description = p;
        p += description.size() + 1;
        if (!*p) break;  // a description without patterns ends the list
        std::wstring patterns = p;
        p += patterns.size() + 1;
        FileFilter f{description, {}};
        // The bound includes size() so the piece after the last ';' is examined; empty pieces, as
        // in "*.a;;*.b", are dropped.
        for (std::size_t start = 0; start <= patterns.size();) {
            std::size_t end = patterns.find(L';', start);
            if (end == std::wstring::npos) end = patterns.size();
            std::wstring_view one = Trimmed(std::wstring_view(patterns).substr(start, end - start));
            if (!one.empty()) f.patterns.emplace_back(one);
            start = end + 1;
        }
        if (!f.patterns.empty()) filters.push_back(std::move(f));
    }
    if (filters.empty()) filters.push_back(FileFilter{L"All files (*.*)", {L"*.*"}});
    return filters;
}

FileChooser::FileChooser(const OPENFILENAMEW& ofn, DialogKind kind)
    : kind_(kind),
      flags_(ofn.Flags),
      defaultExtension_(BoundedText(ofn.lpstrDefExt, 16)),
      filters_(ReadFilters(ofn.lpstrFilter)) {
    // nFilterIndex counts from 1 and 0 means the first; SelectFilter turns an index past the end
    // into 0.
    SelectFilter(ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0);
    if (ofn.lpstrInitialDir) folder_ = FolderPath(ofn.lpstrInitialDir);
    if (folder_.empty()) folder_ = FolderPath(kDocuments);
    if (folder_.empty()) folder_ = kRoot;
    initialName_ = BoundedText(ofn.lpstrFile, ofn.nMaxFile);
}

void FileChooser::SelectFilter(std::size_t index) { filterIndex_ = index < filters_.size() ? index : 0; }

std::vector<FolderEntry> FileChooser::Entries() const {
    std::vector<FolderEntry> folders, files;
    WIN32_FIND_DATAW found;
    // Lists every name in the folder: folders regardless of the filter, files only when they match
    // one of its patterns; a failed search gives no entries.
    HANDLE search = FindFirstFileW(Join(folder_, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    const auto& patterns = filters_[filterIndex_].patterns;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            folders.push_back({name, true});
        } else if (std::any_of(patterns.begin(), patterns.end(),
                               [&](const std::wstring& p) { return files::MatchesPattern(p, name); })) {
            files.push_back({name, false});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(folders.begin(), folders.end(), LessWithoutCase);
    std::sort(files.begin(), files.end(), LessWithoutCase);
    // Folders come first, then files, each group sorted on its own.
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

bool FileChooser::OpenFolder(std::wstring_view name) {
    // A name that does not resolve to an existing folder leaves folder_ unchanged.
    std::wstring path = FolderPath(Join(folder_, name));
    if (path.empty()) return false;
    folder_ = path;
    return true;
}

bool FileChooser::OpenParent() {
    if (folder_ == kRoot) return false;
    std::size_t cut = folder_.find_last_of(L'\\');
    // A separator always exists because folder_ is not the root here; "\a\b" becomes "\a", and
    // "\a" (cut 0) becomes the root.
    folder_ = cut == 0 ? kRoot : folder_.substr(0, cut);
    return true;
}

FileChooser::Outcome FileChooser::Choose(std::wstring_view typed) {
    using Kind = Outcome::Kind;
    std::wstring name(Trimmed(typed));
    // '/' is accepted as a separator.
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (name.empty()) return {};
    // At the root ".." has no effect and gives the Nothing outcome.
    if (name == L"..") return OpenParent() ? Outcome{Kind::OpenedFolder, {}, {}} : Outcome{};
    Outcome refused{Kind::Refuse, {}, Quoted(name) + L" is not a valid file name."};
    if (name.find_first_of(L"*?") != std::wstring::npos) return refused;

    // A leading '\' makes the name a path from the root; otherwise it is taken in the folder
    // shown.
    std::wstring path = name.front() == L'\\' ? name : Join(folder_, name);
    core::ResolvedPath resolved = core::ResolveDevicePath(path);
    if (resolved.error == ERROR_PATH_NOT_FOUND)
        return Outcome{Kind::Refuse, {}, L"The folder of " + Quoted(name) + L" does not exist."};
    if (resolved.error) return refused;
    // Typing an existing folder shows it instead of choosing it.
    if (resolved.exists && resolved.isDirectory) {
        folder_ = core::DevicePathOf(resolved.host);
        return Outcome{Kind::OpenedFolder, {}, {}};
    }
    // Only a last component without a dot gets the default extension, e.g. "report" with "txt"
    // becomes "report.txt" and is resolved again, while "report.v2" stays as typed.
    if (!defaultExtension_.empty() && LastComponent(path).find(L'.') == std::wstring_view::npos) {
        path += L"." + defaultExtension_;
        resolved = core::ResolveDevicePath(path);
        if (resolved.error) return refused;
    }
    std::wstring chosen = core::DevicePathOf(resolved.host);
    std::wstring shown(LastComponent(chosen));
    // Checked again because the extended path may name a folder.
    if (resolved.exists && resolved.isDirectory) return refused;
    if (kind_ == DialogKind::Open && (flags_ & OFN_FILEMUSTEXIST) && !resolved.exists)
        return Outcome{Kind::Refuse, {}, Quoted(shown) + L" was not found. Check the file name and try again."};
    if (kind_ == DialogKind::Save && (flags_ & OFN_OVERWRITEPROMPT) && resolved.exists)
        return Outcome{Kind::AskOverwrite, chosen, Quoted(shown) + L" already exists. Do you want to replace it?"};
    return Outcome{Kind::Accept, chosen, {}};
}

DWORD FileChooser::Store(const std::wstring& path, OPENFILENAMEW* ofn) const {
    // The path needs size()+1 characters; when they do not fit, the first character receives that
    // count, capped at 0xFFFF.
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        if (ofn->lpstrFile && ofn->nMaxFile > 0) ofn->lpstrFile[0] = static_cast<wchar_t>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
        return FNERR_BUFFERTOOSMALL;
    }
    std::copy(path.begin(), path.end(), ofn->lpstrFile);
    ofn->lpstrFile[path.size()] = 0;
    // Without any '\' npos+1 wraps to 0, so the whole path is the name.
    std::size_t nameAt = path.find_last_of(L'\\') + 1;
    std::size_t dot = path.find_last_of(L'.');
    ofn->nFileOffset = static_cast<WORD>(nameAt);
    // Points after the last dot of the name part, or at the terminator when there is none:
    // "\d\f.txt" gives 5, "\a.b\c" gives 6 because its dot lies before the name.
    ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot >= nameAt ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // The title is cut to nMaxFileTitle - 1 characters to leave room for its terminator.
        std::wstring name = path.substr(nameAt, ofn->nMaxFileTitle - 1);
        std::copy(name.begin(), name.end(), ofn->lpstrFileTitle);
        ofn->lpstrFileTitle[name.size()] = 0;
    }
    // Back to counting from 1.
    ofn->nFilterIndex = static_cast<DWORD>(filterIndex_ + 1);
    return 0;
}

}  // namespace platform::commdlg
