#include "screens/reports/DocumentFileDialog.h"

#include <app/MainFrame.h>

OPENFILENAMEW MakeDocumentFileDialog(wchar_t (&path)[256], const wchar_t* filter, const wchar_t* defaultExtension) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = 76;
    dialog.hwndOwner = g_MainFrame ? g_MainFrame->GetHandle() : nullptr;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    // nMaxFile matches the 256-character path buffer.
    dialog.nMaxFile = 256;
    dialog.lpstrInitialDir = L"\\My Documents\\";
    dialog.Flags = 0x1006;
    dialog.lpstrDefExt = defaultExtension;
    return dialog;
}
