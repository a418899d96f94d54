// Property databases and database volumes.
//
// A volume holds databases; a database holds records; a record holds typed properties, each
// named by a property id (number << 16 | type). The object store is the volume that is always
// mounted, named by the all-zero CEGUID; further volumes are files mounted by device path.
// Every object (database or record) has an object id that is unique on its volume, never 0 or
// 0xFFFFFFFF, kept across runs and never reused.
//
// A database has up to CEDB_MAXSORTORDER sort orders. A handle opened on one of them sees the
// records in that order: ascending, records lacking the property last, ties by object id; texts
// compare by code point (without regard to case under CEDB_SORT_CASEINSENSITIVE), unsigned
// types unsigned, signed types signed, CEVT_R8 numerically. A handle opened with sort property 0
// sees the records in the order they were added.
//
// Every call that changes stored data is durable against a crash of the program once it has
// returned. Failures return 0 / FALSE / INVALID_HANDLE_VALUE and set the last error; a failed
// call changes nothing that is stored.
#pragma once

#include <platform/create_disposition.h>
#include <platform/handle.h>
#include <platform/types.h>

// Identifiers.
using CEOID = DWORD;
using PCEOID = CEOID*;
using CEPROPID = DWORD;
using PCEPROPID = CEPROPID*;

struct CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
};
using PCEGUID = CEGUID*;

inline bool operator==(const CEGUID& a, const CEGUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && a.Data4 == b.Data4;
}

// The object store's volume id (all zero) and the id that names no volume (all bits set).
#define CREATE_SYSTEMGUID(pguid) (*(pguid) = CEGUID{0, 0, 0, 0})
#define CREATE_INVALIDGUID(pguid) (*(pguid) = CEGUID{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu})
#define CHECK_SYSTEMGUID(pguid) (!((pguid)->Data1 | (pguid)->Data2 | (pguid)->Data3 | (pguid)->Data4))
#define CHECK_INVALIDGUID(pguid) (!~((pguid)->Data1 & (pguid)->Data2 & (pguid)->Data3 & (pguid)->Data4))

// Property types (the low word of a property id).
#define CEVT_I2 2
#define CEVT_I4 3
#define CEVT_R8 5
#define CEVT_BOOL 11
#define CEVT_UI2 18
#define CEVT_UI4 19
#define CEVT_LPWSTR 31
#define CEVT_FILETIME 64
#define CEVT_BLOB 65

#define TypeFromPropID(propid) LOWORD(propid)

struct CEBLOB {
    DWORD dwCount;  // number of bytes
    LPBYTE lpb;
};

// The value of a property. Pointer-sized members make it 16 bytes on a 64-bit host.
union CEVALUNION {
    SHORT iVal;         // CEVT_I2
    USHORT uiVal;       // CEVT_UI2
    LONG lVal;          // CEVT_I4
    ULONG ulVal;        // CEVT_UI4
    FILETIME filetime;  // CEVT_FILETIME
    LPWSTR lpwstr;      // CEVT_LPWSTR: zero-terminated
    CEBLOB blob;        // CEVT_BLOB
    BOOL boolVal;       // CEVT_BOOL
    double dblVal;      // CEVT_R8
};

// wFlags of a property value.
#define CEDB_PROPNOTFOUND 0x0100  // read: the record lacks this listed property
#define CEDB_PROPDELETE 0x0200    // write: remove this property from the record

struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;  // not used; 0 on read
    WORD wFlags;
    CEVALUNION val;
};
using PCEPROPVAL = CEPROPVAL*;

// Sort orders.
#define CEDB_MAXSORTORDER 4
#define CEDB_SORT_CASEINSENSITIVE 0x00000002

struct SORTORDERSPEC {
    CEPROPID propid;
    DWORD dwFlags;  // 0 or CEDB_SORT_CASEINSENSITIVE; other flags are refused
};

// Database information. dwFlags says which fields are valid; its high word carries the
// database's own flags, which are kept and given back but change nothing.
#define CEDB_MAXDBASENAMELEN 32
#define CEDB_VALIDNAME 0x0001
#define CEDB_VALIDTYPE 0x0002
#define CEDB_VALIDSORTSPEC 0x0004
#define CEDB_VALIDMODTIME 0x0008
#define CEDB_VALIDDBFLAGS 0x0010

