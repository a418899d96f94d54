// The system's controls: edit, scroll bar, button, static, list box and combo box, with their
// styles, messages and notifications, the scroll-bar calls and the caret. Each control is a class
// of the class table ("Edit", "ScrollBar", "Button", "Static", "ListBox", "ComboBox"; names
// compare without regard to case), so a program may superclass it (GetClassInfoW with a NULL
// instance) or subclass one of its windows (SetWindowLongPtrW with GWL_WNDPROC, then
// CallWindowProcW to the procedure it replaced). A dialog template may name any of them.
// Controls report to their parent as it is when they report: a control moved to another parent
// with SetParent reports to the new one. A control whose style is changed with SetWindowLongW
// draws itself anew.
#pragma once

#include <platform/messages.h>
#include <platform/types.h>

// ---- Messages every control may get ------------------------------------------------------------

// What a control wants of the dialog manager's keyboard handling (IsDialogMessageW).
#define WM_GETDLGCODE 0x0087
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Edit ----------------------------------------------------------------------------------
// A single-line edit scrolls sideways to keep the caret in view. An ES_MULTILINE edit breaks
// its lines at words to its width (unless ES_AUTOHSCROLL, which keeps each line whole and
// scrolls sideways) and scrolls down to keep the caret in view; return starts a new line
// ("\r\n" in its text). ES_PASSWORD shows every character as '*' and never gives its text to the
// clipboard. The edit draws its own caret while it has the focus.
//
// Typing (WM_CHAR) replaces the selection with the character; 8 deletes the selection or the
// character before the caret; 3, 22, 24 and 26 (control-C, V, X, Z) copy, paste, cut and undo.
// The stylus places the caret and drags a selection. One step can be undone: a run of typing
// counts as one step, and undoing twice redoes.
#define ES_LEFT 0x0000
#define ES_MULTILINE 0x0004
#define ES_PASSWORD 0x0020
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080

// EM_GETSEL(start*, end*): both optional; returns MAKELONG(start, end) of the selection, start
// at most end (each cut to 16 bits in the result, not in the pointers).
#define EM_GETSEL 0x00B0
// EM_SETSEL(start, end): selects from start to end, the caret at end; positions past the text
// mean its end. (0, -1) selects everything; a start of -1 removes the selection and leaves the
// caret where it is.
#define EM_SETSEL 0x00B1
// EM_LIMITTEXT(n): at most n characters can be typed or pasted (0: the default, 32767). Text set
// with WM_SETTEXT is not cut.
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
// EM_CANUNDO: nonzero when there is a step to undo.
#define EM_CANUNDO 0x00C6
// EM_UNDO is WM_UNDO.
#define EM_UNDO 0x00C7
// WM_SETTEXT sets the whole text (not limited), places the caret at its start and forgets the
// step to undo. WM_GETTEXT copies at most wParam - 1 characters and a terminator.

// Notifications to the parent: WM_COMMAND, MAKEWPARAM(control id, code), the control's window.
// EN_CHANGE follows every change of the text, by the user or by WM_SETTEXT.
#define EN_CHANGE 0x0300

// ---- Scroll bar ------------------------------------------------------------------------------
// A vertical bar (SBS_VERT; the control is always vertical): an arrow at each end and a thumb in
// the trough between. Its parent gets WM_VSCROLL(MAKEWPARAM(code, position), the bar's window):
// a tap on an arrow sends SB_LINEUP or SB_LINEDOWN, repeated while the stylus stays on it (after
// 300 ms, then every 100 ms); a tap in the trough sends
// SB_PAGEUP or SB_PAGEDOWN, repeated while the thumb has not reached the stylus; dragging the
// thumb sends SB_THUMBTRACK with each new position; lifting the stylus sends SB_THUMBPOSITION
// after a drag and then SB_ENDSCROLL always. The bar holds the capture while the stylus is down
// and moves its thumb only while it is dragged: for every other code the parent sets the new
// position (SetScrollInfo). A disabled bar, or one whose range has nothing to scroll, does
// nothing.
#define SBS_VERT 0x0001

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Sets what `info->fMask` names of the bar `bar` of `hwnd`: SB_CTL for a scroll-bar control,
// SB_VERT or SB_HORZ for the window's own bars. The page is held to 0 .. max - min + 1 and the
// position to min .. max - max(page, 1) + 1. With SIF_DISABLENOSCROLL a control whose range has
// nothing to scroll is disabled, and enabled again once it has.
// A window's own vertical bar works as the control does but stands at the window's right edge
// and sends WM_VSCROLL to the window itself with a NULL lParam (see platform/window.h). It is
// shown (WS_VSCROLL set) once its range has something to scroll and hidden once it has not;
// with SIF_DISABLENOSCROLL it stays as it is, drawn disabled while it has nothing to scroll. The
// horizontal values are kept, never drawn. `redraw` draws the bar again with its new values.
// Returns the position; 0 when `hwnd` is no window, or is no scroll-bar control for SB_CTL.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
// Fills what `info->fMask` names (SIF_TRACKPOS: the thumb's position while it is dragged, else
// the position). FALSE when `hwnd` is no window, is no scroll-bar control for SB_CTL, or the mask
// names nothing.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);

// ---- Button --------------------------------------------------------------------------------
// A push button: pressed while the stylus is down on it, BN_CLICKED to the parent when the
// stylus is lifted over it. BS_DEFPUSHBUTTON draws a heavier frame and answers the return key
// in a dialog.
#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BN_CLICKED 0

