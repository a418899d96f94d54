// The program menu's commands on the whole data set: reset, backup, restore, the QIF screens,
// and the About dialog.
#include <app/MainFrame.h>

#include <app/AboutDialog.h>
#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/StorageMessages.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <data/DataManager.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/files.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

constexpr UINT kProgramMenuButton = 32771, kImportQif = 32774, kExportQif = 32775;
constexpr DWORD kBackupDialogFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD kFileNameLength = 256;

// The record of the Backup and Restore dialogs: backup files in "\My Documents\".
OPENFILENAMEW BackupFileRecord(HWND owner, wchar_t* file) {
    OPENFILENAMEW record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFilter = L"Pursa DB (*.QLXDB)\0*.QLXDB\0";
    record.lpstrFile = file;
    record.nMaxFile = kFileNameLength;
    record.lpstrInitialDir = L"\\My Documents\\";
    record.Flags = kBackupDialogFlags;
    return record;
}

void GrayQifItems() {
    if (!g_MainMenuBar) return;
    HMENU program = g_MainMenuBar->GetSubMenu(kProgramMenuButton);
    EnableMenuItem(program, kImportQif, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(program, kExportQif, MF_BYCOMMAND | MF_GRAYED);
}

}  // namespace

void MainFrame::OnResetDatabase() {
    if (g_AppContext.GetLanguageTable().MessageBox(nullptr, kTextResetQuestion, kTextResetCaption, MB_OKCANCEL) != IDOK)
        return;
    // The data goes and the defaults come in one commit: a reset that cannot be stored leaves
    // the data as it was.
    DWORD error = 0;
    if (!g_DataManager.RenewAllDatabases([this] { return WriteDefaultCategories(false); }, &error))
        ShowLocalizedMessage(WriteFailureText(error, kTextResetRefused), kTextProductName, MB_OK | MB_ICONEXCLAMATION);
    Screens().ShowScreen(kHomeScreen, ScreenManager::kPlain, 0, true);
}

void MainFrame::OnBackup() {
    wchar_t file[kFileNameLength] = L"Pursa Backup";
    OPENFILENAMEW record = BackupFileRecord(hwnd_, file);
    // The extension the Restore dialog lists, so that every backup made can be restored.
    record.lpstrDefExt = L"QLXDB";
    if (!SaveFileDialog(&record)) return;
    // Refused before anything is asked or written.
    if (FinanceDatabase::IsCompanionFileName(file)) {
        ShowLocalizedMessage(kTextBackupCompanionName, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES && !MayReplaceWithDamagedCopy(LocationName(kLocationVolumeFile, file))) return;
    if (!g_DataManager.BackupToFile(kLocationVolumeFile, file))
        ShowLocalizedMessage(StorageMessage(StorageAction::kBackup, GetLastError(), kTextBackupRefused),
                             kTextProductName, MB_OK | MB_ICONEXCLAMATION);
}

void MainFrame::OnRestore() {
    MessageBeep(static_cast<UINT>(-1));
    if (g_AppContext.GetLanguageTable().MessageBox(nullptr, kTextRestoreQuestion, kTextRestoreCaption,
                                                   MB_OKCANCEL) != IDOK)
        return;
    // No name to begin with: the dialog lists every backup.
    wchar_t file[kFileNameLength] = L"";
    OPENFILENAMEW record = BackupFileRecord(hwnd_, file);
    if (OpenFileDialog(&record) && !g_DataManager.RestoreFromFile(kLocationVolumeFile, file))
        ShowLocalizedMessage(StorageMessage(StorageAction::kRestore, GetLastError(), kTextRestoreRefused),
                             kTextProductName, MB_OK | MB_ICONEXCLAMATION);
    g_DataManager.Reload(true, false);
    Screens().ShowScreen(kHomeScreen, ScreenManager::kPlain, 0, true);
}

void MainFrame::OnImportQif() {
    GrayQifItems();
    g_DisplayState.SetCurrentAccountId(0);
    Screens().ShowScreen(kQifImportScreen, ScreenManager::kPush, 0, true);
}

void MainFrame::OnExportQif() {
    GrayQifItems();
    Screens().ShowScreen(kQifExportScreen, ScreenManager::kPush, 0, true);
}

void MainFrame::ShowAbout() {
    RequestInputPanel(SIP_FORCEDOWN);
    AboutDialog dialog;
    SetShellFullScreen(SHFS_HIDESIPBUTTON);
    HWND focus = GetFocus();
    dialog.DoModal(MAKEINTRESOURCEW(AboutDialog::kTemplate), hwnd_, g_Instance);
    if (focus) SetFocus(focus);
    RequestInputPanel(SIP_DOWN);
}
