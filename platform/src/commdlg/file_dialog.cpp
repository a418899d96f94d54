// GetOpenFileNameW and GetSaveFileNameW: the dialog around a FileChooser.
#include "commdlg/file_chooser.h"
#include "commdlg/file_list.h"
#include "dialog/dialog_manager.h"
#include "display/display.h"
#include "shell/shell_windows.h"

#include <platform/commdlg.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <string>
#include <vector>

namespace platform::commdlg {

namespace {

// RunFileDialog accepts lStructSize equal to this or to sizeof(OPENFILENAMEW).
constexpr DWORD kDeviceRecordSize = 76;
// The labels of the name field and the Type button.
constexpr int kNameLabel = 0x442;
constexpr int kTypeLabel = 0x443;

// One value for both dialogs, read by CommDlgExtendedError; reset before each dialog runs and set
// on each way it ends.
DWORD g_lastError = 0;

// Lives on RunFileDialog's stack for the whole modal loop; its address arrives as lParam and is
// kept in DWLP_USER. entries holds what the list shows so a selected index maps back to a name.
struct FileDialog {
    OPENFILENAMEW* ofn;
    FileChooser chooser;
    std::wstring caption;
    std::vector<FolderEntry> entries;
};

// Valid only once WM_INITDIALOG has stored the pointer; only that case and WM_COMMAND call it.
FileDialog& StateOf(HWND dialog) { return *reinterpret_cast<FileDialog*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

std::wstring TextOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthW(control);
    // One more character for the terminator GetWindowTextW writes, dropped again by the resize.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void Place(HWND dialog, int id, int left, int top, int right, int bottom) {
    MoveWindow(GetDlgItem(dialog, id), left, top, right - left, bottom - top, TRUE);
}

// The work area above the menu-bar strip: the folder and Up along the top, the list, then the
// name, the type and the buttons along the bottom.
void Layout(HWND dialog) {
    RECT work = display::WorkArea();
    // The height stops at the menu-bar strip's top rather than at the bottom of the work area.
    int w = work.right - work.left, h = shell::MenuBarStrip().top - work.top;
    MoveWindow(dialog, work.left, work.top, w, h, TRUE);
    // Every offset is a base size times s, e.g. with s 2 a row is 40 pixels and the list runs from
    // 56 down to h - 164.
    int s = DisplayScale();
    int row = 20 * s, label = 40 * s;
    Place(dialog, kFileFolderText, 4 * s, 6 * s, w - 40 * s, 4 * s + row);
    Place(dialog, kFileUpButton, w - 36 * s, 4 * s, w - 4 * s, 4 * s + row);
    Place(dialog, kFileList, 4 * s, 28 * s, w - 4 * s, h - 82 * s);
    Place(dialog, kNameLabel, 4 * s, h - 74 * s + 3 * s, 4 * s + label, h - 74 * s + row);
    Place(dialog, kFileNameField, 8 * s + label, h - 74 * s, w - 4 * s, h - 74 * s + row);
    Place(dialog, kTypeLabel, 4 * s, h - 50 * s + 3 * s, 4 * s + label, h - 50 * s + row);
    Place(dialog, kFileTypeButton, 8 * s + label, h - 50 * s, w - 4 * s, h - 50 * s + row);
    Place(dialog, IDOK, w - 112 * s, h - 25 * s, w - 60 * s, h - 4 * s);
    Place(dialog, IDCANCEL, w - 56 * s, h - 25 * s, w - 4 * s, h - 4 * s);
}

void ShowFolder(HWND dialog, FileDialog& d) {
    d.entries = d.chooser.Entries();
    // The list gets a pointer to d.entries, so the entries are replaced before it is sent.
    SendDlgItemMessageW(dialog, kFileList, FLM_SETENTRIES, 0, reinterpret_cast<LPARAM>(&d.entries));
    SetDlgItemTextW(dialog, kFileFolderText, d.chooser.Folder().c_str());
    // Up is disabled at the root, where OpenParent would refuse.
    EnableWindow(GetDlgItem(dialog, kFileUpButton), d.chooser.Folder() != L"\\");
}

void ShowFilter(HWND dialog, FileDialog& d) {
    SetDlgItemTextW(dialog, kFileTypeButton, d.chooser.Filters()[d.chooser.FilterIndex()].description.c_str());
}

// The filters' descriptions as a popup menu under the Type button.
void ChooseFilter(HWND dialog, FileDialog& d) {
    HMENU menu = CreatePopupMenu();
    const auto& filters = d.chooser.Filters();
    // Command ids start at 1 because TrackPopupMenuEx with TPM_RETURNCMD returns 0 when nothing is
    // chosen; chosen - 1 maps back to the filter.
    for (std::size_t i = 0; i < filters.size(); ++i)
        AppendMenuW(menu, MF_STRING | (i == d.chooser.FilterIndex() ? MF_CHECKED : 0), i + 1,
                    filters[i].description.c_str());
    RECT button;
    GetWindowRect(GetDlgItem(dialog, kFileTypeButton), &button);
    UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, button.left, button.top, dialog, nullptr));
    DestroyMenu(menu);
    if (chosen == 0) return;
    d.chooser.SelectFilter(chosen - 1);
    ShowFilter(dialog, d);
    // The files listed depend on the filter, so the folder is listed again.
    ShowFolder(dialog, d);
}

void FocusName(HWND dialog) {
    // lParam TRUE makes wParam the handle of the control to focus.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kFileNameField)), TRUE);
}