struct CEDBASEINFO {
    DWORD dwFlags;
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    WORD wNumRecords;    // read only; at most 0xFFFF is reported
    WORD wNumSortOrder;
    DWORD dwSize;        // read only: bytes of stored property data
    FILETIME ftLastModified;  // as given at creation (else the time then) or set since
    SORTORDERSPEC rgSortSpecs[CEDB_MAXSORTORDER];
};
using PCEDBASEINFO = CEDBASEINFO*;

// Object information (CeOidGetInfo). The stores hold databases and records only.
#define OBJTYPE_DATABASE 3
#define OBJTYPE_RECORD 4

struct CERECORDINFO {
    CEOID oidParent;  // the database that holds the record
};

struct CEOIDINFO {
    WORD wObjType;
    WORD wPad;
    union {
        CEDBASEINFO infDatabase;
        CERECORDINFO infRecord;
    };
};
using PCEOIDINFO = CEOIDINFO*;

// Change notifications are not given; the open calls accept only a null request or window.
struct CENOTIFYREQUEST;

// Open flags.
#define CEDB_AUTOINCREMENT 0x00000001  // a read moves the position to the next record

// Read flags.
#define CEDB_ALLOWREALLOC 0x00000001

// Seek types.
#define CEDB_SEEK_CEOID 0x00000001
#define CEDB_SEEK_BEGINNING 0x00000002
#define CEDB_SEEK_END 0x00000004
#define CEDB_SEEK_CURRENT 0x00000008
#define CEDB_SEEK_VALUESMALLER 0x00000010
#define CEDB_SEEK_VALUEFIRSTEQUAL 0x00000020
#define CEDB_SEEK_VALUEGREATER 0x00000040
#define CEDB_SEEK_VALUENEXTEQUAL 0x00000080

// ---- Volumes ---------------------------------------------------------------------------

// Mounts the volume file at a device path and writes its id (never all zero) to *pceguid.
// dwFlags is OPEN_EXISTING (a missing file fails with ERROR_FILE_NOT_FOUND), OPEN_ALWAYS (a
// missing file is created as an empty volume) or CREATE_NEW (an existing file fails with
// ERROR_FILE_EXISTS). A file that is already mounted, under any spelling of its path, gives the
// same id and counts one more mount. A file that is not a volume is refused with
// ERROR_BAD_FORMAT and is not written to; the object store's own file (under any name, or a link
// to it) with ERROR_SHARING_VIOLATION; a path outside the device fails as the file calls do.
BOOL CeMountDBVol(PCEGUID pceguid, LPCWSTR lpszDBVol, DWORD dwFlags);

// TRUE when the file at a device path holds a database volume, judged by its header alone:
// nothing is mounted, written or made beside it, so that a path can be checked before it is
// kept (a damaged volume whose header still names it ours counts; CeMountDBVol tells the rest). FALSE with
// the reason otherwise: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND (nothing there yet),
// ERROR_ACCESS_DENIED (a folder, an unreadable file, a path leaving the device),
// ERROR_BAD_FORMAT (a file of another kind, or an empty one: it holds no volume),
// ERROR_SHARING_VIOLATION (the object store's own file), ERROR_INVALID_NAME.
BOOL CeIsDBVol(LPCWSTR lpszDBVol);

// Releases one mount of a volume; the last one closes the file (handles still open on it then
// fail with ERROR_INVALID_HANDLE), having written its log back into it. When that fails (a full
// disk: ERROR_DISK_FULL) the volume is unmounted all the same and FALSE says why: what was
// committed then stays in the log beside the file ("<file>-wal"), which the next mount reads, and
// the file alone does not hold it. The object store cannot be unmounted: FALSE,
// ERROR_INVALID_PARAMETER, as for an id that names no mounted volume.
BOOL CeUnmountDBVol(const CEGUID* pceguid);

