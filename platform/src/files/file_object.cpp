/*
 * Keeps one process-wide table of open claims for files, guarded by a single mutex. ClaimOpen
 * checks a new open's access and sharing against every recorded open of the same FileId, then
 * records it under a fresh claim number. FileObject's destructor closes its descriptor and erases
 * its claim, and IsOpen reports whether any claim for a file remains. The claim must be taken
 * before the FileObject that takes it over is built.
 */
#include "files/file_object.h"

#include <platform/files.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::files {

namespace {

struct Open {
    std::uint64_t claim;
    FileId id;
    DWORD access;
    DWORD share;
};

struct OpenTable {
    std::mutex lock;
    std::vector<Open> opens;
    // Pre-incremented for each claim, so the first claim is 1 and 0 stays free to mean a refused
    // open.
    std::uint64_t lastClaim = 0;
};

OpenTable& Table() {
    // A function-local static: built on first use, and shared by every caller.
    static OpenTable table;
    return table;
}

// The check runs in both directions. For example, if the earlier open has GENERIC_WRITE with
// FILE_SHARE_READ and the new one asks for GENERIC_READ with FILE_SHARE_READ, the new read is
// shared, but the earlier write is not shared by the new open, so the two conflict.
bool Conflicts(DWORD access, DWORD share, const Open& other) {
    // An open for queries only touches no data: it neither needs nor denies sharing.
    if (!(access & (GENERIC_READ | GENERIC_WRITE)) || !(other.access & (GENERIC_READ | GENERIC_WRITE))) return false;
    if ((access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) return true;
    if ((access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE)) return true;
    if ((other.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
    if ((other.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
    return false;
}

}  // namespace

std::uint64_t ClaimOpen(FileId id, DWORD access, DWORD share) {
    OpenTable& t = Table();
    std::lock_guard guard(t.lock);
    for (const Open& other : t.opens)
        if (other.id == id && Conflicts(access, share, other)) return 0;
    // The open is recorded under the same lock as the check, so two opens racing each other cannot
    // both pass it.
    t.opens.push_back(Open{++t.lastClaim, id, access, share});
    return t.lastClaim;
}

bool IsOpen(FileId id) {
    OpenTable& t = Table();
    std::lock_guard guard(t.lock);
    return std::any_of(t.opens.begin(), t.opens.end(), [&](const Open& o) { return o.id == id; });
}

FileObject::FileObject(int fd, std::uint64_t claim, DWORD access) : fd_(fd), claim_(claim), access_(access) {}

FileObject::~FileObject() {
    ::close(fd_);
    OpenTable& t = Table();
    std::lock_guard guard(t.lock);
    // Erasing by claim number removes only this handle's record, even when several handles have
    // the same file open.
    auto it = std::find_if(t.opens.begin(), t.opens.end(), [&](const Open& o) { return o.claim == claim_; });
    if (it != t.opens.end()) t.opens.erase(it);
}

bool FileObject::CanRead() const { return (access_ & GENERIC_READ) != 0; }
bool FileObject::CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

}  // namespace platform::files
