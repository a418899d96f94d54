// CreateFileW and the calls on an open file handle.
#include "files/device_file_path.h"
#include "files/file_info.h"
#include "files/file_object.h"

#include "core/handles.h"
#include "core/host_error.h"
#include "propdb/volumes.h"

#include <platform/errors.h>
#include <platform/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

using platform::files::FileObject;

namespace {

// The largest position SetFilePointer accepts, 2 to the 62nd.
constexpr std::int64_t kMaxFilePosition = (std::int64_t{1} << 62);

FileObject* FindFile(HANDLE file) { return platform::core::FindHandleAs<FileObject>(file); }

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

HANDLE FailOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Checks the disposition, resolves the path, works out from the disposition and whether the file
// exists if the call creates or empties it, applies the read-only rules, and opens the host file.
// It then checks that a regular file was opened, claims the sharing modes, empties the file if
// asked and adds the handle. Every failure returns INVALID_HANDLE_VALUE with the last error set,
// and a failure after open closes the descriptor.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
    using namespace platform;
    // Any disposition outside CREATE_NEW..TRUNCATE_EXISTING is refused before the path is looked
    // at.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return FailOpen(ERROR_INVALID_PARAMETER);
    if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return FailOpen(ERROR_INVALID_PARAMETER);
    core::ResolvedPath resolved;
    if (!files::ResolveForFileCall(path, resolved)) return INVALID_HANDLE_VALUE;
    if (resolved.exists && resolved.isDirectory) return FailOpen(ERROR_ACCESS_DENIED);

    bool existed = resolved.exists;
    // OPEN_ALWAYS on a missing file creates it, and on an existing one only opens it.
    bool creates = !existed && (disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    if (existed && disposition == CREATE_NEW) return FailOpen(ERROR_FILE_EXISTS);
    if (!existed && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING))
        return FailOpen(ERROR_FILE_NOT_FOUND);
    bool empties = existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    bool writes = (access & GENERIC_WRITE) || empties;
    // An existing file is judged by its own write bit, a new one by its folder's, since it has no
    // bits of its own yet.
    if (existed && writes && files::IsReadOnlyEntry(resolved.host)) return FailOpen(ERROR_ACCESS_DENIED);
    if (creates && files::IsReadOnlyEntry(resolved.host.parent_path())) return FailOpen(ERROR_ACCESS_DENIED);

    // O_NOFOLLOW makes a final link fail with ELOOP; O_NONBLOCK keeps the open of a FIFO from
    // blocking before the regular-file check below refuses it.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE))
        flags |= O_RDWR;
    else if (access & GENERIC_WRITE)
        flags |= O_WRONLY;
    else if (access & GENERIC_READ || creates)
        flags |= O_RDONLY;
    else
        flags |= O_PATH;  // opened for queries only
    // O_EXCL makes the open fail if a file appeared since the path was resolved, rather than
    // opening that file.
    if (creates) flags |= O_CREAT | O_EXCL;
    // The read-only attribute becomes a mode without write bits; the process umask still applies.
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    int fd = ::open(resolved.host.c_str(), flags, mode);
    // ELOOP comes from O_NOFOLLOW meeting a link, which the device refuses as access denied.
    if (fd < 0) return FailOpen(errno == ELOOP ? ERROR_ACCESS_DENIED : core::ErrorFromErrno(errno));
    files::EntryInfo info;
    // The open descriptor is checked, not the path, so the check applies to what was actually
    // opened.
    if (!files::ReadEntryInfo(fd, info) || !info.isRegular) {
        ::close(fd);
        return FailOpen(ERROR_ACCESS_DENIED);  // a device node, a pipe: not a file of the device
    }
    // Reads and writes on the handle block as usual again; a query-only descriptor is left as it
    // is.
    if (!(flags & O_PATH)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // Device and inode identify the file for the sharing claims, whatever path named it.
    files::FileId id{info.device, static_cast<ino_t>(info.index)};
    // Emptying a file writes to it, whatever access the handle asks for.
    DWORD claimed = access | (empties ? GENERIC_WRITE : 0);
    // A file in use as a volume (or the log beside one) is written by the stores alone.
    if ((claimed & GENERIC_WRITE) && propdb::IsStoreFileInUse(id.device, id.inode)) {
        ::close(fd);
        return FailOpen(ERROR_SHARING_VIOLATION);
    }
    // A claim of zero means the sharing modes of handles already open refuse this one.
    std::uint64_t claim = files::ClaimOpen(id, claimed, share);
    if (!claim) {
        ::close(fd);
        return FailOpen(ERROR_SHARING_VIOLATION);
    }
    auto object = std::make_unique<FileObject>(fd, claim, access);
    // Emptied only now that the sharing modes allow it: a refused open changes nothing.
    if (empties && ::ftruncate(fd, 0) != 0) return FailOpen(core::ErrorFromErrno(errno));
    HANDLE handle = core::AddHandle(std::move(object));
    // ERROR_ALREADY_EXISTS tells a caller of CREATE_ALWAYS or OPEN_ALWAYS that the file was there
    // before; otherwise the last error is cleared.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return handle;
}

// Reads with pread at the handle's own position, retrying EINTR, until count bytes are read or the
// end of the file. A short read at the end still returns TRUE; on an error the bytes read so far
// are reported.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, void* overlapped) {
    if (read) *read = 0;
    FileObject* f = FindFile(file);
    if (!f) return FALSE;
    // Overlapped reads are not supported, and a null buffer is allowed only with a count of zero.
    if (overlapped || (!buffer && count)) return Fail(ERROR_INVALID_PARAMETER);
    if (!f->CanRead()) return Fail(ERROR_ACCESS_DENIED);
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        ssize_t got = ::pread(f->fd(), out + done, count - done, f->position);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (read) *read = done;
            // EIO becomes ERROR_READ_FAULT.
            return Fail(errno == EIO ? ERROR_READ_FAULT : platform::core::ErrorFromErrno(errno));
        }
        if (got == 0) break;
        done += static_cast<DWORD>(got);
        f->position += got;
    }
    if (read) *read = done;
    return TRUE;
}

