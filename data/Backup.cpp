// Backup and restore: copying the finance data between the live location and another one (a
// volume file, or the object store) opened as the auxiliary set of databases. The same copy
// moves the data to a new location.
//
// Between two volume files the copy is of the file's pages, which costs what copying the file
// does. With the object store on one side it goes record by record: each record is read with its
// kind's read routine and written with its kind's fill routine as a new record of the database
// of the same name, so it keeps its properties (stored ids included) and gets a new object id.
// Either way a copy is whole or not there. A backup is written into a new file that takes the
// target's name only once it is on disk and opens again with every record; a restore replaces
// the live data in one step.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <foundation/DebugLog.h>

#include <platform/bulk_write.h>
#include <platform/errors.h>
#include <platform/files.h>
#include <platform/queue.h>
#include <platform/volume_copy.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

bool IsUserData(int index) {
    return std::find(std::begin(kUserDataDatabases), std::end(kUserDataDatabases), index) != std::end(kUserDataDatabases);
}

bool IsObjectStore(const CEGUID& volume) { return CHECK_SYSTEMGUID(&volume); }

// False with `error` as the last error: a failed step's reason outlives the clean-up after it.
bool Failed(DWORD error) {
    SetLastError(error ? error : ERROR_CAN_NOT_COMPLETE);
    return false;
}

using RecordCounts = FinanceDatabase::RecordCounts;

// Reads the current record of database `index` of `from` with its kind's read routine and fills
// the write template of that index from it. False when the record cannot be read.
bool ReadIntoTemplate(FinanceDatabase& f, int index, DatabaseSlot* from) {
    auto readCurrent = [&] { return from[index].database.ReadRecord(f.readRecords[index], 0, nullptr); };
    const CeRecord& read = f.readRecords[index];
    switch (index) {
        case kAccountDatabase:
            if (!f.ReadAccount(f.scratchAccount, from)) return false;
            f.PutAccountProperties(f.scratchAccount);
            return true;
        case kCategoryDatabase:
            if (!f.ReadCategory(f.scratchCategory, from)) return false;
            f.PutCategoryProperties(f.scratchCategory);
            return true;
        case kPayeeDatabase:
            if (!f.ReadPayee(f.scratchPayee, from)) return false;
            f.PutPayeeProperties(f.scratchPayee);
            return true;
        case kSplitDatabase: {
            if (!readCurrent()) return false;
            SplitRecord row;
            f.GetSplitProperties(row, read);
            f.PutSplitProperties(row);
            return true;
        }
        case kBalanceAlertDatabase: {
            if (!readCurrent()) return false;
            BalanceAlertRecord alert;
            f.ReadBalanceAlertProperties(alert);
            f.FillBalanceAlertProperties(alert);
            return true;
        }
        case kTransactionDatabase:
            if (!f.ReadTransaction(f.scratchTransactions[0], from)) return false;
            f.PutTransactionProperties(f.scratchTransactions[0]);
            return true;
        case kBudgetDatabase:
            if (!readCurrent()) return false;
            f.scratchBudgetRow.Reset();
            f.ReadBudgetRowProperties(f.scratchBudgetRow);
            f.FillBudgetRowProperties(f.scratchBudgetRow);
            return true;
        case kBudgetHeaderDatabase:
            if (!readCurrent()) return false;
            f.scratchBudgetHeader.Reset();
            f.ReadBudgetHeaderProperties(f.scratchBudgetHeader);
            f.FillBudgetHeaderProperties(f.scratchBudgetHeader);
            return true;
        case kRecurrenceDatabase:
            if (!readCurrent()) return false;
            f.scratchRecurrence.Reset();
            f.GetRecurrenceProperties(f.scratchRecurrence);
            f.PutRecurrenceProperties(f.scratchRecurrence);
            return true;
        case kCurrencyDatabase:
            if (!readCurrent()) return false;
            f.scratchCurrency.Reset();
            f.GetCurrencyProperties(f.scratchCurrency, read);
            f.PutCurrencyProperties(f.scratchCurrency);
            return true;
        case kExchangeRateDatabase:
            if (!readCurrent()) return false;
            f.scratchExchangeRate.Reset();
            f.GetExchangeRateProperties(f.scratchExchangeRate, read);
            f.PutExchangeRateProperties(f.scratchExchangeRate);
            return true;
        case kEntityDatabase: {
            if (!readCurrent()) return false;
            WalletRecord wallet;
            f.GetWalletProperties(wallet, read);
            f.PutWalletProperties(wallet);
            return true;
        }
    }
    return false;
}

