// The text of an amount as every list and panel of the account screens shows it: two decimals
// in the user locale's number format, followed by a currency suffix (a blank and the code, or
// nothing); and the reading of an amount the user typed or calculated, which every screen that
// takes an amount goes through.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

CeString AmountText(double amount, const CeString& suffix = CeString());

// What reading an amount field found: a number; no number, which the caller takes as nothing
// entered (an empty text, or the calculator's error mark kCalcErrorText); or a text refused,
// which the user has been told about.
enum class AmountRead { Number, NoNumber, Refused };
// Reads the amount or rate `text` holds, as AppContext::NormalizeAmountText reads it, into
// `amount`. Refused, with a message under the product's caption: a text that holds no amount
// (it is never read as another number), and a number whose cents a double cannot hold exactly
// (more than 2^53 cents either way). `amount` changes only for AmountRead::Number.
AmountRead ReadTypedAmount(const CeString& text, double& amount);

// Today's date in hours since 1900.
DWORD TodayInHours();
