// The file dialogs' list of folders and files: one row per entry, a scroll bar when they do not
// all fit. A tap on a folder row opens it; a tap on a file row selects it, and a tap on the
// selected file row chooses it. The list tells its parent by WM_COMMAND(MAKEWPARAM(id, code),
// list) with the codes below.
#pragma once

#include "commdlg/file_chooser.h"

#include <platform/messages.h>

#include <vector>

namespace platform::commdlg {

inline constexpr const wchar_t* kFileListClass = L"FileList";

// FLM_SETENTRIES(0, const std::vector<FolderEntry>*): the rows to show (copied), none selected,
// scrolled to the top.
inline constexpr UINT FLM_SETENTRIES = WM_USER + 1;
// FLM_GETSELECTION: the index of the selected row, -1 for none.
inline constexpr UINT FLM_GETSELECTION = WM_USER + 2;

inline constexpr WORD FLN_SELECTED = 1;  // a file row was selected
inline constexpr WORD FLN_OPENED = 2;    // a folder row was tapped, or the selected file row again

// Registers the list's class among the system's classes.
void RegisterFileListClass();

}  // namespace platform::commdlg
