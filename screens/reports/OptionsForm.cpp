#include "screens/reports/OptionsForm.h"

#include "screens/reports/SettingsRows.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>
#include <app/StorageMessages.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/DataManager.h>

#include <foundation/CeRegKey.h>

#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeMenuBar.h>

#include <platform/bulk_write.h>
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/files.h>
#include <platform/menu.h>
#include <platform/window.h>

#include <memory>

namespace {

constexpr const wchar_t* kLanguagePattern = L"\\*.lang";

void Inform(UINT text) { ShowLocalizedMessage(text, kTextProductName, MB_ICONINFORMATION); }
bool Ask(UINT text) { return ShowLocalizedMessage(text, kTextProductName, MB_YESNO) == IDYES; }

CeString ReadText(CeRegKey& key, const wchar_t* name, unsigned size) {
    std::wstring buffer(size + 1, L'\0');
    if (key.QueryString(name, buffer.data(), size + 1) != 0) return CeString();
    return CeString(buffer.c_str());
}

bool Is(const CeElement* child, UINT textId) { return child->text.IsEqual(LoadLocalizedString(textId).GetText()); }

}  // namespace

OptionsForm::OptionsForm() {
    formStyle_ = MakeOptionsFormStyle();
    fileStyle_ = rows_.label;
    fileStyle_.alignment = kAlignLeft;
    fileStyle_.multiLine = 1;
    style = &formStyle_;
}

OptionsForm::~OptionsForm() = default;

void OptionsForm::BuildChildren(int, bool rebuild) {
    if (rebuild || GetChildCount() < kChildCount) SetChildCount(kChildCount, true);
    const LONG s = g_DisplayState.displayScale;
    const LONG L = textRect.left;
    const LONG T = textRect.top;
    struct Row {
        int label, value, arrow;
        UINT text;
    };
    // Rows 1 to 6 from the top: security, date order, number form, language, location, file.
    static constexpr Row kRows[] = {{kSecurityLabel, kSecurityValue, kSecurityArrow, 32927},
                                    {kDateLabel, kDateValue, kDateArrow, 33240},
                                    {kNumberLabel, kNumberValue, kNumberArrow, 33423},
                                    {kLanguageLabel, kLanguageValue, kLanguageArrow, 33416},
                                    {kLocationLabel, kLocationValue, kLocationArrow, 33406},
                                    {kFileLabel, -1, -1, 33407}};
    for (int r = 0; r < 6; ++r)
        PlaceSettingsRow(*this, rows_, kRows[r].label, kRows[r].value, kRows[r].arrow, kRows[r].text,
                         T + (4 + 20 * r) * s);
    const LONG fileTop = T + (4 + 20 * 5) * s;
    CeElement* file = GetChild(kFileValue);
    file->style = &fileStyle_;
    file->bounds.Set(L + 16 * s, fileTop + 26 * s, L + g_WorkAreaWidth - 12 * s, fileTop + 50 * s);
    file->textRect = file->bounds;
    fileLabelBounds_ = GetChild(kFileLabel)->bounds;
    fileValueBounds_ = file->bounds;
    GetChild(12)->visible = 0;
    ShowFileRow(location == 2);
}

void OptionsForm::ShowFileRow(bool shown) {
    GetChild(kFileLabel)->bounds = shown ? fileLabelBounds_ : CeRect();
    GetChild(kFileValue)->bounds = shown ? fileValueBounds_ : CeRect();
    GetChild(kFileLabel)->textRect = GetChild(kFileLabel)->bounds;
    GetChild(kFileValue)->textRect = GetChild(kFileValue)->bounds;
    CeWnd* button = Screens().GetFrameWindow(10);
    if (!button) return;
    const LONG s = g_DisplayState.displayScale;
    if (owner) SetParent(button->GetHandle(), owner->GetHandle());
    SetWindowTextW(button->GetHandle(), L"Browse...");
    if (shown)
        MoveWindow(button->GetHandle(), 93 * s, 109 * s, 70 * s, 16 * s, TRUE);
    else
        MoveWindow(button->GetHandle(), 0, 0, 0, 0, TRUE);
    ShowWindow(button->GetHandle(), SW_SHOW);
}

void OptionsForm::Layout(bool) {
    ShowFileRow(location == 2);
    Invalidate(false);
}

int OptionsForm::LanguagePosition(UINT command) {
    if (command == kBuiltInLanguageItem) return 0;
    return command > 0 ? static_cast<int>(command) : -1;
}

