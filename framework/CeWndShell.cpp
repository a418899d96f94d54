// The shell's services on a framework window's own window.
#include "framework/CeWnd.h"

#include <platform/shell.h>

bool CeWnd::RequestInputPanel(int state) { return SHSipPreference(hwnd_, state) != 0; }

bool CeWnd::SetShellFullScreen(DWORD flags) { return SHFullScreen(hwnd_, flags) != 0; }

bool CeWnd::ShowDoneButton(DWORD state) { return SHDoneButton(hwnd_, state) != 0; }
