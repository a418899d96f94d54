// Windows: classes, creation and destruction, the window tree, positions, window longs, text,
// metrics. Every window lives on the one device screen. Windows have no frame or caption: the
// client area is the whole window but for the vertical scroll bar, which stands at the right
// edge (SM_CXVSCROLL wide) while the style has WS_VSCROLL. Gaining or losing WS_VSCROLL (through
// SetWindowLongW or SetScrollInfo, see platform/controls.h) changes the client area: the window is
// painted anew and gets WM_SIZE. The client area starts at the window's top-left corner, so
// client and window coordinates are the same; children are clipped to the client area.
//
// The window tree. A window created with WS_CHILD is a child of its parent. A window created with
// a parent but without WS_CHILD or WS_POPUP is placed, clipped and stacked as a child of that
// parent too (its coordinates are the parent's client coordinates), and GW_OWNER names that
// parent. Every other window is a top-level window in screen coordinates; a WS_POPUP window
// remembers its parent as its owner. Showing a top-level or parented window, or giving it the
// focus, raises it to the top of its siblings; WS_CHILD windows keep their place.
#pragma once

#include <platform/messages.h>
#include <platform/types.h>

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using LPWNDCLASSW = WNDCLASSW*;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;

// ---- Classes ----------------------------------------------------------------------------------

// Registers a class under its name for `hInstance` (names compare without regard to case; a
// name may also be an atom from MAKEINTATOM). Returns the class atom, or 0 with
// ERROR_CLASS_ALREADY_EXISTS when the module has a class of that name, ERROR_INVALID_PARAMETER
// for a missing name or procedure or negative extra bytes.
ATOM RegisterClassW(const WNDCLASSW* wc);
// Removes a class of the module. Fails with ERROR_CLASS_HAS_WINDOWS while windows of it exist,
// ERROR_CLASS_DOES_NOT_EXIST when the module has no such class; the system's own classes cannot
// be removed.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE hInstance);
// Copies the description of a class. With a NULL instance only the system's classes (EDIT,
// SCROLLBAR, Button, ...) are searched, so that a program can superclass them; otherwise the
// module's classes, then global classes, then the system's. FALSE with
// ERROR_CLASS_DOES_NOT_EXIST when none matches. The class name pointer returned is the caller's.
BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR className, WNDCLASSW* wc);
// The window's class name as it was registered, cut to maxCount - 1 characters and terminated;
// returns the characters copied (0 on failure).
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

// ---- Creation and destruction -------------------------------------------------------------------

// Creates a window of the class found as GetClassInfoW finds it (module classes of hInstance,
// then global, then system classes). The window is entered in the tree (see the top of this
// file) hidden, its text set, and WM_CREATE sent with a CREATESTRUCTW whose lpCreateParams is
// `param`. When WM_CREATE answers -1 the window is destroyed (it gets WM_DESTROY) and the result
// is NULL. Otherwise WM_SIZE (SIZE_RESTORED) and WM_MOVE follow, and a WS_VISIBLE window is then
// shown as ShowWindow(SW_SHOW) shows it. For a WS_CHILD window `menu` is its control id.
// CW_USEDEFAULT as x or width means the work area's position or size.
// NULL with ERROR_CLASS_DOES_NOT_EXIST for an unknown class, ERROR_INVALID_WINDOW_HANDLE for a
// parent that is no window, ERROR_INVALID_PARAMETER for WS_CHILD without a parent.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param) {
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, hInstance,
                           param);
}
// Destroys the window, the windows it owns and its children: it is hidden first (what it covered
// is repainted), loses activation, focus and capture, then WM_DESTROY goes to it and afterwards
// to each child, parent before child. When the call returns none of those handles is a window.
BOOL DestroyWindow(HWND hwnd);
// TRUE while `hwnd` names a window that exists.
BOOL IsWindow(HWND hwnd);

// ---- Window procedures ------------------------------------------------------------------------

// What the system does with a message nobody else handled: WM_PAINT validates (BeginPaint and
// EndPaint); WM_ERASEBKGND fills the update region with the class brush and answers 1 (0 without
// a brush); WM_NCLBUTTONDOWN with HTVSCROLL works the window's scroll bar until the stylus is
// lifted (the bar sends WM_VSCROLL to the window); WM_CLOSE destroys the window; WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the
// window's text (WM_GETTEXT copies at most wParam - 1 characters and a terminator, returns the
// count); WM_ACTIVATE gives the focus to a window being activated. Everything else answers 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls `proc` with the message; 0 when `proc` is NULL.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Window longs -------------------------------------------------------------------------------

