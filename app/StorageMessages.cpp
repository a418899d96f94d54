#include <app/StorageMessages.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/DataManager.h>

#include <platform/dialog.h>
#include <platform/errors.h>

namespace {

// The texts of each action for a damaged, a read-only and a full storage; 0: the caller's own.
struct FaultTexts {
    UINT damaged, readOnly, full;
};
constexpr FaultTexts kTexts[] = {
    {0, 34151, 34150},      // backup
    {34153, 34154, 34152},  // restore
    {0, 34174, 34173},      // move
    {34170, 34171, 34172},  // open
    {34159, 34160, 0},      // device store
};

// The text with "%1" and "%2" replaced; the inserts are taken as they stand, whatever a
// language file puts around them.
CeString WithInserts(UINT id, const wchar_t* first, const wchar_t* second = nullptr) {
    CeString text = LoadLocalizedString(id);
    text.Replace(L"%1", first);
    if (second) text.Replace(L"%2", second);
    return text;
}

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
        default:
            break;
    }
    return text ? text : fallback;
}

CeString LocationName(DWORD locationType, const wchar_t* path) {
    if (locationType == kLocationObjectStore) return LoadLocalizedString(kTextInternalDatabase);
    CeString quoted(L"\"");
    quoted += path;
    quoted += L"\"";
    return quoted;
}

CeString LiveLocationName() {
    const CeString& path = g_DataManager.GetLiveVolumePath();
    return LocationName(path.IsEmpty() ? kLocationObjectStore : kLocationVolumeFile, path.GetText());
}

void ReportNoDataFile(const CeString& path) {
    Show(WithInserts(kTextNoDataFile, LocationName(kLocationVolumeFile, path.GetText()).GetText()),
         MB_OK | MB_ICONHAND);
}

void ReportUnreadRecords() {
    g_DataManager.AwaitFileCheck();
    const FinanceDatabase::UnreadRecords& unread = g_DataManager.unreadAtLoad;
    if (!unread.Any()) return;
    const CeString where = LiveLocationName();
    CeString count;
    count.Format(L"%u", unread.records);
    const bool counted = !unread.uncounted && unread.records > 0;
    Show(!unread.Lacking() ? WithInserts(kTextDamagedFileReadWhole, where.GetText())
         : counted         ? WithInserts(kTextUnreadCounted, where.GetText(), count.GetText())
                           : WithInserts(kTextUnreadUncounted, where.GetText()),
         MB_OK | MB_ICONEXCLAMATION);
}

bool MayReplaceWithDamagedCopy(const CeString& target) {
    // A damaged file read whole gives a whole copy (record by record): nothing to ask.
    g_DataManager.AwaitFileCheck();
    if (!g_DataManager.unreadAtLoad.Lacking()) return true;
    return Show(WithInserts(kTextReplaceWithDamagedCopy, target.GetText()), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
