/*
 * Wraps the shell menu bar of one parent window. The constructor asks the shell to build the bar
 * from a resource and keeps its handle in bar_. Every button call becomes a toolbar message to
 * that handle, sent either directly or through SendToBar. Every menu call first fetches the
 * button's submenu through GetSubMenu and then uses the ordinary menu calls on it. When bar_ is
 * null, the calls send nothing and return 0, false, -1 or no menu.
 */
#include "framework/CeMenuBar.h"

#include <foundation/CeString.h>
#include <foundation/MessageBoxes.h>

#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <cwchar>

CeMenuBar::CeMenuBar(HWND parent, HINSTANCE instance, UINT menuBarId, int bitmapId, int imageCount, DWORD flags)
    : parent_(parent) {
    // Without a parent or an instance, no bar is built and bar_ stays null, so every later call on
    // this object does nothing.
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
    // On success the shell returns the bar's window in hwndMB, and it is shown at once.
    if (SHCreateMenuBar(&info)) {
        bar_ = info.hwndMB;
        ShowWindow(bar_, SW_SHOW);
        return;
    }
    // On failure, the text for the error code from GetLastError is shown in a topmost box, and
    // bar_ stays null.
    CeString text;
    text.FormatSystemError(GetLastError());
    ShowMessageBox(text.GetText(), MB_ICONHAND | MB_TOPMOST);
}

CeMenuBar::~CeMenuBar() {
    // Resetting bar_ after the window is destroyed keeps later calls from sending to a dead
    // handle.
    if (bar_) DestroyWindow(bar_);
    bar_ = nullptr;
}

void CeMenuBar::ShowButton(UINT commandId) {
    // TB_HIDEBUTTON with FALSE in the low word of lParam un-hides the button.
    if (bar_) SendMessageW(bar_, TB_HIDEBUTTON, commandId, MAKELPARAM(FALSE, 0));
}

void CeMenuBar::HideButton(UINT commandId) {
    if (bar_) SendMessageW(bar_, TB_HIDEBUTTON, commandId, MAKELPARAM(TRUE, 0));
}

void CeMenuBar::EnableButton(UINT commandId, UINT enable) {
    // Only LOWORD(enable) is passed, so any value whose low 16 bits are zero disables the button.
    if (bar_) SendMessageW(bar_, TB_ENABLEBUTTON, commandId, MAKELPARAM(LOWORD(enable), 0));
}

HMENU CeMenuBar::GetSubMenu(UINT commandId) const {
    if (!bar_) return nullptr;
    // The shell message takes the button's command id in lParam, not in wParam.
    return reinterpret_cast<HMENU>(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, commandId));
}

void CeMenuBar::Show(bool visible) {
    if (bar_) ShowWindow(bar_, visible ? SW_SHOW : SW_HIDE);
}

LRESULT CeMenuBar::SendToBar(UINT message, WPARAM wParam, LPARAM lParam) const {
    return bar_ ? SendMessageW(bar_, message, wParam, lParam) : 0;
}

void CeMenuBar::PressButton(UINT commandId) {
    // The current state is read first, so the button is pressed only when it is not already
    // pressed; ReleaseButton mirrors this.
    if (!SendToBar(TB_ISBUTTONPRESSED, commandId, 0)) SendToBar(TB_PRESSBUTTON, commandId, MAKELPARAM(TRUE, 0));
}

void CeMenuBar::ReleaseButton(UINT commandId) {
    if (SendToBar(TB_ISBUTTONPRESSED, commandId, 0)) SendToBar(TB_PRESSBUTTON, commandId, MAKELPARAM(FALSE, 0));
}

void CeMenuBar::CheckButton(UINT commandId, bool check) {
    SendToBar(TB_CHECKBUTTON, commandId, MAKELPARAM(check ? TRUE : FALSE, 0));
    // An unchecked button may still show as pressed, so it is also released.
    if (!check) ReleaseButton(commandId);
}

bool CeMenuBar::IsButtonHidden(UINT commandId) const { return SendToBar(TB_ISBUTTONHIDDEN, commandId, 0) != 0; }

void CeMenuBar::SetButtonText(UINT commandId, const wchar_t* text) {
    // A null or empty label is ignored, and the button keeps its old text.
    if (!text || !*text) return;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<wchar_t*>(text);
    SendToBar(TB_SETBUTTONINFOW, commandId, reinterpret_cast<LPARAM>(&info));
}