// OK: what the name field leads to.
void Accept(HWND dialog, FileDialog& d) {
    using Kind = FileChooser::Outcome::Kind;
    FileChooser::Outcome outcome = d.chooser.Choose(TextOf(dialog, kFileNameField));
    switch (outcome.kind) {
        case Kind::Nothing: return;
        case Kind::OpenedFolder:
            // The typed folder name is cleared once that folder is shown.
            SetDlgItemTextW(dialog, kFileNameField, L"");
            ShowFolder(dialog, d);
            return;
        case Kind::Refuse:
            MessageBoxW(dialog, outcome.message.c_str(), d.caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
            FocusName(dialog);
            return;
        case Kind::AskOverwrite:
            if (MessageBoxW(dialog, outcome.message.c_str(), d.caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                FocusName(dialog);
                return;
            }
            // The user agreed to replace the file, so it is accepted like any other choice.
            [[fallthrough]];
        case Kind::Accept:
            // A failed Store, such as a buffer too small, ends the dialog with IDCANCEL, so the
            // caller sees FALSE and CommDlgExtendedError gives the reason.
            g_lastError = d.chooser.Store(outcome.path, d.ofn);
            EndDialog(dialog, g_lastError == 0 ? IDOK : IDCANCEL);
            return;
    }
}

void ListNotified(HWND dialog, FileDialog& d, WORD code) {
    // An index outside the entries, including a negative one for no selection, is ignored.
    auto selected = SendDlgItemMessageW(dialog, kFileList, FLM_GETSELECTION, 0, 0);
    if (selected < 0 || static_cast<std::size_t>(selected) >= d.entries.size()) return;
    // A copy, so its name stays valid when ShowFolder later replaces d.entries.
    FolderEntry entry = d.entries[static_cast<std::size_t>(selected)];
    // A folder opens on any notification from the list; a file only fills the name field unless
    // the code is FLN_OPENED, which also accepts it.
    if (entry.isFolder) {
        if (d.chooser.OpenFolder(entry.name)) ShowFolder(dialog, d);
        return;
    }
    SetDlgItemTextW(dialog, kFileNameField, entry.name.c_str());
    if (code == FLN_OPENED) Accept(dialog, d);
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Stored first, before anything calls StateOf.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            FileDialog& d = StateOf(dialog);
            Layout(dialog);
            SetDlgItemTextW(dialog, kFileNameField, d.chooser.InitialName().c_str());
            ShowFilter(dialog, d);
            ShowFolder(dialog, d);
            FocusName(dialog);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            FileDialog& d = StateOf(dialog);
            switch (LOWORD(wParam)) {
                case IDOK: Accept(dialog, d); return TRUE;
                case IDCANCEL:
                    // Cancelling is not an error, so CommDlgExtendedError gives 0.
                    g_lastError = 0;
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                case kFileUpButton:
                    if (d.chooser.OpenParent()) ShowFolder(dialog, d);
                    return TRUE;
                case kFileTypeButton: ChooseFilter(dialog, d); return TRUE;
                case kFileList: ListNotified(dialog, d, HIWORD(wParam)); return TRUE;
                default: return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

// The size here is only a start: Layout moves and sizes the dialog and every control at
// WM_INITDIALOG.
DialogTemplate FileDialogTemplate(const std::wstring& caption) {
    using dialog::ControlItem, dialog::kButtonOrdinal, dialog::kEditOrdinal, dialog::kStaticOrdinal;
    DialogTemplate t;
    t.style = WS_POPUP | DS_MODALFRAME;
    t.cx = 160;
    t.cy = 180;
    t.caption = caption;
    t.items = {
        ControlItem(kStaticOrdinal, kFileFolderText, SS_LEFTNOWORDWRAP, L""),
        ControlItem(kButtonOrdinal, kFileUpButton, BS_PUSHBUTTON, L"Up"),
        ControlItem(0, kFileList, 0, L"", kFileListClass),
        ControlItem(kStaticOrdinal, kNameLabel, SS_LEFTNOWORDWRAP, L"Name:"),
        ControlItem(kEditOrdinal, kFileNameField, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, L""),
        ControlItem(kStaticOrdinal, kTypeLabel, SS_LEFTNOWORDWRAP, L"Type:"),
        ControlItem(kButtonOrdinal, kFileTypeButton, BS_PUSHBUTTON | WS_TABSTOP, L""),
        ControlItem(kButtonOrdinal, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK"),
        ControlItem(kButtonOrdinal, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, L"Cancel"),
    };
    return t;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, DialogKind kind) {
    // A null record or an unknown size fails before any window is made, with CDERR_STRUCTSIZE.
    if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != kDeviceRecordSize)) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    // The title, when given, is the caption; otherwise the kind decides it.
    std::wstring caption = ofn->lpstrTitle ? ofn->lpstrTitle : kind == DialogKind::Open ? L"Open" : L"Save As";
    // The FileChooser reads the record here, before the dialog exists.
    FileDialog d{ofn, FileChooser(*ofn, kind), caption, {}};
    g_lastError = 0;
    INT_PTR result = dialog::DialogBox(nullptr, FileDialogTemplate(caption), ofn->hwndOwner, FileDialogProc,
                                       reinterpret_cast<LPARAM>(&d));
    // DialogBox returns -1 when the dialog could not be made.
    if (result == -1) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // IDOK only comes from an accepted choice that Store wrote without error.
    return result == IDOK ? TRUE : FALSE;
}

}  // namespace

}  // namespace platform::commdlg

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return platform::commdlg::RunFileDialog(ofn, platform::commdlg::DialogKind::Open); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return platform::commdlg::RunFileDialog(ofn, platform::commdlg::DialogKind::Save); }

// The error of the last open or save dialog, 0 after success or cancel.
DWORD CommDlgExtendedError() { return platform::commdlg::g_lastError; }
