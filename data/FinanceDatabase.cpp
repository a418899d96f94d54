// The finance database's location and lifecycle, its id counter and change marker, and the
// record helpers the storage routines of every kind share.
#include <data/FinanceDatabase.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/WorkBeside.h>

#include <foundation/CeRegKey.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>
#include <platform/files.h>
#include <platform/handle.h>
#include <platform/registry.h>
#include <platform/textcase.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

constexpr CEGUID kObjectStore = {0, 0, 0, 0};

// What the storage puts beside a volume file: its log, the log's index, and a journal.
constexpr const wchar_t* kCompanionSuffixes[] = {L"-wal", L"-shm", L"-journal"};

bool IsObjectStore(const CEGUID& volume) { return CHECK_SYSTEMGUID(&volume); }

// Whether a database of that name exists on the volume: a name of 1 to 31 characters that
// opens there, or whose open fails for another reason than a missing database.
bool ExistsOn(const CEGUID& volume, const wchar_t* name) {
    size_t length = name ? std::wcslen(name) : 0;
    if (length == 0 || length >= CEDB_MAXDBASENAMELEN) return false;
    CEOID oid = 0;
    HANDLE handle = IsObjectStore(volume) ? CeOpenDatabase(&oid, name, 0, 0, nullptr)
                                          : CeOpenDatabaseEx(&volume, &oid, name, 0, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
    }
    return GetLastError() != ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool DatabaseExists(const wchar_t* name) { return ExistsOn(kObjectStore, name); }

bool DatabaseExistsOnVolume(CEGUID volume, const wchar_t* name) { return ExistsOn(volume, name); }

FinanceDatabase::FinanceDatabase() {
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        const FinanceDatabaseSchema& schema = FinanceSchema(i);
        liveDatabases[i].name = schema.name;
        auxiliaryDatabases[i].name = schema.name;
        if (schema.propertyCount) writeTemplates[i].DefineProperties(schema.propertyIds, schema.propertyCount);
    }
}

// The slots of the other sets close with their members.
FinanceDatabase::~FinanceDatabase() { CloseLocation(); }

void FinanceDatabase::StartFileCheck() {
    liveFileUnchecked_ = false;
    fileCheckApart_ = DatabaseOf(kVersionDatabase).OpenApart();
    if (!fileCheckApart_) return;
    auto check = [this] {
        fileCheckDamaged_ = !CeCheckVolumeApart(fileCheckApart_) && GetLastError() == ERROR_FILE_CORRUPT;
    };
    fileCheck_ = StartBeside(check);
}

void FinanceDatabase::AwaitFileCheck() {
    if (!fileCheckApart_) return;
    if (fileCheck_.joinable()) fileCheck_.join();
    CloseHandle(fileCheckApart_);
    fileCheckApart_ = nullptr;
    liveFileDamaged_ = fileCheckDamaged_;
    if (!liveFileDamaged_) return;
    unreadAtLoad.fileDamaged = true;
    DebugLog(L"The check of \"%s\" finds the file damaged", liveVolumePath.GetText());
}

bool FinanceDatabase::OpenOrCreate(DatabaseSlot& slot, const CEGUID& volume, int index, CEPROPID sortProperty) {
    const FinanceDatabaseSchema& schema = FinanceSchema(index);
    slot.opened = false;
    if (!slot.database.OpenOnVolume(volume, slot.name.GetText(), sortProperty, 0)) {
        // Only a missing database is made: one that is there but does not open (a damaged file)
        // is left as it is, and the open's error stands.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        if (!slot.database.CreateOnVolume(volume, slot.name.GetText(), 0, schema.sortOrderCount, schema.sortOrders))
            return false;
        if (!slot.database.OpenOnVolume(volume, slot.name.GetText(), sortProperty, 0)) return false;
    }
    slot.opened = true;
    return true;
}

namespace {

// Whether a settings read's result is one the settings give: the value read, missing (its key
// or itself), or of a size the program does not keep. Anything else is the device's store
// failing the read, and says nothing of what the setting holds.
bool SettingAnswered(LONG read) {
    return read == ERROR_SUCCESS || read == ERROR_FILE_NOT_FOUND || read == ERROR_MORE_DATA;
}

}  // namespace

