/*
 * Answers the locale calls from a fixed table of four locales. ResolveLocale maps an LCID to an
 * entry, and the three default ids go to a current locale. That current locale is chosen on first
 * use from environment variables, or set by the test hook SetLocale. LocaleItem maps an LCTYPE to
 * a text of an entry. DeliverText copies text into a caller's buffer by the size rules that the
 * date and time formatters also use. The current choice lives in one atomic pointer, g_current,
 * shared by ResolveLocale, Current and SetLocale.
 */
#include "locale/locale_table.h"

#include "core/device_folder.h"

#include <platform/errors.h>
#include <platform/localeinfo.h>
#include <platform/test/locale.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace platform::locale {

namespace {

// The fallback locale when the environment names none the table knows. Its name arrays start on
// Monday, as in every entry, which matches the index the date formatter derives from DayOfWeek.
const LocaleData kEnglishUS{
    .id = 0x0409,
    .name = L"en-US",
    .languageId = L"0409",
    .englishLanguage = L"English",
    .nativeLanguage = L"English",
    .englishCountry = L"United States",
    .nativeCountry = L"United States",
    .isoLanguage = L"en",
    .isoCountry = L"US",
    .decimal = L".",
    .thousand = L",",
    .grouping = L"3;0",
    .digits = L"2",
    .leadingZero = L"1",
    .negativeNumber = L"1",
    .positiveSign = L"",
    .negativeSign = L"-",
    .listSeparator = L",",
    .measure = L"1",
    .currency = L"$",
    .intlSymbol = L"USD",
    .monDecimal = L".",
    .monThousand = L",",
    .monGrouping = L"3;0",
    .currDigits = L"2",
    .positiveCurrency = L"0",
    .negativeCurrency = L"0",
    .posSignPosition = L"3",
    .negSignPosition = L"0",
    .posSymbolPrecedes = L"1",
    .posSepBySpace = L"0",
    .negSymbolPrecedes = L"1",
    .negSepBySpace = L"0",
    .dateSeparator = L"/",
    .shortDate = L"M/d/yyyy",
    .longDate = L"dddd, MMMM d, yyyy",
    .yearMonth = L"MMMM yyyy",
    .dateOrder = L"0",
    .longDateOrder = L"0",
    .dayLeadingZero = L"0",
    .monthLeadingZero = L"0",
    .firstDayOfWeek = L"6",
    .firstWeekOfYear = L"0",
    .dayNames = {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"},
    .abbrevDayNames = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"},
    .monthNames = {L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
                   L"September", L"October", L"November", L"December"},
    .abbrevMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul", L"Aug", L"Sep", L"Oct", L"Nov",
                         L"Dec"},
    .timeSeparator = L":",
    .timeFormat = L"h:mm:ss tt",
    .timeOrder = L"0",
    .timeMarkerPosition = L"0",
    .hourLeadingZero = L"0",
    .am = L"AM",
    .pm = L"PM",
};

const LocaleData kEnglishGB{
    .id = 0x0809,
    .name = L"en-GB",
    .languageId = L"0809",
    .englishLanguage = L"English",
    .nativeLanguage = L"English",
    .englishCountry = L"United Kingdom",
    .nativeCountry = L"United Kingdom",
    .isoLanguage = L"en",
    .isoCountry = L"GB",
    .decimal = L".",
    .thousand = L",",
    .grouping = L"3;0",
    .digits = L"2",
    .leadingZero = L"1",
    .negativeNumber = L"1",
    .positiveSign = L"",
    .negativeSign = L"-",
    .listSeparator = L",",
    .measure = L"0",
    .currency = L"\u00a3",
    .intlSymbol = L"GBP",
    .monDecimal = L".",
    .monThousand = L",",
    .monGrouping = L"3;0",
    .currDigits = L"2",
    .positiveCurrency = L"0",
    .negativeCurrency = L"1",
    .posSignPosition = L"3",
    .negSignPosition = L"1",
    .posSymbolPrecedes = L"1",
    .posSepBySpace = L"0",
    .negSymbolPrecedes = L"1",
    .negSepBySpace = L"0",
    .dateSeparator = L"/",
    .shortDate = L"dd/MM/yyyy",
    .longDate = L"dd MMMM yyyy",
    .yearMonth = L"MMMM yyyy",
    .dateOrder = L"1",
    .longDateOrder = L"1",
    .dayLeadingZero = L"1",
    .monthLeadingZero = L"1",
    .firstDayOfWeek = L"0",
    .firstWeekOfYear = L"2",
    .dayNames = {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"},
    .abbrevDayNames = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"},
    .monthNames = {L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
                   L"September", L"October", L"November", L"December"},
    .abbrevMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul", L"Aug", L"Sep", L"Oct", L"Nov",
                         L"Dec"},
    .timeSeparator = L":",
    .timeFormat = L"HH:mm:ss",
    .timeOrder = L"1",
    .timeMarkerPosition = L"0",
    .hourLeadingZero = L"1",
    .am = L"AM",
    .pm = L"PM",
};

// Empty am and pm here make GetTimeFormatW print nothing for "t" and "tt".
const LocaleData kGermanDE{
    .id = 0x0407,
    .name = L"de-DE",
    .languageId = L"0407",
    .englishLanguage = L"German",
    .nativeLanguage = L"Deutsch",
    .englishCountry = L"Germany",
    .nativeCountry = L"Deutschland",
    .isoLanguage = L"de",
    .isoCountry = L"DE",
    .decimal = L",",
    .thousand = L".",
    .grouping = L"3;0",
    .digits = L"2",
    .leadingZero = L"1",
    .negativeNumber = L"1",
    .positiveSign = L"",
    .negativeSign = L"-",
    .listSeparator = L";",
    .measure = L"0",
    .currency = L"\u20ac",
    .intlSymbol = L"EUR",
    .monDecimal = L",",
    .monThousand = L".",
    .monGrouping = L"3;0",
    .currDigits = L"2",
    .positiveCurrency = L"3",
    .negativeCurrency = L"8",
    .posSignPosition = L"3",
    .negSignPosition = L"1",
    .posSymbolPrecedes = L"0",
    .posSepBySpace = L"1",
    .negSymbolPrecedes = L"0",
    .negSepBySpace = L"1",
    .dateSeparator = L".",
    .shortDate = L"dd.MM.yyyy",
    .longDate = L"dddd, d. MMMM yyyy",
    .yearMonth = L"MMMM yyyy",
    .dateOrder = L"1",
    .longDateOrder = L"1",
    .dayLeadingZero = L"1",
    .monthLeadingZero = L"1",
    .firstDayOfWeek = L"0",
    .firstWeekOfYear = L"2",
    .dayNames = {L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag", L"Sonntag"},
    .abbrevDayNames = {L"Mo", L"Di", L"Mi", L"Do", L"Fr", L"Sa", L"So"},
    .monthNames = {L"Januar", L"Februar", L"M\u00e4rz", L"April", L"Mai", L"Juni", L"Juli", L"August",
                   L"September", L"Oktober", L"November", L"Dezember"},
    .abbrevMonthNames = {L"Jan", L"Feb", L"M\u00e4r", L"Apr", L"Mai", L"Jun", L"Jul", L"Aug", L"Sep", L"Okt",
                         L"Nov", L"Dez"},
    .timeSeparator = L":",
    .timeFormat = L"HH:mm:ss",
    .timeOrder = L"1",
    .timeMarkerPosition = L"0",
    .hourLeadingZero = L"1",
    .am = L"",
    .pm = L"",
};

const LocaleData kFrenchFR{
    .id = 0x040C,
    .name = L"fr-FR",
    .languageId = L"040c",
    .englishLanguage = L"French",
    .nativeLanguage = L"fran\u00e7ais",
    .englishCountry = L"France",
    .nativeCountry = L"France",
    .isoLanguage = L"fr",
    .isoCountry = L"FR",
    .decimal = L",",
    .thousand = L"\u00a0",
    .grouping = L"3;0",
    .digits = L"2",
    .leadingZero = L"1",
    .negativeNumber = L"1",
    .positiveSign = L"",
    .negativeSign = L"-",
    .listSeparator = L";",
    .measure = L"0",
    .currency = L"\u20ac",
    .intlSymbol = L"EUR",
    .monDecimal = L",",
    .monThousand = L"\u00a0",
    .monGrouping = L"3;0",
    .currDigits = L"2",
    .positiveCurrency = L"3",
    .negativeCurrency = L"8",
    .posSignPosition = L"3",
    .negSignPosition = L"1",
    .posSymbolPrecedes = L"0",
    .posSepBySpace = L"1",
    .negSymbolPrecedes = L"0",
    .negSepBySpace = L"1",
    .dateSeparator = L"/",
    .shortDate = L"dd/MM/yyyy",
    .longDate = L"dddd d MMMM yyyy",
    .yearMonth = L"MMMM yyyy",
    .dateOrder = L"1",
    .longDateOrder = L"1",
    .dayLeadingZero = L"1",
    .monthLeadingZero = L"1",
    .firstDayOfWeek = L"0",
    .firstWeekOfYear = L"2",
    .dayNames = {L"lundi", L"mardi", L"mercredi", L"jeudi", L"vendredi", L"samedi", L"dimanche"},
    .abbrevDayNames = {L"lun.", L"mar.", L"mer.", L"jeu.", L"ven.", L"sam.", L"dim."},
    .monthNames = {L"janvier", L"f\u00e9vrier", L"mars", L"avril", L"mai", L"juin", L"juillet", L"ao\u00fbt",
                   L"septembre", L"octobre", L"novembre", L"d\u00e9cembre"},
    .abbrevMonthNames = {L"janv.", L"f\u00e9vr.", L"mars", L"avr.", L"mai", L"juin", L"juil.", L"ao\u00fbt",
                         L"sept.", L"oct.", L"nov.", L"d\u00e9c."},
    .timeSeparator = L":",
    .timeFormat = L"HH:mm:ss",
    .timeOrder = L"1",
    .timeMarkerPosition = L"0",
    .hourLeadingZero = L"1",
    .am = L"",
    .pm = L"",
};

// The order matters: FindByName's language fallback takes the first match, so "en" or "en_CA"
// resolves to en-US and never to en-GB.
const LocaleData* const kLocales[] = {&kEnglishUS, &kEnglishGB, &kGermanDE, &kFrenchFR};

// A locale from a name such as "de-DE", "de_DE.UTF-8", "de_DE@euro" or "de"; null when none fits.
const LocaleData* FindByName(std::string_view setting) {
    // Cuts at the first '.' or '@'. When neither is present, find_first_of returns npos and the
    // min keeps the whole string. Each char is widened one to one, so for example "de_DE.UTF-8"
    // becomes "de_DE" and then "de-DE".
    std::wstring name(setting.begin(), setting.begin() + std::min(setting.find_first_of(".@"), setting.size()));
    std::replace(name.begin(), name.end(), L'_', L'-');
    for (const LocaleData* locale : kLocales)
        if (core::NamesEqual(name, locale->name)) return locale;
    // The part before the first '-', or the whole name when there is none. For example, "de_AT"
    // matches no full name but its language "de" gives de-DE.
    std::wstring_view language = std::wstring_view(name).substr(0, name.find(L'-'));
    for (const LocaleData* locale : kLocales)  // the first locale of the language stands for it
        if (core::NamesEqual(language, locale->isoLanguage)) return locale;
    return nullptr;
}

}  // namespace

const LocaleData* LocaleFromEnvironment() {
    // PURSA_LOCALE is tried before LANG. An unset, empty or unknown value falls through to the
    // next variable. LANG=C matches nothing and ends at en-US.
    for (const char* variable : {"PURSA_LOCALE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            if (const LocaleData* locale = FindByName(value)) return locale;
        }
    }
    return &kEnglishUS;
}

namespace {

// Null until the first use of a default locale or a SetLocale call.
std::atomic<const LocaleData*> g_current{nullptr};

// The environment is read only while g_current is still null. After that, changes to PURSA_LOCALE
// or LANG are not seen.
const LocaleData& Current() {
    const LocaleData* locale = g_current.load();
    if (!locale) {
        locale = LocaleFromEnvironment();
        g_current.store(locale);
    }
    return *locale;
}

}  // namespace

const LocaleData* ResolveLocale(LCID id) {
    // All three default ids give the same current locale. User and system defaults are not kept
    // apart.
    if (id == LOCALE_NEUTRAL || id == LOCALE_USER_DEFAULT || id == LOCALE_SYSTEM_DEFAULT) return &Current();
    for (const LocaleData* locale : kLocales)
        if (locale->id == id) return locale;
    // Callers return 0 on null, leaving this error as the last error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

const wchar_t* LocaleItem(const LocaleData& l, LCTYPE item) {
    // The ranges are checked before the switch, so each contiguous run of constants becomes an
    // array index. For example, LOCALE_SMONTHNAME3 gives index 2, "March" or "März".
    if (item >= LOCALE_SDAYNAME1 && item <= LOCALE_SDAYNAME7) return l.dayNames[item - LOCALE_SDAYNAME1];
    if (item >= LOCALE_SABBREVDAYNAME1 && item <= LOCALE_SABBREVDAYNAME7)
        return l.abbrevDayNames[item - LOCALE_SABBREVDAYNAME1];
    if (item >= LOCALE_SMONTHNAME1 && item <= LOCALE_SMONTHNAME12) return l.monthNames[item - LOCALE_SMONTHNAME1];
    if (item >= LOCALE_SABBREVMONTHNAME1 && item <= LOCALE_SABBREVMONTHNAME12)
        return l.abbrevMonthNames[item - LOCALE_SABBREVMONTHNAME1];
    switch (item) {
    case LOCALE_ILANGUAGE: return l.languageId;
    case LOCALE_SNATIVELANGNAME: return l.nativeLanguage;
    case LOCALE_SNATIVECTRYNAME: return l.nativeCountry;
    case LOCALE_SENGLANGUAGE: return l.englishLanguage;
    case LOCALE_SENGCOUNTRY: return l.englishCountry;
    case LOCALE_SISO639LANGNAME: return l.isoLanguage;
    case LOCALE_SISO3166CTRYNAME: return l.isoCountry;
    // The code page, native digits, century, and calendar type items are the same fixed text for
    // every locale in the table.
    case LOCALE_IDEFAULTANSICODEPAGE: return L"1252";
    case LOCALE_SLIST: return l.listSeparator;
    case LOCALE_IMEASURE: return l.measure;
    case LOCALE_SDECIMAL: return l.decimal;
    case LOCALE_STHOUSAND: return l.thousand;
    case LOCALE_SGROUPING: return l.grouping;
    case LOCALE_IDIGITS: return l.digits;
    case LOCALE_ILZERO: return l.leadingZero;
    case LOCALE_INEGNUMBER: return l.negativeNumber;
    case LOCALE_SNATIVEDIGITS: return L"0123456789";
    case LOCALE_SPOSITIVESIGN: return l.positiveSign;
    case LOCALE_SNEGATIVESIGN: return l.negativeSign;
    case LOCALE_SCURRENCY: return l.currency;
    case LOCALE_SINTLSYMBOL: return l.intlSymbol;
    case LOCALE_SMONDECIMALSEP: return l.monDecimal;
    case LOCALE_SMONTHOUSANDSEP: return l.monThousand;
    case LOCALE_SMONGROUPING: return l.monGrouping;
    case LOCALE_ICURRDIGITS: return l.currDigits;
    // The international digits item shares the currDigits text.
    case LOCALE_IINTLCURRDIGITS: return l.currDigits;
    case LOCALE_ICURRENCY: return l.positiveCurrency;
    case LOCALE_INEGCURR: return l.negativeCurrency;
    case LOCALE_IPOSSIGNPOSN: return l.posSignPosition;
    case LOCALE_INEGSIGNPOSN: return l.negSignPosition;
    case LOCALE_IPOSSYMPRECEDES: return l.posSymbolPrecedes;
    case LOCALE_IPOSSEPBYSPACE: return l.posSepBySpace;
    case LOCALE_INEGSYMPRECEDES: return l.negSymbolPrecedes;
    case LOCALE_INEGSEPBYSPACE: return l.negSepBySpace;
    case LOCALE_SDATE: return l.dateSeparator;
    case LOCALE_SSHORTDATE: return l.shortDate;
    case LOCALE_SLONGDATE: return l.longDate;
    case LOCALE_SYEARMONTH: return l.yearMonth;
    case LOCALE_IDATE: return l.dateOrder;
    case LOCALE_ILDATE: return l.longDateOrder;
    case LOCALE_ICENTURY: return L"1";
    case LOCALE_IDAYLZERO: return l.dayLeadingZero;
    case LOCALE_IMONLZERO: return l.monthLeadingZero;
    case LOCALE_ICALENDARTYPE: return L"1";
    case LOCALE_IFIRSTDAYOFWEEK: return l.firstDayOfWeek;
    case LOCALE_IFIRSTWEEKOFYEAR: return l.firstWeekOfYear;
    case LOCALE_STIME: return l.timeSeparator;
    case LOCALE_STIMEFORMAT: return l.timeFormat;
    case LOCALE_ITIME: return l.timeOrder;
    case LOCALE_ITIMEMARKPOSN: return l.timeMarkerPosition;
    case LOCALE_ITLZERO: return l.hourLeadingZero;
    case LOCALE_S1159: return l.am;
    case LOCALE_S2359: return l.pm;
    // Null here becomes ERROR_INVALID_FLAGS in GetLocaleInfoW.
    default: return nullptr;
    }
}

int DeliverText(std::wstring_view text, LPWSTR out, int outCount) {
    if (outCount < 0 || (outCount > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Counts the terminator, so "AM" needs 3.
    const int needed = static_cast<int>(text.size()) + 1;
    // A size query: nothing is written, and `out` may be null.
    if (outCount == 0) return needed;
    if (outCount < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), out);
    // The terminator is written after the copy. The fit check above reserved room for it.
    out[text.size()] = 0;
    return needed;
}

}  // namespace platform::locale

using platform::locale::ResolveLocale;

// ResolveLocale never returns null for a default id, so the dereference holds.
LCID GetUserDefaultLCID() { return ResolveLocale(LOCALE_USER_DEFAULT)->id; }
LCID GetSystemDefaultLCID() { return ResolveLocale(LOCALE_SYSTEM_DEFAULT)->id; }

int GetLocaleInfoW(LCID locale, LCTYPE item, LPWSTR out, int outCount) {
    const platform::locale::LocaleData* data = ResolveLocale(locale);
    if (!data) return 0;
    // These flag bits are stripped before the lookup, so they do not change which text is
    // returned.
    const wchar_t* text = platform::locale::LocaleItem(*data, item & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP));
    if (!text) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return platform::locale::DeliverText(text, out, outCount);
}

namespace platform::test {

// Only full names in the table's form, such as "de-DE", are matched. There is no LANG-style
// parsing and no language fallback. On a match the choice replaces g_current, so the environment
// is not read afterwards. With no match the current locale stays as it was and false is returned.
bool SetLocale(const wchar_t* name) {
    for (const platform::locale::LocaleData* locale : platform::locale::kLocales) {
        if (platform::core::NamesEqual(name, locale->name)) {
            platform::locale::g_current.store(locale);
            return true;
        }
    }
    return false;
}

}  // namespace platform::test
