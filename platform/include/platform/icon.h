// Icons: pictures with a transparency of their own, loaded from the program's resources
// (LoadIconW, LoadImageW in resource.h) and drawn into device contexts.
#pragma once

#include <platform/types.h>

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

// Frees an icon. A shared icon (LoadIconW, LR_SHARED) is left alone and TRUE is returned.
// FALSE and ERROR_INVALID_HANDLE for a handle that is no icon.
BOOL DestroyIcon(HICON icon);

// Draws the icon at its own size with DI_NORMAL.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Draws the icon with its top-left corner at (x, y), scaled to width × height (0 and 0: its
// own size; with DI_DEFAULTSIZE the system icon size). DI_NORMAL blends it over what is there
// by its transparency, DI_IMAGE copies its colours opaquely, DI_MASK blackens the pixels it
// covers. The step and the flicker-free brush are ignored. FALSE and ERROR_INVALID_HANDLE for
// an unknown icon or device context.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush, UINT flags);
