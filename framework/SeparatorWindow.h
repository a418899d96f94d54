// The separator window class "HVSEPARATOR": a strip in the window colour with a line across its
// top, (horizontal dots per inch + 48) / 96 pixels thick.
#pragma once

#include <platform/types.h>

// Registers the class (true) or unregisters it and deletes its brush (false); the platform's
// result.
bool RegisterSeparatorClass(bool registerClass);

// Paints on WM_PAINT; every message answers 0 without default processing.
LRESULT SeparatorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