DWORD FinanceDatabase::ReadLocation(CeString& path) {
    path = CeString();
    DWORD location = kLocationObjectStore;
    const LONG type = CeRegQueryDwordAt(HKEY_CURRENT_USER, kSettingsKey, L"LocType", &location);
    if (!SettingAnswered(type)) {
        SetLastError(static_cast<DWORD>(type));
        return 0;
    }
    if (type != ERROR_SUCCESS || location != kLocationVolumeFile) return kLocationObjectStore;
    wchar_t file[kLongestDataFilePath + 1] = {};
    const LONG named = CeRegQueryStringAt(HKEY_CURRENT_USER, kSettingsKey, L"DB File", file, kLongestDataFilePath + 1);
    if (!SettingAnswered(named)) {
        SetLastError(static_cast<DWORD>(named));
        return 0;
    }
    if (named == ERROR_SUCCESS) path = file;
    return kLocationVolumeFile;
}

bool FinanceDatabase::IsEmptyFile(const wchar_t* path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.nFileSizeLow == 0 && found.nFileSizeHigh == 0;
}

bool FinanceDatabase::VolumeFileFoundEmpty(CeString& path) {
    return ReadLocation(path) == kLocationVolumeFile && IsEmptyFile(path.GetText());
}

bool FinanceDatabase::Open() {
    accounts.BuildTypeNameMaps();
    wallets.LoadAllWalletsName();
    accounts.LoadAllAccountsName();

    CeString path;
    const DWORD location = ReadLocation(path);
    const DWORD unread = location ? 0 : GetLastError();

    // A location opened before (the reset command opens again) is let go first, so that its
    // volume is mounted once.
    CloseLocation();
    openError = unread;
    openLocation = location;
    openPath = path;
    if (unread) {
        // A setting that cannot be read is no setting that is absent: the data is not looked
        // for anywhere, the internal database least, which would be made anew there.
        DebugLog(L"Open: the data's location cannot be read from the settings (error %u)", unread);
        return false;
    }
    CEGUID volume = kObjectStore;
    if (location == kLocationVolumeFile) {
        // A volume file is never left empty once it is made: one found so has lost what it held,
        // and is made anew.
        liveFileFoundEmpty_ = IsEmptyFile(path.GetText());
        if (!CeMountDBVol(&volume, path.GetText(), OPEN_EXISTING)) {
            openError = GetLastError();
            DebugLog(L"Open: the database file \"%s\" cannot be mounted (error %u)", path.GetText(), openError);
            return false;
        }
        liveVolumePath = path;
        liveFileUnchecked_ = true;
    }
    liveVolumeId = volume;
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        if (OpenOrCreate(liveDatabases[i], liveVolumeId, i, FinanceSchema(i).SortProperty())) continue;
        // The first failure says why: what fails after it may be its consequence.
        if (!openError) openError = GetLastError();
        DebugLog(L"Open: database %s cannot be opened (error %u)", liveDatabases[i].name.GetText(), GetLastError());
    }
    const bool opened = liveDatabases[kEntityDatabase].opened && liveDatabases[kVersionDatabase].opened;
    if (opened) openError = 0;
    return opened;
}

bool FinanceDatabase::PrepareVolumeFile(const wchar_t* path, bool& newFile) {
    newFile = false;
    if (const DWORD refused = RefusedLocationPath(path)) {
        SetLastError(refused);
        return false;
    }
    if (CeIsDBVol(path)) return true;
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    newFile = true;
    CEGUID volume;
    if (CeMountDBVol(&volume, path, CREATE_NEW) && CeUnmountDBVol(&volume)) return true;
    // What a make cut short left (on a full device) is no data file: the place stays as it was.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS) DeleteVolumeFile(path);
    SetLastError(error);
    return false;
}

DWORD FinanceDatabase::RefusedLocationPath(const wchar_t* path) {
    if (std::wcslen(path) > kLongestDataFilePath) return ERROR_FILENAME_EXCED_RANGE;
    // A companion's name is taken for another file's log, and deleted with it.
    return IsCompanionFileName(path) ? ERROR_INVALID_NAME : 0;
}

