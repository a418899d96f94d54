// The SQL side of a volume: its databases and records in the tables of one SQLite file.
//
//   pdb_objects(oid, parent, data)   every object; parent 0 for a database, else the database
//                                     that holds the record; data is the record's stored form.
//                                     Keyed by (parent, oid): a database's records lie together
//   pdb_databases(oid, name, type, flags, modified, sort_orders)
//   pdb_id_floor(id, top)            at most one row: ids up to `top` are never given out again
//
// A new object takes the id after the highest of pdb_objects and the floor. A deletion that
// removes the highest object first raises the floor to its id, so that an id is never given out
// twice, even after its object is deleted; adding an object writes no page of the floor. Ids
// stop short of 0xFFFFFFFF. A new record so changes one page of the file. Files of the earlier
// form are brought to this one when first mounted (Migrate). Every call is one transaction (or
// a part of the bulk write that is open): it has happened completely once it returns 0, and not
// at all otherwise.
// Methods return 0 or the platform's error code.
#pragma once

#include "core/store_file.h"

#include <platform/propdb.h>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::propdb {

struct DatabaseInfo {
    std::wstring name;
    DWORD type = 0;
    DWORD flags = 0;  // the database's own flags (high word of CEDBASEINFO::dwFlags)
    FILETIME modified{};
    std::vector<SORTORDERSPEC> orders;
};

// Record ids from `from` up to `to`, not included.
struct IdRange {
    sqlite3_int64 from = 0;
    sqlite3_int64 to = INT64_MAX;
};

class VolumeStore {
public:
    explicit VolumeStore(sqlite3* db) : db_(db) {}
    ~VolumeStore() { Finalize(); }
    VolumeStore(const VolumeStore&) = delete;
    VolumeStore& operator=(const VolumeStore&) = delete;

    sqlite3* Connection() const { return db_; }

    // The statements that create the tables when a file has none yet.
    static const char* Schema();
    // Runs them on this connection, then Migrate.
    DWORD Prepare();
    // Brings a file of the earlier form (pdb_objects in the order of object ids, with an index
    // by parent) to this one, in one transaction (another process may be doing the same: the
    // second finds the work done). Its data and object ids stay as they were; the floor takes
    // the earlier sequence.
    DWORD Migrate();
    // Releases the prepared statements (before the connection closes).
    void Finalize();

    // True when another connection has committed to the file since the last call.
    bool ChangedElsewhere();
    // Forgets what it knew of the file (the next object id, the last data version), after the
    // file's content was replaced through this connection.
    void ForgetFile();

    // Bulk writes open on the connection (BulkWrite). While one is, every change must fall
    // inside its transaction: should SQLite have abandoned that transaction (after some I/O
    // errors it does), the changing calls fail with ERROR_CAN_NOT_COMPLETE rather than commit
    // on their own.
    void EnterBulkWrite() { ++bulkWrites_; }
    void LeaveBulkWrite();
    // Whether a bulk write is open and its transaction stands (this connection holds the lock).
    bool InBulkWrite() const { return bulkWrites_ > 0 && !sqlite3_get_autocommit(db_); }

    // ERROR_FILE_NOT_FOUND when the volume holds no such database.
    DWORD FindDatabase(std::wstring_view name, CEOID& oid);
    DWORD GetDatabase(CEOID oid, DatabaseInfo& info);
    // ERROR_DUP_NAME when the name is taken; ERROR_DATABASE_FULL when no id is left.
    DWORD CreateDatabase(const DatabaseInfo& info, CEOID& oid);
    // Rewrites every field; ERROR_DUP_NAME when the new name is another database's.
    DWORD UpdateDatabase(CEOID oid, const DatabaseInfo& info);
    DWORD DeleteDatabase(CEOID oid);
    // Number of records and bytes of their stored data.
    DWORD DatabaseStats(CEOID oid, DWORD& records, DWORD& bytes);