// Closes the object store, as a program does at its end, so that its file holds what was stored
// on its own: the log is written back into the file, and the log and its index are removed once
// no connection has the file open (one that another process keeps open keeps them until its own
// close, which removes them). Handles still open on the object store's databases fail afterwards
// with ERROR_INVALID_HANDLE, as those of an unmounted volume do; the next call on the object store
// opens it again and checks it anew. FALSE, with ERROR_DISK_FULL or another error, when the log
// could not be written back: the store is closed all the same, and what the log holds stays
// beside the file, where the next open reads it. A process that ends (returns from its main
// function or calls exit) without this call has it made at its exit.
BOOL CeCloseObjectStore(void);

// TRUE when the object store's file was found empty (0 bytes) and made anew, as a first start
// cut short leaves it, or a loss of the settings and data it held, whichever process found it;
// FALSE for a store made where there was none (a new device) and when it cannot be used. The
// mark stays in the store until a call with `forget` removes it, so that it is told once.
BOOL CeObjectStoreFoundEmpty(BOOL forget);

// ---- Databases -------------------------------------------------------------------------

// Creates a database on a volume from the valid fields of *lpCEDBInfo (CEDB_VALIDNAME is
// required: 1 to 31 characters; without CEDB_VALIDSORTSPEC it has no sort order) and returns
// its object id. Returns 0 with ERROR_DUP_NAME when the volume holds a database of that name
// (names match character for character), ERROR_INVALID_PARAMETER for a bad name, more than
// CEDB_MAXSORTORDER sort orders, a sort order on a CEVT_BLOB property or a bad volume id, and
// ERROR_NOT_SUPPORTED for a sort flag other than CEDB_SORT_CASEINSENSITIVE.
CEOID CeCreateDatabaseEx(const CEGUID* pceguid, const CEDBASEINFO* lpCEDBInfo);

// CeCreateDatabaseEx in the object store, from a name, a type and the sort orders.
CEOID CeCreateDatabase(LPCWSTR lpszName, DWORD dwDbaseType, WORD wNumSortOrder, const SORTORDERSPEC* rgSortSpecs);

// Opens a database of a volume: by object id when *poid is not 0, else by lpszName (then the
// database's id is written to *poid). propid chooses the order the handle sees: 0 for the order
// of addition, else the property id of one of the database's sort orders. dwFlags is 0 or
// CEDB_AUTOINCREMENT. The handle starts on the first record and is closed with CloseHandle.
// Fails with ERROR_FILE_NOT_FOUND when there is no such database, ERROR_INVALID_PARAMETER for
// another propid, flag or volume id, ERROR_NOT_SUPPORTED for a notification request.
HANDLE CeOpenDatabaseEx(const CEGUID* pceguid, PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags,
                        CENOTIFYREQUEST* pRequest);

// CeOpenDatabaseEx in the object store; hwndNotify must be null.
HANDLE CeOpenDatabase(PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags, HWND hwndNotify);

// Deletes a database and all its records. Fails with ERROR_SHARING_VIOLATION while this
// process has it open, ERROR_INVALID_PARAMETER when oid names no database of the volume.
BOOL CeDeleteDatabaseEx(const CEGUID* pceguid, CEOID oid);

// Changes the valid fields of a database's information: name (ERROR_DUP_NAME when taken), type,
// sort orders (refused with ERROR_SHARING_VIOLATION while this process has it open), modified
// time, database flags. The same checks as at creation; on failure nothing changes.
BOOL CeSetDatabaseInfoEx(const CEGUID* pceguid, CEOID oidDbase, const CEDBASEINFO* pNewInfo);

// Describes an object of a volume: a database (OBJTYPE_DATABASE, all fields valid, the record
// count and data size current) or a record (OBJTYPE_RECORD and its database). FALSE with
// ERROR_INVALID_PARAMETER for an id that names neither.
BOOL CeOidGetInfoEx(const CEGUID* pceguid, CEOID oid, CEOIDINFO* poidInfo);
BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* poidInfo);

// The number of records of the handle's database, counted in the file as it stands (beyond the
// 65535 that CEDBASEINFO can tell). FALSE with ERROR_INVALID_HANDLE as the calls on the handle,
// or with the error of reading the file: ERROR_FILE_CORRUPT when it is damaged.
BOOL CeCountDatabaseRecords(HANDLE hDatabase, LPDWORD lpcRecords);

