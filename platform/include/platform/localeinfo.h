// Locales: their conventions for numbers, currency, dates and times, and formatting by them.
//
// The layer knows en-US (0x0409, the default), en-GB (0x0809), de-DE (0x0407) and fr-FR
// (0x040C). The user's and the system's locale are the same one, chosen by PURSA_LOCALE or else
// LANG ("de-DE", "de_DE.UTF-8", or just "de"); see test/locale.h to set it in tests.
//
// The calls that return text follow one rule: they return the characters written including the
// terminator; with an output count of 0 they write nothing and return the count needed; when the
// output is too small they write nothing and fail (0, ERROR_INSUFFICIENT_BUFFER). An unknown
// locale fails with ERROR_INVALID_PARAMETER, unknown flags with ERROR_INVALID_FLAGS.
#pragma once

#include <platform/types.h>

using LANGID = WORD;

#define MAKELANGID(primary, sub) (static_cast<LANGID>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02

#define LOCALE_NEUTRAL 0x0000
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

// The device's locale (one locale serves as both): the one named by PURSA_LOCALE or LANG of the
// host ("de-DE", "en_GB.UTF-8"), else English (United States).
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

// ---- Locale items --------------------------------------------------------------------------
// Items whose name starts with I hold a number written as text.

#define LOCALE_NOUSEROVERRIDE 0x80000000u  // accepted; there are no user overrides
#define LOCALE_USE_CP_ACP 0x40000000u      // accepted; has no effect on wide text

#define LOCALE_ILANGUAGE 0x0001
#define LOCALE_SNATIVELANGNAME 0x0004
#define LOCALE_SNATIVECTRYNAME 0x0008
#define LOCALE_SLIST 0x000C
#define LOCALE_IMEASURE 0x000D
#define LOCALE_SDECIMAL 0x000E
#define LOCALE_STHOUSAND 0x000F
#define LOCALE_SGROUPING 0x0010
#define LOCALE_IDIGITS 0x0011
#define LOCALE_ILZERO 0x0012
#define LOCALE_SNATIVEDIGITS 0x0013
#define LOCALE_SCURRENCY 0x0014
#define LOCALE_SINTLSYMBOL 0x0015
#define LOCALE_SMONDECIMALSEP 0x0016
#define LOCALE_SMONTHOUSANDSEP 0x0017
#define LOCALE_SMONGROUPING 0x0018
#define LOCALE_ICURRDIGITS 0x0019
#define LOCALE_IINTLCURRDIGITS 0x001A
#define LOCALE_ICURRENCY 0x001B
#define LOCALE_INEGCURR 0x001C
#define LOCALE_SDATE 0x001D
#define LOCALE_STIME 0x001E
#define LOCALE_SSHORTDATE 0x001F
#define LOCALE_SLONGDATE 0x0020
#define LOCALE_IDATE 0x0021
#define LOCALE_ILDATE 0x0022
#define LOCALE_ITIME 0x0023
#define LOCALE_ICENTURY 0x0024
#define LOCALE_ITLZERO 0x0025
#define LOCALE_IDAYLZERO 0x0026
#define LOCALE_IMONLZERO 0x0027
#define LOCALE_S1159 0x0028
#define LOCALE_S2359 0x0029
#define LOCALE_SDAYNAME1 0x002A  // Monday; SDAYNAME2..7 follow (Tuesday .. Sunday)
#define LOCALE_SDAYNAME2 0x002B
#define LOCALE_SDAYNAME3 0x002C
#define LOCALE_SDAYNAME4 0x002D
#define LOCALE_SDAYNAME5 0x002E
#define LOCALE_SDAYNAME6 0x002F
#define LOCALE_SDAYNAME7 0x0030
#define LOCALE_SABBREVDAYNAME1 0x0031
#define LOCALE_SABBREVDAYNAME2 0x0032
#define LOCALE_SABBREVDAYNAME3 0x0033
#define LOCALE_SABBREVDAYNAME4 0x0034
#define LOCALE_SABBREVDAYNAME5 0x0035
#define LOCALE_SABBREVDAYNAME6 0x0036
#define LOCALE_SABBREVDAYNAME7 0x0037
#define LOCALE_SMONTHNAME1 0x0038  // January; SMONTHNAME2..12 follow
#define LOCALE_SMONTHNAME2 0x0039
#define LOCALE_SMONTHNAME3 0x003A
#define LOCALE_SMONTHNAME4 0x003B
#define LOCALE_SMONTHNAME5 0x003C
#define LOCALE_SMONTHNAME6 0x003D
#define LOCALE_SMONTHNAME7 0x003E
#define LOCALE_SMONTHNAME8 0x003F
#define LOCALE_SMONTHNAME9 0x0040
#define LOCALE_SMONTHNAME10 0x0041
#define LOCALE_SMONTHNAME11 0x0042
#define LOCALE_SMONTHNAME12 0x0043
#define LOCALE_SABBREVMONTHNAME1 0x0044
#define LOCALE_SABBREVMONTHNAME2 0x0045
#define LOCALE_SABBREVMONTHNAME3 0x0046
#define LOCALE_SABBREVMONTHNAME4 0x0047
#define LOCALE_SABBREVMONTHNAME5 0x0048
#define LOCALE_SABBREVMONTHNAME6 0x0049
#define LOCALE_SABBREVMONTHNAME7 0x004A
#define LOCALE_SABBREVMONTHNAME8 0x004B
#define LOCALE_SABBREVMONTHNAME9 0x004C
#define LOCALE_SABBREVMONTHNAME10 0x004D
#define LOCALE_SABBREVMONTHNAME11 0x004E
#define LOCALE_SABBREVMONTHNAME12 0x004F
#define LOCALE_SPOSITIVESIGN 0x0050
#define LOCALE_SNEGATIVESIGN 0x0051
#define LOCALE_IPOSSIGNPOSN 0x0052
#define LOCALE_INEGSIGNPOSN 0x0053
#define LOCALE_IPOSSYMPRECEDES 0x0054
#define LOCALE_IPOSSEPBYSPACE 0x0055
#define LOCALE_INEGSYMPRECEDES 0x0056
#define LOCALE_INEGSEPBYSPACE 0x0057
#define LOCALE_SISO639LANGNAME 0x0059
#define LOCALE_SISO3166CTRYNAME 0x005A
#define LOCALE_SENGLANGUAGE 0x1001
#define LOCALE_SENGCOUNTRY 0x1002
#define LOCALE_STIMEFORMAT 0x1003
#define LOCALE_IDEFAULTANSICODEPAGE 0x1004
#define LOCALE_ITIMEMARKPOSN 0x1005
#define LOCALE_SYEARMONTH 0x1006
#define LOCALE_ICALENDARTYPE 0x1009
#define LOCALE_IFIRSTDAYOFWEEK 0x100C  // 0 = Monday ... 6 = Sunday
#define LOCALE_IFIRSTWEEKOFYEAR 0x100D
#define LOCALE_INEGNUMBER 0x1010

