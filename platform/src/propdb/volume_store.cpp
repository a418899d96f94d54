#include "propdb/volume_store.h"

#include "core/store_faults.h"
#include "core/store_file.h"
#include "core/store_transaction.h"
#include "propdb/properties.h"

#include <platform/errors.h>
#include <platform/utf16.h>

#include <algorithm>
#include <optional>

namespace platform::propdb {

namespace {

// The highest object id of the volume (0 when it has none): of the databases, and of the
// records of each, every one a look-up of the primary key.
#define PDB_HIGHEST_OID                                                                                \
    "max(COALESCE((SELECT max(oid) FROM pdb_objects WHERE parent = 0), 0), COALESCE((SELECT max("      \
    "(SELECT max(oid) FROM pdb_objects WHERE parent = d.oid)) FROM pdb_databases AS d), 0))"

// The objects table; its check keeps every id below 0xFFFFFFFF.
#define PDB_OBJECTS_COLUMNS                                                                             \
    "(oid INTEGER NOT NULL CHECK (oid BETWEEN 1 AND 4294967294), parent INTEGER NOT NULL, data BLOB,"   \
    " PRIMARY KEY(parent, oid)) WITHOUT ROWID"

const char* const kSql[] = {
    "PRAGMA data_version",
    "SELECT oid FROM pdb_databases WHERE name = ?1",
    "SELECT name, type, flags, modified, sort_orders FROM pdb_databases WHERE oid = ?1",
    // The parent check keeps records out of a database that another process has deleted.
    "INSERT INTO pdb_objects(oid, parent, data) SELECT max(" PDB_HIGHEST_OID
    ", COALESCE((SELECT top FROM pdb_id_floor), 0)) + 1, ?1, ?2 "
    "WHERE ?1 = 0 OR EXISTS (SELECT 1 FROM pdb_databases WHERE oid = ?1) RETURNING oid",
    "INSERT INTO pdb_databases(oid, name, type, flags, modified, sort_orders) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "UPDATE pdb_databases SET name = ?2, type = ?3, flags = ?4, modified = ?5, sort_orders = ?6 WHERE oid = ?1",
    "DELETE FROM pdb_objects WHERE parent = ?1",
    "DELETE FROM pdb_databases WHERE oid = ?1",
    "DELETE FROM pdb_objects WHERE oid = ?1 AND parent = ?2",
    "SELECT COUNT(*), COALESCE(SUM(length(data)), 0) FROM pdb_objects WHERE parent = ?1",
    "SELECT 0 FROM pdb_objects WHERE parent = 0 AND oid = ?1 UNION ALL "
    "SELECT d.oid FROM pdb_databases AS d WHERE EXISTS (SELECT 1 FROM pdb_objects WHERE parent = d.oid AND oid = ?1) "
    "LIMIT 1",
    "SELECT oid, data FROM pdb_objects WHERE parent = ?1",
    "SELECT (SELECT min(oid) FROM pdb_objects WHERE parent = ?1), (SELECT max(oid) FROM pdb_objects WHERE parent = ?1)",
    "SELECT data FROM pdb_objects WHERE oid = ?1 AND parent = ?2",
    "UPDATE pdb_objects SET data = ?2 WHERE oid = ?1 AND parent = ?3",
    "INSERT INTO pdb_id_floor(id, top) SELECT 1, highest FROM (SELECT " PDB_HIGHEST_OID " AS highest) "
    "WHERE highest > 0 AND (?1 = 0 OR ?1 = highest) "
    "ON CONFLICT(id) DO UPDATE SET top = excluded.top WHERE excluded.top > top",
    // One row of known values: SQLite needs no statement journal to undo it should it fail.
    "INSERT INTO pdb_objects(oid, parent, data) VALUES (?3, ?1, ?2)",
    "SELECT 1 FROM pdb_databases WHERE oid = ?1",
};

// A walk: every record of a database, or those with ids from ?2 up to ?3, not included. A walk
// of every record looks its rows up as a read does: in a damaged file a look-up by id range can
// reach other rows than one by database, and a walk must see what a read sees.
constexpr const char* kWalkRecords = "SELECT oid, data FROM pdb_objects WHERE parent = ?1";
constexpr const char* kWalkRecordsInRange =
    "SELECT oid, data FROM pdb_objects WHERE parent = ?1 AND oid >= ?2 AND oid < ?3";

// Rows of a database whose id is none (below every id, in the file's order) or lies above every
// object id: only a damaged file holds them, and a walk by id range never reaches them. A
// look-up each.
constexpr const char* kIdsBelow = "SELECT 1 FROM pdb_objects WHERE parent = ?1 AND (oid IS NULL OR oid < 1) LIMIT 1";
constexpr const char* kIdsAbove = "SELECT 1 FROM pdb_objects WHERE parent = ?1 AND oid > 4294967294 LIMIT 1";

// The object id of the row's column; false when the column holds no object id (a damaged row).
bool ObjectIdOf(sqlite3_stmt* s, int column, CEOID& oid) {
    if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return false;
    const sqlite3_int64 value = sqlite3_column_int64(s, column);
    if (value < 1 || value > 4294967294) return false;
    oid = static_cast<CEOID>(value);
    return true;
}

// 0, or ERROR_FILE_CORRUPT when a row of the database has an id that no walk by id range
// reaches (none, or outside the object ids) and `ids` reaches its end, or the error of looking.
DWORD CheckStrayIds(sqlite3* connection, CEOID db, IdRange ids) {
    for (const char* query : {ids.from <= 1 ? kIdsBelow : nullptr, ids.to == INT64_MAX ? kIdsAbove : nullptr}) {
        if (!query) continue;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(connection, query, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, db);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_ROW) return ERROR_FILE_CORRUPT;
        if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
    }
    return 0;
}

// The records of a database lie together, in the order of their ids.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS pdb_objects" PDB_OBJECTS_COLUMNS ";"
    "CREATE TABLE IF NOT EXISTS pdb_id_floor(id INTEGER PRIMARY KEY CHECK (id = 1), top INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS pdb_databases("
    " oid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, type INTEGER NOT NULL,"
    " flags INTEGER NOT NULL, modified INTEGER NOT NULL, sort_orders BLOB NOT NULL);";

// The earlier form kept pdb_objects in the order of the object ids, with an index by parent
// and SQLite's AUTOINCREMENT sequence.
constexpr const char* kEarlierForm =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'pdb_objects' AND sql NOT LIKE '%WITHOUT ROWID%'";

constexpr const char* kEarlierSequence = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'";

constexpr const char* kMigration =
    "CREATE TABLE pdb_objects_new" PDB_OBJECTS_COLUMNS ";"
    "INSERT INTO pdb_objects_new(oid, parent, data) SELECT oid, parent, data FROM pdb_objects ORDER BY parent, oid;"
    "INSERT INTO pdb_id_floor(id, top) SELECT 1, highest FROM (SELECT max(oid) AS highest FROM pdb_objects)"
    " WHERE highest IS NOT NULL ON CONFLICT(id) DO UPDATE SET top = max(top, excluded.top);"
    "DROP TABLE pdb_objects;"
    "ALTER TABLE pdb_objects_new RENAME TO pdb_objects;";

// An id the sequence gave out to an object deleted since is kept from coming back.
constexpr const char* kMigrateSequence =
    "INSERT INTO pdb_id_floor(id, top) SELECT 1, seq FROM sqlite_sequence WHERE name = 'pdb_objects'"
    " ON CONFLICT(id) DO UPDATE SET top = max(top, excluded.top);";

std::string EncodeOrders(const std::vector<SORTORDERSPEC>& orders) {
    std::string out;
    for (const auto& o : orders)
        for (DWORD word : {o.propid, o.dwFlags})
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    return out;
}

std::vector<SORTORDERSPEC> DecodeOrders(const void* bytes, int size) {
    std::vector<SORTORDERSPEC> orders;
    const auto* p = static_cast<const unsigned char*>(bytes);
    auto word = [&](int at) {
        return DWORD{p[at]} | DWORD{p[at + 1]} << 8 | DWORD{p[at + 2]} << 16 | DWORD{p[at + 3]} << 24;
    };
    for (int at = 0; at + 8 <= size && orders.size() < CEDB_MAXSORTORDER; at += 8) orders.push_back({word(at), word(at + 4)});
    return orders;
}

sqlite3_int64 FileTimeValue(const FILETIME& t) {
    return static_cast<sqlite3_int64>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
}

void BindBytes(sqlite3_stmt* s, int column, const std::string& bytes) {
    if (bytes.empty())
        sqlite3_bind_zeroblob(s, column, 0);
    else
        sqlite3_bind_blob(s, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    int n = sqlite3_column_bytes(s, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// Binds the fields of a databases row, ?2 to ?6.
void BindDatabase(sqlite3_stmt* s, const std::string& name, const std::string& orders, const DatabaseInfo& info) {
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, info.type);
    sqlite3_bind_int64(s, 4, info.flags);
    sqlite3_bind_int64(s, 5, FileTimeValue(info.modified));
    BindBytes(s, 6, orders);
}

}  // namespace

// One use of a prepared statement: reset and unbound again when the use ends.
class VolumeStore::Use {
public:
    Use(VolumeStore& store, Statement which, DWORD& error) : s_(store.Get(which, error)) {}
    ~Use() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* operator*() const { return s_; }

    // sqlite3_step; a result other than a row or the end becomes `error`.
    bool Step(DWORD& error, bool& row) {
        int rc = sqlite3_step(s_);
        row = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
        error = ErrorFromSqlite(rc);
        return false;
    }

private:
    sqlite3_stmt* s_;
};

const char* VolumeStore::Schema() { return kSchema; }

DWORD VolumeStore::Prepare() {
    DWORD error = ErrorFromSqlite(sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr));
    return error ? error : Migrate();
}

DWORD VolumeStore::Migrate() {
    auto found = [this](const char* query) {
        sqlite3_stmt* st = nullptr;
        bool row = sqlite3_prepare_v2(db_, query, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return row;
    };
    if (!found(kEarlierForm)) return 0;
    Finalize();  // the statements name the table that is replaced
    core::StoreTransaction transaction(db_);
    if (!transaction.ok()) return LastError();
    if (!found(kEarlierForm)) return 0;  // another process did it meanwhile
    if (found(kEarlierSequence) && sqlite3_exec(db_, kMigrateSequence, nullptr, nullptr, nullptr) != SQLITE_OK)
        return LastError();
    if (sqlite3_exec(db_, kMigration, nullptr, nullptr, nullptr) != SQLITE_OK) return LastError();
    return transaction.Commit() ? 0 : LastError();
}

DWORD VolumeStore::LastError() const {
    DWORD error = ErrorFromSqlite(sqlite3_extended_errcode(db_));
    return error ? error : ERROR_CAN_NOT_COMPLETE;
}

void VolumeStore::Finalize() {
    for (auto& s : statements_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

sqlite3_stmt* VolumeStore::Get(Statement which, DWORD& error) {
    sqlite3_stmt*& s = statements_[which];
    if (!s) {
        int rc = sqlite3_prepare_v3(db_, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) {
            error = ErrorFromSqlite(rc);
            s = nullptr;
        }
    }
    return s;
}

DWORD VolumeStore::RefusedChange() const {
    if (const DWORD held = core::HeldOffWrites(db_)) return held;
    if (bulkWrites_ > 0 && sqlite3_get_autocommit(db_)) return ERROR_CAN_NOT_COMPLETE;
    return core::RefusedStoreWrite();
}

void VolumeStore::LeaveBulkWrite() {
    --bulkWrites_;
    versionKnown_ = false;
    knownDatabases_.clear();
}

DWORD VolumeStore::DataVersion(sqlite3_int64& version) {
    if (versionKnown_ && InBulkWrite()) {
        version = knownVersion_;
        return 0;
    }
    DWORD error = 0;
    bool row = false;
    Use use(*this, kDataVersion, error);
    if (!use || !use.Step(error, row) || !row) return error ? error : LastError();
    version = sqlite3_column_int64(*use, 0);
    if (InBulkWrite()) {
        knownVersion_ = version;
        versionKnown_ = true;
    }
    return 0;
}

DWORD VolumeStore::DatabaseExists(CEOID db, bool& exists) {
    const bool inBulkWrite = InBulkWrite();
    exists = inBulkWrite && std::find(knownDatabases_.begin(), knownDatabases_.end(), db) != knownDatabases_.end();
    if (exists) return 0;
    DWORD error = 0;
    Use use(*this, kDatabaseExists, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, db);
    if (!use.Step(error, exists)) return error;
    if (exists && inBulkWrite) knownDatabases_.push_back(db);
    return 0;
}

bool VolumeStore::ChangedElsewhere() {
    sqlite3_int64 version = 0;
    if (DataVersion(version)) return true;  // unsure: treat as changed
    bool changed = haveVersion_ && version != dataVersion_;
    haveVersion_ = true;
    dataVersion_ = version;
    return changed;
}

void VolumeStore::ForgetFile() {
    haveVersion_ = false;
    nextId_ = 0;
}

DWORD VolumeStore::FindDatabase(std::wstring_view name, CEOID& oid) {
    DWORD error = 0;
    bool row = false;
    std::string utf8 = ToUtf8(name);
    Use use(*this, kFindDatabase, error);
    if (!use) return error;
    sqlite3_bind_text(*use, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    if (!use.Step(error, row)) return error;
    if (!row) return ERROR_FILE_NOT_FOUND;
    oid = static_cast<CEOID>(sqlite3_column_int64(*use, 0));
    return 0;
}

DWORD VolumeStore::GetDatabase(CEOID oid, DatabaseInfo& info) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kGetDatabase, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, oid);
    if (!use.Step(error, row)) return error;
    if (!row) return ERROR_FILE_NOT_FOUND;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
    info.name = FromUtf8(name ? name : "");
    info.type = static_cast<DWORD>(sqlite3_column_int64(*use, 1));
    info.flags = static_cast<DWORD>(sqlite3_column_int64(*use, 2));
    auto modified = static_cast<std::uint64_t>(sqlite3_column_int64(*use, 3));
    info.modified = {static_cast<DWORD>(modified), static_cast<DWORD>(modified >> 32)};
    info.orders = DecodeOrders(sqlite3_column_blob(*use, 4), sqlite3_column_bytes(*use, 4));
    return 0;
}

DWORD VolumeStore::NewObject(CEOID parent, const std::string* data, CEOID& oid) {
    // Ids are drawn under the file's write lock: taken here for a lone add, held already inside
    // a bulk write or a caller's transaction.
    std::optional<core::StoreTransaction> lock;
    if (sqlite3_get_autocommit(db_)) {
        lock.emplace(db_);
        if (!lock->ok()) return LastError();
    }
    if (DWORD error = AddObject(parent, data, oid)) return error;
    return !lock || lock->Commit() ? 0 : LastError();
}

DWORD VolumeStore::AddObject(CEOID parent, const std::string* data, CEOID& oid) {
    DWORD error = 0;
    bool row = false;
    // Under the write lock no other process adds objects: the id after this connection's last
    // add is the next one as long as no other connection has committed since (the data
    // version tells). Otherwise it is found from the file, which costs a look-up per database.
    {
        sqlite3_int64 version = 0;
        if ((error = DataVersion(version))) return error;
        if (version != idVersion_) nextId_ = 0;
        idVersion_ = version;
    }
    if (nextId_ != 0) {
        // Under the write lock the database cannot go between the look and the insert.
        bool exists = true;
        if (parent != 0 && (error = DatabaseExists(parent, exists))) return error;
        if (!exists) return ERROR_INVALID_HANDLE;  // the database is gone
        Use use(*this, kNewObjectWithId, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, parent);
        if (data) BindBytes(*use, 2, *data);
        sqlite3_bind_int64(*use, 3, nextId_);
        if (!use.Step(error, row)) return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_CHECK ? ERROR_DATABASE_FULL : error;
        oid = static_cast<CEOID>(nextId_++);
        return 0;
    }
    {
        Use use(*this, kNewObject, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, parent);
        if (data) BindBytes(*use, 2, *data);
        if (!use.Step(error, row)) return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_CHECK ? ERROR_DATABASE_FULL : error;
        if (row) {
            CEOID made = static_cast<CEOID>(sqlite3_column_int64(*use, 0));
            if (!use.Step(error, row)) return error;
            nextId_ = sqlite3_int64{made} + 1;
            oid = made;
            return 0;
        }
    }
    return ERROR_INVALID_HANDLE;  // the database is gone
}


DWORD VolumeStore::RaiseFloor(CEOID oid) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kRaiseFloor, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, oid);
    use.Step(error, row);
    return error;
}

DWORD VolumeStore::CreateDatabase(const DatabaseInfo& info, CEOID& oid) {
    if (DWORD refused = RefusedChange()) return refused;
    core::StoreTransaction transaction(db_);
    if (!transaction.ok()) return LastError();
    CEOID existing = 0;
    DWORD error = FindDatabase(info.name, existing);
    if (error == 0) return ERROR_DUP_NAME;
    if (error != ERROR_FILE_NOT_FOUND) return error;
    CEOID made = 0;
    if ((error = NewObject(0, nullptr, made))) return error;
    std::string name = ToUtf8(info.name), orders = EncodeOrders(info.orders);
    {
        bool row = false;
        Use use(*this, kInsertDatabase, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, made);
        BindDatabase(*use, name, orders, info);
        if (!use.Step(error, row)) return error;
    }
    if (!transaction.Commit()) return LastError();
    oid = made;
    return 0;
}

DWORD VolumeStore::UpdateDatabase(CEOID oid, const DatabaseInfo& info) {
    if (DWORD refused = RefusedChange()) return refused;
    core::StoreTransaction transaction(db_);
    if (!transaction.ok()) return LastError();
    CEOID existing = 0;
    DWORD error = FindDatabase(info.name, existing);
    if (error == 0 && existing != oid) return ERROR_DUP_NAME;
    if (error != 0 && error != ERROR_FILE_NOT_FOUND) return error;
    std::string name = ToUtf8(info.name), orders = EncodeOrders(info.orders);
    error = 0;
    {
        bool row = false;
        Use use(*this, kUpdateDatabase, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        BindDatabase(*use, name, orders, info);
        if (!use.Step(error, row)) return error;
    }
    if (sqlite3_changes(db_) != 1) return ERROR_INVALID_PARAMETER;
    return transaction.Commit() ? 0 : LastError();
}

DWORD VolumeStore::DeleteDatabase(CEOID oid) {
    if (DWORD refused = RefusedChange()) return refused;
    knownDatabases_.clear();
    core::StoreTransaction transaction(db_);
    if (!transaction.ok()) return LastError();
    // The highest id is found through the databases: it is taken while this one is listed.
    DWORD error = RaiseFloor(0);
    if (error) return error;
    bool row = false;
    {
        Use use(*this, kDeleteDatabase, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        if (!use.Step(error, row)) return error;
    }
    if (sqlite3_changes(db_) != 1) return ERROR_INVALID_PARAMETER;
    {
        Use use(*this, kDeleteRecords, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        if (!use.Step(error, row)) return error;
    }
    {
        Use use(*this, kDeleteObject, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        sqlite3_bind_int64(*use, 2, 0);
        if (!use.Step(error, row)) return error;
    }
    return transaction.Commit() ? 0 : LastError();
}

DWORD VolumeStore::DatabaseStats(CEOID oid, DWORD& records, DWORD& bytes) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kStats, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, oid);
    if (!use.Step(error, row)) return error;
    auto clamp = [](sqlite3_int64 v) { return static_cast<DWORD>(std::min<sqlite3_int64>(v, 0xFFFFFFFF)); };
    records = clamp(sqlite3_column_int64(*use, 0));
    bytes = clamp(sqlite3_column_int64(*use, 1));
    return 0;
}

DWORD VolumeStore::RecordParent(CEOID oid, CEOID& parent) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kParent, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, oid);
    if (!use.Step(error, row)) return error;
    if (!row) return ERROR_INVALID_PARAMETER;
    parent = static_cast<CEOID>(sqlite3_column_int64(*use, 0));
    return 0;
}

DWORD VolumeStore::LoadRecords(CEOID db, std::unordered_map<CEOID, std::string>& records) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kLoadRecords, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, db);
    records.clear();
    while (use.Step(error, row) && row) {
        // An object id is the key of its row: one that is no id, or is met twice, comes from a
        // damaged part of the file, where a record would be lost unseen.
        CEOID oid = 0;
        if (!ObjectIdOf(*use, 0, oid) || !records.emplace(oid, ColumnBytes(*use, 1)).second) return ERROR_FILE_CORRUPT;
    }
    return error;
}