// ---- Static --------------------------------------------------------------------------------
// Text (SS_LEFT, SS_CENTER, SS_RIGHT: broken at words; SS_LEFTNOWORDWRAP: one line each), an
// icon (SS_ICON: the title names the icon resource) or a bitmap (SS_BITMAP: the title names the
// bitmap resource), drawn at its own size in the top-left corner. '&' marks the next character as a
// prefix (underlined) unless SS_NOPREFIX. Before painting it sends
// WM_CTLCOLORSTATIC(its device context, its window) to the parent, which may set the colours of
// the context and answer a brush for the background (0: white). With SS_NOTIFY a tap sends
// STN_CLICKED to the parent.
#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
#define SS_ICON 0x0003
#define SS_LEFTNOWORDWRAP 0x000C
#define SS_BITMAP 0x000E
#define SS_NOPREFIX 0x0080
#define SS_NOTIFY 0x0100
#define STN_CLICKED 0
// STM_SETIMAGE(IMAGE_ICON or IMAGE_BITMAP, the image): the static shows the image instead of its
// text, whatever its style, and owns it from then on (it is destroyed with the static). Returns
// the image shown before when it is of the same type, which then belongs to the caller; one of
// the other type the static destroys itself. 0 when there was none, and for a type other than
// these two (the image is then not taken).
#define STM_SETIMAGE 0x0172
// STM_GETIMAGE(IMAGE_ICON or IMAGE_BITMAP): the image shown when it is of that type, else 0.
#define STM_GETIMAGE 0x0173

// ---- List box ------------------------------------------------------------------------------
// A column of texts, one row each, drawn in the dialog's font with the selected row highlighted
// (at most one: no selection is -1). When the rows outgrow the box its own vertical bar shows
// (see SetScrollInfo); WS_BORDER draws a frame round it. A tap on a row selects it; with
// LBS_NOTIFY a tap that changes the selection sends LBN_SELCHANGE to the parent (a selection set
// by a message sends nothing). LBS_SORT keeps the texts added with LB_ADDSTRING in alphabetical
// order, without regard to case.
#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LB_OKAY 0
#define LB_ERR (-1)
// LB_ADDSTRING(0, text): adds the text at the end (or in its sorted place); returns its index.
#define LB_ADDSTRING 0x0180
// LB_INSERTSTRING(index, text): inserts the text before row `index` (-1: at the end), never
// sorted; returns its index, LB_ERR for an index past the end.
#define LB_INSERTSTRING 0x0181
// LB_DELETESTRING(index): removes the row; returns the rows left, LB_ERR for no such row. A
// selected row removed leaves no selection.
#define LB_DELETESTRING 0x0182
// LB_RESETCONTENT: removes every row.
#define LB_RESETCONTENT 0x0184
// LB_SETCURSEL(index): selects the row and scrolls it into view; returns the index. -1 removes
// the selection and returns LB_ERR, as does an index past the end, which changes nothing.
#define LB_SETCURSEL 0x0186
// LB_GETCURSEL: the selected row, LB_ERR for none.
#define LB_GETCURSEL 0x0188
// LB_GETTEXT(index, buffer): copies the row's text and a terminator (the buffer holds at least
// LB_GETTEXTLEN + 1 characters); returns its length, LB_ERR for no such row.
#define LB_GETTEXT 0x0189
// LB_GETTEXTLEN(index): the length of the row's text, LB_ERR for no such row.
#define LB_GETTEXTLEN 0x018A
// LB_GETCOUNT: the number of rows.
#define LB_GETCOUNT 0x018B
// Notifications to the parent: WM_COMMAND, MAKEWPARAM(control id, code), the control's window.
#define LBN_SELCHANGE 1

// ---- Combo box -----------------------------------------------------------------------------
// The drop-down list (CBS_DROPDOWNLIST; every combo box works this way): a field showing the
// selected text, and a list of texts that drops down below it (above, when there is no room
// below) when the field is tapped. The field is one row high whatever height the combo box is
// given: that height is how far down the dropped list may reach. In the dropped list a tap on a
// row selects it, closes the list and, when that changed the selection, sends CBN_SELCHANGE to
// the parent; a tap anywhere else closes it and changes nothing, as does the end of input where
// no one can answer (platform::WaitForAnswer; its texts are said on the standard error). The
// window text is the selected text ("" for none); WM_SETTEXT selects the row of that text
// (without regard to case), CB_ERR when there is none. The CB_ messages keep the texts and the
// selection as the list box's LB_ messages of the same kinds do; CBS_SORT sorts as LBS_SORT does.
#define CBS_DROPDOWNLIST 0x0003
#define CBS_SORT 0x0100
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
// CB_GETDROPPEDSTATE: TRUE while the list is dropped down.
#define CB_GETDROPPEDSTATE 0x0157
#define CBN_SELCHANGE 1

// ---- Caret ---------------------------------------------------------------------------------
// The one caret of the program, owned by the window that created it last (the edit controls
// create theirs when they get the focus). It does not blink. A window other than the layer's
// controls draws its caret itself.

// Creates a caret width × height (0: one pixel wide, or the system font's height) for `hwnd`,
// hidden, destroying the one that was there.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
// Destroys the caret; FALSE when there is none.
BOOL DestroyCaret();
// Shows or hides the caret of `hwnd` (NULL: whoever owns it). Hiding counts: it shows again only
// after as many ShowCaret calls. FALSE when `hwnd` does not own the caret.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// The caret's position in its window's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
