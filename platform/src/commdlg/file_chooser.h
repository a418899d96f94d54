// What an open or save dialog knows and decides, apart from what it draws: the filters, the
// folder shown and its entries, and what the name typed leads to.
#pragma once

#include <platform/commdlg.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::commdlg {

struct FileFilter {
    std::wstring description;
    std::vector<std::wstring> patterns;  // none: every file
};

// The pairs of an lpstrFilter list (see commdlg.h); a pair without patterns is left out, and a
// list that ends without its empty text ends at its last complete pair. No filter: one that
// shows every file.
std::vector<FileFilter> ReadFilters(LPCWSTR filter);

struct FolderEntry {
    std::wstring name;
    bool isFolder = false;
};

enum class DialogKind { Open, Save };

class FileChooser {
public:
    FileChooser(const OPENFILENAMEW& ofn, DialogKind kind);

    // The folder shown, as a device path ("\" for the root, else without a trailing '\').
    const std::wstring& Folder() const { return folder_; }
    const std::vector<FileFilter>& Filters() const { return filters_; }
    std::size_t FilterIndex() const { return filterIndex_; }
    void SelectFilter(std::size_t index);
    // The name the dialog shows at first (lpstrFile's text).
    const std::wstring& InitialName() const { return initialName_; }

    // The folders of the folder shown, then its files that match the filter, each by name
    // without regard to case.
    std::vector<FolderEntry> Entries() const;
    // Shows a folder of the folder shown, or the one above it; false when there is none.
    bool OpenFolder(std::wstring_view name);
    bool OpenParent();

    struct Outcome {
        enum class Kind {
            Nothing,       // an empty name: nothing happens
            OpenedFolder,  // the name was a folder, now shown
            Accept,        // `path` is the choice
            AskOverwrite,  // `path` exists: accept it only when the user agrees
            Refuse,        // `message` says why
        } kind = Kind::Nothing;
        std::wstring path;
        std::wstring message;
    };
    // What OK with `typed` in the name field leads to: a name in the folder shown or a device
    // path from the root; "..": the folder above.
    Outcome Choose(std::wstring_view typed);

    // Writes the choice into the record (see commdlg.h). 0, or FNERR_BUFFERTOOSMALL with the size
    // needed as the first character of lpstrFile.
    DWORD Store(const std::wstring& path, OPENFILENAMEW* ofn) const;

private:
    DialogKind kind_;
    DWORD flags_;
    std::wstring defaultExtension_;
    std::vector<FileFilter> filters_;
    std::size_t filterIndex_ = 0;
    std::wstring folder_;
    std::wstring initialName_;
};

}  // namespace platform::commdlg
