#include "framework/CeMenuBar.h"

#include <foundation/CeString.h>
#include <foundation/MessageBoxes.h>

#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/window.h>

#include <cwchar>

CeMenuBar::CeMenuBar(HWND parent, HINSTANCE instance, UINT menuBarId, int bitmapId, int imageCount, DWORD flags)
    : parent_(parent) {
    if (!parent || !instance) {
        MessageBoxW(nullptr, L"Window was empty.", nullptr, MB_OK);
        return;
    }
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = parent;
    info.dwFlags = flags;
    info.nToolBarId = menuBarId;
    info.hInstRes = instance;
    info.nBmpId = bitmapId;
    info.cBmpImages = imageCount;
    info.clrBk = 0;
    if (SHCreateMenuBar(&info)) {
        bar_ = info.hwndMB;
        ShowWindow(bar_, SW_SHOW);
        return;
    }
    CeString text;
    text.FormatSystemError(GetLastError());
    ShowMessageBox(text.GetText(), MB_ICONHAND | MB_TOPMOST);
}

CeMenuBar::~CeMenuBar() {
    if (bar_) DestroyWindow(bar_);
    bar_ = nullptr;
}

void CeMenuBar::ShowButton(UINT commandId) {
    if (bar_) SendMessageW(bar_, TB_HIDEBUTTON, commandId, MAKELPARAM(FALSE, 0));
}

void CeMenuBar::HideButton(UINT commandId) {
    if (bar_) SendMessageW(bar_, TB_HIDEBUTTON, commandId, MAKELPARAM(TRUE, 0));
}

void CeMenuBar::EnableButton(UINT commandId, UINT enable) {
    if (bar_) SendMessageW(bar_, TB_ENABLEBUTTON, commandId, MAKELPARAM(LOWORD(enable), 0));
}

HMENU CeMenuBar::GetSubMenu(UINT commandId) const {
    if (!bar_) return nullptr;
    return reinterpret_cast<HMENU>(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, commandId));
}

void CeMenuBar::Show(bool visible) {
    if (bar_) ShowWindow(bar_, visible ? SW_SHOW : SW_HIDE);
}

int GetMenuItemText(HMENU menu, UINT item, wchar_t* buffer, int bufferLength, UINT flags) {
    MENUITEMINFOW probe{};
    probe.cbSize = sizeof(probe);
    probe.fMask = MIIM_ID;
    if (!GetMenuItemInfoW(menu, 0, TRUE, &probe)) return 0;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = static_cast<UINT>(bufferLength);
    if (!GetMenuItemInfoW(menu, item, (flags & MF_BYPOSITION) != 0, &info) || !buffer) return 0;
    return static_cast<int>(std::wcslen(buffer));
}