// ---- Seeking ---------------------------------------------------------------------------

// Moves the handle's position and returns the object id of the record reached, 0 when there is
// none (last error ERROR_SEEK); then the position is past the last record. lpdwIndex, when not
// null, receives the position of the record reached counted from the first (0). dwValue is
// pointer-sized, since the value seeks pass an address in it:
//   CEDB_SEEK_CEOID            the record with object id dwValue (of this database)
//   CEDB_SEEK_BEGINNING        the record dwValue places after the first (0: the first)
//   CEDB_SEEK_END              the record dwValue places before the last (0: the last)
//   CEDB_SEEK_CURRENT          the record (LONG)dwValue places from the current one (0: stay;
//                              after the current record was deleted, +1 reaches the record that
//                              followed it and -1 the one before)
//   CEDB_SEEK_VALUEFIRSTEQUAL  the first record whose sort key equals *(CEPROPVAL*)dwValue
//   CEDB_SEEK_VALUENEXTEQUAL   the record one step on from the current one, if its key equals
//                              the value (after the current record was deleted, the record
//                              that followed it)
//   CEDB_SEEK_VALUESMALLER     the first record of the largest key smaller than the value
//   CEDB_SEEK_VALUEGREATER     the first record of the smallest key greater than the value
// Value seeks need a handle opened on a sort order and a value of that order's type (else
// ERROR_INVALID_PARAMETER); records lacking the property never match.
// Changes made by another process are seen from the next seek by object id, from the
// beginning with value 0, from the end, or by value other than next-equal; the stepping seeks
// and the reads of a walk keep the view it started with.
CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD_PTR dwValue, LPDWORD lpdwIndex);

// ---- Records ---------------------------------------------------------------------------

// Reads the record at the handle's position and returns its object id. With rgPropID null
// every property is read and *lpcPropID receives their number; else the *lpcPropID ids listed
// are read in list order, and one the record lacks comes back with wFlags CEDB_PROPNOTFOUND
// and a zero value. The buffer holds the CEPROPVAL entries followed by the texts and blob bytes
// they point to. With CEDB_ALLOWREALLOC, a null or too small *lplpBuffer is replaced by a block
// from LocalAlloc (the old one released with LocalFree; the caller frees the new one with
// LocalFree) and *lpcbBuffer receives its size; without it, a buffer smaller than needed fails
// with ERROR_INSUFFICIENT_BUFFER, *lpcbBuffer receiving the size needed, and nothing is
// written into it. No record at the position: 0 with ERROR_NO_MORE_ITEMS, or ERROR_KEY_DELETED
// when the current record was deleted. The position moves on only under CEDB_AUTOINCREMENT.
CEOID CeReadRecordProps(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, const CEPROPID* rgPropID, LPBYTE* lplpBuffer,
                        LPDWORD lpcbBuffer);

// Writes properties. oidRecord 0 adds a new record and returns its new object id; otherwise the
// listed properties of that record (of this database) replace the stored ones of the same id,
// new ones are added, those flagged CEDB_PROPDELETE are removed, and the id is returned. Texts
// and blob bytes are copied; a null text is stored as an empty one; entries flagged
// CEDB_PROPNOTFOUND carry no value and are passed over. The handle's position stays on the
// record it was on. Fails with ERROR_INVALID_PARAMETER for no properties, an unknown type, a
// blob without bytes or a record not in this database, ERROR_DATABASE_FULL when the volume has
// no object ids left, ERROR_DISK_FULL when the file cannot grow.
CEOID CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, const CEPROPVAL* rgPropVal);

// Deletes a record of this database (ERROR_INVALID_PARAMETER when it is not one). When it was
// the handle's current record, the position stays where it was: see CeSeekDatabase.
BOOL CeDeleteRecord(HANDLE hDatabase, CEOID oidRecord);

// ---- Walking ---------------------------------------------------------------------------

// Called by CeWalkDatabase for each record: its object id and every property it holds, laid
// out as CeReadRecordProps gives them without a list. The entries and the texts and blob bytes
// they point to belong to the layer and are valid only until the callback returns. Returning
// FALSE ends the walk.
using CEDB_WALKPROC = BOOL (*)(CEOID oid, const CEPROPVAL* props, WORD count, void* context);

