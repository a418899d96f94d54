/*
 * Shows the About dialog from template kTemplate, full screen with the shell's done button.
 * OnInitDialog runs only after the base has made hwnd_. It translates the controls, builds the
 * dialog's own menu bar with Cancel as the only shown button, and writes "Version " plus
 * ProgramVersion's text into control kVersionLine. OnCommand sends Cancel to EndDialog and Save to
 * OnOK.
 */
#include <app/AboutDialog.h>

#include <app/AppContext.h>
#include <app/MenuBarResources.h>

#include <foundation/CeString.h>

#include <platform/menubar.h>
#include <platform/process.h>
#include <platform/resource.h>
#include <platform/window.h>

#include <vector>

namespace {

constexpr DWORD kOkButtonFullScreen = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
constexpr UINT kMenuBar = 131;
constexpr UINT kSave = 32837, kCancel = 32838;
constexpr UINT kHiddenButtons[] = {32808, 32826, 32771, 32797, 32814};

}  // namespace

AboutDialog::AboutDialog() : CeScrollDialog(kTemplate) { SetShellFlags(kOkButtonFullScreen); }

AboutDialog::~AboutDialog() { delete menuBar_; }

CeString AboutDialog::FormatVersion(const wchar_t* fileVersion) {
    CeString text;
    for (const wchar_t* c = fileVersion; *c; ++c) {
        if (*c == L' ') continue;
        const wchar_t one[2] = {*c == L',' ? L'.' : *c, 0};
        text += one;
    }
    return text;
}

int AboutDialog::OnInitDialog() {
    CeScrollDialog::OnInitDialog();
    g_AppContext.GetLanguageTable().TranslateDialog(hwnd_);

    // The menu bar needs hwnd_, so it is made after the base initialisation, and the destructor
    // deletes it.
    menuBar_ = new CeMenuBar(hwnd_, g_Instance, kMenuBar, 0, 0, 0);
    if (HWND bar = menuBar_->GetHandle()) {
        AddMenuBarBitmap(bar);
        if (g_MenuBarTooltips)
            SendMessageW(bar, TB_SETTOOLTIPS, kMenuBarTooltipCount, reinterpret_cast<LPARAM>(g_MenuBarTooltips));
    }
    for (UINT button : kHiddenButtons) menuBar_->HideButton(button);
    menuBar_->EnableButton(kCancel, TRUE);
    menuBar_->ShowButton(kCancel);

    const CeString version = ProgramVersion();
    // Without a version the control is not touched.
    if (version.IsEmpty()) return 1;
    CeString line(L"Version ");
    line += version;
    SetDlgItemTextW(hwnd_, kVersionLine, line.GetText());
    return 1;
}

CeString AboutDialog::ProgramVersion() {
    wchar_t path[256] = {};
    // Writes at most 255 characters into the zeroed 256-element buffer, so the path stays
    // terminated even when it is cut short.
    GetModuleFileNameW(nullptr, path, 255);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return CeString();
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) return CeString();
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\FileVersion", &value, &length) || !value)
        return CeString();
    // value points into block, so it is formatted before block goes out of scope.
    return FormatVersion(static_cast<const wchar_t*>(value));
}

LRESULT AboutDialog::OnCommand(WPARAM wParam, LPARAM, bool& handled) {
    switch (LOWORD(wParam)) {
        case kCancel:
            handled = true;
            EndDialog(hwnd_, 0);
            break;
        case kSave:
            handled = true;
            OnOK();
            break;
        default:
            break;
    }
    return 0;
}
