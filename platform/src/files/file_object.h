// An open file behind a HANDLE, and the table of the files this process has open, which decides
// whether a further open, a delete or a move is allowed by the sharing modes.
#pragma once

#include "core/handles.h"

#include <platform/types.h>

#include <sys/types.h>

#include <cstdint>

namespace platform::files {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

class FileObject final : public core::KernelObject {
public:
    // Takes over `fd` and the claim that ClaimOpen gave for it.
    FileObject(int fd, std::uint64_t claim, DWORD access);
    ~FileObject() override;  // closes the descriptor and ends the claim

    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return fd_; }
    bool CanRead() const;
    bool CanWrite() const;

    // The file position: each handle has its own, as on the device.
    std::int64_t position = 0;

private:
    int fd_;
    std::uint64_t claim_;
    DWORD access_;
};

// Records an open of `id` with `access` and `share` and returns its claim; 0 when it conflicts
// with an open that is already recorded (the new one needs what an earlier one does not share, or
// the reverse).
std::uint64_t ClaimOpen(FileId id, DWORD access, DWORD share);

// True while some handle of this process has `id` open.
bool IsOpen(FileId id);

}  // namespace platform::files
