// A file given to the program as a database volume (a backup, a moved database): it is mounted,
// and every database in it is opened in each of its orders, read record by record, walked and
// counted. A damaged file must be refused or reported, never read silently partial: every read
// of a database either reaches each record SQLite finds in the file, or fails, or fails for
// each record it passes over. SQLite may answer one damaged file "malformed" on one read and
// with no record on the next: where it cannot count the records at all, a read that ends well
// is allowed only when the layer's quick check of the file (the one the start runs) finds it
// damaged.
#include "support/scratch_device.h"

#include "propdb/volumes.h"

#include <platform/errors.h>
#include <platform/handle.h>
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/runtime.h>

#include <sqlite3.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMostReads = 2000;

// The databases the volume lists, in the order of their ids; the volume's own table is read
// since the calls offer no enumeration.
std::vector<CEOID> DatabasesOf(const CEGUID& id) {
    std::vector<CEOID> databases;
    platform::propdb::VolumeAccess volume(&id);
    if (!volume) return databases;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(volume->Store().Connection(), "SELECT oid FROM pdb_databases ORDER BY oid LIMIT 32", -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) databases.push_back(static_cast<CEOID>(sqlite3_column_int64(st, 0)));
    sqlite3_finalize(st);
    return databases;
}

// The records of a database as SQLite finds them in the file, apart from the layer; none when
// SQLite cannot count them.
class StoredRecords {
public:
    explicit StoredRecords(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM pdb_objects WHERE parent = ?1", -1, &count_, nullptr);
    }
    ~StoredRecords() {
        sqlite3_finalize(count_);
        sqlite3_close(db_);
    }
    StoredRecords(const StoredRecords&) = delete;
    StoredRecords& operator=(const StoredRecords&) = delete;

    std::optional<DWORD> Of(CEOID database) {
        if (!count_) return std::nullopt;
        sqlite3_reset(count_);
        sqlite3_bind_int64(count_, 1, database);
        if (sqlite3_step(count_) != SQLITE_ROW) return std::nullopt;
        return static_cast<DWORD>(sqlite3_column_int64(count_, 0));
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
};

// Whether the quick check of the whole file, through a connection of its own as the start makes
// it, finds the file damaged.
bool CheckFindsDamage(HANDLE db) {
    HANDLE apart = CeOpenDatabaseApart(db);
    if (apart == INVALID_HANDLE_VALUE) return false;
    const bool damaged = !CeCheckVolumeApart(apart) && GetLastError() == ERROR_FILE_CORRUPT;
    CloseHandle(apart);
    return damaged;
}

// A read of all the records that ended well, with `seen` of them: as many as SQLite finds in the
// file, or, where SQLite cannot count them, a file the quick check finds damaged.
void CheckAllSeen(DWORD seen, std::optional<DWORD> stored, bool damageFound) {
    if (stored)
        FUZZ_CHECK(seen == *stored);
    else
        FUZZ_CHECK(damageFound);
}

// Reads every record the handle sees, in its order, each property checked against its type.
// Unless the reads end on a failure, the records read and those refused as damaged are all
// that the file holds.
void ReadRecords(HANDLE db, std::optional<DWORD> stored, bool damageFound) {
    LPBYTE buffer = nullptr;
    DWORD bufferSize = 0;
    DWORD read = 0, damaged = 0;
    bool reported = false;
    int i = 0;
    for (CEOID at = CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr); at && i < kMostReads; ++i) {
        WORD count = 0;
        CEOID oid = CeReadRecordProps(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &bufferSize);
        if (!oid) {
            if (GetLastError() != ERROR_FILE_CORRUPT) {
                reported = true;
                break;
            }
            ++damaged;
        } else {
            ++read;
            const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
            for (WORD v = 0; v < count; ++v) {
                const CEPROPVAL& value = values[v];
                if (TypeFromPropID(value.propid) == CEVT_LPWSTR) FUZZ_CHECK(value.val.lpwstr != nullptr);
                if (TypeFromPropID(value.propid) == CEVT_BLOB && value.val.blob.dwCount)
                    FUZZ_CHECK(value.val.blob.lpb >= buffer &&
                               value.val.blob.lpb + value.val.blob.dwCount <= buffer + bufferSize);
            }
        }
        at = CeSeekDatabase(db, CEDB_SEEK_CURRENT, 1, nullptr);
    }
    // The seeks end past the last record; any other end of them is a failure reported.
    if (i < kMostReads && GetLastError() != ERROR_SEEK) reported = true;
    if (buffer) LocalFree(buffer);
    if (i >= kMostReads || reported) return;
    CheckAllSeen(read + damaged, stored, damageFound);
}

