// The text of an amount as every list and panel of the account screens shows it: two decimals
// in the user locale's number format, followed by a currency suffix (a blank and the code, or
// nothing); and the reading of an amount the user typed or calculated, which every screen that
// takes an amount goes through.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

CeString AmountText(double amount, const CeString& suffix = CeString());

// How the text of an amount field is written: as the forms show it, in the locale's currency
// form (AppContext::NormalizeAmountText reads it), or plain, as the calculator writes it ('.'
// the decimal point, no grouping).
enum class AmountForm { Shown, Plain };
// What reading an amount found: a number, no number at all (an empty text, the calculator's
// "E"), or a number too large to be kept to the cent.
enum class AmountRead { Number, NoNumber, TooLarge };
// Reads the amount `text` holds into `amount`. A number whose cents a double cannot hold
// exactly (more than 2^53 cents either way) is refused: the user is told so, once, under the
// product's caption. `amount` changes only for AmountRead::Number.
AmountRead ReadTypedAmount(const CeString& text, AmountForm form, double& amount);

// Today's date in hours since 1900.
DWORD TodayInHours();
