// The ids under which the screen manager holds the screens of this folder, and the navigation
// mode by which the two chart screens switch to each other without a history entry.
#pragma once

inline constexpr int kQifImportScreen = 19;
inline constexpr int kQifExportScreen = 20;
inline constexpr int kPieChartScreen = 21;
inline constexpr int kOptionsScreen = 22;
inline constexpr int kBarChartScreen = 23;
inline constexpr int kOldDataImportScreen = 38;

// ScreenManager::ShowScreen mode: shows the screen, the history and the menus untouched.
inline constexpr int kSwitchScreen = 4;
