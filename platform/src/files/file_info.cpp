/*
 * Reads a host entry with statx, never following a link, and turns it into device terms:
 * attributes, FILETIMEs, size, inode and device. Both ReadEntryInfo forms go through Read; the
 * descriptor form names the open file itself through an empty path and AT_EMPTY_PATH. FillFindData
 * then copies such an EntryInfo into a search result.
 */
#include "files/file_info.h"

#include "core/clock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>

namespace platform::files {

namespace {

FILETIME FromStatx(const struct statx_timestamp& t) {
    // Seconds are scaled to 100-nanosecond ticks and offset by the epoch constant, and nanoseconds
    // are divided by 100, dropping any remainder: tv_nsec 250 adds 2.
    return ToFileTime(core::kUnixEpochAsFileTime + t.tv_sec * core::kFileTimeTicksPerSecond + t.tv_nsec / 100);
}

bool Read(int dirFd, const char* path, int flags, EntryInfo& out) {
    struct statx sx;
    if (::statx(dirFd, path, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    out.isDirectory = S_ISDIR(sx.stx_mode);
    out.isRegular = S_ISREG(sx.stx_mode);
    // Every entry that is not a folder gets the archive attribute; read-only follows the owner's
    // write bit alone.
    out.attributes = out.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((sx.stx_mode & S_IWUSR) == 0) out.attributes |= FILE_ATTRIBUTE_READONLY;
    out.lastAccess = FromStatx(sx.stx_atime);
    out.lastWrite = FromStatx(sx.stx_mtime);
    // Not every host file system keeps a creation time; the last status change stands in.
    out.creation = FromStatx((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
    out.size = out.isDirectory ? 0 : sx.stx_size;
    out.index = sx.stx_ino;
    out.links = sx.stx_nlink;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    return true;
}

}  // namespace

bool ReadEntryInfo(const std::filesystem::path& host, EntryInfo& out) { return Read(AT_FDCWD, host.c_str(), 0, out); }

bool ReadEntryInfo(int fd, EntryInfo& out) { return Read(fd, "", AT_EMPTY_PATH, out); }

FILETIME ToFileTime(std::int64_t value) {
    // The bits are split into low and high 32-bit halves unchanged, so -1 gives 0xFFFFFFFF in
    // both.
    auto bits = static_cast<std::uint64_t>(value);
    return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

void FillFindData(const EntryInfo& info, const std::wstring& name, WIN32_FIND_DATAW& out) {
    out.dwFileAttributes = info.attributes;
    out.ftCreationTime = info.creation;
    out.ftLastAccessTime = info.lastAccess;
    out.ftLastWriteTime = info.lastWrite;
    out.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFFu);
    out.dwOID = 0;
    // The cut leaves room for the terminator in cFileName.
    std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), n, out.cFileName);
    out.cFileName[n] = L'\0';
}

}  // namespace platform::files