bool FinanceDatabase::IsCompanionFileName(const wchar_t* path) {
    const size_t length = std::wcslen(path);
    for (const wchar_t* suffix : kCompanionSuffixes) {
        const size_t size = std::wcslen(suffix);
        if (length > size && _wcsicmp(path + length - size, suffix) == 0) return true;
    }
    return false;
}

DWORD FinanceDatabase::DeleteVolumeFile(const std::wstring& file) {
    DWORD error = 0;
    auto remove = [&error](const std::wstring& name) {
        if (!DeleteFileW(name.c_str()) && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
            error = GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED;
    };
    remove(file);
    // A file that stays keeps what its log holds: another program may still be writing it.
    if (error) return error;
    for (const wchar_t* suffix : kCompanionSuffixes) remove(file + suffix);
    return error;
}

void FinanceDatabase::CloseLocation() {
    AwaitFileCheck();
    for (DatabaseSlot& slot : liveDatabases) {
        slot.database.Close();
        slot.opened = false;
    }
    if (!IsObjectStore(liveVolumeId)) CeUnmountDBVol(&liveVolumeId);
    liveVolumeId = kObjectStore;
    liveVolumePath = CeString();
    unreadAtLoad = {};
    liveFileUnchecked_ = liveFileDamaged_ = liveFileFoundEmpty_ = false;
    idsHeld_ = countHeld_ = false;
    transactions.Clear();
    importRows.Clear();
    accounts.Clear();
    categories.Clear();
    payees.Clear();
    allSplits.Clear();
    editSplits.Clear();
    balanceAlerts.Clear();
    budgetRows.Clear();
    budgetHeaders.Clear();
    recurrences.Clear();
    currencies.Clear();
    exchangeRates.Clear();
    wallets.Clear();
}

bool FinanceDatabase::DeleteAllRecords(CeDatabase& database) {
    // The ids are taken first: each deletion then names its record, and the walk cannot go on
    // for ever on a volume that refuses to delete.
    std::vector<CEOID> records;
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) records.push_back(oid);
    for (CEOID oid : records) {
        if (!database.DeleteRecord(oid)) {
            BulkWriteScope::NoteRefusedWrite(GetLastError());
            DebugLog(L"Deleting the records of %s stopped: record %u cannot be deleted (error %u)",
                     database.GetName(), oid, GetLastError());
            return false;
        }
    }
    return true;
}

void FinanceDatabase::DeleteOrEmpty(DatabaseSlot& slot, const CEGUID& volume) {
    if (slot.name.IsEmpty()) return;
    bool inObjectStore = IsObjectStore(volume);
    auto openByName = [&] {
        return inObjectStore ? slot.database.Open(slot.name.GetText(), 0, 0, nullptr)
                             : slot.database.OpenOnVolume(volume, slot.name.GetText(), 0, 0);
    };
    if (slot.opened || (ExistsOn(volume, slot.name.GetText()) && openByName())) slot.database.DeleteDatabase();
    slot.opened = false;
    // A deletion the platform refused leaves the database: its records go one by one.
    if (ExistsOn(volume, slot.name.GetText()) && openByName()) DeleteAllRecords(slot.database);
}

bool FinanceDatabase::EmptyAllDatabases() {
    g_DataManager.RemoveBalanceAlertNotifications();
    g_DataManager.RemoveBudgetAlertNotifications();
    for (DatabaseSlot& slot : liveDatabases) DeleteOrEmpty(slot, liveVolumeId);
    return false;
}

bool FinanceDatabase::RenewAllDatabases(const std::function<bool()>& fill, DWORD* error) {
    DataManager& manager = g_DataManager;
    const bool renewed = BulkWriteScope::Store(manager, [&] {
        manager.RemoveBalanceAlertNotifications();
        manager.RemoveBudgetAlertNotifications();
        for (int i = 0; i < kFinanceDatabaseCount; ++i)
            if (!Renew(liveDatabases[i], liveVolumeId, i, FinanceSchema(i).SortProperty())) return false;
        return fill();
    }, error);
    if (!renewed) {
        // The databases made anew went with the run: the slots open the old ones.
        for (int i = 0; i < kFinanceDatabaseCount; ++i) {
            liveDatabases[i].database.Close();
            OpenOrCreate(liveDatabases[i], liveVolumeId, i, FinanceSchema(i).SortProperty());
        }
    }
    manager.Reload(true, true);
    return renewed;
}

