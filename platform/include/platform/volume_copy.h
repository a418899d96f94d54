// Whole database volumes copied page by page: what copying the file costs, with the promises of
// a store call. A volume is read as it stands committed, and its copy is whole or not there.
#pragma once

#include <platform/propdb.h>

namespace platform {

// Writes what the mounted volume file `from` holds into a new volume file at the device path
// `to`, page by page. TRUE once the copy is whole and on disk, with no log beside it. FALSE with
// the last error, and nothing left at `to`, when `to` exists (ERROR_FILE_EXISTS) or cannot be
// made (as CeMountDBVol says), `from` is the object store or no mounted volume
// (ERROR_NOT_SUPPORTED, ERROR_INVALID_PARAMETER), a bulk write on `from` is open (ERROR_BUSY: its
// changes are not committed), or a write failed (ERROR_DISK_FULL ...).
BOOL CopyVolume(const CEGUID& from, LPCWSTR to);

// Replaces everything the mounted volume file `into` holds by what the mounted volume file
// `from` holds, page by page, in one step: TRUE when all of it is stored, FALSE with the last
// error and `into` as it was. Its databases and records are then those of `from`, with their
// object ids. Refused while this process has a database of `into` open (ERROR_SHARING_VIOLATION),
// for the object store, an unmounted volume or volumes of different page sizes
// (ERROR_NOT_SUPPORTED, ERROR_INVALID_PARAMETER), and inside a bulk write on either (ERROR_BUSY).
BOOL ReplaceVolume(const CEGUID& into, const CEGUID& from);

}  // namespace platform
