// The program's one way to ask for a file name: the open and save dialogs, run through the
// optional file-dialog library "tgetfile.dll" (export "tGetFile") when it is installed, else
// through the system's dialogs. The caller fills the record; on success the chosen path is in
// its file buffer.
#pragma once

#include <platform/commdlg.h>

// Mode 0 open, 1 save: the library's tGetFile(mode, record) when the library loads (0 when it
// lacks the export), else the system dialog of the mode (0 for another mode). Non-zero when a
// file was chosen.
BOOL RunFileDialog(int mode, OPENFILENAMEW* record);
BOOL OpenFileDialog(OPENFILENAMEW* record);
BOOL SaveFileDialog(OPENFILENAMEW* record);