    // The database that holds a record; ERROR_INVALID_PARAMETER when oid is no record.
    DWORD RecordParent(CEOID oid, CEOID& parent);
    // Every record of a database, by object id; ERROR_FILE_CORRUPT when an id comes twice.
    DWORD LoadRecords(CEOID db, std::unordered_map<CEOID, std::string>& records);
    // Hands every record of a database to `visit` in the order of object ids, straight from
    // SQLite's row (the bytes are valid during the call only), until `visit` returns false. A
    // statement of its own per walk, so that `visit` may use the store meanwhile.
    DWORD WalkRecords(CEOID db, const std::function<bool(CEOID, std::string_view)>& visit);
    // The same through another connection to the volume's file (OpenReader), for the records
    // within `ids`. A row whose id is no object id is passed over, and the walk, once at its
    // end, fails with ERROR_FILE_CORRUPT (such rows beyond the range's reach are found by a
    // look-up).
    static DWORD WalkRecordsOn(sqlite3* connection, CEOID db,
                               const std::function<bool(CEOID, std::string_view)>& visit, IdRange ids = {});
    // The lowest and the highest record id of a database; both 0 when it holds none.
    DWORD RecordIdRange(CEOID db, CEOID& lowest, CEOID& highest);
    // Opens a read-only connection of its own to the volume's file, for walks on another
    // thread; the caller closes it. It sees what is committed: ERROR_BUSY inside a bulk write,
    // whose records only this connection sees; ERROR_NOT_SUPPORTED for a volume without a
    // file; ERROR_CANTOPEN when the file cannot be opened a second time.
    DWORD OpenReader(sqlite3*& reader) const;

    // Adds a record; ERROR_INVALID_HANDLE when the database is gone.
    DWORD AddRecord(CEOID db, const std::string& data, CEOID& oid);
    // Applies a write to a record of `db` (ApplyWrite) and gives its new stored form;
    // ERROR_INVALID_PARAMETER when `db` holds no such record. Inside a bulk write `stored`, when
    // given, is taken for the record's stored form instead of reading it from the file: the
    // caller vouches that it is (the volume's cache, refreshed inside the bulk write, whose write
    // lock keeps every other connection out until it ends).
    DWORD ChangeRecord(CEOID db, CEOID oid, const CEPROPVAL* values, WORD count, std::string& data,
                       const std::string* stored = nullptr);
    // ERROR_INVALID_PARAMETER when `db` holds no such record.
    DWORD RemoveRecord(CEOID db, CEOID oid);

private:
    enum Statement {
        kDataVersion,
        kFindDatabase,
        kGetDatabase,
        kNewObject,
        kInsertDatabase,
        kUpdateDatabase,
        kDeleteRecords,
        kDeleteDatabase,
        kDeleteObject,
        kStats,
        kParent,
        kLoadRecords,
        kIdRange,
        kRecordData,
        kUpdateRecord,
        kRaiseFloor,
        kNewObjectWithId,
        kDatabaseExists,
        kStatementCount
    };
    class Use;

    // The error of the connection's last failed call.
    DWORD LastError() const;
    sqlite3_stmt* Get(Statement which, DWORD& error);
    // Adds an object (a record of `parent`, or a database when it is 0) with a fresh id, in a
    // transaction of its own unless one is open.
    DWORD NewObject(CEOID parent, const std::string* data, CEOID& oid);
    // NewObject's work inside the transaction.
    DWORD AddObject(CEOID parent, const std::string* data, CEOID& oid);
    // The file's data version (PRAGMA data_version), and whether the database exists: looked up
    // once inside an open bulk write, whose write lock keeps every other connection from
    // changing either until it ends.
    DWORD DataVersion(sqlite3_int64& version);
    DWORD DatabaseExists(CEOID db, bool& exists);
    // Before a deletion: raises the floor to the highest object id when that object is `oid`
    // (0: whichever it is), so that the id is not given out again once it is gone.
    DWORD RaiseFloor(CEOID oid);
    // Before every change: the error of writes held off on the connection (a bulk write that
    // could not begin, core::HoldOffWrites), ERROR_CAN_NOT_COMPLETE when SQLite abandoned the
    // open bulk write, ERROR_DISK_FULL when a test's limit of changes refuses it
    // (core/store_faults.h), else 0.
    DWORD RefusedChange() const;

    sqlite3* db_;
    std::array<sqlite3_stmt*, kStatementCount> statements_{};
    bool haveVersion_ = false;
    sqlite3_int64 dataVersion_ = 0;
    int bulkWrites_ = 0;
    // The id after the last object this connection added (0: not known yet), and the data
    // version then: it is the next id while no other connection has committed since.
    sqlite3_int64 nextId_ = 0;
    sqlite3_int64 idVersion_ = 0;
    // What this connection learned of the file inside the open bulk write; forgotten when any
    // bulk write ends (an inner one undone may take back a database it made).
    bool versionKnown_ = false;
    sqlite3_int64 knownVersion_ = 0;
    std::vector<CEOID> knownDatabases_;
};

using core::ErrorFromSqlite;

}  // namespace platform::propdb
