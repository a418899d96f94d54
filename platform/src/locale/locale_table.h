// The layer's table of locales and the choice of the current one.
#pragma once

#include <platform/types.h>

#include <string_view>

namespace platform::locale {

struct LocaleData {
    LCID id;
    const wchar_t* name;  // "en-US"
    // Identification.
    const wchar_t* languageId;  // LOCALE_ILANGUAGE, four hexadecimal digits
    const wchar_t* englishLanguage;
    const wchar_t* nativeLanguage;
    const wchar_t* englishCountry;
    const wchar_t* nativeCountry;
    const wchar_t* isoLanguage;
    const wchar_t* isoCountry;
    // Numbers.
    const wchar_t* decimal;
    const wchar_t* thousand;
    const wchar_t* grouping;
    const wchar_t* digits;
    const wchar_t* leadingZero;
    const wchar_t* negativeNumber;
    const wchar_t* positiveSign;
    const wchar_t* negativeSign;
    const wchar_t* listSeparator;
    const wchar_t* measure;
    // Currency.
    const wchar_t* currency;
    const wchar_t* intlSymbol;
    const wchar_t* monDecimal;
    const wchar_t* monThousand;
    const wchar_t* monGrouping;
    const wchar_t* currDigits;
    const wchar_t* positiveCurrency;  // LOCALE_ICURRENCY
    const wchar_t* negativeCurrency;  // LOCALE_INEGCURR
    const wchar_t* posSignPosition;
    const wchar_t* negSignPosition;
    const wchar_t* posSymbolPrecedes;
    const wchar_t* posSepBySpace;
    const wchar_t* negSymbolPrecedes;
    const wchar_t* negSepBySpace;
    // Dates.
    const wchar_t* dateSeparator;
    const wchar_t* shortDate;
    const wchar_t* longDate;
    const wchar_t* yearMonth;
    const wchar_t* dateOrder;      // LOCALE_IDATE
    const wchar_t* longDateOrder;  // LOCALE_ILDATE
    const wchar_t* dayLeadingZero;
    const wchar_t* monthLeadingZero;
    const wchar_t* firstDayOfWeek;
    const wchar_t* firstWeekOfYear;
    const wchar_t* dayNames[7];  // Monday first
    const wchar_t* abbrevDayNames[7];
    const wchar_t* monthNames[12];
    const wchar_t* abbrevMonthNames[12];
    // Times.
    const wchar_t* timeSeparator;
    const wchar_t* timeFormat;
    const wchar_t* timeOrder;  // LOCALE_ITIME: 0 12-hour, 1 24-hour
    const wchar_t* timeMarkerPosition;
    const wchar_t* hourLeadingZero;
    const wchar_t* am;
    const wchar_t* pm;
};

// The locale an id names: the current one for LOCALE_NEUTRAL, LOCALE_USER_DEFAULT and
// LOCALE_SYSTEM_DEFAULT. Null, with ERROR_INVALID_PARAMETER, for one the layer does not know.
const LocaleData* ResolveLocale(LCID id);

// The locale the environment chooses: PURSA_LOCALE, else LANG ("de-DE", "de_DE.UTF-8", "de"),
// else en-US. Read once, at the first use of a locale.
const LocaleData* LocaleFromEnvironment();

// The text of one item, or null when the layer has no such item.
const wchar_t* LocaleItem(const LocaleData& locale, LCTYPE item);

// Hands `text` to a caller's buffer by the rule of the locale calls: the count with the
// terminator; with outCount 0 only the count; 0 and ERROR_INSUFFICIENT_BUFFER (nothing written)
// when it does not fit; 0 and ERROR_INVALID_PARAMETER for a negative count or a null buffer.
int DeliverText(std::wstring_view text, LPWSTR out, int outCount);

}  // namespace platform::locale
