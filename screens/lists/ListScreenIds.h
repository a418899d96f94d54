// The ids under which the screen manager holds the screens of this folder and the pickers
// they open.
#pragma once

inline constexpr int kWalletReplacementScreen = 8;
inline constexpr int kCurrencyReplacementScreen = 9;
inline constexpr int kExchangeRatesScreen = 18;
inline constexpr int kAccountPickerScreen = 24;
inline constexpr int kCategoryPickerScreen = 25;
inline constexpr int kPayeePickerScreen = 26;
inline constexpr int kCurrencyPickerScreen = 27;
inline constexpr int kWalletPickerScreen = 28;
inline constexpr int kCalculatorScreen = 30;
inline constexpr int kBalanceAlertsScreen = 31;
inline constexpr int kCurrencyListScreen = 34;
inline constexpr int kCurrencyEditScreen = 35;
inline constexpr int kWalletListScreen = 36;
inline constexpr int kWalletEditScreen = 37;