// Calls `proc` once for every record of the handle's database, in the handle's order, in one
// pass over the stored records: nothing is copied into the layer's cached view of the
// database, and the handle's position does not move. The walk sees the database as it stood
// when the walk began, changes committed by other processes until then included. Records the
// callback adds, changes or deletes through this process are stored at once, but the walk
// under way may or may not see them; every record that stays as it was is seen once. Returns
// TRUE when every record was seen or the callback ended the walk; FALSE with
// ERROR_INVALID_PARAMETER for a null proc, ERROR_INVALID_HANDLE for a handle that is no open
// database (or a database deleted since), the error of reading the file, or ERROR_FILE_CORRUPT
// when a damaged record was met: it is passed over (as a read of it fails) and the walk goes on.
BOOL CeWalkDatabase(HANDLE hDatabase, CEDB_WALKPROC proc, void* context);

// Opens the handle's database for walks apart from the volume's own connection: through a
// read-only connection of its own to the volume's file, so that CeWalkDatabaseApart may run on
// one thread while the volume serves calls on another. CloseHandle closes it. Fails with
// INVALID_HANDLE_VALUE and ERROR_INVALID_HANDLE as CeWalkDatabase does; ERROR_BUSY inside a
// bulk write, whose records only the volume's own connection sees; ERROR_NOT_SUPPORTED for a
// volume without a file; ERROR_CANTOPEN when the file cannot be opened a second time.
HANDLE CeOpenDatabaseApart(HANDLE hDatabase);

// Checks the whole file behind a database opened apart (CeOpenDatabaseApart), every database
// of its volume, as SQLite's quick check does: on the calling thread and without the volume, as
// a walk apart reads. TRUE when the file is sound; FALSE with ERROR_FILE_CORRUPT when the check
// reports damage, ERROR_INVALID_HANDLE for a handle that is no database opened apart, or the
// error that kept it from reading the file.
BOOL CeCheckVolumeApart(HANDLE hApart);

// Walks every record of a database opened apart (CeOpenDatabaseApart) in the order they were
// added, as CeWalkDatabaseOnThreads reads them, on the calling thread and without the volume:
// the walk sees what was committed to the file when it began. One walk of a handle at a time.
// Returns and fails as CeWalkDatabase does; a database deleted since it was opened has no
// records.
BOOL CeWalkDatabaseApart(HANDLE hApart, CEDB_WALKPROC proc, void* context);

// Called by CeWalkDatabaseOnThreads for each record, on one of the walk's threads: `thread`
// (0 to the thread count - 1) says which one. The walk hands out runs of consecutive records,
// one run to one thread: `run` is the record's run, and the records of a run come in order.
// Runs are numbered in the walk's order, a later run with a larger number; the numbers start
// at 0 and may leave gaps. Calls on different threads overlap, so the callback
// must not call the layer, and the state it shares between threads is its own to guard. The
// entries are valid only until the callback returns. Returning FALSE ends the walk; records
// handed out to other threads before may still come.
using CEDB_THREADWALKPROC = BOOL (*)(DWORD thread, DWORD run, CEOID oid, const CEPROPVAL* props, WORD count,
                                     void* context);

// Walks every record of the handle's database in the order they were added (the order the
// file keeps them in, whatever order the handle is open on), reading the file on the calling
// thread while up to `threads` - 1 threads of the layer's own lay out the records read so
// far and hand them to `proc`; the calling thread takes what is left once the file is read.
// The walk sees the database as it stood when it began, this process's writes included. A
// small database, or `threads` of 0 or 1, is walked on the calling thread alone (thread 0).
// A large database outside a bulk write is read in two halves at once: its records with the
// higher ids by one of the walk's threads, through a read-only connection of its own, which
// sees the file as it stood when that reading began; every record that stays as it was is
// still seen once. Returns and fails as CeWalkDatabase does.
BOOL CeWalkDatabaseOnThreads(HANDLE hDatabase, DWORD threads, CEDB_THREADWALKPROC proc, void* context);