DWORD VolumeStore::RecordIdRange(CEOID db, CEOID& lowest, CEOID& highest) {
    DWORD error = 0;
    bool row = false;
    Use use(*this, kIdRange, error);
    if (!use) return error;
    sqlite3_bind_int64(*use, 1, db);
    if (!use.Step(error, row)) return error;
    lowest = row ? static_cast<CEOID>(sqlite3_column_int64(*use, 0)) : 0;
    highest = row ? static_cast<CEOID>(sqlite3_column_int64(*use, 1)) : 0;
    return 0;
}

DWORD VolumeStore::OpenReader(sqlite3*& reader) const {
    reader = nullptr;
    if (!sqlite3_get_autocommit(db_)) return ERROR_BUSY;
    const char* file = sqlite3_db_filename(db_, "main");
    if (!file || !*file) return ERROR_NOT_SUPPORTED;
    if (sqlite3_open_v2(file, &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, core::StoreFileSystem()) != SQLITE_OK) {
        sqlite3_close(reader);
        reader = nullptr;
        return ERROR_CANTOPEN;
    }
    core::WaitWhileBusy(reader, core::kBusyWaitMs);
    return 0;
}

DWORD VolumeStore::WalkRecords(CEOID db, const std::function<bool(CEOID, std::string_view)>& visit) {
    return WalkRecordsOn(db_, db, visit);
}

