// The stored date format of the finance data: unsigned 32-bit counts of whole hours from
// 1 January 1900 00:00 local time, counted on the local wall clock. A date converted to hours and
// back gives the same local date and hour whatever the time zone and its daylight saving, for
// every date from 1900 on (the count goes by calendar days, not by 32-bit seconds, so dates after
// 7 February 2036 convert as well).
#pragma once

#include <foundation/CeDateTime.h>

#include <platform/types.h>

// Whole local wall-clock hours from 1 January 1900 00:00 to `time`; 0 for a time before 1900 or
// one that cannot be broken down.
DWORD DateToStoredHours(const CeDateTime& time);

// `out` := 1 January 1900 00:00 local time plus hours / 24 days and hours % 24 hours, on the
// local wall clock; returns `out`. An hour that the clock skips at the start of daylight saving
// comes out as the hour after it.
CeDateTime& StoredHoursToDate(DWORD hours, CeDateTime& out);