void OptionsForm::LoadSettings() {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    const CeString appPath = ReadText(key, L"AppPath", 260);
    const CeString stored = ReadText(key, L"Language", 256);
    language = 0;
    // The language menu anew: the built-in language, then one item per language file.
    if (HMENU menu = Screens().GetPopupMenu(37)) {
        while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
        AppendMenuW(menu, MF_STRING, kBuiltInLanguageItem, LoadLocalizedString(kTextBuiltInLanguage).GetText());
        if (!appPath.IsEmpty()) {
            const int n = LanguageTable::CountLanguageFiles(appPath.GetText(), kLanguagePattern);
            for (int i = 1; i <= n; ++i) {
                if (LanguageTable::GetLanguageFilePath(appPath.GetText(), kLanguagePattern, i).IsEqual(stored.GetText()))
                    language = i;
                const CeString name = LanguageTable::GetLanguageName(appPath.GetText(), kLanguagePattern, i);
                AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i), name.GetText());
            }
        }
    }
    SetLanguage(language);

    DWORD value = 2;
    key.QueryDword(L"QIFNumFormat", &value);
    SetNumberFormat(value == 1 ? 1 : 2);
    value = 0;
    key.QueryDword(L"RequirePassword", &value);
    SetSecurity(value != 0 ? 1 : 2);
    value = 1;
    key.QueryDword(L"QIFDate", &value);
    SetDateFormat(static_cast<int>(value));
    value = 1;
    key.QueryDword(L"LocType", &value);
    if (value == 2) {
        wchar_t path[kLongestDataFilePath + 1] = {};
        if (key.QueryString(L"DB File", path, kLongestDataFilePath + 1) == 0)
            GetChild(kFileValue)->text = path[0] ? CeString(path) : LoadLocalizedString(kTextFileNotSpecified);
    }
    SetLocation(static_cast<int>(value));
    key.Close();
}

void OptionsForm::SetSecurity(int n) {
    GetChild(kSecurityValue)->text = LoadLocalizedString(n == 1 ? kTextPasswordOn : kTextPasswordOff);
    GetChild(kSecurityValue)->Invalidate(false);
    TickSettingsMenu(16, 1, 2, static_cast<UINT>(n));
    security = n;
}

void OptionsForm::SetLanguage(int position) {
    HMENU menu = Screens().GetPopupMenu(37);
    if (menu) {
        wchar_t text[101] = {};
        GetMenuItemText(menu, static_cast<UINT>(position), text, 101, MF_BYPOSITION);
        GetChild(kLanguageValue)->text = text;
        CheckMenuItem(menu, static_cast<UINT>(language), MF_BYPOSITION | MF_UNCHECKED);
        CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_CHECKED);
    }
    GetChild(kLanguageValue)->Invalidate(false);
    language = position;
}

void OptionsForm::SetDateFormat(int n) {
    ShowQifDateOrder(*GetChild(kDateValue), n);
    dateFormat = n;
}

void OptionsForm::SetNumberFormat(int n) {
    ShowQifNumberForm(*GetChild(kNumberValue), n);
    numberFormat = n;
}

void OptionsForm::SetLocation(int n) {
    CeElement* file = GetChild(kFileValue);
    if (n == 2 && file->text.IsEmpty()) file->text = LoadLocalizedString(kTextFileNotSpecified);
    GetChild(kLocationValue)->text = LoadLocalizedString(n == 2 ? kTextLocationFile : kTextLocationInternalDatabase);
    location = n;
    ShowFileRow(n == 2);
    Invalidate(false);
    TickSettingsMenu(17, 1, 2, static_cast<UINT>(n));
}

void OptionsForm::DeleteLivePlace(const CeString& keep) {
    const CeString livePath = g_DataManager.GetLiveVolumePath();
    g_DataManager.EmptyAllDatabases();
    g_DataManager.CloseLocation();
    if (livePath.IsEmpty() || livePath.CompareNoCase(keep.GetText()) == 0) return;
    // The log and index beside the file go with it: no log is left to be read with a file of
    // that name made later.
    if (const DWORD error = FinanceDatabase::DeleteVolumeFile(livePath.GetText()))
        ReportOldFileNotDeleted(livePath, error);
}

LONG OptionsForm::StoreSettings(platform::BulkWrite& settings, CeRegKey& key, const CeString& appPath,
                                const CeString& newLanguage, DWORD newLocation, const CeString& newFile) {
    // A write refused ends the step: the user waits for the store once.
    LONG failed = 0;
    const auto write = [&failed](const auto& step) {
        if (failed != 0) return;
        if (const LONG result = step(); result < 0) failed = result;
    };
    if (language == 0) {
        write([&] {
            const LONG deleted = key.DeleteValue(L"Language");
            return deleted == -ERROR_FILE_NOT_FOUND ? 0 : deleted;
        });
    } else if (!appPath.IsEmpty()) {
        write([&] { return key.SetString(L"Language", newLanguage.GetText()); });
    }
    write([&] { return key.SetDword(L"QIFNumFormat", ShownQifNumberForm(*GetChild(kNumberValue)) == 1 ? 1 : 2); });
    write([&] { return key.SetDword(L"RequirePassword", Is(GetChild(kSecurityValue), kTextPasswordOn) ? 1 : 0); });
    write([&] { return key.SetDword(L"QIFDate", ShownQifDateOrder(*GetChild(kDateValue))); });
    write([&] { return key.SetDword(L"LocType", newLocation); });
    if (!newFile.IsEmpty()) write([&] { return key.SetString(L"DB File", newFile.GetText()); });
    if (failed == 0 && !settings.Commit()) failed = -static_cast<LONG>(GetLastError());
    return failed;
}

