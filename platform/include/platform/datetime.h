// Time on the device: system and local time, file times, OLE automation dates, the tick count,
// the time-zone record, and the C runtime's time functions.
//
// Every "now" comes from the layer's clock (a virtual clock in tests, see test/clock.h). Local
// time follows the host's time-zone rules for the zone in TZ (see test/locale.h to set it).
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <ctime>

// The current time in UTC / in local time.
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);

// Milliseconds since the layer started; wraps at 2^32.
DWORD GetTickCount();

// A SYSTEMTIME (its day of week ignored) as a file time. Fails (FALSE, ERROR_INVALID_PARAMETER)
// for a year outside 1601-30827 or any field out of its range.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// A file time as a SYSTEMTIME with its day of week. Fails for values of 2^63 and above.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// UTC file time to local file time and back, each by the zone's offset in force at that moment
// (not the offset in force now). A local time that occurs twice (when clocks go back) is taken
// as the earlier moment; one that does not occur (when clocks go forward) as the offset before
// the change gives it.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);

// OLE automation dates: days since 30 December 1899 00:00; the fraction is the time of day, and
// before that date the fraction counts forward from the (negative) whole day, so -1.25 is
// 29 December 1899 06:00.
using DATE = double;

// TRUE with the date in *variantTime; milliseconds are ignored. FALSE for a year outside 100-9999
// or an invalid field.
INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime);
// TRUE with the time rounded to the nearest second (milliseconds 0, day of week set); FALSE for
// a date outside 1 January 100 to 31 December 9999.
INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime);

// The time-zone record. Local time = UTC - Bias minutes (- DaylightBias during daylight saving,
// - StandardBias otherwise). StandardDate and DaylightDate are the moments the zone changes to
// standard and to daylight time, as rules with year 0: month, day of week (0 = Sunday), week of
// the month in wDay (1-4, or 5 for the last), and the local time of day at which the change
// happens (in the time in force before it). A zone without daylight saving has StandardDate.wMonth 0.
struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

// Fills the record from the host's rules for the zone in TZ over the current year; the names are
// the zone's abbreviations ("CET", "CEST"). Returns TIME_ZONE_ID_UNKNOWN for a zone without
// daylight saving that year, else TIME_ZONE_ID_STANDARD or TIME_ZONE_ID_DAYLIGHT for now.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information);

// The C runtime's time functions as the device has them. The host's C library owns these names,
// so ours live in namespace ce and use the host's struct tm.
// - ce::time_t counts seconds since 1970-01-01 UTC in 64 bits; a 32-bit count is passed
//   zero-extended.
// - Broken-down times cover the years 1900 to 3000; outside them localtime and gmtime return null
//   and mktime returns -1, leaving its argument unchanged.
namespace ce {

using time_t = std::int64_t;

// Now, from the layer's clock; also stored in *now when given.
time_t time(time_t* now);

// The local / UTC broken-down time of *value, in a buffer of the calling thread that the next
// call overwrites.
std::tm* localtime(const time_t* value);
std::tm* gmtime(const time_t* value);

// The moment of a local broken-down time. Fields out of range are carried into the next larger
// field and *tm is rewritten normalised, with its day of week and day of year. tm_isdst < 0 lets
// the zone's rules decide; 0 or above says whether the fields are in daylight time.
time_t mktime(std::tm* tm);

}  // namespace ce