// Indexes GWL_WNDPROC, GWL_HINSTANCE, GWL_ID, GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA (never used
// by the layer: it is the program's), or a byte offset into the class's window extra bytes.
// Set returns the previous value. On failure both answer 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX (an offset past the extra bytes); on success last error is left at 0, so a
// previous value of 0 can be told from a failure. The 32-bit forms refuse the pointer-valued
// GWL_WNDPROC and GWL_HINSTANCE (a cut pointer could not be called); GWL_USERDATA through them
// keeps the low 32 bits, sign-extended.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);

// ---- Text ---------------------------------------------------------------------------------------

// These send WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so controls answer with their own text.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);

// ---- Positions, visibility and the tree ---------------------------------------------------------

// Moves, sizes, restacks, shows or hides the window (flags SWP_*). `insertAfter` is HWND_TOP,
// HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling to place it after; a window that is no
// sibling means the top. Sends WM_SIZE when the size changed and then WM_MOVE when the position
// changed; what the window covered and now leaves is repainted, and the window is repainted
// where it now stands.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// A window's place as SetWindowPos takes it, for a control that says where it should go (a
// list view's header answering HDM_LAYOUT, see platform/listview.h).
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
// Deferred positioning: several windows moved together. BeginDeferWindowPos starts a
// positioning for about `count` windows (NULL with ERROR_INVALID_PARAMETER for a negative
// count); DeferWindowPos adds a window's SetWindowPos values to it and returns the handle to go
// on with (a window added twice keeps the later values). For a window that does not exist it
// returns NULL and the positioning is dropped: nothing of it is applied, and it must not be
// ended. EndDeferWindowPos gives every window that still exists its new place first and only
// then sends each its messages (as SetWindowPos, in the order added), so that no window sees
// the others half moved. Unknown handles fail with ERROR_INVALID_HANDLE.
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP positions, HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL EndDeferWindowPos(HDWP positions);
// SetWindowPos without restacking. With repaint FALSE the window is still repainted: this layer
// keeps no stale pixels.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWNA, SW_SHOWNOACTIVATE. Sends WM_SHOWWINDOW when the
// visibility changes; showing raises the window (see the top of this file) and, for a top-level
// window with SW_SHOW, activates it. Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// TRUE when the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
// Screen coordinates of the window.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// (0, 0, width, height) of the client area: the window's, less its scroll bar.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// The window's parent in the tree (NULL for a top-level window, or its owner for an owned
// WS_POPUP window).
HWND GetParent(HWND hwnd);
// Moves the window under another parent (NULL: top-level), keeping its coordinates, at the top
// of its new siblings. Returns the old parent (NULL on failure; a window cannot be put under
// itself or one of its descendants: ERROR_INVALID_PARAMETER).
HWND SetParent(HWND hwnd, HWND newParent);
// GW_CHILD: the topmost child; GW_HWNDNEXT: the next sibling below; GW_OWNER: the owner (a
// WS_CHILD window has none). NULL when there is none.
HWND GetWindow(HWND hwnd, UINT relation);
// The child of `parent` that contains `point` (client coordinates of `parent`), the topmost one
// when several do; hidden children are skipped, disabled ones are not. `parent` itself when the
// point lies inside it but in no such child; NULL when outside it.
HWND ChildWindowFromPoint(HWND parent, POINT point);
// Enables or disables pen and key input to the window; sends WM_ENABLE when the state changes.
// A window being disabled loses the focus. Returns nonzero when it was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);

// ---- Metrics ------------------------------------------------------------------------------------

// Device metrics at the current screen scale s: SM_CXSCREEN 240·s, SM_CYSCREEN 320·s,
// SM_CXVSCROLL / SM_CYHSCROLL 13·s, SM_CXBORDER / SM_CYBORDER s, SM_CYMENU 26·s,
// SM_CXDOUBLECLK / SM_CYDOUBLECLK 4·s, SM_CXSMICON / SM_CYSMICON 16·s; 0 for other indexes.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA writes the work area, (0, 26·s, 240·s, 320·s), into the RECT at `param`.
// Any other action fails with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