// What a copy of one database did: the records written, and whether every record of the
// source was read.
struct DatabaseCopy {
    DWORD written = 0;
    bool readWhole = true;
};

// Copies every record of database `index` from one set into the other. A record that cannot be
// read is passed over (readWhole false); a write that fails ends the copy (false, the last error
// its reason): the caller keeps the copy whole or not at all.
bool CopyDatabase(FinanceDatabase& f, int index, DatabaseSlot* from, DatabaseSlot* to, DatabaseCopy& copy) {
    CeDatabase& source = from[index].database;
    CeDatabase& target = to[index].database;
    copy = {};
    for (CEOID oid = source.SeekFirst(); oid; oid = source.SeekNext()) {
        bool read = ReadIntoTemplate(f, index, from);
        bool written = read && target.WriteNewRecord(f.writeTemplates[index]);
        const DWORD error = GetLastError();
        // The icons the reads allocated go with each copy.
        f.scratchAccount.FreeIcon();
        f.scratchCategory.FreeIcon();
        if (!read) {
            copy.readWhole = false;
            continue;
        }
        if (!written) {
            DebugLog(L"Copying %s: a record cannot be written (error %u)", target.GetName(), error);
            return Failed(error);
        }
        ++copy.written;
    }
    // The seeks end past the last record; another end is a file that could not be read on.
    if (GetLastError() != ERROR_SEEK) copy.readWhole = false;
    if (!copy.readWhole) DebugLog(L"Copying %s: records that cannot be read were passed over", source.GetName());
    return true;
}

// Closes the auxiliary set and unmounts its volume; false, the last error set, when the volume
// could not be written back whole on unmounting (its file then lacks what its log holds).
bool CloseAuxiliaryVolume(FinanceDatabase& f) {
    for (DatabaseSlot& slot : f.auxiliaryDatabases) {
        slot.database.Close();
        slot.opened = false;
    }
    const bool unmounted = IsObjectStore(f.auxiliaryVolumeId) || CeUnmountDBVol(&f.auxiliaryVolumeId);
    if (!unmounted) DebugLog(L"The backup volume cannot be written back (error %u)", GetLastError());
    f.auxiliaryVolumeId = CEGUID{0, 0, 0, 0};
    return unmounted;
}

// Closes the auxiliary set after a step that failed, keeping that step's error.
bool CloseAfterFailure(FinanceDatabase& f) {
    const DWORD error = GetLastError();
    CloseAuxiliaryVolume(f);
    return Failed(error);
}

}  // namespace

bool FinanceDatabase::OpenAuxiliaryVolume(DWORD locationType, const wchar_t* path, bool existingOnly) {
    CloseAuxiliaryVolume(*this);
    CEGUID volume{0, 0, 0, 0};
    if (locationType != kLocationObjectStore &&
        !CeMountDBVol(&volume, path ? path : L"", existingOnly ? OPEN_EXISTING : OPEN_ALWAYS)) {
        const DWORD error = GetLastError();
        DebugLog(L"The database file \"%s\" cannot be mounted (error %u)", path ? path : L"", error);
        return Failed(error);
    }
    // The live databases cannot stand on both sides of a copy: the target would be emptied
    // before it is read. A volume mounted again under another spelling of its path has the
    // same id.
    if (volume == liveVolumeId) {
        if (!IsObjectStore(volume)) CeUnmountDBVol(&volume);
        DebugLog(L"The location of the live data cannot be a backup");
        return Failed(ERROR_SHARING_VIOLATION);
    }
    auxiliaryVolumeId = volume;
    bool complete = true;
    for (int i = 0; i < kFinanceDatabaseCount && complete; ++i) {
        DatabaseSlot& slot = auxiliaryDatabases[i];
        if (!existingOnly) {
            complete = OpenOrCreate(slot, volume, i, 0);
            continue;
        }
        // A backup to restore must hold every database of the user's data; the others may be
        // missing.
        slot.opened = slot.database.OpenOnVolume(volume, slot.name.GetText(), 0, 0);
        if (!slot.opened && IsUserData(i)) {
            complete = false;
            if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_BAD_FORMAT);
        }
    }
    if (!complete) {
        DebugLog(L"The databases of \"%s\" cannot be opened (error %u)", path ? path : L"", GetLastError());
        return CloseAfterFailure(*this);
    }
    return true;
}

