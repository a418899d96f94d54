// The ids under which the screen manager holds the category and budget screens, and the
// calendar they open.
#pragma once

inline constexpr int kCategoryListScreen = 4;
inline constexpr int kCategoryBalancesPopup = 5;
inline constexpr int kCategoryEditScreen = 6;
inline constexpr int kCategoryReplacementScreen = 7;
inline constexpr int kCalendarScreen = 29;
inline constexpr int kBudgetListScreen = 32;
inline constexpr int kBudgetEditScreen = 33;