bool FinanceDatabase::EmptyForVersion1Import(bool keepCurrenciesAndWallets) {
    g_DataManager.RemoveBalanceAlertNotifications();
    g_DataManager.RemoveBudgetAlertNotifications();
    for (int i = 0; i < kFinanceDatabaseCount; ++i) {
        if (keepCurrenciesAndWallets && (i == kCurrencyDatabase || i == kEntityDatabase)) continue;
        DatabaseSlot& slot = liveDatabases[i];
        if (!ExistsOn(liveVolumeId, slot.name.GetText())) continue;
        // Reopened on its own sort order, so that the slot serves value seeks afterwards.
        if (OpenOrCreate(slot, liveVolumeId, i, FinanceSchema(i).SortProperty())) DeleteAllRecords(slot.database);
    }
    return false;
}

bool FinanceDatabase::EmptyForVersion20Import() {
    g_DataManager.RemoveBalanceAlertNotifications();
    g_DataManager.RemoveBudgetAlertNotifications();
    for (int i : {kAccountDatabase, kTransactionDatabase, kBalanceAlertDatabase, kBudgetDatabase}) {
        DatabaseSlot& slot = liveDatabases[i];
        if (ExistsOn(liveVolumeId, slot.name.GetText())) DeleteAllRecords(slot.database);
    }
    return false;
}

bool FinanceDatabase::DeleteVersion1Databases() {
    for (DatabaseSlot& slot : version1Databases) DeleteOrEmpty(slot, kObjectStore);
    return false;
}

bool FinanceDatabase::DeleteVersion20Databases() {
    for (DatabaseSlot& slot : version20Databases) DeleteOrEmpty(slot, kObjectStore);
    return false;
}

// ---- Id counter and change marker ----

DWORD FinanceDatabase::NextId() {
    // In a hold the counter, once read, is counted here (the last id draws nothing, as a
    // counter that would wrap to 0 does).
    if (countHeld_) return heldLastId_ == 0xFFFFFFFF ? 0 : ++heldLastId_;
    CeDatabase& database = DatabaseOf(kVersionDatabase);
    if (!database.SeekFirst()) {
        CeRecord& counter = writeTemplates[kVersionDatabase];
        counter.SetInt32(VersionProperty::VersionNumber, 0x1000);
        counter.SetInt32(VersionProperty::LastId, 1);
        if (!database.WriteNewRecord(counter)) {
            BulkWriteScope::NoteRefusedWrite(GetLastError());
            DebugLog(L"NextId: the id counter cannot be created (error %u)", GetLastError());
            return 0;
        }
        return 1;
    }
    database.SeekRelative(0);
    CeRecord& read = readRecords[kVersionDatabase];
    DWORD last = 0;
    if (!database.ReadRecord(read, 0, nullptr) || !read.GetInt32(VersionProperty::LastId, &last)) return 0;
    if (idsHeld_ && last != 0xFFFFFFFF) {
        countHeld_ = true;
        return heldLastId_ = last + 1;
    }
    read.SetInt32(VersionProperty::LastId, last + 1);
    // An id that is not stored would be handed out again: a failed rewrite draws nothing.
    if (!database.UpdateRecord(read)) {
        BulkWriteScope::NoteRefusedWrite(GetLastError());
        DebugLog(L"NextId: the id counter cannot be written (error %u)", GetLastError());
        return 0;
    }
    return last + 1;
}

void FinanceDatabase::HoldIds() { idsHeld_ = true; }

bool FinanceDatabase::StoreHeldIds() {
    const bool counted = countHeld_;
    idsHeld_ = countHeld_ = false;
    return !counted || WriteLastId(heldLastId_);
}