void CeMenuBar::SetButtonWidth(UINT commandId, int width) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_SIZE;
    // Only the low 16 bits of the width reach the bar.
    info.cx = static_cast<WORD>(width);
    SendToBar(TB_SETBUTTONINFOW, commandId, reinterpret_cast<LPARAM>(&info));
}

void CeMenuBar::DeleteButton(int index) { SendToBar(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0); }

void CeMenuBar::InsertSeparator(int index) {
    TBBUTTON separator{};
    separator.iBitmap = I_IMAGENONE;
    separator.fsState = TBSTATE_ENABLED;
    separator.fsStyle = TBSTYLE_SEP;
    // An iString of -1 gives the separator no text.
    separator.iString = -1;
    SendToBar(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&separator));
}

void CeMenuBar::DrawMenuBar() {
    if (bar_) ::DrawMenuBar(bar_);
}

void CeMenuBar::ShowInputPanelButton(bool show) {
    // This goes to the parent, not to bar_, so it also works when no bar was made.
    SHFullScreen(parent_, show ? SHFS_SHOWSIPBUTTON : SHFS_HIDESIPBUTTON);
}

bool CeMenuBar::CheckMenuRadioItem(UINT commandId, UINT first, UINT last, UINT item) {
    HMENU menu = GetSubMenu(commandId);
    // The range is checked before anything changes. For example, first 10, last 12 and item 11
    // uncheck 10 and 12 and check 11, while item 13 returns false and changes nothing.
    if (!menu || item < first || item > last) return false;
    for (UINT command = first; command <= last; ++command)
        CheckMenuItem(menu, command, MF_BYCOMMAND | (command == item ? MF_CHECKED : MF_UNCHECKED));
    return true;
}

bool CeMenuBar::DeleteMenuItem(UINT commandId, UINT item, UINT flags) {
    HMENU menu = GetSubMenu(commandId);
    // Returns false when there is no submenu or when DeleteMenu fails.
    return menu && DeleteMenu(menu, item, flags);
}

int CeMenuBar::EnableMenuItem(UINT commandId, UINT item, UINT flags) {
    HMENU menu = GetSubMenu(commandId);
    // Returns -1 without a submenu, otherwise the item's previous state as EnableMenuItem returns
    // it.
    return menu ? ::EnableMenuItem(menu, item, flags) : -1;
}

bool CeMenuBar::SetMenuItemText(UINT commandId, UINT item, const wchar_t* text) {
    HMENU menu = GetSubMenu(commandId);
    if (!menu) return false;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    // A null text becomes an empty string, so the item's label is cleared rather than the call
    // being refused.
    info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
    return SetMenuItemInfoW(menu, item, FALSE, &info) != FALSE;
}

int CeMenuBar::ToggleMenuCheck(UINT commandId, UINT item, UINT flags, int mode) {
    HMENU menu = GetSubMenu(commandId);
    // Mode 1 checks the item, mode 2 unchecks it and mode 0 toggles it; any other mode returns -1.
    if (!menu || mode < 0 || mode > 2) return -1;
    // MF_CHECKED is removed from the caller's flags, so only the mode decides the new state.
    const UINT how = flags & ~static_cast<UINT>(MF_CHECKED);
    // Mode 1 returns the state from before the item was checked.
    if (mode == 1) return static_cast<int>(CheckMenuItem(menu, item, how | MF_CHECKED));
    // Unchecking first tells the item's state; a toggle then checks what was unchecked.
    const int previous = static_cast<int>(CheckMenuItem(menu, item, how | MF_UNCHECKED));
    // For example, with mode 0, an item that was MF_UNCHECKED is checked again, and one that was
    // MF_CHECKED stays unchecked. A missing item returns -1, which matches neither state, so
    // nothing more is done.
    if (mode == 0 && previous == static_cast<int>(MF_UNCHECKED)) CheckMenuItem(menu, item, how | MF_CHECKED);
    return previous;
}

int GetMenuItemText(HMENU menu, UINT item, wchar_t* buffer, int bufferLength, UINT flags) {
    MENUITEMINFOW probe{};
    probe.cbSize = sizeof(probe);
    probe.fMask = MIIM_ID;
    // The item at position 0 is only probed: when the menu has none, 0 is returned and the buffer
    // is never written.
    if (!GetMenuItemInfoW(menu, 0, TRUE, &probe)) return 0;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = static_cast<UINT>(bufferLength);
    // A failed query, or a null buffer, gives 0. Otherwise the length is counted from the text
    // that was written into the buffer.
    if (!GetMenuItemInfoW(menu, item, (flags & MF_BYPOSITION) != 0, &info) || !buffer) return 0;
    return static_cast<int>(std::wcslen(buffer));
}
