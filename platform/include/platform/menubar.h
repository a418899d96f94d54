// The shell's menu bar at the bottom of the work area, and the toolbar messages it answers.
//
// A menu bar is made from a menu-bar resource (resource_templates.h): its buttons are text
// buttons (the label string) and image buttons (an index into the bitmap added with
// CommandBar_AddBitmap), from left to right, hidden ones left out. A tap on a button with a
// submenu opens that menu above the bar (tracked as TrackPopupMenuEx tracks it, with the bar's
// parent as its owner, which hears of it by WM_INITMENUPOPUP first); a tap on any other enabled
// button, or the choice of a menu item, sends WM_COMMAND to the bar's parent (wParam the
// command id; lParam the bar for a button, 0 for a menu item). Holding the stylus
// on a button (the tap-and-hold gesture) shows its tooltip instead and does nothing else. While
// the parent's window is disabled (a modal dialog or message box stands in front of it) the bar
// takes no taps.
//
// The bar is a window of its own owned by its parent: it stays above it and goes with it.
#pragma once

#include <platform/messages.h>
#include <platform/types.h>

// cbSize is this host's sizeof or the device's 36 bytes.
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;     // the menu-bar resource
    HINSTANCE hInstRes;  // the module holding it
    int nBmpId;          // not used: images come with CommandBar_AddBitmap
    int cBmpImages;
    HWND hwndMB;         // set: the bar
    COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// Creates the bar for info->hwndParent from the resource info->nToolBarId of info->hInstRes
// and shows it; info->hwndMB receives it. FALSE, with the FindResourceW errors or
// ERROR_INVALID_DATA (a damaged resource) or ERROR_INVALID_PARAMETER (no parent), when it
// cannot. `dwFlags`, `nBmpId`, `cBmpImages` and `clrBk` are not used.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Adds `count` images of width × height from the module's bitmap `bitmapId` to the images of the
// bar (a row of cells; the colour 0xC0C0C0 shows what is behind the button). Returns the index
// of the first image added, -1 when the bitmap cannot be loaded.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width, int height);

// Messages to the bar. Buttons are named by command id unless the message says otherwise.
#define SHCMBM_GETSUBMENU (WM_USER + 401)  // (0, id): the menu the button opens, or NULL
#define TB_ENABLEBUTTON (WM_USER + 1)      // (id, LOWORD(lParam) nonzero to enable): TRUE if found
#define TB_CHECKBUTTON (WM_USER + 2)       // (id, LOWORD(lParam) nonzero to check): TRUE if found
#define TB_PRESSBUTTON (WM_USER + 3)       // (id, LOWORD(lParam) nonzero to press): TRUE if found
#define TB_HIDEBUTTON (WM_USER + 4)        // (id, LOWORD(lParam) nonzero to hide): TRUE if found
#define TB_ISBUTTONCHECKED (WM_USER + 10)  // (id, 0): nonzero while checked; 0 also when not found
#define TB_ISBUTTONPRESSED (WM_USER + 11)  // (id, 0): nonzero while pressed; 0 also when not found
#define TB_ISBUTTONHIDDEN (WM_USER + 12)   // (id, 0): nonzero while hidden; 0 also when not found
#define TB_DELETEBUTTON (WM_USER + 22)     // (index, 0): TRUE when there was such a button
#define TB_GETBUTTON (WM_USER + 23)        // (index, TBBUTTON*): FALSE past the last button
#define TB_GETITEMRECT (WM_USER + 29)      // (index, RECT*): in the bar's client area (empty when hidden); FALSE past the last
#define TB_BUTTONCOUNT (WM_USER + 24)      // (0, 0): the number of buttons, hidden ones too
#define TB_SETBUTTONINFOW (WM_USER + 64)   // (id, const TBBUTTONINFOW*): TRUE if found (TBIF_TEXT)
#define TB_INSERTBUTTONW (WM_USER + 67)    // (index, const TBBUTTON*): inserts before it (past the end: last)
#define TB_SETTOOLTIPS (WM_USER + 81)      // (count, const LPCWSTR*): copies the texts, by index
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
#define TB_INSERTBUTTON TB_INSERTBUTTONW

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10

struct TBBUTTON {
    int iBitmap;  // the image, or -2 (I_IMAGENONE)
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[2];
    DWORD_PTR dwData;
    INT_PTR iString;  // the button's label (LPCWSTR, valid until it changes), or -1
};
using LPTBBUTTON = TBBUTTON*;
#define I_IMAGENONE (-2)

// TB_SETBUTTONINFOW changes the label (TBIF_TEXT, pszText) and the width (TBIF_SIZE, cx; 0
// sizes the button to its content again); with TBIF_BYINDEX wParam is the button's index. Other
// parts of the record are not used.
#define TBIF_TEXT 0x00000002
#define TBIF_SIZE 0x00000040
#define TBIF_BYINDEX 0x80000000

struct TBBUTTONINFOW {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPWSTR pszText;
    int cchText;
};
using LPTBBUTTONINFOW = TBBUTTONINFOW*;

// Redraws the menu bar `bar` at once; FALSE for a window that is no menu bar.
BOOL DrawMenuBar(HWND bar);
