// Databases as a whole: create, open, delete, describe and change their information.
#include "core/clock.h"
#include "propdb/database_handle.h"
#include "propdb/last_error.h"
#include "propdb/sort_key.h"
#include "propdb/volumes.h"

#include <platform/errors.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

using namespace platform;
using namespace platform::propdb;

namespace {

// The volume used by the calls that take none: CeCreateDatabase, CeOpenDatabase and CeOidGetInfo.
const CEGUID kObjectStore{0, 0, 0, 0};

// A name field of CEDBASEINFO: 1 to 31 characters, terminated within the field.
bool NameFromField(const WCHAR (&field)[CEDB_MAXDBASENAMELEN], std::wstring& name) {
    std::size_t length = 0;
    while (length < CEDB_MAXDBASENAMELEN && field[length] != L'\0') ++length;
    // Zero length is an empty name; a length equal to the field size means no L'\0' was found
    // inside the field.
    if (length == 0 || length == CEDB_MAXDBASENAMELEN) return false;
    name.assign(field, length);
    return true;
}

FILETIME Now() {
    auto now = static_cast<std::uint64_t>(core::NowFileTime());
    // The 64-bit count splits into the low word first and the high word second, as FILETIME stores
    // them.
    return {static_cast<DWORD>(now), static_cast<DWORD>(now >> 32)};
}

// Takes the valid fields of `given` into `info`; 0 or the error to refuse them with.
DWORD TakeInfo(const CEDBASEINFO& given, DatabaseInfo& info) {
    // Only fields whose valid flag is set are taken; the others keep what `info` held. That is the
    // defaults on create, or the stored values on a change.
    if ((given.dwFlags & CEDB_VALIDNAME) && !NameFromField(given.szDbaseName, info.name)) return ERROR_INVALID_PARAMETER;
    if (given.dwFlags & CEDB_VALIDTYPE) info.type = given.dwDbaseType;
    if (given.dwFlags & CEDB_VALIDSORTSPEC) {
        // The sort specs are checked before they are copied, so a refused set never reaches
        // info.orders.
        if (DWORD error = CheckSortOrders(given.rgSortSpecs, given.wNumSortOrder)) return error;
        info.orders.assign(given.rgSortSpecs, given.rgSortSpecs + given.wNumSortOrder);
    }
    if (given.dwFlags & CEDB_VALIDMODTIME) info.modified = given.ftLastModified;
    // The database flags ride in the high 16 bits of dwFlags, above the valid bits;
    // DescribeDatabase shifts them back.
    if (given.dwFlags & CEDB_VALIDDBFLAGS) info.flags = HIWORD(given.dwFlags);
    return 0;
}

void DescribeDatabase(const DatabaseInfo& info, DWORD records, DWORD bytes, CEDBASEINFO& out) {
    out.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDMODTIME | CEDB_VALIDDBFLAGS |
                  (info.flags << 16);
    // At most 31 characters are copied and no terminator is written; CeOidGetInfoEx zeroes the
    // struct first, which supplies it.
    std::wmemcpy(out.szDbaseName, info.name.c_str(), std::min<std::size_t>(info.name.size(), CEDB_MAXDBASENAMELEN - 1));
    out.dwDbaseType = info.type;
    // Counts above 0xFFFF are clamped: 70000 records are reported as 65535.
    out.wNumRecords = static_cast<WORD>(std::min<DWORD>(records, 0xFFFF));
    out.wNumSortOrder = static_cast<WORD>(info.orders.size());
    out.dwSize = bytes;
    out.ftLastModified = info.modified;
    for (std::size_t i = 0; i < info.orders.size(); ++i) out.rgSortSpecs[i] = info.orders[i];
}

}  // namespace

CEOID CeCreateDatabaseEx(const CEGUID* pceguid, const CEDBASEINFO* lpCEDBInfo) {
    if (!lpCEDBInfo || !(lpCEDBInfo->dwFlags & CEDB_VALIDNAME)) return Fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    DatabaseInfo info;
    // The modification time defaults to now unless CEDB_VALIDMODTIME supplies one.
    info.modified = Now();
    if (DWORD error = TakeInfo(*lpCEDBInfo, info)) return Fail<CEOID>(error, 0);
    // The volume is found only after the information is checked, so malformed input fails before
    // any volume access.
    VolumeAccess volume(pceguid);
    if (!volume) return 0;
    CEOID oid = 0;
    if (DWORD error = volume->Store().CreateDatabase(info, oid)) return Fail<CEOID>(error, 0);
    return oid;
}

CEOID CeCreateDatabase(LPCWSTR lpszName, DWORD dwDbaseType, WORD wNumSortOrder, const SORTORDERSPEC* rgSortSpecs) {
    CEDBASEINFO info{};
    // The length check leaves room for the terminator in the field for wcscpy. An empty name
    // passes here but is refused later by NameFromField.
    if (!lpszName || std::wcslen(lpszName) >= CEDB_MAXDBASENAMELEN || wNumSortOrder > CEDB_MAXSORTORDER ||
        (wNumSortOrder > 0 && !rgSortSpecs))
        return Fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC;
    std::wcscpy(info.szDbaseName, lpszName);
    info.dwDbaseType = dwDbaseType;
    info.wNumSortOrder = wNumSortOrder;
    for (WORD i = 0; i < wNumSortOrder; ++i) info.rgSortSpecs[i] = rgSortSpecs[i];
    // No CEDB_VALIDMODTIME is set, so the new database is stamped with Now().
    return CeCreateDatabaseEx(&kObjectStore, &info);
}

