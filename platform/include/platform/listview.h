// The list view ("SysListView32") and its header ("SysHeader32"), of the device's common
// controls: enough of them for a dialog or a screen to show rows of texts under column titles.
//
// In report view (LVS_REPORT) the list view shows its columns' titles in a header, a child window
// it creates and lays out across its top with HDM_LAYOUT, and below it one row per item, each
// column showing the item's text of the column's subitem (subitem 0 is the item's own text). In
// any other view there is no header and each row shows the item's own text. When the rows
// outgrow the view its own vertical bar shows (see SetScrollInfo in platform/controls.h), unless
// the style has LVS_NOSCROLL: then there is no bar, and the rows that do not fit are not shown.
// A style changed with SetWindowLongW takes effect at once. Rows are not selected.
#pragma once

#include <platform/messages.h>
#include <platform/types.h>
#include <platform/window.h>

#define WC_LISTVIEWW L"SysListView32"
#define WC_HEADERW L"SysHeader32"

// ---- List view -------------------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_TYPEMASK 0x0003
#define LVS_NOSCROLL 0x2000

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
// A column's texts, and its title in the header, stand at its left, right or centre.
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

struct LVCOLUMNW {
    UINT mask;       // LVCF_*: the fields that count
    int fmt;         // LVCFMT_*
    int cx;          // the width in pixels
    LPWSTR pszText;  // the title
    int cchTextMax;
    int iSubItem;    // the subitem the column shows (without LVCF_SUBITEM: the column's index)
    int iImage;
    int iOrder;
};

#define LVIF_TEXT 0x0001

struct LVITEMW {
    UINT mask;       // LVIF_TEXT: pszText counts
    int iItem;       // the row
    int iSubItem;    // the column's subitem; 0 is the item's own text
    UINT state;
    UINT stateMask;
    LPWSTR pszText;  // the text, or the buffer LVM_GETITEMTEXTW fills
    int cchTextMax;  // the buffer's length in characters, its terminator included
    int iImage;
    LPARAM lParam;
    int iIndent;
};

#define LVM_FIRST 0x1000
// LVM_GETITEMCOUNT: the number of items.
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
// LVM_DELETEALLITEMS: removes every item (the columns stay); TRUE.
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// LVM_GETHEADER: the header window.
#define LVM_GETHEADER (LVM_FIRST + 31)
// LVM_INSERTITEMW(0, const LVITEMW*): a new item before row iItem (past the end: the last),
// with pszText as its text under LVIF_TEXT; returns its index, -1 for no record or a subitem
// other than 0.
#define LVM_INSERTITEMW (LVM_FIRST + 77)
// LVM_INSERTCOLUMNW(index, const LVCOLUMNW*): a new column before column `index` (past the end:
// the last), its title added to the header; returns its index, -1 for no record.
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
// LVM_GETITEMTEXTW(item, LVITEMW*): copies the text of subitem iSubItem of the item into
// pszText, cut to cchTextMax - 1 characters and terminated; returns the characters copied (0
// for no such item or subitem).
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
// LVM_SETITEMTEXTW(item, const LVITEMW*): sets the text of subitem iSubItem of the item to
// pszText; FALSE for no such item or a negative subitem.
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)

// ---- Header ----------------------------------------------------------------------------------
// A row of column titles, each in a box its width wide, from the left; one text row high.
#define HDI_WIDTH 0x0001
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002

struct HDITEMW {
    UINT mask;  // HDI_*: the fields that count
    int cxy;    // the width in pixels
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;    // HDF_*
    LPARAM lParam;
    int iImage;
    int iOrder;
};

// HDM_LAYOUT(0, HDLAYOUT*): where the header goes at the top of *prc: *pwpos gets its place
// (the header's window, x and y of prc's top-left corner, prc's width, the header's height,
// SWP_NOZORDER | SWP_NOACTIVATE) and prc's top moves down below it. TRUE; FALSE for no record.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

#define HDM_FIRST 0x1200
// HDM_GETITEMCOUNT: the number of titles.
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_LAYOUT (HDM_FIRST + 5)
// HDM_INSERTITEMW(index, const HDITEMW*): a new title before title `index` (past the end: the
// last); returns its index, -1 for no record.
#define HDM_INSERTITEMW (HDM_FIRST + 10)