// Walks every record the handle sees, as a load does, each property checked against its type.
// A walk that says it saw everything saw each record of the file.
void WalkRecords(HANDLE db, std::optional<DWORD> stored, bool damageFound) {
    auto check = [](CEOID, const CEPROPVAL* values, WORD count, void* seen) -> BOOL {
        ++*static_cast<DWORD*>(seen);
        for (WORD v = 0; v < count; ++v) {
            const CEPROPVAL& value = values[v];
            if (TypeFromPropID(value.propid) == CEVT_LPWSTR) {
                FUZZ_CHECK(value.val.lpwstr != nullptr);
                volatile size_t length = std::wcslen(value.val.lpwstr);
                (void)length;
            }
            if (TypeFromPropID(value.propid) == CEVT_BLOB && value.val.blob.dwCount) {
                FUZZ_CHECK(value.val.blob.lpb != nullptr);
                volatile BYTE last = value.val.blob.lpb[value.val.blob.dwCount - 1];
                (void)last;
            }
        }
        return TRUE;
    };
    DWORD seen = 0;
    if (!CeWalkDatabase(db, check, &seen)) {
        FUZZ_CHECK(GetLastError() != ERROR_SUCCESS);
        return;
    }
    CheckAllSeen(seen, stored, damageFound);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RemoveDeviceFile(L"fuzz.qlxdb");
    std::wstring path = fuzz::PutDeviceFile(L"fuzz.qlxdb", data, size);
    CEGUID volume{};
    if (!CeMountDBVol(&volume, path.c_str(), OPEN_EXISTING)) return 0;
    {
        StoredRecords stored((platform::DeviceFolder() / "fuzz.qlxdb").string());
        for (CEOID oid : DatabasesOf(volume)) {
            CEOIDINFO info{};
            if (!CeOidGetInfoEx(&volume, oid, &info) || info.wObjType != OBJTYPE_DATABASE) continue;
            const CEDBASEINFO& db = info.infDatabase;
            FUZZ_CHECK(db.wNumSortOrder <= CEDB_MAXSORTORDER);
            const std::optional<DWORD> records = stored.Of(oid);
            std::vector<CEPROPID> orders{0};
            for (WORD s = 0; s < db.wNumSortOrder; ++s) orders.push_back(db.rgSortSpecs[s].propid);
            for (CEPROPID order : orders) {
                CEOID opened = oid;
                HANDLE handle = CeOpenDatabaseEx(&volume, &opened, nullptr, order, 0, nullptr);
                if (handle == INVALID_HANDLE_VALUE) continue;
                const bool damageFound = !records && CheckFindsDamage(handle);
                ReadRecords(handle, records, damageFound);
                WalkRecords(handle, records, damageFound);
                DWORD counted = 0;
                if (CeCountDatabaseRecords(handle, &counted)) CheckAllSeen(counted, records, damageFound);
                CloseHandle(handle);
            }
        }
    }
    // A volume read, not written, is let go whole.
    FUZZ_CHECK(CeUnmountDBVol(&volume));
    fuzz::RemoveDeviceFile(L"fuzz.qlxdb");
    return 0;
}
