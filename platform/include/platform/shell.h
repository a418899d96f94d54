// The handheld shell's services: full-screen state, the input panel, the OK button in the task
// bar, dialog initialisation, the activation and setting-change handlers, and the tap-and-hold
// gesture.
//
// The full-screen state and the OK button belong to a top-level window (a child passes them to
// its top-level window) and show while that window is the active one. The input panel is one
// state of the device. A physical keyboard types here, so the panel is never drawn: raising it
// only changes what SHSipInfo reports (the visible desktop loses the panel's strip above the
// menu bar), and every top-level window gets WM_SETTINGCHANGE(SPI_SETSIPINFO) when it changes.
// The input-panel button sits at the right end of the menu bar's strip; a tap on it raises or
// lowers the panel.
#pragma once

#include <platform/types.h>

// ---- Full screen ---------------------------------------------------------------------------

#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008
#define SHFS_SHOWSTARTICON 0x0010
#define SHFS_HIDESTARTICON 0x0020

// Shows or hides the task bar and the input-panel button while `hwnd`'s top-level window is
// active (the start icon is kept as a state; the task bar draws none). FALSE for no window.
BOOL SHFullScreen(HWND hwnd, DWORD state);

// ---- Input panel ---------------------------------------------------------------------------

#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001

// cbSize is this host's sizeof or the device's 48 bytes.
struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;          // SIPF_ON while the panel is raised
    RECT rcVisibleDesktop;   // the work area less the raised panel
    RECT rcSipRect;          // where the panel stands when raised: 80·s high, above the menu bar
    DWORD dwImDataSize;
    void* pvImData;
};

// SPI_GETSIPINFO fills the record; SPI_SETSIPINFO raises or lowers the panel by SIPF_ON in
// fdwFlags. FALSE (ERROR_INVALID_PARAMETER) for another action or a record of the wrong size.
BOOL SHSipInfo(UINT action, UINT param, PVOID info, UINT winIni);

#define SIP_UP 0
#define SIP_DOWN 1
#define SIP_FORCEDOWN 2

// What `hwnd` wants of the input panel: raised (SIP_UP) or lowered (SIP_DOWN, SIP_FORCEDOWN); it
// happens at once. FALSE for no window or another state.
BOOL SHSipPreference(HWND hwnd, int state);

// ---- The OK button -------------------------------------------------------------------------

#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002

// Shows or hides the OK button of `hwnd`'s top-level window. It stands at the right of the task
// bar while that window is active; a tap on it sends WM_COMMAND(IDOK, 0) to the active window.
BOOL SHDoneButton(HWND hwnd, DWORD state);

// ---- Dialogs -------------------------------------------------------------------------------

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004

struct SHINITDLGINFO {
    DWORD dwMask;  // SHIDIM_FLAGS: dwFlags is valid
    HWND hDlg;
    DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// SHIDIF_SIZEDLGFULLSCREEN places the dialog over the whole work area; SHIDIF_DONEBUTTON gives
// it the OK button. FALSE when hDlg is no window.
BOOL SHInitDialog(PSHINITDLGINFO info);

// What the activation handler keeps between a window's deactivation and its next activation.
// cbSize is 12 or this host's sizeof.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
using PSHACTIVATEINFO = SHACTIVATEINFO*;

// Call from WM_ACTIVATE. Deactivated: remembers the focus inside `hwnd` and whether the input
// panel was up. Activated again: puts the focus back there (when it is still a window inside
// `hwnd`) and the input panel back as it was. FALSE for no window or no record.
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// Call from WM_SETTINGCHANGE. For SPI_SETSIPINFO, a window placed over the work area (a
// full-screen dialog) is fitted to the visible desktop: it keeps its top and ends where the
// raised panel starts, or at the bottom of the work area when the panel is down. TRUE when it
// handled the change.
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ---- Tap and hold --------------------------------------------------------------------------

#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOANIMATION 0x00000010
#define GN_CONTEXTMENU 1000

// How long the stylus must stay down and still, and how far it may wander (times the screen
// scale) while it does.
#define SH_TAPANDHOLD_MILLISECONDS 500
#define SH_TAPANDHOLD_TOLERANCE 5

// cbSize is 20 or this host's sizeof.
struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;  // where the stylus went down, in hwndClient's client coordinates
    DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

// Waits, dispatching what else arrives, until the stylus is lifted (0), moves farther than the
// tolerance (0), or stays down for the hold time by the layer's clock (GN_CONTEXTMENU). The
// stylus-up or the move that ends the wait stays in the queue for the window. 0 at once when
// the stylus is not down. On WM_QUIT, 0 and WM_QUIT posted again.
DWORD SHRecognizeGesture(SHRGINFO* info);
