// The finance data as the QIF targets look at it: a fresh location opened on the scratch
// device, and a fingerprint of everything stored and staged, to compare before and after a read
// that must change nothing.
#pragma once

#include "support/scratch_device.h"

#include <data/DataManager.h>
#include <screens/reports/QifEngine.h>

#include <core/store_file.h>

#include <platform/host.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace fuzz {

// Opens the finance data in an empty device folder `name` beside the scratch device's own
// (any earlier folder of that name removed first), with the default currencies and wallet.
inline void OpenFreshLocation(const char* name) {
    UseScratchDevice();
    static const std::filesystem::path base = platform::DeviceFolder().parent_path();
    g_QifEngine.ClearStaging();
    g_DataManager.CloseLocation();
    // The layer lets go of the old folder's files before it is removed.
    platform::SetDeviceFolder(base / "between");
    std::error_code ec;
    std::filesystem::remove_all(base / name, ec);
    platform::SetDeviceFolder(base / name);
    FUZZ_CHECK(g_DataManager.Open());
    g_DataManager.Reload(true, true);
}

// Every record of the object store and the count of every in-memory table the reader touches.
inline std::string Fingerprint() {
    std::string print;
    sqlite3_stmt* st = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(platform::core::ObjectStore(),
                                  "SELECT oid, parent, hex(data) FROM pdb_objects ORDER BY oid", -1, &st,
                                  nullptr) == SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) {
            print += reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            print += c == 2 ? '\n' : ' ';
        }
    sqlite3_finalize(st);
    const DataManager& data = g_DataManager;
    for (int count : {data.accounts.GetCount(false), data.categories.GetCount(), data.transactions.GetCount(),
                      data.importRows.GetCount(), data.allSplits.GetCount(), data.payees.GetCount()})
        print += std::to_string(count) + ' ';
    return print;
}

// The live rows of the import list.
inline int StagedRows() {
    int rows = 0;
    for (int i = 0; i < g_DataManager.importRows.GetCount(); ++i)
        if (g_DataManager.importRows.GetAt(i)->objectId != 0) ++rows;
    return rows;
}

}  // namespace fuzz
