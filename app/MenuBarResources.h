// What the main frame's menu bar and the About dialog's bar share: the toolbar bitmap of 25
// images and the 30 tooltip texts by button position.
#pragma once

#include <platform/types.h>

inline constexpr int kMenuBarTooltipCount = 30;

// The tooltip texts by button position, read straight from the string table (at most 32
// characters each): position i takes string 32826 + i up to 7 and 32826 + i - 1 from 8 on;
// positions 3 and 5 are empty. Null until BuildMenuBarTooltips.
extern LPWSTR* g_MenuBarTooltips;

void BuildMenuBarTooltips();
void FreeMenuBarTooltips();

// Adds the toolbar bitmap to a menu bar: 136 with 32-pixel images on the doubled layout, else
// 135 with 16-pixel images (137 before system version 4). Returns the first image's index, -1
// when the bitmap cannot be loaded.
int AddMenuBarBitmap(HWND bar);
