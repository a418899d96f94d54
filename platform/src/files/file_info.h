// What the file calls report about a host file or folder: device attributes, times, size.
#pragma once

#include <platform/files.h>

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace platform::files {

struct EntryInfo {
    DWORD attributes = 0;
    FILETIME creation{};
    FILETIME lastAccess{};
    FILETIME lastWrite{};
    std::uint64_t size = 0;
    std::uint64_t index = 0;  // the host's inode number
    std::uint32_t links = 0;
    dev_t device = 0;
    bool isDirectory = false;
    bool isRegular = false;
};

// Information about the entry at `host` (links are not followed), or of an open descriptor.
// False (with errno set) when it cannot be read.
bool ReadEntryInfo(const std::filesystem::path& host, EntryInfo& out);
bool ReadEntryInfo(int fd, EntryInfo& out);

// A FILETIME holding `value` (100-nanosecond intervals since 1601).
FILETIME ToFileTime(std::int64_t value);

// Fills a search result from `info` and the entry's device name (cut to MAX_PATH - 1 characters).
void FillFindData(const EntryInfo& info, const std::wstring& name, WIN32_FIND_DATAW& out);

}  // namespace platform::files