DWORD VolumeStore::WalkRecordsOn(sqlite3* connection, CEOID db,
                                 const std::function<bool(CEOID, std::string_view)>& visit, IdRange ids) {
    const bool every = ids.from == IdRange{}.from && ids.to == IdRange{}.to;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(connection, every ? kWalkRecords : kWalkRecordsInRange, -1, &st, nullptr);
    if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
    sqlite3_bind_int64(st, 1, db);
    if (!every) {
        sqlite3_bind_int64(st, 2, ids.from);
        sqlite3_bind_int64(st, 3, ids.to);
    }
    bool damaged = false, stopped = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        CEOID oid = 0;
        if (!ObjectIdOf(st, 0, oid)) {  // a damaged row: passed over, and said
            damaged = true;
            continue;
        }
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 1));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 1));
        if (!visit(oid, std::string_view(bytes ? bytes : "", size))) {
            rc = SQLITE_DONE;
            stopped = true;
            break;
        }
    }
    sqlite3_finalize(st);
    if (DWORD error = ErrorFromSqlite(rc)) return error;
    if (damaged) return ERROR_FILE_CORRUPT;
    // A walk of every record that went to its end has met each damaged row; one by id range has
    // seen every record the range reaches, and the damaged rows it cannot reach are looked for
    // apart.
    return stopped || every ? 0 : CheckStrayIds(connection, db, ids);
}