bool FinanceDatabase::Renew(DatabaseSlot& slot, const CEGUID& volume, int index, CEPROPID sortProperty) {
    // A database is emptied by deleting it and making it anew: one step for the location,
    // where deleting its records takes one step each. Where it cannot be deleted its records
    // go one by one.
    DeleteOrEmpty(slot, volume);
    if (OpenOrCreate(slot, volume, index, sortProperty) && !slot.database.SeekFirst()) return true;
    BulkWriteScope::NoteRefusedWrite(GetLastError());
    DebugLog(L"Database %s cannot be emptied (error %u)", slot.name.GetText(), GetLastError());
    return false;
}

namespace {

// A volume file that may be replaced by a backup: missing, a volume other than the live one, or
// a damaged one (the live one, mounted, would not be opened again). False with the reason
// (ERROR_BAD_FORMAT for a file that is not ours, ERROR_SHARING_VIOLATION ...) otherwise.
bool MayHoldBackup(const FinanceDatabase& f, const wchar_t* path) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return true;
    CEGUID volume{};
    if (!CeMountDBVol(&volume, path, OPEN_EXISTING)) {
        if (GetLastError() == ERROR_FILE_CORRUPT) return true;
        DebugLog(L"The file \"%s\" is no database file (error %u)", path, GetLastError());
        return false;
    }
    bool live = volume == f.liveVolumeId;
    CeUnmountDBVol(&volume);
    if (!live) return true;
    DebugLog(L"The location of the live data cannot be a backup");
    return Failed(ERROR_SHARING_VIOLATION);
}

// The name a backup into `target` is written under until it is whole: the first of
// "<target>.new", "<target>.new2" ... that is free once what an interrupted backup left there is
// deleted. A file in use under such a name (the live data's, whatever its name) is not deleted,
// and its name is passed by. False with the reason when a name cannot be cleared otherwise, or
// none is free (ERROR_SHARING_VIOLATION).
constexpr int kWorkingNames = 9;
bool ClearWorkingName(const std::wstring& target, std::wstring& working) {
    for (int n = 1; n <= kWorkingNames; ++n) {
        working = target + L".new" + (n > 1 ? std::to_wstring(n) : std::wstring());
        const DWORD error = FinanceDatabase::DeleteVolumeFile(working);
        if (error == 0) return true;
        if (error != ERROR_SHARING_VIOLATION) return Failed(error);
        DebugLog(L"The backup cannot be written under \"%s\": a file of that name is in use", working.c_str());
    }
    return Failed(ERROR_SHARING_VIOLATION);
}

// The records of each database of the user's data in the live location; false when they cannot
// be counted (a damaged file).
bool CountLive(FinanceDatabase& f, RecordCounts& counts) {
    for (int index : kUserDataDatabases)
        if (!f.liveDatabases[index].database.CountRecords(counts[index])) return false;
    return true;
}

// Whether the volume file opens, holds the user's databases with the records expected, and
// unmounts with nothing left in its log. False with the reason otherwise.
bool HoldsCopy(FinanceDatabase& f, const wchar_t* file, const RecordCounts& expected) {
    if (!f.OpenAuxiliaryVolume(kLocationVolumeFile, file, true)) return false;
    for (int index : kUserDataDatabases) {
        DWORD count = 0;
        if (!f.auxiliaryDatabases[index].database.CountRecords(count)) return CloseAfterFailure(f);
        if (count != expected[index]) {
            DebugLog(L"The copy of %s holds %u records of %u", f.auxiliaryDatabases[index].name.GetText(), count,
                     expected[index]);
            CloseAuxiliaryVolume(f);
            return Failed(ERROR_CAN_NOT_COMPLETE);
        }
    }
    return CloseAuxiliaryVolume(f);
}

}  // namespace

