// Records: read, write and delete through a database handle.
#include "propdb/database_handle.h"
#include "propdb/last_error.h"
#include "propdb/properties.h"

#include <platform/errors.h>
#include <platform/runtime.h>

using namespace platform;
using namespace platform::propdb;

namespace {

// Steps a CEDB_AUTOINCREMENT handle past the record it has just read.
void StepAfterRead(DatabaseHandle& handle, TableCache& table) {
    // The position is taken in the order the handle walks, its sort property, so the step goes to
    // the next record in that order rather than to the next object id.
    const OrderIndex& index = table.Index(handle.SortProperty());
    DatabaseHandle::Place here = handle.Locate(table, index);
    // Locate reports either a record or a gap before the record at position. From a record at 3
    // the next one is 4; from a gap before 3 the next one is 3 itself.
    std::size_t next = here.onRecord ? here.position + 1 : here.position;
    // Past the last entry the handle is moved to the end, where it stands on no record.
    if (next < index.Size())
        handle.MoveTo(index, next);
    else
        handle.MoveToEnd();
}

}  // namespace

CEOID CeReadRecordProps(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, const CEPROPID* rgPropID, LPBYTE* lplpBuffer,
                        LPDWORD lpcbBuffer) {
    // A non-null id list needs a count of at least 1, and any flag other than CEDB_ALLOWREALLOC is
    // refused.
    if (!lpcPropID || !lplpBuffer || !lpcbBuffer || (rgPropID && *lpcPropID == 0) ||
        (dwFlags & ~DWORD{CEDB_ALLOWREALLOC}))
        return Fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    HandleAccess handle(hDbase);
    if (!handle) return 0;
    TableCache* table = handle.Table();
    if (!table) return 0;
    const std::string* data = nullptr;
    CEOID oid = handle->CurrentRecord(*table, &data);
    // An oid of 0 means the handle stands on no record; the error tells a record deleted under the
    // handle apart from the end of the order.
    if (oid == 0) return Fail<CEOID>(handle->OnDeletedRecord(*table) ? ERROR_KEY_DELETED : ERROR_NO_MORE_ITEMS, 0);

    thread_local ReadLayout layout;
    // Plan fails on stored data it cannot lay out, which is reported as a corrupt file.
    if (!layout.Plan(*data, rgPropID, *lpcPropID)) return Fail<CEOID>(ERROR_FILE_CORRUPT, 0);
    // The size has to fit the DWORD that reports it.
    if (layout.Size() > 0xFFFFFFFF) return Fail<CEOID>(ERROR_NOT_ENOUGH_MEMORY, 0);
    auto size = static_cast<DWORD>(layout.Size());
    // The caller's buffer is reused when it is present and big enough. Otherwise, without
    // CEDB_ALLOWREALLOC, the size needed goes back in *lpcbBuffer so the caller can retry with a
    // larger buffer.
    if (size > 0 && (!*lplpBuffer || *lpcbBuffer < size)) {
        if (!(dwFlags & CEDB_ALLOWREALLOC)) {
            *lpcbBuffer = size;
            return Fail<CEOID>(ERROR_INSUFFICIENT_BUFFER, 0);
        }
        // The new buffer is allocated before the old one is freed, so if the allocation fails the
        // caller still holds its old buffer and size.
        auto* fresh = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size));
        if (!fresh) return Fail<CEOID>(ERROR_NOT_ENOUGH_MEMORY, 0);
        if (*lplpBuffer) LocalFree(*lplpBuffer);
        *lplpBuffer = fresh;
        *lpcbBuffer = size;
    }
    // With size 0 nothing is written, and a null buffer stays null.
    if (size > 0) layout.Fill(*lplpBuffer);
    *lpcPropID = layout.Count();
    // The step happens only after a read that succeeded, so a failed read leaves the position as
    // it was.
    if (handle->Flags() & CEDB_AUTOINCREMENT) StepAfterRead(*handle, *table);
    return oid;
}

CEOID CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, const CEPROPVAL* rgPropVal) {
    if (cPropID == 0 || !rgPropVal) return Fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    HandleAccess handle(hDbase);
    if (!handle) return 0;
    Volume& volume = handle.GetVolume();
    CEOID db = handle->Database();
    std::string data;
    if (oidRecord == 0) {
        // An oid of 0 adds a new record, built from the values applied to an empty one; a write
        // that leaves no stored data is refused.
        if (DWORD error = ApplyWrite({}, rgPropVal, cPropID, data)) return Fail<CEOID>(error, 0);
        if (data.empty()) return Fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
        // AddRecord sets oidRecord to the new id, which is then cached and returned.
        if (DWORD error = volume.Store().AddRecord(db, data, oidRecord)) return Fail<CEOID>(error, 0);
    } else {
        // Inside a bulk write the cached record is the stored one (Refresh drops a cache that
        // another connection's change made stale, and the bulk write's lock keeps them out
        // after), so that a change does not read the record again.
        const std::string* stored = nullptr;
        // The cached record is passed to ChangeRecord only inside a bulk write; otherwise stored
        // stays null.
        if (volume.Store().InBulkWrite()) {
            volume.Refresh();
            if (TableCache* table = volume.LoadedTable(db)) stored = table->Find(oidRecord);
        }
        // On success, data holds the record's new stored form.
        if (DWORD error = volume.Store().ChangeRecord(db, oidRecord, rgPropVal, cPropID, data, stored))
            return Fail<CEOID>(error, 0);
    }
    // Only a table already loaded is updated; an unloaded one reads the record from the file when
    // it is loaded.
    if (TableCache* table = volume.LoadedTable(db)) table->Put(oidRecord, std::move(data));
    return oidRecord;
}

BOOL CeDeleteRecord(HANDLE hDatabase, CEOID oidRecord) {
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    TableCache* table = handle.Table();
    if (!table) return FALSE;
    // The gap is computed before the removal, while the record is still cached and its place in
    // the order can be found. If the store then fails, neither the handle nor the cache has
    // changed.
    DatabaseHandle::Gap gap = handle->GapFor(*table, oidRecord);
    if (DWORD error = handle.GetVolume().Store().RemoveRecord(handle->Database(), oidRecord)) return Fail(error, FALSE);
    handle->Apply(gap, oidRecord);
    // The cache entry is removed only after the store has succeeded, so the cache matches the
    // file.
    table->Remove(oidRecord);
    return TRUE;
}