DWORD VolumeStore::AddRecord(CEOID db, const std::string& data, CEOID& oid) {
    if (DWORD refused = RefusedChange()) return refused;
    return NewObject(db, &data, oid);
}

DWORD VolumeStore::ChangeRecord(CEOID db, CEOID oid, const CEPROPVAL* values, WORD count, std::string& data,
                                 const std::string* stored) {
    if (DWORD refused = RefusedChange()) return refused;
    // The record is read and rewritten under the file's write lock: taken here for a lone
    // change, held already inside a bulk write or a caller's transaction. There the change needs
    // no savepoint of its own: it is one statement, which SQLite undoes by itself should it fail.
    std::optional<core::StoreTransaction> transaction;
    if (sqlite3_get_autocommit(db_)) {
        transaction.emplace(db_);
        if (!transaction->ok()) return LastError();
    }
    DWORD error = 0;
    bool row = false;
    if (stored && InBulkWrite()) {
        if ((error = ApplyWrite(*stored, values, count, data))) return error;
    } else {
        Use use(*this, kRecordData, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        sqlite3_bind_int64(*use, 2, db);
        if (!use.Step(error, row)) return error;
        if (!row) return ERROR_INVALID_PARAMETER;
        const auto* old = static_cast<const char*>(sqlite3_column_blob(*use, 0));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(*use, 0));
        if ((error = ApplyWrite(std::string_view(old ? old : "", size), values, count, data))) return error;
    }
    {
        Use use(*this, kUpdateRecord, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        BindBytes(*use, 2, data);
        sqlite3_bind_int64(*use, 3, db);
        if (!use.Step(error, row)) return error;
    }
    return !transaction || transaction->Commit() ? 0 : LastError();
}

DWORD VolumeStore::RemoveRecord(CEOID db, CEOID oid) {
    if (DWORD refused = RefusedChange()) return refused;
    core::StoreTransaction transaction(db_);
    if (!transaction.ok()) return LastError();
    DWORD error = RaiseFloor(oid);
    if (error) return error;
    bool row = false;
    {
        Use use(*this, kDeleteObject, error);
        if (!use) return error;
        sqlite3_bind_int64(*use, 1, oid);
        sqlite3_bind_int64(*use, 2, db);
        if (!use.Step(error, row)) return error;
    }
    if (sqlite3_changes(db_) != 1) return ERROR_INVALID_PARAMETER;
    return transaction.Commit() ? 0 : LastError();
}

}  // namespace platform::propdb
