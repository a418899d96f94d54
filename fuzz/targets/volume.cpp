// A file given to the program as a database volume (a backup, a moved database): it is mounted,
// and every database in it is opened in each of its orders, read record by record and walked.
#include "support/scratch_device.h"

#include "propdb/volumes.h"

#include <platform/runtime.h>
#include <platform/handle.h>
#include <platform/propdb.h>

#include <sqlite3.h>

#include <cwchar>
#include <vector>

namespace {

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

// Reads every record the handle sees, in its order, each property checked against its type.
void ReadRecords(HANDLE db) {
    LPBYTE buffer = nullptr;
    DWORD bufferSize = 0;
    for (int i = 0; i < 2000; ++i) {
        WORD count = 0;
        CEOID oid = CeReadRecordProps(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &bufferSize);
        if (!oid) break;
        const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
        for (WORD v = 0; v < count; ++v) {
            const CEPROPVAL& value = values[v];
            if (TypeFromPropID(value.propid) == CEVT_LPWSTR) FUZZ_CHECK(value.val.lpwstr != nullptr);
            if (TypeFromPropID(value.propid) == CEVT_BLOB && value.val.blob.dwCount)
                FUZZ_CHECK(value.val.blob.lpb >= buffer && value.val.blob.lpb + value.val.blob.dwCount <= buffer + bufferSize);
        }
        if (!CeSeekDatabase(db, CEDB_SEEK_CURRENT, 1, nullptr)) break;
    }
    if (buffer) LocalFree(buffer);
}

// Walks every record the handle sees, as a load does, each property checked against its type.
void WalkRecords(HANDLE db) {
    auto check = [](CEOID, const CEPROPVAL* values, WORD count, void*) -> BOOL {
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
    CeWalkDatabase(db, check, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RemoveDeviceFile(L"fuzz.qlxdb");
    std::wstring path = fuzz::PutDeviceFile(L"fuzz.qlxdb", data, size);
    CEGUID volume{};
    if (!CeMountDBVol(&volume, path.c_str(), OPEN_EXISTING)) return 0;
    for (CEOID oid : DatabasesOf(volume)) {
        CEOIDINFO info{};
        if (!CeOidGetInfoEx(&volume, oid, &info) || info.wObjType != OBJTYPE_DATABASE) continue;
        const CEDBASEINFO& db = info.infDatabase;
        FUZZ_CHECK(db.wNumSortOrder <= CEDB_MAXSORTORDER);
        std::vector<CEPROPID> orders{0};
        for (WORD s = 0; s < db.wNumSortOrder; ++s) orders.push_back(db.rgSortSpecs[s].propid);
        for (CEPROPID order : orders) {
            CEOID opened = oid;
            HANDLE handle = CeOpenDatabaseEx(&volume, &opened, nullptr, order, 0, nullptr);
            if (handle == INVALID_HANDLE_VALUE) continue;
            ReadRecords(handle);
            WalkRecords(handle);
            CloseHandle(handle);
        }
    }
    FUZZ_CHECK(CeUnmountDBVol(&volume));
    fuzz::RemoveDeviceFile(L"fuzz.qlxdb");
    return 0;
}
