// Texts of this folder's own that the string table holds beside the program's older ones.
#pragma once

#include <platform/types.h>

inline constexpr UINT kTextPayeeNotDeleted = 33760;     // "The payee could not be deleted."
inline constexpr UINT kTextWalletNotSaved = 33761;      // "The wallet could not be saved."
inline constexpr UINT kTextWalletNotDeleted = 33762;    // "The wallet could not be deleted."
inline constexpr UINT kTextWalletNotReplaced = 33763;   // "The wallet could not be replaced."
inline constexpr UINT kTextCurrencyNotSaved = 33764;    // "The currency could not be saved."
inline constexpr UINT kTextCurrencyNotDeleted = 33765;  // "The currency could not be deleted."
inline constexpr UINT kTextCurrencyNotReplaced = 33766; // "The currency could not be replaced."
inline constexpr UINT kTextRateAmounts = 33767;         // "Both amounts of an exchange rate must be above 0."
inline constexpr UINT kTextNotSaved = 33768;            // "The changes could not be saved."