bool FinanceDatabase::RaiseHeldCount(DWORD atLeast) {
    if (!countHeld_) return false;
    heldLastId_ = std::max(heldLastId_, atLeast);
    return true;
}

bool FinanceDatabase::WriteLastId(DWORD last) {
    CeDatabase& database = DatabaseOf(kVersionDatabase);
    CeRecord& counter = readRecords[kVersionDatabase];
    bool written = false;
    if (database.SeekFirst()) {
        database.SeekRelative(0);
        written = database.ReadRecord(counter, 0, nullptr) && counter.SetInt32(VersionProperty::LastId, last) &&
                  database.UpdateRecord(counter);
    } else {
        CeRecord& fresh = writeTemplates[kVersionDatabase];
        fresh.SetInt32(VersionProperty::VersionNumber, 0x1000);
        fresh.SetInt32(VersionProperty::LastId, last);
        written = database.WriteNewRecord(fresh);
    }
    if (!written) {
        BulkWriteScope::NoteRefusedWrite(GetLastError());
        DebugLog(L"The id counter cannot be written (error %u)", GetLastError());
    }
    return written;
}

bool FinanceDatabase::DrawId(DWORD& id) {
    DWORD drawn = NextId();
    if (drawn == 0) return false;
    id = drawn;
    return true;
}

DWORD FinanceDatabase::ReadLastId() {
    if (countHeld_) return heldLastId_;
    CeDatabase& database = DatabaseOf(kVersionDatabase);
    if (!database.SeekFirst()) return 0;
    database.SeekRelative(0);
    CeRecord& read = readRecords[kVersionDatabase];
    DWORD last = 0;
    if (!database.ReadRecord(read, 0, nullptr) || !read.GetInt32(VersionProperty::LastId, &last)) return 0;
    return last;
}

void FinanceDatabase::MarkDirty() {
    if (BulkWriteScope::HoldDirty()) return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0) return;
    const DWORD dirty = 1;
    RegSetValueExW(key, L"Dirty", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dirty), sizeof dirty);
    RegCloseKey(key);
}

// ---- Record helpers ----

bool FinanceDatabase::ReadCurrent(int index, DatabaseSlot* set) {
    return DatabaseOf(index, set).ReadRecord(readRecords[index], 0, nullptr);
}

CEOID FinanceDatabase::WriteTemplate(int index) {
    CeRecord& record = writeTemplates[index];
    if (!DatabaseOf(index).WriteNewRecord(record)) {
        BulkWriteScope::NoteRefusedWrite(GetLastError());
        DebugLog(L"A new record of %s cannot be written (error %u)", liveDatabases[index].name.GetText(),
                 GetLastError());
        return 0;
    }
    return record.GetOid();
}

std::vector<CEOID> FinanceDatabase::StoredObjectIds(int index) {
    std::vector<CEOID> records;
    CeDatabase& database = DatabaseOf(index);
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) records.push_back(oid);
    return records;
}

bool FinanceDatabase::DeleteOne(int index, CEOID objectId) {
    if (DatabaseOf(index).DeleteRecord(objectId)) return true;
    BulkWriteScope::NoteRefusedWrite(GetLastError());
    DebugLog(L"Record %u of %s cannot be deleted (error %u)", objectId, liveDatabases[index].name.GetText(),
             GetLastError());
    return false;
}

bool FinanceDatabase::SeekStored(int index, CEOID objectId) {
    if (objectId != 0 && DatabaseOf(index).SeekToOid(objectId) == objectId) return true;
    DebugLog(L"Record %u of %s is not stored", objectId, liveDatabases[index].name.GetText());
    return false;
}

bool FinanceDatabase::RewriteTemplate(int index, CEOID objectId) {
    CeRecord& record = writeTemplates[index];
    record.SetOid(objectId);
    if (DatabaseOf(index).UpdateRecord(record)) return true;
    BulkWriteScope::NoteRefusedWrite(GetLastError());
    DebugLog(L"Record %u of %s cannot be written (error %u)", objectId, liveDatabases[index].name.GetText(),
             GetLastError());
    return false;
}
