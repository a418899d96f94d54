// Switching a list view's scrolling off, for a list short enough to show whole.
#pragma once

#include <platform/types.h>

// Gives the list view LVS_NOSCROLL (its scroll bar goes, and its rows take the bar's strip) and,
// for a report view, lays its header out again across the top of the client area as it is now
// and shows it there.
void DisableListViewScrolling(HWND listView);
