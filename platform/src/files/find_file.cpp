// FindFirstFileW, FindNextFileW and FindClose: a search takes a sorted snapshot of the matching
// entries when it starts.
#include "files/device_file_path.h"
#include "files/file_info.h"
#include "files/wildcard.h"

#include "core/casefold.h"
#include "core/device_folder.h"
#include "core/handles.h"

#include <platform/errors.h>
#include <platform/files.h>
#include <platform/utf16.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An entry's name as the device spells it, with its info as read when the search started.
struct FoundEntry {
    std::wstring name;
    platform::files::EntryInfo info;
};

class FindObject final : public platform::core::KernelObject {
public:
    explicit FindObject(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}

    // The next entry into `out`; false after the last.
    bool Next(WIN32_FIND_DATAW& out) {
        // Once the snapshot is used up, this keeps returning false.
        if (next_ >= entries_.size()) return false;
        platform::files::FillFindData(entries_[next_].info, entries_[next_].name, out);
        ++next_;
        return true;
    }

private:
    std::vector<FoundEntry> entries_;
    std::size_t next_ = 0;
};

// Characters are compared after ToUpperChar, so L"a" sorts before L"B" and L"b" ties with L"B".
bool NameOrder(const FoundEntry& a, const FoundEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](wchar_t x, wchar_t y) {
                                            return platform::core::ToUpperChar(x) < platform::core::ToUpperChar(y);
                                        });
}

// The entries of `folder` whose names match `pattern`. Links and names that do not survive the
// trip through the device's text are left out: the device could not name them.
std::vector<FoundEntry> MatchingEntries(const fs::path& folder, const std::wstring& pattern) {
    std::vector<FoundEntry> found;
    std::error_code ec;
    // The error_code overloads make an unreadable folder or a failed step end the loop, keeping
    // what was found so far instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string hostName = it->path().filename().string();
        std::wstring name = platform::FromUtf8(hostName);
        // A name is kept only if FromUtf8 followed by ToUtf8 gives back the host bytes exactly.
        if (platform::ToUtf8(name) != hostName || !platform::files::MatchesPattern(pattern, name)) continue;
        FoundEntry entry{name, {}};
        if (!platform::files::ReadEntryInfo(it->path(), entry.info)) continue;
        // Entries that are neither folders nor regular files are skipped.
        if (!entry.info.isDirectory && !entry.info.isRegular) continue;
        found.push_back(std::move(entry));
    }
    // Sorted so that FindNextFileW returns names in case-insensitive order.
    std::sort(found.begin(), found.end(), NameOrder);
    return found;
}

HANDLE FailFind(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
    using namespace platform;
    if (!found) return FailFind(ERROR_INVALID_PARAMETER);
    core::ResolvedPath resolved;
    // A null pattern is treated as an empty string.
    std::wstring path = pattern ? pattern : L"";
    std::size_t cut = path.find_last_of(L"\\/");
    std::wstring last = cut == std::wstring::npos ? path : path.substr(cut + 1);
    std::vector<FoundEntry> entries;
    if (files::HasWildcards(last)) {
        // The folder keeps its trailing separator, and a pattern without a separator searches
        // L"\\". For example, L"\\Docs\\*.txt" gives folder L"\\Docs\\" and pattern L"*.txt".
        std::wstring folder = cut == std::wstring::npos ? L"\\" : path.substr(0, cut + 1);
        for (wchar_t c : last)
            if (c < 0x20 || std::wcschr(L"<>:\"|", c)) return FailFind(ERROR_INVALID_NAME);
        // A failed resolve returns with the error that ResolveForFileCall set.
        if (!files::ResolveForFileCall(folder.c_str(), resolved)) return INVALID_HANDLE_VALUE;
        if (!resolved.exists || !resolved.isDirectory) return FailFind(ERROR_PATH_NOT_FOUND);
        entries = MatchingEntries(resolved.host, last);
    } else {
        // One entry by name; a trailing separator names the folder itself.
        if (!files::ResolveForFileCall(pattern, resolved)) return INVALID_HANDLE_VALUE;
        // For example, L"\\file.txt\\" fails with ERROR_PATH_NOT_FOUND when file.txt is not a
        // folder.
        if (!path.empty() && core::IsSeparator(path.back()) && !resolved.isDirectory) return FailFind(ERROR_PATH_NOT_FOUND);
        FoundEntry entry;
        if (resolved.exists && files::ReadEntryInfo(resolved.host, entry.info)) {
            // The name is taken from the device path of the resolved host entry, not from the text
            // the caller passed.
            std::wstring devicePath = core::DevicePathOf(resolved.host);
            entry.name = devicePath.substr(devicePath.find_last_of(L'\\') + 1);
            entries.push_back(std::move(entry));
        }
    }
    // Both branches end here, whether nothing matched the wildcard or the named entry did not
    // exist.
    if (entries.empty()) return FailFind(ERROR_FILE_NOT_FOUND);
    auto search = std::make_unique<FindObject>(std::move(entries));
    // The first entry is filled in at once; `entries` is not empty, so this Next succeeds.
    search->Next(*found);
    return core::AddHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW found) {
    // FindHandleAs fails for any handle that is not a search, and that failure is returned
    // unchanged.
    auto* object = platform::core::FindHandleAs<FindObject>(search);
    if (!object) return FALSE;
    if (!found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!object->Next(*found)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    if (!platform::core::FindHandleAs<FindObject>(search)) return FALSE;
    return platform::core::RemoveHandle(search) ? TRUE : FALSE;
}
