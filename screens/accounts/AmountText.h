// The text of an amount as every list and panel of the account screens shows it: two decimals
// in the user locale's number format, followed by a currency suffix (a blank and the code, or
// nothing).
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

CeString AmountText(double amount, const CeString& suffix = CeString());

// Today's date in hours since 1900.
DWORD TodayInHours();
