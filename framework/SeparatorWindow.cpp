/*
 * Registers and paints the separator class. The class brush is created on registration, kept in
 * g_separatorBrush and deleted on unregistration. Painting fills the client area with the window
 * colour, then draws the grey line over its top rows.
 */
#include "framework/SeparatorWindow.h"

#include "framework/DeviceMetrics.h"
#include "framework/DrawingRoutines.h"

#include <foundation/SystemServices.h>

#include <platform/paint.h>
#include <platform/window.h>

namespace {

constexpr const wchar_t* kSeparatorClass = L"HVSEPARATOR";
constexpr COLORREF kWindowColor = 0xFFFFFF;  // the device's window colour (it has no colour scheme)
constexpr COLORREF kLineColor = 0x808080;
HBRUSH g_separatorBrush = nullptr;

}  // namespace

bool RegisterSeparatorClass(bool registerClass) {
    if (!registerClass) {
        const bool removed = UnregisterClassW(kSeparatorClass, GetAppInstance()) != 0;
        if (g_separatorBrush) DeleteObject(g_separatorBrush);
        g_separatorBrush = nullptr;
        return removed;
    }
    // A brush left from an earlier registration is reused rather than made again.
    if (!g_separatorBrush) g_separatorBrush = CreateSolidBrush(kWindowColor);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW;
    wc.lpfnWndProc = &SeparatorWndProc;
    wc.hInstance = GetAppInstance();
    wc.hbrBackground = g_separatorBrush;
    wc.lpszClassName = kSeparatorClass;
    return RegisterClassW(&wc) != 0;
}

LRESULT SeparatorWndProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillSolidRect(dc, &client, kWindowColor);
    // The thickness rounds dots per inch over 96 to nearest: 96 gives 1 pixel, and 144 and 192
    // give 2.
    RECT line{0, 0, client.right, (InitDeviceMetrics().horizontalDpi + 48) / 96};
    FillSolidRect(dc, &line, kLineColor);
    EndPaint(window, &paint);
    return 0;
}