// The text of `item` for `locale` into `out` (see the rule above); an item the layer does not
// know fails with ERROR_INVALID_FLAGS.
int GetLocaleInfoW(LCID locale, LCTYPE item, LPWSTR out, int outCount);

// ---- Numbers and currency ------------------------------------------------------------------
// The value is a text of an optional '-', digits and an optional '.' with more digits; anything
// else fails with ERROR_INVALID_PARAMETER. It is rounded half away from zero to the number of
// decimals; a value that rounds to zero loses its sign.
//
// Grouping: the digits of the number name the group sizes from the decimal point leftwards, the
// last repeating (3: 1,234,567; 32: 12,34,567; 0: no grouping); a final 0 digit stops the
// repetition (30: 1234,567).

struct NUMBERFMTW {
    UINT NumDigits;
    UINT LeadingZero;  // 1: "0.5", 0: ".5"
    UINT Grouping;
    LPWSTR lpDecimalSep;
    LPWSTR lpThousandSep;
    UINT NegativeOrder;  // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
};

struct CURRENCYFMTW {
    UINT NumDigits;
    UINT LeadingZero;
    UINT Grouping;
    LPWSTR lpDecimalSep;
    LPWSTR lpThousandSep;
    // 0 ($1.1), 1 -$1.1, 2 $-1.1, 3 $1.1-, 4 (1.1$), 5 -1.1$, 6 1.1-$, 7 1.1$-, 8 -1.1 $, 9 -$ 1.1,
    // 10 1.1 $-, 11 $ 1.1-, 12 $ -1.1, 13 1.1- $, 14 ($ 1.1), 15 (1.1 $)
    UINT NegativeOrder;
    UINT PositiveOrder;  // 0 $1.1, 1 1.1$, 2 $ 1.1, 3 1.1 $
    LPWSTR lpCurrencySymbol;
};

// Formats `value` by `format`, or by the locale's own conventions when `format` is null (flags
// must then be 0 or LOCALE_NOUSEROVERRIDE; with a format they must be 0).
int GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR out, int outCount);
int GetCurrencyFormatW(LCID locale, DWORD flags, LPCWSTR value, const CURRENCYFMTW* format, LPWSTR out, int outCount);

// ---- Dates and times -----------------------------------------------------------------------

#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
#define DATE_USE_ALT_CALENDAR 0x00000004  // accepted; the layer has one calendar
#define DATE_YEARMONTH 0x00000008
#define DATE_LTRREADING 0x00000010       // accepted; has no effect
#define DATE_RTLREADING 0x00000020       // accepted; has no effect

#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

// Formats the date of `date` (null: today, local time) by the picture `format`, or by the
// locale's short date (the default), long date or year-month picture chosen by the flags (which
// must not be given with a picture). Pictures: d dd (day), ddd dddd (day name), M MM (month),
// MMM MMMM (month name), y (year in the century, no leading zero), yy, yyyy (full year); text in
// single quotes is copied ('' is a quote); other characters are copied. The day of week is
// computed from the date. An invalid date fails with ERROR_INVALID_PARAMETER.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int outCount);

// Formats the time of `time` (null: now, local time) by the picture `format`, or the locale's
// time format. Pictures: h hh (12-hour), H HH (24-hour), m mm, s ss, t (first character of the
// AM/PM designator) tt (all of it). TIME_NOSECONDS drops the seconds, TIME_NOMINUTESORSECONDS the
// minutes too, TIME_NOTIMEMARKER the designator, each with the separator that joined it to the
// rest; TIME_FORCE24HOURFORMAT writes hours as H/HH. An invalid time fails with
// ERROR_INVALID_PARAMETER.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int outCount);
