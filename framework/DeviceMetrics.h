// The screen's device metrics, read once from the screen's device context the first time they
// are needed and kept for the rest of the run.
#pragma once

#include <platform/types.h>

struct DeviceMetrics {
    int horizontalDpi;      // LOGPIXELSX of the screen; 0 while the metrics are not read yet
    int verticalDpi;        // LOGPIXELSY
    int smallIconSize;      // SM_CXSMICON
    int borderWidth;        // SM_CXBORDER
    int adjustedIconSize;   // 24 for a small icon size of 32, 13 for 16, else the same
    int verticalScale;      // vertical dots per inch / 96
};

// The process-wide metrics; read them through InitDeviceMetrics first.
extern DeviceMetrics g_DeviceMetrics;

// Reads the metrics from the screen's device context when they have not been read yet; later
// calls change nothing. Returns the metrics.
const DeviceMetrics& InitDeviceMetrics();