// Writes with pwrite at the handle's own position, retrying EINTR; on failure the bytes written so
// far are reported.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, void* overlapped) {
    if (written) *written = 0;
    FileObject* f = FindFile(file);
    if (!f) return FALSE;
    if (overlapped || (!buffer && count)) return Fail(ERROR_INVALID_PARAMETER);
    if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        ssize_t put = ::pwrite(f->fd(), in + done, count - done, f->position);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (written) *written = done;
            // A pwrite that writes nothing is reported as a full disk.
            return Fail(put == 0 ? ERROR_DISK_FULL : platform::core::ErrorFromErrno(errno));
        }
        done += static_cast<DWORD>(put);
        f->position += put;
    }
    if (written) *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    FileObject* f = FindFile(file);
    if (!f) return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit value; with one, both halves form a
    // signed 64-bit value: high -1 and low 0xFFFFFFFE give -2.
    std::int64_t move = distanceHigh
                            ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                        static_cast<DWORD>(distance))
                            : distance;
    std::int64_t base;
    switch (method) {
        case FILE_BEGIN: base = 0; break;
        case FILE_CURRENT: base = f->position; break;
        // FILE_END takes the file's size as it is now, read from the descriptor.
        case FILE_END: {
            platform::files::EntryInfo info;
            if (!platform::files::ReadEntryInfo(f->fd(), info)) {
                SetLastError(platform::core::ErrorFromErrno(errno));
                return INVALID_SET_FILE_POINTER;
            }
            base = static_cast<std::int64_t>(info.size);
            break;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }
    std::int64_t target;
    // On any failure the position stays unchanged: a negative target is ERROR_NEGATIVE_SEEK, and
    // an overflow or a target past 2 to the 62nd is ERROR_INVALID_PARAMETER.
    bool overflow = __builtin_add_overflow(base, move, &target);
    if (!overflow && target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (overflow || target > kMaxFilePosition) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    f->position = target;
    // Without distanceHigh only the low half comes back: target 0x100000005 returns 5. The cleared
    // last error lets a caller tell a low half equal to INVALID_SET_FILE_POINTER from a failure.
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<std::uint64_t>(target) & 0xFFFFFFFFu);
}

// The size is read from the descriptor on each call; the cleared last error lets a low half equal
// to INVALID_FILE_SIZE be told from a failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    FileObject* f = FindFile(file);
    if (!f) return INVALID_FILE_SIZE;
    platform::files::EntryInfo info;
    if (!platform::files::ReadEntryInfo(f->fd(), info)) {
        SetLastError(platform::core::ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(info.size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(info.size & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
    FileObject* f = FindFile(file);
    if (!f) return FALSE;
    if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    // ftruncate cuts the file at the position or extends it to the position; the position itself
    // does not change.
    if (::ftruncate(f->fd(), f->position) != 0) return Fail(platform::core::ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    FileObject* f = FindFile(file);
    if (!f) return FALSE;
    if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    // Requires write access; fdatasync writes out the file's data.
    if (::fdatasync(f->fd()) != 0) return Fail(platform::core::ErrorFromErrno(errno));
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION out) {
    FileObject* f = FindFile(file);
    if (!f) return FALSE;
    if (!out) return Fail(ERROR_INVALID_PARAMETER);
    platform::files::EntryInfo info;
    if (!platform::files::ReadEntryInfo(f->fd(), info)) return Fail(platform::core::ErrorFromErrno(errno));
    out->dwFileAttributes = info.attributes;
    out->ftCreationTime = info.creation;
    out->ftLastAccessTime = info.lastAccess;
    out->ftLastWriteTime = info.lastWrite;
    // The serial number is the host device number cut to 32 bits, and the file index is the inode
    // split into halves.
    out->dwVolumeSerialNumber = static_cast<DWORD>(info.device);
    out->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    out->nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFFu);
    out->nNumberOfLinks = info.links;
    out->nFileIndexHigh = static_cast<DWORD>(info.index >> 32);
    out->nFileIndexLow = static_cast<DWORD>(info.index & 0xFFFFFFFFu);
    out->dwOID = 0;
    return TRUE;
}
