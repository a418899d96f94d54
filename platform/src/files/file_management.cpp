// Calls on files and folders by path: attributes, delete, move, copy, folders.
#include "files/device_file_path.h"
#include "files/file_info.h"
#include "files/file_object.h"

#include "core/host_error.h"
#include "propdb/volumes.h"

#include <platform/errors.h>
#include <platform/files.h>
#include <platform/utf16.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::core::ResolvedPath;

namespace {

// Sets the thread's last error and returns FALSE, so each failure path below is a single return
// statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Translates the current errno, so it has to run before any other call that could overwrite errno.
BOOL FailErrno() { return Fail(platform::core::ErrorFromErrno(errno)); }

// Open through a handle, or held by the stores (the object store, a mounted volume, or a log
// beside one), whose files are never deleted or replaced under them.
bool IsOpenFile(const platform::files::EntryInfo& info) {
    // The entry index is used as the inode; together with the device it forms the same FileId that
    // ClaimOpen records. Only regular files are checked, so a folder never counts as open.
    const auto inode = static_cast<ino_t>(info.index);
    return info.isRegular &&
           (platform::files::IsOpen({info.device, inode}) || platform::propdb::IsStoreFileInUse(info.device, inode));
}

// The last component of a device path as the caller spelled it.
std::wstring LastComponent(LPCWSTR path) {
    // Trailing separators are stripped before the cut, and both '\\' and '/' count as separators:
    // L"\\Dir\\Name\\" gives L"Name", and a path with no separator is returned whole.
    std::wstring p(path);
    while (!p.empty() && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
    std::size_t cut = p.find_last_of(L"\\/");
    return cut == std::wstring::npos ? p : p.substr(cut + 1);
}

// Copies the content of `in` into `out`; false (errno set) on a read or write error.
bool CopyContent(int in, int out) {
    // One 64 KiB buffer is reused for every chunk.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // A read of 0 bytes means end of file, which is the only way this loop succeeds.
        if (got == 0) return true;
        // A write may take fewer bytes than it is offered, so `done` walks through the chunk. For
        // example, if got is 65536 and the first write takes 40000, the next write is offered the
        // remaining 25536.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                // A write that takes nothing sets no errno, so ENOSPC is set to give the caller an
                // error to report.
                if (put == 0) errno = ENOSPC;
                return false;
            }
            done += put;
        }
    }
}

// Writes a copy of the open file `in` under a temporary name in `folder`; its host path, or empty
// (errno set) on failure, when nothing of it is left behind.
fs::path WriteTemporaryCopy(int in, const fs::path& folder, const struct stat& source) {
    // mkostemp rewrites the XXXXXX in `pattern` in place, so `pattern` then holds the real name.
    // The file is made in the target's folder, so the later rename stays on one file system.
    std::string pattern = (folder / ".copy-XXXXXX").string();
    int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) return {};
    // Access time first, then modification time, which is the order futimens expects.
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    // The steps are chained with &&, so the first failure stops the rest. The 0777 mask keeps only
    // the permission bits. fdatasync puts the data on disk before a rename can make the copy
    // visible.
    bool ok = CopyContent(in, out) && ::fchmod(out, source.st_mode & 0777) == 0 && ::futimens(out, times) == 0 &&
              ::fdatasync(out) == 0;
    // errno is saved because close may change it.
    int saved = errno;
    ::close(out);
    if (!ok) {
        ::unlink(pattern.c_str());
        errno = saved;
        return {};
    }
    return fs::path(pattern);
}

}  // namespace

