/*
 * Turns storage failures into message boxes. StorageMessage picks a string id from the action's
 * row of kTexts by the error's kind, and the Report functions fill that text's inserts with a
 * location from LocationName and show it through Show. Several reports read what the data manager
 * kept from its last open or reload (openError, openLocation, openPath, unreadAtLoad), so they
 * only make sense after that open or reload has run.
 */
#include <app/StorageMessages.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/DataManager.h>

#include <platform/dialog.h>
#include <platform/errors.h>

namespace {

// The texts of each action for a damaged, a read-only, a full and a busy storage; 0: the
// caller's own.
struct FaultTexts {
    // A zero field leaves the choice to StorageMessage's fallback, so a row gives only the texts
    // its action has of its own.
    UINT damaged, readOnly, full, busy;
};
// Rows follow StorageAction's order, because StorageMessage indexes this table by the enum's
// value; an enumerator added or moved without its row here shifts every later action onto the
// wrong texts.
constexpr FaultTexts kTexts[] = {
    {0, 34151, 34150, 0},          // backup
    {34153, 34154, 34152, 0},      // restore
    {0, 34174, 34173, 0},          // move
    {34170, 34171, 34172, 34354},  // open
    {34159, 34160, 34178, 34340},  // device store
    {0, 34213, 34214, 0},          // new data file
    {0, 34342, 34343, 34341},      // recurring run
    {0, 0, 34346, 34345},          // timed start
    {0, 0, 34361, 34360},          // next timed start
    {0, 34352, 34351, 34350},      // settings
};

// The text with "%1" and "%2" replaced; the inserts are taken as they stand, whatever a
// language file puts around them.
CeString WithInserts(UINT id, const wchar_t* first, const wchar_t* second = nullptr, const wchar_t* third = nullptr) {
    // Each placeholder is replaced only when its insert is given; a null second or third insert
    // leaves "%2" or "%3" in the text as it stands.
    CeString text = LoadLocalizedString(id);
    text.Replace(L"%1", first);
    if (second) text.Replace(L"%2", second);
    if (third) text.Replace(L"%3", third);
    return text;
}

CeString Number(DWORD value) {
    CeString text;
    text.Format(L"%u", value);
    return text;
}

// An empty text or caption shows no box and gives -1, which is never IDYES, so
// MayReplaceWithDamagedCopy then refuses.
int Show(const CeString& text, UINT style) {
    const CeString caption = LoadLocalizedString(kTextProductName);
    if (text.IsEmpty() || caption.IsEmpty()) return -1;
    return MessageBoxW(nullptr, text.GetText(), caption.GetText(), style);
}

}  // namespace

UINT StorageMessage(StorageAction action, DWORD error, UINT fallback) {
    const FaultTexts& texts = kTexts[static_cast<int>(action)];
    UINT text = 0;
    switch (error) {
        case ERROR_FILE_CORRUPT:
        case ERROR_BAD_FORMAT:
            text = texts.damaged;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            text = texts.readOnly;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            text = texts.full;
            break;
        case ERROR_SHARING_VIOLATION:
            text = texts.busy;
            break;
        default:
            break;
    }
    // A zero from the row and an error outside the switch both give `fallback`. For example,
    // ERROR_DISK_FULL during kTimedStart takes that row's full text, while ERROR_FILE_CORRUPT
    // there finds zero and gives fallback.
    return text ? text : fallback;
}

CeString LocationName(DWORD locationType, const wchar_t* path) {
    // Every other type, whatever its value, is named by the path in quotes, so \Data\a.QLXDB
    // becomes "\Data\a.QLXDB".
    if (locationType == kLocationObjectStore) return LoadLocalizedString(kTextInternalDatabase);
    CeString quoted(L"\"");
    quoted += path;
    quoted += L"\"";
    return quoted;
}

CeString LiveLocationName() {
    // An empty live path counts as the object store, so the messages name the internal database
    // and not an empty pair of quotes.
    const CeString& path = g_DataManager.GetLiveVolumePath();
    return LocationName(path.IsEmpty() ? kLocationObjectStore : kLocationVolumeFile, path.GetText());
}