bool OptionsForm::Save() {
    CeInPlaceEdit::EndSharedEdit();
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    const CeString oldLanguage = ReadText(key, L"Language", 256);
    const CeString appPath = ReadText(key, L"AppPath", 260);
    // A language file is named only where the language files are known.
    CeString newLanguage;
    if (language != 0 && !appPath.IsEmpty())
        newLanguage = LanguageTable::GetLanguageFilePath(appPath.GetText(), kLanguagePattern, language);

    DWORD oldLocation = 1;
    key.QueryDword(L"LocType", &oldLocation);
    const CeString oldFile = ReadText(key, L"DB File", kLongestDataFilePath);
    const DWORD newLocation = Is(GetChild(kLocationValue), kTextLocationFile) ? 2 : 1;
    const CeString newFile = GetChild(kFileValue)->text;
    // Whatever refuses the save does so before any setting is written: the user stays on the
    // screen with the choices shown, and the settings are as they were.
    if (newLocation == 2 && (newFile.IsEmpty() || Is(GetChild(kFileValue), kTextFileNotSpecified))) {
        Inform(kTextSpecifyFileName);
        return false;
    }
    const bool changed = (!notFoundMode && oldLocation != newLocation) || !oldFile.IsEqual(newFile.GetText());
    const bool move = changed && !(oldLocation == 1 && newLocation == 1);
    // The file the data goes to (a copy into it, or a new one made) is refused for what a command
    // line refuses in a path, before anything is asked.
    const bool takesFile = newLocation == 2 && (changed || notFoundMode);
    if (const DWORD refused = takesFile ? FinanceDatabase::RefusedLocationPath(newFile.GetText()) : 0) {
        ReportRefusedPath(newFile, {refused, false});
        return false;
    }
    const bool copy = move && !notFoundMode && Ask(kTextCopyDatabaseQuestion);
    // A copy of data found damaged lacks what could not be read: it replaces what is at the new
    // place only when the user says so.
    const bool replaces = copy && (newLocation != 2 || GetFileAttributesW(newFile.GetText()) != INVALID_FILE_ATTRIBUTES);
    if (replaces && !MayReplaceWithDamagedCopy(LocationName(newLocation, newFile.GetText()))) return false;

    // The settings are one step of the device's store, begun before the data's copy or new file
    // is made and ended before anything is said: a store another program holds refuses the save
    // after one wait, with nothing made, and a copy into the internal database is stored with
    // the settings or not at all.
    CEGUID deviceStore;
    CREATE_SYSTEMGUID(&deviceStore);
    auto settings = std::make_unique<platform::BulkWrite>(deviceStore);
    LONG failed = settings->ok() ? 0 : -static_cast<LONG>(GetLastError());
    bool madeFile = false;  // a data file this save made at the new place, by the copy or new
    if (failed == 0 && copy) {
        // The data goes to its new place first; the place is stored, and the old one deleted,
        // only once it is there and found whole.
        madeFile = newLocation == 2 && !replaces;
        if (!g_DataManager.BackupToFile(newLocation, newLocation == 2 ? newFile.GetText() : L"")) {
            const DWORD error = GetLastError();
            settings.reset();
            Inform(StorageMessage(StorageAction::kMove, error, kTextDataNotCopied));
            return false;
        }
    } else if (failed == 0 && takesFile) {
        // A file chosen where none is yet is made now: a start finds the data's file there, and
        // one that is gone later is told as missing rather than made anew empty.
        if (!FinanceDatabase::PrepareVolumeFile(newFile.GetText(), madeFile)) {
            const DWORD error = GetLastError();
            settings.reset();
            ReportRefusedPath(newFile, {error, madeFile});
            return false;
        }
    }
    if (failed == 0) failed = StoreSettings(*settings, key, appPath, newLanguage, newLocation, newFile);
    settings.reset();
    // The settings are all written, or (the device's store refusing one) none, which the user is
    // told; a data file made for them is deleted again.
    if (failed != 0) {
        if (madeFile) FinanceDatabase::DeleteVolumeFile(newFile.GetText());
        Inform(StorageMessage(StorageAction::kSettings, static_cast<DWORD>(-failed), kTextOptionsNotSaved));
        return false;
    }
    if (copy && Ask(kTextDeleteOldDatabaseQuestion)) DeleteLivePlace(newLocation == 2 ? newFile : CeString());
    if (move) {
        Inform(kTextLocationChanged);
        PostQuitMessage(0);
    }
    key.Close();
    if (oldFile.IsEqual(newFile.GetText()) && oldLocation == newLocation && notFoundMode && !madeFile) {
        Inform(kTextShouldChangeLocation);
        PostQuitMessage(0);
        return true;
    }
    if (!oldLanguage.IsEqual(newLanguage.GetText())) {
        Inform(kTextRestartForLanguage);
        PostQuitMessage(0);
    }
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 1, true);
    return true;
}
