// Backup and restore: copying the finance data, record by record, between the live location
// and another one (a volume file, or the object store) opened as the auxiliary set of
// databases. The same copy moves the data to a new location.
//
// Every record is read with its kind's read routine and written with its kind's fill routine as
// a new record of the database of the same name, so it keeps its properties (stored ids
// included) and gets a new object id. A copy is one bulk write of the platform: the target
// holds all of it or is left as it was.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <foundation/DebugLog.h>

#include <platform/bulk_write.h>
#include <platform/errors.h>
#include <platform/files.h>
#include <platform/queue.h>

#include <algorithm>
#include <string>

namespace {

// The databases a backup holds copies of, in the order they are copied. The version database
// gets the id counter of the copy; the wallet database holds nothing.
constexpr int kCopiedDatabases[] = {
    kAccountDatabase, kCategoryDatabase,  kPayeeDatabase,      kSplitDatabase,        kBalanceAlertDatabase,
    kTransactionDatabase, kBudgetDatabase, kBudgetHeaderDatabase, kRecurrenceDatabase, kCurrencyDatabase,
    kExchangeRateDatabase, kEntityDatabase,
};

bool IsCopied(int index) { return std::find(std::begin(kCopiedDatabases), std::end(kCopiedDatabases), index) != std::end(kCopiedDatabases); }

bool IsObjectStore(const CEGUID& volume) { return CHECK_SYSTEMGUID(&volume); }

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

// Copies every record of database `index` from one set into the other. A record that cannot be
// read is passed over; a write that fails ends the copy (false): the copy is kept whole or not
// at all.
bool CopyDatabase(FinanceDatabase& f, int index, DatabaseSlot* from, DatabaseSlot* to) {
    CeDatabase& source = from[index].database;
    CeDatabase& target = to[index].database;
    bool complete = true;
    for (CEOID oid = source.SeekFirst(); oid && complete; oid = source.SeekNext()) {
        if (!ReadIntoTemplate(f, index, from)) continue;
        if (!target.WriteNewRecord(f.writeTemplates[index])) {
            DebugLog(L"Copying %s: a record cannot be written (error %u)", target.GetName(), GetLastError());
            complete = false;
        }
        // The icons the reads allocated go with each copy.
        f.scratchAccount.FreeIcon();
        f.scratchCategory.FreeIcon();
    }
    return complete;
}

// Closes the auxiliary set and lets go of its volume.
void CloseAuxiliaryVolume(FinanceDatabase& f) {
    for (DatabaseSlot& slot : f.auxiliaryDatabases) {
        slot.database.Close();
        slot.opened = false;
    }
    if (!IsObjectStore(f.auxiliaryVolumeId)) CeUnmountDBVol(&f.auxiliaryVolumeId);
    f.auxiliaryVolumeId = CEGUID{0, 0, 0, 0};
}

}  // namespace

bool FinanceDatabase::OpenAuxiliaryVolume(DWORD locationType, const wchar_t* path, bool existingOnly) {
    CloseAuxiliaryVolume(*this);
    CEGUID volume{0, 0, 0, 0};
    if (locationType != kLocationObjectStore &&
        !CeMountDBVol(&volume, path ? path : L"", existingOnly ? OPEN_EXISTING : OPEN_ALWAYS)) {
        DebugLog(L"The database file \"%s\" cannot be mounted (error %u)", path ? path : L"", GetLastError());
        return false;
    }
    // The live databases cannot stand on both sides of a copy: the target would be emptied
    // before it is read. A volume mounted again under another spelling of its path has the
    // same id.
    if (volume == liveVolumeId) {
        if (!IsObjectStore(volume)) CeUnmountDBVol(&volume);
        DebugLog(L"The location of the live data cannot be a backup");
        return false;
    }
    auxiliaryVolumeId = volume;
    bool complete = true;
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        DatabaseSlot& slot = auxiliaryDatabases[i];
        if (!existingOnly) {
            complete = OpenOrCreate(slot, volume, i, 0) && complete;
            continue;
        }
        // A backup to restore must hold every copied database; the others may be missing.
        slot.opened = slot.database.OpenOnVolume(volume, slot.name.GetText(), 0, 0);
        if (!slot.opened && IsCopied(i)) complete = false;
    }
    if (!complete) {
        DebugLog(L"The databases of \"%s\" cannot be opened", path ? path : L"");
        CloseAuxiliaryVolume(*this);
    }
    return complete;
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

