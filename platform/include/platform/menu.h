// Menus and popup menus.
//
// A menu is a list of items: text items with a command id, separators, and items that open a
// submenu. A submenu may hang under several menus at once; destroying a menu destroys the
// submenus that no other menu holds. Items are found by command id (MF_BYCOMMAND, searching
// submenus too, depth first) or by position (MF_BYPOSITION, this menu only).
//
// TrackPopupMenuEx draws the menu on the device screen and runs a loop of its own until an item
// is chosen or the menu is dismissed. A tap on a text item chooses it; a tap on an item with a
// submenu opens the submenu beside it; a tap outside every open menu dismisses them all; grayed
// items and separators do nothing. Tests answer popup menus through platform/test/modal.h or
// drive them with scripted taps.
#pragma once

#include <platform/types.h>

// Item flags of AppendMenuW, InsertMenuW, CheckMenuItem, EnableMenuItem, DeleteMenu.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_STRING 0x00000000L
#define MF_SEPARATOR 0x00000800L
#define MF_POPUP 0x00000010L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L

// MENUITEMINFOW.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_TYPE 0x00000010
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED MF_ENABLED
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_CHECKED MF_CHECKED

// cbSize is this host's sizeof or the device's 44 bytes.
struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

// TrackPopupMenuEx flags: where (x, y) lies on the menu, and what the call returns.
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

// ---- Building ------------------------------------------------------------------------------

// A new, empty menu (CreateMenu: for a menu bar; CreatePopupMenu: for tracking or a submenu; the
// two differ in nothing here).
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the submenus no other menu holds. FALSE (ERROR_INVALID_MENU_HANDLE) for
// a handle that is no menu.
BOOL DestroyMenu(HMENU menu);
// Adds an item at the end: `flags` is MF_STRING (text `item`, command `id`), MF_SEPARATOR, or
// MF_POPUP (text `item`, submenu `id` given as a HMENU cast to UINT_PTR), combined with
// MF_GRAYED, MF_DISABLED and MF_CHECKED. FALSE for an unknown menu or submenu, or a submenu
// that would hold its own parent.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item);
// As AppendMenuW, but before the item `position` names (by command or, with MF_BYPOSITION, by
// position; a position past the end appends). FALSE when the command is not found.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item);
// Removes an item; its submenu is destroyed unless another menu holds it. FALSE
// (ERROR_MENU_ITEM_NOT_FOUND) when there is no such item.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// ---- Reading and changing items ------------------------------------------------------------

// The submenu of the item at `position`; NULL when that item has none.
HMENU GetSubMenu(HMENU menu, int position);
// The number of items; -1 for a handle that is no menu.
int GetMenuItemCount(HMENU menu);
// Sets or clears the check mark (MF_CHECKED in `flags`); returns the previous state (MF_CHECKED or
// MF_UNCHECKED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Enables, grays or disables the item (MF_ENABLED, MF_GRAYED, MF_DISABLED in `flags`); returns the
// previous state, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Reads what info->fMask names of the item (`byPosition` FALSE: by command id): MIIM_ID,
// MIIM_STATE, MIIM_SUBMENU, MIIM_TYPE (fType, and the text into dwTypeData, at most cch - 1
// characters and a terminator, cch set to the text's length; with a null dwTypeData only cch is
// set). FALSE (ERROR_MENU_ITEM_NOT_FOUND) when there is no such item.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
// Changes what info->fMask names of the item; MIIM_TYPE with MFT_STRING takes the text in
// dwTypeData.
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);

// ---- Tracking ------------------------------------------------------------------------------

// Shows `menu` with the point (x, y) (screen coordinates) at the corner or middle that `flags`
// name (kept on the screen), and waits for the user. `owner` gets WM_INITMENUPOPUP (wParam the
// menu, lParam 0) before the menu shows, and may change its items then. With TPM_RETURNCMD it
// returns the chosen command id, 0 when the menu was dismissed. Otherwise the choice is posted
// to `owner` as WM_COMMAND(id, 0) (unless TPM_NONOTIFY) and the result is TRUE. FALSE for an
// unknown menu or owner. `params` is not used. On WM_QUIT the menu is dismissed and WM_QUIT
// posted again. Where no one can answer (platform::WaitForAnswer) it is dismissed once nothing
// is left to handle, its items said on the standard error.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
