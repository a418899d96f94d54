// The clipboard. With the real window on a desktop it is the desktop's clipboard (text only), so
// text moves between the program and other programs; headless it is the program's own.
//
// Data are local blocks (LocalAlloc, runtime.h) holding a terminated text: CF_UNICODETEXT wide
// text, CF_TEXT text in the ANSI code page. Each format can be read as the other. The
// clipboard owns what it is given and what it gives out: the caller neither frees a block it set
// nor one it got, and a block it got stays valid until the clipboard is emptied or changed. A
// block whose text lacks its terminator is read to its end and handed out again as a terminated
// copy.
#pragma once

#include <platform/types.h>

#define CF_TEXT 1
#define CF_UNICODETEXT 13

// Opens the clipboard for `owner` (may be NULL). FALSE when it is open already.
BOOL OpenClipboard(HWND owner);
// FALSE (ERROR_CLIPBOARD_NOT_OPEN) when it is not open.
BOOL CloseClipboard();
// Frees what the clipboard holds. Needs the clipboard open (ERROR_CLIPBOARD_NOT_OPEN).
BOOL EmptyClipboard();
// Hands the block `data` to the clipboard as `format` (CF_TEXT or CF_UNICODETEXT), replacing
// what it held in either text format; returns `data`. NULL, leaving the block with the caller,
// when the clipboard is not open (ERROR_CLIPBOARD_NOT_OPEN), the format is another
// (ERROR_INVALID_PARAMETER) or `data` is no local block (ERROR_INVALID_HANDLE).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's text as `format`; NULL when it holds none or is not open.
HANDLE GetClipboardData(UINT format);
// TRUE when text can be read as `format`; the clipboard need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