HANDLE CeOpenDatabaseEx(const CEGUID* pceguid, PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags,
                        CENOTIFYREQUEST* pRequest) {
    if (pRequest) return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    // A call needs an oid or a name, and CEDB_AUTOINCREMENT is the only flag allowed.
    if (!poid || (*poid == 0 && !lpszName) || (dwFlags & ~DWORD{CEDB_AUTOINCREMENT}))
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    VolumeAccess volume(pceguid);
    if (!volume) return INVALID_HANDLE_VALUE;
    volume->Refresh();
    CEOID oid = *poid;
    DatabaseInfo info;
    // A nonzero *poid is used as given and the name is ignored; both paths still read the database
    // to check that it exists.
    DWORD error = oid != 0 ? 0 : volume->Store().FindDatabase(lpszName, oid);
    if (!error) error = volume->Store().GetDatabase(oid, info);
    if (error) return Fail(error, INVALID_HANDLE_VALUE);
    // propid 0 opens without a chosen order; any other value must be one of the database's sort
    // orders.
    if (propid != 0) {
        bool known = false;
        for (const auto& order : info.orders) known = known || order.propid == propid;
        if (!known) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    // *poid is written only on success, which returns the found oid to a caller that opened by
    // name.
    HANDLE handle = core::AddHandle(std::make_unique<DatabaseHandle>(volume.Get(), oid, propid, dwFlags));
    *poid = oid;
    return handle;
}

HANDLE CeOpenDatabase(PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags, HWND hwndNotify) {
    if (hwndNotify) return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    return CeOpenDatabaseEx(&kObjectStore, poid, lpszName, propid, dwFlags, nullptr);
}

BOOL CeDeleteDatabaseEx(const CEGUID* pceguid, CEOID oid) {
    VolumeAccess volume(pceguid);
    if (!volume) return FALSE;
    // Open handles keep a database from being deleted.
    if (volume->HasHandles(oid)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    if (DWORD error = volume->Store().DeleteDatabase(oid)) return Fail(error, FALSE);
    // The cached table is dropped only after the store deletion succeeds.
    volume->ForgetTable(oid);
    return TRUE;
}

BOOL CeSetDatabaseInfoEx(const CEGUID* pceguid, CEOID oidDbase, const CEDBASEINFO* pNewInfo) {
    if (!pNewInfo) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    VolumeAccess volume(pceguid);
    if (!volume) return FALSE;
    DatabaseInfo info;
    DWORD error = volume->Store().GetDatabase(oidDbase, info);
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_INVALID_PARAMETER;
    if (!error) error = TakeInfo(*pNewInfo, info);
    // Sort orders cannot change while handles are open, since their positions rest on an order.
    // Other fields may change.
    if (!error && (pNewInfo->dwFlags & CEDB_VALIDSORTSPEC) && volume->HasHandles(oidDbase)) error = ERROR_SHARING_VIOLATION;
    if (!error) error = volume->Store().UpdateDatabase(oidDbase, info);
    if (error) return Fail(error, FALSE);
    // Forgetting the table makes the next use reload it with the new information.
    volume->ForgetTable(oidDbase);
    return TRUE;
}

BOOL CeOidGetInfoEx(const CEGUID* pceguid, CEOID oid, CEOIDINFO* poidInfo) {
    if (!poidInfo) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    VolumeAccess volume(pceguid);
    if (!volume) return FALSE;
    CEOID parent = 0;
    // Oid 0 is refused. RecordParent gives a nonzero parent for a record, and 0 sends the oid on
    // to the database lookup below.
    DWORD error = oid == 0 ? ERROR_INVALID_PARAMETER : volume->Store().RecordParent(oid, parent);
    if (error) return Fail(error, FALSE);
    std::memset(poidInfo, 0, sizeof *poidInfo);
    if (parent != 0) {
        poidInfo->wObjType = OBJTYPE_RECORD;
        poidInfo->infRecord.oidParent = parent;
        return TRUE;
    }
    DatabaseInfo info;
    DWORD records = 0, bytes = 0;
    error = volume->Store().GetDatabase(oid, info);
    if (!error) error = volume->Store().DatabaseStats(oid, records, bytes);
    // An oid that is neither record nor database is reported as ERROR_INVALID_PARAMETER.
    if (error) return Fail(error == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_INVALID_PARAMETER} : error, FALSE);
    poidInfo->wObjType = OBJTYPE_DATABASE;
    DescribeDatabase(info, records, bytes, poidInfo->infDatabase);
    return TRUE;
}

BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* poidInfo) { return CeOidGetInfoEx(&kObjectStore, oid, poidInfo); }

BOOL CeCountDatabaseRecords(HANDLE hDatabase, LPDWORD lpcRecords) {
    if (!lpcRecords) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    // Stored refreshes the volume first, so a database deleted since the handle opened fails with
    // ERROR_INVALID_HANDLE.
    if (DWORD error = handle.Stored()) return Fail(error, FALSE);
    DWORD bytes = 0;
    // Only the record count is returned; the byte size is read and discarded.
    return Done(handle.GetVolume().Store().DatabaseStats(handle->Database(), *lpcRecords, bytes));
}
