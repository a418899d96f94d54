// The file dialogs the report screens open on "\My Documents\": the QIF files of the import and
// export and the database file of the options.
#pragma once

#include <platform/commdlg.h>

// The dialog record owned by the main frame (none without one), with the device's record size,
// the filter pairs `filter`, the file buffer `path` (its first text the proposed name), the
// flags the screens use (0x1006) and `defaultExtension` added to a name typed without one.
OPENFILENAMEW MakeDocumentFileDialog(wchar_t (&path)[256], const wchar_t* filter, const wchar_t* defaultExtension);

// The filter of the QIF dialogs: QIF files, then QIF text files.
inline constexpr const wchar_t* kQifFileFilter = L"QIF File (*.QIF)\0*.QIF\0QIF Format Text File (*.TXT)\0*.TXT\0";
