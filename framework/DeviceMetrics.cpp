/*
 * Fills the process-wide metrics once from the screen's device context and the system metrics. A
 * nonzero horizontal DPI marks them as read, so every later call returns the stored values
 * unchanged.
 */
#include "framework/DeviceMetrics.h"

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/window.h>

DeviceMetrics g_DeviceMetrics{};

const DeviceMetrics& InitDeviceMetrics() {
    if (g_DeviceMetrics.horizontalDpi != 0) return g_DeviceMetrics;
    HDC screen = GetDC(nullptr);
    g_DeviceMetrics.horizontalDpi = GetDeviceCaps(screen, LOGPIXELSX);
    g_DeviceMetrics.verticalDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    g_DeviceMetrics.smallIconSize = GetSystemMetrics(SM_CXSMICON);
    g_DeviceMetrics.borderWidth = GetSystemMetrics(SM_CXBORDER);
    switch (g_DeviceMetrics.smallIconSize) {
    case 32: g_DeviceMetrics.adjustedIconSize = 24; break;
    case 16: g_DeviceMetrics.adjustedIconSize = 13; break;
    default: g_DeviceMetrics.adjustedIconSize = g_DeviceMetrics.smallIconSize; break;
    }
    // Integer division: 96 and 120 dpi give 1, 192 gives 2, and anything below 96 gives 0.
    g_DeviceMetrics.verticalScale = g_DeviceMetrics.verticalDpi / 96;
    return g_DeviceMetrics;
}
