// The open and save dialogs: modal dialogs on the device screen that list the folders and the
// files of the device folder matching a filter, with a field for the file name. Tests answer them
// as any dialog (platform/test/modal.h: the name field is kFileNameField, press IDOK or
// IDCANCEL) or drive them with taps.
//
// What the record asks for:
// - lpstrFilter: pairs of a description and its patterns (";" between patterns, "*.QIF;*.TXT"),
//   each text terminated, the whole list ended by an empty text; nFilterIndex (from 1) picks the
//   pair shown first (0 or past the end: the first) and returns the one chosen. Without a filter
//   every file is listed. The description's list opens from the "Type" button.
// - lpstrFile (nMaxFile characters): the name shown at first, and on success the chosen file's
//   full device path; lpstrFileTitle (nMaxFileTitle) gets its file name alone when given;
//   nFileOffset and nFileExtension the offsets of the name and of its extension (the end of the
//   path when it has none) in lpstrFile.
// - lpstrInitialDir: the folder shown first ("\My Documents" when missing or not a folder).
// - lpstrTitle: the dialog's caption ("Open" or "Save As" without one).
// - lpstrDefExt: added with a '.' to a typed name that has no extension.
// - Flags: OFN_FILEMUSTEXIST (open: the file must exist), OFN_PATHMUSTEXIST (the folder of a
//   typed path must exist; it always must for a save), OFN_OVERWRITEPROMPT (save: an existing
//   file is replaced only after the user agrees to it in a message box), OFN_HIDEREADONLY
//   (there is no read-only box to hide). A save dialog does not ask for an existing file even
//   with OFN_FILEMUSTEXIST: it is there to name a new one.
// A typed name that is a folder opens that folder. Hooks and templates are not supported.
#pragma once

#include <platform/types.h>

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;  // sizeof(OPENFILENAMEW), or the device's 76
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
using OPENFILENAME = OPENFILENAMEW;
using LPOPENFILENAME = OPENFILENAMEW*;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// Why the last dialog returned FALSE: 0 when the user cancelled.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

// Run the dialog over `ofn->hwndOwner` (disabled meanwhile). TRUE when the user chose a file (see
// above for what the record then holds); FALSE when cancelled or the record is unusable
// (CommDlgExtendedError tells which). On FNERR_BUFFERTOOSMALL the first character of lpstrFile
// holds the size needed, in characters with the terminator.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
DWORD CommDlgExtendedError();

namespace platform {

// The control ids of the file dialogs, for tests that answer them.
inline constexpr int kFileNameField = 0x480;   // the file name (an edit)
inline constexpr int kFileTypeButton = 0x470;  // opens the filter's list
inline constexpr int kFileUpButton = 0x471;    // the folder above
inline constexpr int kFileFolderText = 0x440;  // the folder shown (a static)
inline constexpr int kFileList = 0x460;        // the folders and files (the layer's own list)

}  // namespace platform