bool FinanceDatabase::CopyLiveByRecords(bool fresh, RecordCounts& written) {
    // The scope joins the copy's bulk write: the live data is only read, and takes no write step
    // (one on a store another program writes to would wait for it).
    platform::BulkWrite bulk(auxiliaryVolumeId);
    BulkWriteScope scope(g_DataManager, bulk);
    scope.DropAlertChecks();  // the live data does not change
    if (!bulk.ok()) return false;
    for (int i = 0; i < kFinanceDatabaseCount && !fresh; ++i)
        if (!Renew(auxiliaryDatabases[i], auxiliaryVolumeId, i, 0)) return false;
    for (int index : kUserDataDatabases) {
        DatabaseCopy copy;
        if (!CopyDatabase(*this, index, liveDatabases, auxiliaryDatabases, copy)) return false;
        written[index] = copy.written;
    }
    // The copy carries the counter, so that data moved to a new location goes on with ids
    // that no record there holds.
    const DWORD counter = std::max(ReadLastId(), HighestStoredId(liveDatabases));
    return RaiseIdCounter(*this, auxiliaryDatabases, counter) && bulk.Commit();
}

bool FinanceDatabase::WriteBackupFile(const wchar_t* file) {
    // A damaged file copied page by page would carry the damage over.
    AwaitFileCheck();
    RecordCounts expected{};
    const bool byPages = !IsObjectStore(liveVolumeId) && !unreadAtLoad.Any() && CountLive(*this, expected);
    if (byPages) {
        if (!platform::CopyVolume(liveVolumeId, file)) return false;
    } else {
        if (!OpenAuxiliaryVolume(kLocationVolumeFile, file)) return false;
        if (!CopyLiveByRecords(true, expected)) return CloseAfterFailure(*this);
        if (!CloseAuxiliaryVolume(*this)) return false;
    }
    return HoldsCopy(*this, file, expected);
}

bool FinanceDatabase::BackupToFile(DWORD locationType, const wchar_t* path) {
    if (locationType == kLocationObjectStore) {
        if (!OpenAuxiliaryVolume(locationType, L"")) return false;
        RecordCounts written{};
        if (!CopyLiveByRecords(false, written)) return CloseAfterFailure(*this);
        return CloseAuxiliaryVolume(*this);
    }
    // The backup is written into a new file beside the target, which takes the target's name
    // only when it is whole: an interrupted backup leaves the previous one whole.
    if (!path) return Failed(ERROR_INVALID_PARAMETER);
    // A file of such a name would be taken for the log of the data file beside it, and deleted
    // when that one is opened.
    if (IsCompanionFileName(path)) return Failed(ERROR_INVALID_NAME);
    if (!MayHoldBackup(*this, path)) return false;
    const std::wstring target = path;
    std::wstring fresh;
    if (!ClearWorkingName(target, fresh)) return false;
    bool complete = WriteBackupFile(fresh.c_str());
    // Journals a crash left beside the old file must not be read with the new one; one that
    // cannot be deleted (a file in use under that name) keeps the backup from taking the name.
    for (const wchar_t* journal : {L"-wal", L"-shm"}) {
        const std::wstring name = target + journal;
        if (complete && !DeleteFileW(name.c_str()) && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DebugLog(L"The backup cannot take the name \"%s\": \"%s\" is in use", path, name.c_str());
            complete = Failed(ERROR_SHARING_VIOLATION);
        }
    }
    if (complete) {
        // Moved but not made sure of on disk, the backup stands whole all the same.
        complete = MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
                   GetFileAttributesW(fresh.c_str()) == INVALID_FILE_ATTRIBUTES;
        if (!complete) DebugLog(L"The backup cannot take the name \"%s\" (error %u)", path, GetLastError());
    }
    if (complete) return true;
    const DWORD error = GetLastError();
    DeleteVolumeFile(fresh);
    return Failed(error);
}

