/*
 * Runs the open or save file dialog. It prefers the tGetFile export of tgetfile.dll and falls back
 * to the system dialogs.
 */
#include <app/FileDialogs.h>

#include <platform/process.h>

BOOL RunFileDialog(int mode, OPENFILENAMEW* record) {
    if (HMODULE library = LoadLibraryW(L"tgetfile.dll")) {
        using GetFile = BOOL (*)(int, OPENFILENAMEW*);
        // The export is called as BOOL(int, OPENFILENAMEW*), and a missing export counts as no
        // file chosen.
        auto getFile = reinterpret_cast<GetFile>(reinterpret_cast<void (*)()>(GetProcAddressW(library, L"tGetFile")));
        const BOOL chosen = getFile ? getFile(mode, record) : FALSE;
        FreeLibrary(library);
        return chosen;
    }
    if (mode == 0) return GetOpenFileNameW(record);
    if (mode == 1) return GetSaveFileNameW(record);
    return FALSE;
}

BOOL OpenFileDialog(OPENFILENAMEW* record) { return RunFileDialog(0, record); }
BOOL SaveFileDialog(OPENFILENAMEW* record) { return RunFileDialog(1, record); }
