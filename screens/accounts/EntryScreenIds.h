// The ids under which the screen manager holds the entry screens, their pages and pop-ups (the
// calendar, which other screens open too, is named with the category screens).
#pragma once

inline constexpr int kIncomeExpenseEditScreen = 11;
inline constexpr int kTransactionDetailsScreen = 12;
inline constexpr int kTransferDetailsScreen = 13;
inline constexpr int kMiscPageScreen = 14;
inline constexpr int kMemoPageScreen = 15;
inline constexpr int kTransferEditScreen = 16;
inline constexpr int kSplitPageScreen = 17;
