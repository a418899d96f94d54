// The dialog manager and the message box.
//
// A dialog is a window of the "Dialog" class built from a dialog template (resource_templates.h):
// its controls are created from the template's items, placed in dialog units of the template's
// font (MapDialogRect), and given that font. The dialog procedure of the caller sees every
// message first; DefDlgProcW, the class's procedure, calls it and does the dialog's own work
// with what it leaves. Modal dialogs and message boxes run a loop of their own on the program's
// one queue, with their owner disabled meanwhile; tests answer them through platform/test/modal.h
// or drive them with scripted taps.
#pragma once

#include <platform/queue.h>
#include <platform/resource_templates.h>
#include <platform/types.h>

// Dialog template styles.
#define DS_ABSALIGN 0x0001
#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400
#define DS_CENTER 0x0800

// Command ids of the standard buttons (and results of MessageBoxW).
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// The dialog's window longs, pointer-sized slots of its extra bytes: the result of the message
// being handled (read as a 32-bit value), the dialog procedure, and a value for the program.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 8
#define DWL_USER 16
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER
#define DLGWINDOWEXTRA 24

// Returns TRUE when it handled the message. The result of the message is then DWL_MSGRESULT,
// except for WM_INITDIALOG, WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON, WM_COMPAREITEM and
// the WM_CTLCOLOR* messages, whose result is the value returned. For WM_INITDIALOG, TRUE asks
// for the focus on the control in wParam (the first with WS_TABSTOP).
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Running dialogs ---------------------------------------------------------------------------

// Runs a modal dialog from the template `name` (RT_DIALOG) of the module: as
// DialogBoxIndirectParamW. -1 with the FindResourceW errors when there is no such template.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Creates the dialog (WM_INITDIALOG with `param` in lParam), disables `owner` (a child window
// counts as its top-level window), shows the dialog and runs its loop until EndDialog, then
// destroys it, enables the owner again and returns EndDialog's value. On WM_QUIT the dialog ends
// with 0 and WM_QUIT is posted again, so that the loops around it end too. -1 when the template
// cannot be read (ERROR_INVALID_DATA) or the dialog is destroyed without EndDialog; the owner is
// then enabled again as well. A template not from the resources must be well formed.
// Where no one can answer (a headless display without a test's input to come, or after the host
// asked the program to end), when it starts or once its input is used up, the dialog does not
// wait: its title and texts go to the standard error and it is cancelled as a tap on its Cancel
// button would (ended with IDCANCEL when that does not end it).
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
// Creates the dialog as above and returns it, without a loop of its own: the program's loop
// passes its messages through IsDialogMessageW. Shown when the template has WS_VISIBLE. NULL
// when the template cannot be read or WM_INITDIALOG destroyed it.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param);
// Ends a modal dialog with `result` once the message being handled returns (the dialog is hidden
// at once). FALSE for a window that is not a modal dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The procedure of the "Dialog" class: calls the dialog procedure, then, for what that left,
// the dialog's default work: WM_CLOSE as IDCANCEL, WM_NEXTDLGCTL, the background, the focus
// kept on the dialog's controls; everything else goes to DefWindowProcW.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Controls of a dialog ------------------------------------------------------------------

// The dialog's child window with control id `id`; NULL (ERROR_CONTROL_ID_NOT_FOUND) when none.
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
// SendMessageW to the control; 0 when there is no such control.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Handles `msg` if it is for the dialog or one of its controls: the tab key moves the focus
// between WS_TABSTOP controls, return presses the default button (IDOK when there is none)
// unless the focus wants it, escape sends IDCANCEL; anything else is translated and dispatched.
// FALSE, doing nothing, for a message of another window.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
// Turns dialog units into pixels of the dialog: x and widths times the average character width
// of the dialog's font / 4, y and heights times its line height / 8.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The dialog base units of the system font: its average character width in the low word and
// its line height in the high word, in pixels at the current screen scale.
LONG GetDialogBaseUnits();

// WM_NEXTDLGCTL(wParam, lParam): with LOWORD(lParam) nonzero, wParam is the control to focus;
// otherwise the focus goes to the next WS_TABSTOP control (wParam 0) or the previous one. An edit
// that gets the focus this way has its text selected.

// ---- Message box ---------------------------------------------------------------------------

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// Shows a modal box on the device screen: the caption on its title strip, the icon, the text
// broken at words, and the buttons of `type` (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL ...);
// returns the button tapped (IDOK, IDCANCEL, IDYES, IDNO ...). Return answers the default button,
// escape IDCANCEL when there is a Cancel button (IDOK for MB_OK). With an owner, the owner is
// disabled while the box is up; without one, every window of the program is. Where no one can
// answer (a headless display without a test's input to come, or after the host asked the program
// to end), when it starts or once its input is used up, the box does not wait: its caption and
// text go to the standard error and it returns the answer that changes nothing: IDCANCEL when it
// has Cancel, else IDNO, IDABORT, or IDOK for MB_OK.
// On WM_QUIT the box ends with that answer too, and WM_QUIT is posted again. 0
// (ERROR_INVALID_PARAMETER) for an unknown button set.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