void ReportOpenFailure(bool unattended) {
    const DWORD error = g_DataManager.openError;
    if (g_DataManager.openLocation == 0) {
        // The settings did not say where the data is: the store that holds them is at fault.
        Show(LoadLocalizedString(StorageMessage(StorageAction::kDeviceStore, error, kTextDeviceStoreUnusable)),
             MB_OK | MB_ICONHAND);
        return;
    }
    const CeString& path = g_DataManager.openPath;
    const bool volumeFile = g_DataManager.openLocation == kLocationVolumeFile;
    // Only a volume file can be missing. An empty path or a not-found error then gives the
    // not-found text ahead of any text of the error's own.
    const bool missing = volumeFile && (path.IsEmpty() || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
    // A file in use keeps a timed start's run for later, as another program's write into it does.
    const StorageAction action =
        unattended && error == ERROR_SHARING_VIOLATION ? StorageAction::kRecurringRun : StorageAction::kOpen;
    const UINT text = missing ? kTextDatabaseNotFound : StorageMessage(action, error, kTextDatabaseUnopened);
    // The object store is named by its file, as the texts about the device's internal database do.
    const CeString name = !volumeFile     ? CeString(L"\"\\Windows\\objectstore.db\"")
                          : path.IsEmpty() ? LoadLocalizedString(kTextFileNotSpecified)
                                           : LocationName(kLocationVolumeFile, path.GetText());
    Show(WithInserts(text, name.GetText()), MB_OK | MB_ICONEXCLAMATION);
}

void ReportEmptyVolumeFile() {
    CeString path;
    // VolumeFileFoundEmpty fills `path` and says whether the file was found empty; when it was
    // not, no box shows.
    if (!FinanceDatabase::VolumeFileFoundEmpty(path)) return;
    const CeString name = LocationName(kLocationVolumeFile, path.GetText());
    Show(WithInserts(kTextVolumeFileFoundEmpty, name.GetText()), MB_OK | MB_ICONEXCLAMATION);
}

void ReportEmptyVolumeFileLeftAlone() {
    CeString path;
    if (!FinanceDatabase::VolumeFileFoundEmpty(path)) return;
    const CeString name = LocationName(kLocationVolumeFile, path.GetText());
    Show(WithInserts(kTextVolumeFileLeftEmpty, name.GetText()), MB_OK | MB_ICONEXCLAMATION);
}

void ReportRecurringRunNotStored(DWORD error) {
    const UINT text = StorageMessage(StorageAction::kRecurringRun, error, kTextRecurringRunNotStored);
    Show(WithInserts(text, LiveLocationName().GetText()), MB_OK | MB_ICONEXCLAMATION);
}

void ReportTimedStartNotKept(DWORD error) {
    Show(LoadLocalizedString(StorageMessage(StorageAction::kTimedStart, error, kTextTimedStartNotKept)),
         MB_OK | MB_ICONEXCLAMATION);
}

void ReportNextTimedStartNotRegistered(DWORD error) {
    Show(LoadLocalizedString(StorageMessage(StorageAction::kNextTimedStart, error, kTextNextTimedStartNotRegistered)),
         MB_OK | MB_ICONEXCLAMATION);
}

void ReportRefusedPath(const CeString& path, const PathRefusal& refusal) {
    UINT text = kTextNoDataFile;
    // The checks run in order and the first that holds wins, so a too-long path is told as such
    // even if its name is also a companion's. When none holds, kTextNoDataFile stays.
    if (refusal.newFileNotMade)
        text = StorageMessage(StorageAction::kMakeFile, refusal.error, kTextDataFileNotMade);
    else if (refusal.error == ERROR_FILENAME_EXCED_RANGE)
        text = kTextDataFilePathTooLong;
    else if (FinanceDatabase::IsCompanionFileName(path.GetText()))
        text = kTextCompanionFileName;
    else if (refusal.error == ERROR_PATH_NOT_FOUND)
        text = kTextNoFolderForDataFile;
    else if (FinanceDatabase::IsEmptyFile(path.GetText()))
        text = kTextEmptyFileNotOpened;
    // The longest path the settings keep is passed as "%2" whatever text was chosen, next to the
    // quoted path as "%1".
    Show(WithInserts(text, LocationName(kLocationVolumeFile, path.GetText()).GetText(),
                     Number(kLongestDataFilePath).GetText()),
         MB_OK | MB_ICONHAND);
}

void ReportOldFileNotDeleted(const CeString& path, DWORD error) {
    // The access-denied and write-protect errors share the read-only text; an error other than
    // these three gives the plain text.
    const UINT text = error == ERROR_SHARING_VIOLATION ? kTextOldFileInUse
                      : error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ? kTextOldFileReadOnly
                                                                                     : kTextOldFileNotDeleted;
    Show(WithInserts(text, LocationName(kLocationVolumeFile, path.GetText()).GetText()), MB_OK | MB_ICONEXCLAMATION);
}

void ReportUnreadRecords() {
    // The wait comes first so that unreadAtLoad is read only once the file check is done.
    g_DataManager.AwaitFileCheck();
    const FinanceDatabase::UnreadRecords& unread = g_DataManager.unreadAtLoad;
    // A file found empty was told of before it was made anew; only damage found since is told.
    if (!unread.databases && !unread.uncounted && !unread.fileDamaged) return;
    const CeString where = LiveLocationName();
    // Counts show only when the lacking records could be counted and some lack. For example, read
    // 90 and records 10 give "10" of "100" through kTextUnreadCounted.
    const bool counted = !unread.uncounted && unread.records > 0;
    CeString text;
    if (unread.read == 0)
        text = WithInserts(kTextUnreadNone, where.GetText());
    else if (!unread.databases && !unread.uncounted)
        text = WithInserts(kTextDamagedFileReadWhole, where.GetText());
    else if (counted)
        text = WithInserts(unread.records == 1 ? kTextUnreadCountedOne : kTextUnreadCounted, where.GetText(),
                           Number(unread.records).GetText(), Number(unread.read + unread.records).GetText());
    else
        text = WithInserts(unread.read == 1 ? kTextUnreadUncountedOne : kTextUnreadUncounted, where.GetText(),
                           Number(unread.read).GetText());
    Show(text, MB_OK | MB_ICONEXCLAMATION);
}

bool MayReplaceWithDamagedCopy(const CeString& target) {
    // A damaged file read whole gives a whole copy (record by record): nothing to ask.
    g_DataManager.AwaitFileCheck();
    // When nothing is lacking, no box shows and the copy may replace `target`.
    if (!g_DataManager.unreadAtLoad.Lacking()) return true;
    return Show(WithInserts(kTextReplaceWithDamagedCopy, target.GetText()), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