namespace {

// The id counter the version database of the set holds; 0 when it holds none.
DWORD CounterOf(FinanceDatabase& f, DatabaseSlot* set) {
    CeDatabase& version = set[kVersionDatabase].database;
    DWORD last = 0;
    if (version.IsOpen() && version.SeekFirst() && version.ReadRecord(f.readRecords[kVersionDatabase], 0, nullptr))
        f.readRecords[kVersionDatabase].GetInt32(VersionProperty::LastId, &last);
    return last;
}

}  // namespace

bool FinanceDatabase::RestoreByRecords() {
    platform::BulkWrite bulk(liveVolumeId);
    BulkWriteScope scope(g_DataManager, bulk);
    scope.DropAlertChecks();  // the tables still show the data that goes
    if (!bulk.ok()) return false;
    for (int index : kUserDataDatabases)
        if (!Renew(liveDatabases[index], liveVolumeId, index, FinanceSchema(index).SortProperty())) return false;
    for (int index : kUserDataDatabases) {
        DatabaseCopy copy;
        if (!CopyDatabase(*this, index, auxiliaryDatabases, liveDatabases, copy)) return false;
        // A backup that cannot be read whole would replace the data by a part of it.
        if (!copy.readWhole) return Failed(ERROR_FILE_CORRUPT);
    }
    if (!RaiseIdCounter(*this, liveDatabases, HighestStoredId(liveDatabases)) || !bulk.Commit()) return false;
    scope.Commit();  // the restored data's side effects, once it is stored
    return true;
}

bool FinanceDatabase::RestoreByPages() {
    // A backup with damaged records would replace the data by what is left of it: each of its
    // records must read.
    CeRecord read;
    for (int index : kUserDataDatabases)
        if (!auxiliaryDatabases[index].database.WalkAsAdded(read, [](CeRecord&) { return true; })) return false;
    // The counter goes on from the higher of the live one and the backup's; a backup that
    // carries none is searched for the ids it holds.
    const DWORD carried = CounterOf(*this, auxiliaryDatabases);
    DWORD counter = std::max(ReadLastId(), carried);
    if (carried == 0) counter = std::max(counter, HighestStoredId(auxiliaryDatabases));
    for (DatabaseSlot& slot : liveDatabases) slot.database.Close();
    const bool replaced = platform::ReplaceVolume(liveVolumeId, auxiliaryVolumeId) != FALSE;
    const DWORD error = GetLastError();
    for (int i = 0; i < kFinanceDatabaseCount; ++i)
        OpenOrCreate(liveDatabases[i], liveVolumeId, i, FinanceSchema(i).SortProperty());
    if (!replaced) return Failed(error);
    // The restored data is whole without it: the backup's own counter is past its ids.
    if (!RaiseIdCounter(*this, liveDatabases, counter)) DebugLog(L"The restored id counter stays the backup's");
    return true;
}

bool FinanceDatabase::RestoreFromFile(DWORD locationType, const wchar_t* path) {
    AwaitFileCheck();  // the live file may be replaced
    if (locationType == kLocationObjectStore) path = L"";
    if (!OpenAuxiliaryVolume(locationType, path, true)) return false;
    bool complete = false;
    if (!IsObjectStore(liveVolumeId) && !IsObjectStore(auxiliaryVolumeId)) {
        complete = RestoreByPages();
        // Pages of another size, or a live volume that this process holds open elsewhere, go
        // record by record.
        if (!complete && (GetLastError() == ERROR_NOT_SUPPORTED || GetLastError() == ERROR_SHARING_VIOLATION))
            complete = RestoreByRecords();
    } else {
        complete = RestoreByRecords();
    }
    const DWORD error = GetLastError();
    CloseAuxiliaryVolume(*this);
    if (!complete) {
        // The databases made anew during the restore went with it: the slots open the old ones.
        for (int index : kUserDataDatabases) {
            liveDatabases[index].database.Close();
            OpenOrCreate(liveDatabases[index], liveVolumeId, index, FinanceSchema(index).SortProperty());
        }
        DebugLog(L"The restore from \"%s\" did not complete (error %u); the data is as it was", path, error);
        return Failed(error);
    }
    // The standing notifications belong to the data that went; the next start checks the
    // alerts of the restored data.
    DataManager& manager = g_DataManager;
    manager.RemoveBalanceAlertNotifications();
    manager.RemoveBudgetAlertNotifications();
    PostQuitMessage(0);
    return true;
}