// A volume file that may be replaced by a backup: missing, or a volume other than the live one.
bool MayHoldBackup(const FinanceDatabase& f, const wchar_t* path) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return true;
    CEGUID volume{};
    if (!CeMountDBVol(&volume, path, OPEN_EXISTING)) {
        DebugLog(L"The file \"%s\" is no database file (error %u)", path, GetLastError());
        return false;
    }
    bool live = volume == f.liveVolumeId;
    CeUnmountDBVol(&volume);
    if (live) DebugLog(L"The location of the live data cannot be a backup");
    return !live;
}

}  // namespace

bool FinanceDatabase::BackupToFile(DWORD locationType, const wchar_t* path) {
    BulkWriteScope scope(g_DataManager);
    scope.DropAlertChecks();  // the live data does not change
    // Copies the live data into the open auxiliary set in one bulk write: emptied first unless
    // it is new, then every record, then the counter. All of it or nothing is stored.
    auto copyLive = [this](bool fresh) {
        platform::BulkWrite bulk(auxiliaryVolumeId);
        bool complete = bulk.ok();
        for (int i = 0; i < kFinanceDatabaseCount && complete && !fresh; ++i)
            complete = Renew(auxiliaryDatabases[i], auxiliaryVolumeId, i, 0);
        for (int index : kCopiedDatabases) {
            if (!complete) break;
            complete = CopyDatabase(*this, index, liveDatabases, auxiliaryDatabases);
        }
        if (complete) {
            // The copy carries the counter, so that data moved to a new location goes on with
            // ids that no record there holds.
            DWORD counter = std::max(ReadLastId(), HighestStoredId(liveDatabases));
            complete = RaiseIdCounter(*this, auxiliaryDatabases, counter) && complete;
        }
        return complete && bulk.Commit();
    };
    if (locationType == kLocationObjectStore) {
        if (!OpenAuxiliaryVolume(locationType, L"")) return false;
        bool complete = copyLive(false);
        CloseAuxiliaryVolume(*this);
        return complete;
    }
    // The backup is written into a new file beside the target, which takes the target's name
    // only when it is complete: an interrupted backup leaves the previous one whole.
    if (!path || !MayHoldBackup(*this, path)) return false;
    const std::wstring target = path, fresh = target + L".new";
    DeleteFileW(fresh.c_str());  // what an interrupted backup left
    if (!OpenAuxiliaryVolume(locationType, fresh.c_str())) {
        DeleteFileW(fresh.c_str());
        return false;
    }
    bool complete = copyLive(true);
    CloseAuxiliaryVolume(*this);  // the last mount checkpoints the file: it stands alone
    if (complete) {
        // Journals a crash left beside the old file must not be read with the new one.
        for (const wchar_t* journal : {L"-wal", L"-shm"}) DeleteFileW((target + journal).c_str());
        complete = MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (!complete) DebugLog(L"The backup cannot take the name \"%s\" (error %u)", path, GetLastError());
    }
    if (!complete) DeleteFileW(fresh.c_str());
    return complete;
}

bool FinanceDatabase::RestoreFromFile(DWORD locationType, const wchar_t* path) {
    if (locationType == kLocationObjectStore) path = L"";
    if (!OpenAuxiliaryVolume(locationType, path, true)) return false;
    DataManager& manager = g_DataManager;
    // The live data is replaced in one bulk write: wholly, or not at all.
    bool complete = false;
    {
        platform::BulkWrite bulk(liveVolumeId);
        BulkWriteScope scope(manager, bulk);
        scope.DropAlertChecks();  // the tables still show the data that goes
        complete = bulk.ok();
        for (int index : kCopiedDatabases) {
            if (!complete) break;
            complete = Renew(liveDatabases[index], liveVolumeId, index, FinanceSchema(index).SortProperty());
        }
        for (int index : kCopiedDatabases) {
            if (!complete) break;
            complete = CopyDatabase(*this, index, auxiliaryDatabases, liveDatabases);
        }
        complete = complete && RaiseIdCounter(*this, liveDatabases, HighestStoredId(liveDatabases)) && bulk.Commit();
        if (complete) scope.Commit();
    }
    CloseAuxiliaryVolume(*this);
    if (!complete) {
        // The databases made anew during the restore went with it: the slots open the old ones.
        for (int index : kCopiedDatabases) {
            liveDatabases[index].database.Close();
            OpenOrCreate(liveDatabases[index], liveVolumeId, index, FinanceSchema(index).SortProperty());
        }
        DebugLog(L"The restore from \"%s\" did not complete; the data is as it was", path);
        return false;
    }
    // The standing notifications belong to the data that went; the next start checks the
    // alerts of the restored data.
    manager.RemoveBalanceAlertNotifications();
    manager.RemoveBudgetAlertNotifications();
    PostQuitMessage(0);
    return true;
}