// If resolving fails, the error set by ResolveForFileCall stands. A missing entry and an entry
// whose info cannot be read both report ERROR_FILE_NOT_FOUND.
DWORD GetFileAttributesW(LPCWSTR path) {
    ResolvedPath resolved;
    if (!platform::files::ResolveForFileCall(path, resolved)) return INVALID_FILE_ATTRIBUTES;
    platform::files::EntryInfo info;
    if (!resolved.exists || !platform::files::ReadEntryInfo(resolved.host, info)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return info.attributes;
}

BOOL DeleteFileW(LPCWSTR path) {
    using namespace platform::files;
    ResolvedPath resolved;
    if (!ResolveForFileCall(path, resolved)) return FALSE;
    EntryInfo info;
    if (!resolved.exists || !ReadEntryInfo(resolved.host, info)) return Fail(ERROR_FILE_NOT_FOUND);
    // Only regular files are deleted, and folders get ERROR_ACCESS_DENIED. A read-only file, or a
    // read-only folder holding it, also blocks the delete.
    if (!info.isRegular || IsReadOnlyEntry(resolved.host) || IsReadOnlyEntry(resolved.host.parent_path()))
        return Fail(ERROR_ACCESS_DENIED);
    // The sharing check comes after the permission checks, so a read-only file that is also open
    // reports ERROR_ACCESS_DENIED.
    if (IsOpenFile(info)) return Fail(ERROR_SHARING_VIOLATION);
    return ::unlink(resolved.host.c_str()) == 0 ? TRUE : FailErrno();
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
    using namespace platform::files;
    ResolvedPath source, target;
    if (!ResolveForFileCall(from, source) || !ResolveForFileCall(to, target)) return FALSE;
    EntryInfo info;
    if (!source.exists || !ReadEntryInfo(source.host, info)) return Fail(ERROR_FILE_NOT_FOUND);
    // A mount root can neither be moved nor be replaced by a move.
    if (IsMountRoot(source.host) || IsMountRoot(target.host)) return Fail(ERROR_ACCESS_DENIED);
    fs::path destination = target.host;
    if (target.exists) {
        EntryInfo existing;
        // An existing target is accepted only when it is the very same entry (same device and
        // index) as the source.
        bool sameEntry = ReadEntryInfo(target.host, existing) && existing.index == info.index &&
                         existing.device == info.device;
        if (!sameEntry) return Fail(ERROR_ALREADY_EXISTS);
        // Only the letter case changes: the entry takes the new spelling.
        destination = target.host.parent_path() / platform::ToUtf8(LastComponent(to));
        // If the spelling is already identical, there is nothing to rename.
        if (destination == source.host) return TRUE;
    }
    if (IsReadOnlyEntry(source.host.parent_path()) || IsReadOnlyEntry(destination.parent_path()))
        return Fail(ERROR_ACCESS_DENIED);
    if (IsOpenFile(info)) return Fail(ERROR_SHARING_VIOLATION);
    // RENAME_NOREPLACE turns an entry that appeared after the checks above into EEXIST instead of
    // overwriting it.
    if (::renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // Only a regular file moved across file systems falls back to copying; a folder gets the
    // rename's own error.
    if (errno != EXDEV || !info.isRegular) return FailErrno();
    // The program folder may lie on another host file system than the device folder: a file is
    // copied over and then deleted.
    if (!CopyFileW(from, to, TRUE)) return FALSE;
    // The source is removed only after the copy succeeded. CopyFileW was called with failIfExists
    // TRUE, which keeps the no-replace rule of the rename above.
    return ::unlink(source.host.c_str()) == 0 ? TRUE : FailErrno();
}

namespace {

// MoveFileExW without its write-through.
BOOL MoveOrReplace(LPCWSTR from, LPCWSTR to, DWORD flags) {
    using namespace platform::files;
    // Without MOVEFILE_REPLACE_EXISTING, this is an ordinary move.
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileW(from, to);
    ResolvedPath source, target;
    if (!ResolveForFileCall(from, source) || !ResolveForFileCall(to, target)) return FALSE;
    // A target that does not exist needs no replacing either, so the checks below apply only when
    // an entry is overwritten.
    if (!target.exists) return MoveFileW(from, to);
    EntryInfo info, existing;
    if (!source.exists || !ReadEntryInfo(source.host, info)) return Fail(ERROR_FILE_NOT_FOUND);
    // Both the source and the target must be regular files; replacing a folder, or replacing
    // anything with a folder, is refused.
    if (!info.isRegular || !ReadEntryInfo(target.host, existing) || !existing.isRegular) return Fail(ERROR_ACCESS_DENIED);
    if (existing.attributes & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
    if (IsReadOnlyEntry(source.host.parent_path()) || IsReadOnlyEntry(target.host.parent_path()))
        return Fail(ERROR_ACCESS_DENIED);
    // The move is blocked if either file is open.
    if (IsOpenFile(info) || IsOpenFile(existing)) return Fail(ERROR_SHARING_VIOLATION);
    // rename replaces the target in one step. There is no copy fallback here: a move across file
    // systems gives ERROR_NOT_SAME_DEVICE.
    if (::rename(source.host.c_str(), target.host.c_str()) == 0) return TRUE;
    return errno == EXDEV ? Fail(ERROR_NOT_SAME_DEVICE) : FailErrno();
}

// Puts the entries of the folder that holds `path` on disk.
BOOL SyncFolderOf(LPCWSTR path) {
    ResolvedPath resolved;
    if (!platform::files::ResolveForFileCall(path, resolved)) return FALSE;
    // Syncing the parent folder puts the directory entry that the rename created on disk.
    int folder = ::open(resolved.host.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return FailErrno();
    int synced = ::fsync(folder);
    // errno is saved across close so that FailErrno reports the fsync error.
    int saved = errno;
    ::close(folder);
    errno = saved;
    return synced == 0 ? TRUE : FailErrno();
}

}  // namespace

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    // Only the two supported flags are accepted. Any other bit fails before anything moves; for
    // example, REPLACE_EXISTING together with COPY_ALLOWED is rejected.
    if (flags & ~DWORD{MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH}) return Fail(ERROR_INVALID_PARAMETER);
    if (!MoveOrReplace(from, to, flags)) return FALSE;
    // The folder is synced only after a successful move, and it is the folder of the destination.
    return (flags & MOVEFILE_WRITE_THROUGH) ? SyncFolderOf(to) : TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    using namespace platform::files;
    ResolvedPath source, target;
    if (!ResolveForFileCall(from, source) || !ResolveForFileCall(to, target)) return FALSE;
    if (!source.exists) return Fail(ERROR_FILE_NOT_FOUND);
    // Folders are neither copied nor overwritten by a copy.
    if (source.isDirectory || (target.exists && target.isDirectory)) return Fail(ERROR_ACCESS_DENIED);
    if (target.exists && failIfExists) return Fail(ERROR_FILE_EXISTS);
    EntryInfo existing;
    // If the target's info cannot be read, the read-only and open checks are skipped.
    if (target.exists && ReadEntryInfo(target.host, existing)) {
        if (existing.attributes & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
        if (IsOpenFile(existing)) return Fail(ERROR_SHARING_VIOLATION);
    }
    if (IsReadOnlyEntry(target.host.parent_path())) return Fail(ERROR_ACCESS_DENIED);

    // O_NOFOLLOW refuses a link as the source. O_NONBLOCK stops the open from blocking on a
    // special file, which the S_ISREG check below then rejects.
    int in = ::open(source.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) return FailErrno();
    struct stat st;
    // fstat checks the file that was actually opened, not the path a second time.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return Fail(ERROR_ACCESS_DENIED);
    }
    // The copy reads the source as an open that shares reading would.
    FileId id{st.st_dev, st.st_ino};
    // The claim fails while another handle writes to the file or does not share reading, so no
    // copy is taken of a file being changed through a handle.
    std::uint64_t claim = ClaimOpen(id, GENERIC_READ, FILE_SHARE_READ);
    if (!claim) {
        ::close(in);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    fs::path temporary;
    int saved;
    {
        // This object takes over `in` and the claim. When the block ends, its destructor closes
        // the descriptor and releases the claim, on success and on failure alike, and before the
        // rename.
        FileObject reading(in, claim, GENERIC_READ);
        temporary = WriteTemporaryCopy(in, target.host.parent_path(), st);
        // errno is saved inside the block because the destructor's close may change it.
        saved = errno;
    }
    if (temporary.empty()) return Fail(platform::core::ErrorFromErrno(saved));
    // With failIfExists, a target created since the checks is not overwritten. Otherwise the
    // rename replaces the target in one step, so the target is never seen half written.
    unsigned flags = failIfExists ? RENAME_NOREPLACE : 0;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.host.c_str(), flags) != 0) {
        saved = errno;
        ::unlink(temporary.c_str());
        return Fail(saved == EEXIST ? ERROR_FILE_EXISTS : platform::core::ErrorFromErrno(saved));
    }
    return TRUE;
}

// The security attributes are ignored, and the mode 0777 is further reduced by the process umask.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
    using namespace platform::files;
    ResolvedPath resolved;
    if (!ResolveForFileCall(path, resolved)) return FALSE;
    if (resolved.exists) return Fail(ERROR_ALREADY_EXISTS);
    if (IsReadOnlyEntry(resolved.host.parent_path())) return Fail(ERROR_ACCESS_DENIED);
    if (::mkdir(resolved.host.c_str(), 0777) == 0) return TRUE;
    // EEXIST here means the entry appeared after the existence check above.
    return errno == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailErrno();
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    using namespace platform::files;
    ResolvedPath resolved;
    if (!ResolveForFileCall(path, resolved)) return FALSE;
    if (!resolved.exists) return Fail(ERROR_FILE_NOT_FOUND);
    // An entry that exists but is not a folder reports ERROR_DIRECTORY.
    if (!resolved.isDirectory) return Fail(ERROR_DIRECTORY);
    if (IsMountRoot(resolved.host) || IsReadOnlyEntry(resolved.host.parent_path())) return Fail(ERROR_ACCESS_DENIED);
    if (::rmdir(resolved.host.c_str()) == 0) return TRUE;
    // A folder that is not empty is reported by rmdir as ENOTEMPTY or EEXIST; both map to
    // ERROR_DIR_NOT_EMPTY.
    return errno == ENOTEMPTY || errno == EEXIST ? Fail(ERROR_DIR_NOT_EMPTY) : FailErrno();
}
