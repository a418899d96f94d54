// Texts of the category and budget screens that the string table holds beside the program's
// older ones.
#pragma once

#include <platform/types.h>

inline constexpr UINT kTextCategoryNotSaved = 33790;
inline constexpr UINT kTextCategoryNotDeleted = 33791;
inline constexpr UINT kTextCategoryNotReplaced = 33792;
inline constexpr UINT kTextCategoryNameTaken = 33793;
inline constexpr UINT kTextCategoryOwnParent = 33794;
// The account editor's text: both editors read icon files through one routine.
inline constexpr UINT kTextIconNotRead = 33460;
inline constexpr UINT kTextBudgetNotSaved = 33796;
inline constexpr UINT kTextBudgetNotDeleted = 33797;
