/*
 * Defines g_AppContext and the locale globals that ReadLocale fills, and builds the context's
 * start-up, date and number services on the user locale. Init and InitWithoutScreens fix the start
 * order: locale, module paths, display state, language, labels, fonts, then screens. The date and
 * name helpers write into the shared text_ buffer, so each pointer they return holds only until
 * the next call that writes there. Amount text comes in through NormalizeAmountText and goes out
 * through LocalizeAmountText or FormatAmount, all using the separators ReadLocale last read.
 */
#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>
#include <context/StringIds.h>

#include <foundation/CeRegKey.h>
#include <foundation/StaticOrder.h>

#include <platform/dialog.h>
#include <platform/localeinfo.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <cwchar>
#include <cwctype>
#include <string>

AppContext g_AppContext PURSA_STATIC_RANK(kStaticRankAppContext);
TIME_ZONE_INFORMATION g_TimeZoneInfo{};
// These defaults hold until ReadLocale runs. Each current value is passed as the fallback, so an
// unreadable locale item keeps the previous value.
wchar_t g_DecimalSeparator = L'.';
wchar_t g_ThousandsSeparator = L',';
wchar_t g_DateSeparator = L'/';
wchar_t g_DateOrder = L'0';

namespace {

// The first character of a locale item, or `fallback` when it cannot be read or is empty.
wchar_t FirstCharacter(LCID locale, LCTYPE item, wchar_t fallback) {
    wchar_t text[16] = {};
    if (GetLocaleInfoW(locale, item, text, 16) <= 0 || !text[0]) return fallback;
    return text[0];
}

std::wstring LocaleString(LCID locale, LCTYPE item) {
    wchar_t text[64] = {};
    // Returns an empty string when the item cannot be read into 64 characters.
    if (GetLocaleInfoW(locale, item, text, 64) <= 0) return std::wstring();
    return text;
}

// A numeric locale item; `fallback` when it cannot be read.
UINT LocaleNumber(LCTYPE item, UINT fallback) {
    wchar_t text[16] = {};
    // The first character must be a digit, so an unreadable or non-numeric item gives the fallback
    // rather than 0. wcstoul reads only the leading number, so a grouping text "3;0" gives 3.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, 16) <= 0 || !std::iswdigit(static_cast<wint_t>(text[0])))
        return fallback;
    return static_cast<UINT>(std::wcstoul(text, nullptr, 10));
}

CeString FormatWith(const wchar_t* number, const NUMBERFMTW* format) {
    wchar_t out[128] = {};
    if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, number, format, out, 128) <= 0) return CeString();
    return CeString(out);
}

bool HasDigit(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= L'0' && c <= L'9') return true;
    return false;
}

}  // namespace

AppContext::AppContext() = default;

AppContext::~AppContext() = default;

void AppContext::ReadLocale() {
    GetTimeZoneInformation(&g_TimeZoneInfo);
    g_DecimalSeparator = FirstCharacter(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, g_DecimalSeparator);
    g_ThousandsSeparator = FirstCharacter(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, g_ThousandsSeparator);
    g_DateSeparator = FirstCharacter(LOCALE_USER_DEFAULT, LOCALE_SDATE, g_DateSeparator);
    g_DateOrder = FirstCharacter(LOCALE_USER_DEFAULT, LOCALE_IDATE, g_DateOrder);
}

void AppContext::InitModulePaths() {
    wchar_t path[512] = {};
    GetModuleFileNameW(nullptr, path, 512);
    programPath_ = path;
    int slash = programPath_.ReverseFind(L'\\');
    // Left keeps everything up to and including the last backslash: "\A\b.exe" gives the folder
    // "\A\".
    programFolder_ = programPath_.Left(slash + 1);
}

void AppContext::LoadLanguage() {
    wchar_t language[261] = {};
    CeRegKey key(1);
    // A language counts as chosen only when the key opens, the value reads with result 0, and the
    // value is not empty.
    bool chosen = key.Open(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA") &&
                  key.QueryString(L"Language", language, 261) == 0 && language[0];
    if (!chosen) {
        // The table is opened without a file, and its result is not checked.
        g_LanguageTable.Open(nullptr, g_Instance);
        return;
    }
    CeString path(programFolder_);
    path += language;
    // Any result other than 0 means the file is not used, and the warning adds the settings value
    // to the damaged-file text.
    if (g_LanguageTable.Open(path.GetText(), g_Instance) == 0) return;
    CeString text = LoadLocalizedString(kTextDamagedLanguageFile);
    text += L"\n\n";
    text += language;
    MessageBoxW(nullptr, text.GetText(), LoadLocalizedString(kTextProductName).GetText(), MB_OK | MB_ICONEXCLAMATION);
}

void AppContext::InitWithoutScreens() {
    ReadLocale();
    InitModulePaths();
    g_DisplayState.Reset();
    LoadLanguage();
    // The labels resolve once: a second start in the same process finds their texts.
    static bool labelsResolved = false;
    for (CeString* label : {&g_ExpenseLabel, &g_IncomeLabel, &g_MarkerLabel}) {
        // The flag is tested inside the loop, so on every later call the loop does nothing and the
        // resolved texts stay as they are.
        if (labelsResolved) break;
        CeString resolved;
        ResolveLabel(*label, resolved);
        *label = resolved;
    }
    labelsResolved = true;
    GetFontSet().CreateFonts();
}

void AppContext::Init() {
    InitWithoutScreens();
    // Screens are created only after the locale, language, labels and fonts are ready.
    screens_.CreateScreens();
}

CeString AppContext::GetTempFolder() { return CeString(L"\\Temp"); }

CeString AppContext::GetPrintFilePath() {
    CeString path = GetTempFolder();
    path += L"\\Orvik Pursa Print Temporary File.htm";
    return path;
}

// ---- Dates ----------------------------------------------------------------------------------

DWORD AppContext::DateToHours(const CeDateTime& time) const { return DateToStoredHours(time); }

CeDateTime& AppContext::HoursToDate(DWORD hours, CeDateTime& out) const { return StoredHoursToDate(hours, out); }

DWORD AppContext::NextRecurrenceDate(DWORD hours, DWORD kind) const {
    static const int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Drops the hour of the day: hours 50 gives midnight 48.
    const DWORD midnight = hours / 24 * 24;
    int months = 0;
    // Only the low 16 bits pick the kind, and 'D' and 'W' simply add 24 or 168 hours.
    switch (kind & 0xFFFF) {
        case 'D': return midnight + 24;
        case 'W': return midnight + 168;
        case 'M': months = 1; break;
        case 'Q': months = 3; break;
        default: return hours;
    }
    CeDateTime date;
    HoursToDate(midnight, date);
    // Takes the zero-based month plus the step and carries it into the year: November (month0 10)
    // stepped by 'Q' gives 13, which is February of the next year.
    const int month0 = date.GetMonth() - 1 + months;
    const int year = date.GetYear() + month0 / 12;
    const int month = month0 % 12 + 1;
    // The day is capped at the table's month length: 31 January stepped by 'M' gives 28 February,
    // in leap years too.
    const int day = date.GetDay() < kMonthLength[month - 1] ? date.GetDay() : kMonthLength[month - 1];
    return DateToHours(CeDateTime(year, month, day, 0, 0, 0, -1));
}

const wchar_t* AppContext::FormatShortDate(DWORD hours) {
    CeDateTime date;
    HoursToDate(hours, date);
    // The year is written with two digits: 1999 gives 99 and 2024 gives 24.
    const int year = date.GetYear() < 2000 ? date.GetYear() - 1900 : date.GetYear() - 2000;
    int first = date.GetMonth(), second = date.GetDay(), third = year;
    if (g_DateOrder == L'1') {
        first = date.GetDay();
        second = date.GetMonth();
    } else if (g_DateOrder == L'2') {
        first = year;
        second = date.GetMonth();
        third = date.GetDay();
    }
    // Writes into text_, which LocaleText shares, so the returned text changes on the next call
    // that uses the buffer.
    std::swprintf(text_, 256, L"%02d%lc%02d%lc%02d", first, static_cast<wint_t>(g_DateSeparator), second,
                  static_cast<wint_t>(g_DateSeparator), third);
    return text_;
}

const wchar_t* AppContext::LocaleText(LCTYPE item) {
    // Item 0 marks an out-of-range request and gives an empty text.
    if (item == 0 || GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text_, 256) <= 0) text_[0] = 0;
    return text_;
}

const wchar_t* AppContext::GetShortMonthName(int month) {
    if (month < 1 || month > 12) return LocaleText(0);
    // The month name constants are consecutive, so month 3 reads LOCALE_SABBREVMONTHNAME1 + 2.
    return LocaleText(LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(month - 1));
}

const wchar_t* AppContext::GetShortDayName(int day) {
    if (day < 0 || day > 6) return LocaleText(0);
    // Day 0 reads LOCALE_SABBREVDAYNAME1, the locale's Monday.
    return LocaleText(LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(day));
}

const wchar_t* AppContext::GetMonthName(int month) {
    if (month < 1 || month > 12) return LocaleText(0);
    return LocaleText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month - 1));
}

const wchar_t* AppContext::GetDayName(int day) {
    if (day < 0 || day > 6) return LocaleText(0);
    return LocaleText(LOCALE_SDAYNAME1 + static_cast<LCTYPE>(day));
}

int AppContext::ToLocaleWeekday(int day) {
    const int first = static_cast<int>(LocaleNumber(LOCALE_IFIRSTDAYOFWEEK, 0));
    // LOCALE_IFIRSTDAYOFWEEK counts Monday as 0. With Sunday first (6), Monday 0 becomes 1 and
    // Sunday 6 becomes 0, and an unreadable value leaves the day as it is.
    return first == 0 ? day : (day + 7 - first) % 7;
}

// ---- Numbers --------------------------------------------------------------------------------

CeString AppContext::FormatNumber(const CeString& text) {
    wchar_t out[128];
    return FormatNumber(text.GetText(), out, 128) > 0 ? CeString(out) : CeString();
}

int AppContext::FormatNumber(const wchar_t* text, wchar_t* out, int outCount) {
    // A null format takes the locale's defaults. The count includes the terminating 0, so one is
    // subtracted.
    const int written = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, text, nullptr, out, outCount);
    if (written <= 0) {
        if (outCount > 0) out[0] = 0;
        return 0;
    }
    return written - 1;
}

CeString AppContext::FormatAmount(const CeString& text, int maximumDecimals) {
    // Trailing characters go while the value stays the same, but a digit always stays: "0"
    // is not shortened to an empty text.
    std::wstring number = text.GetText();
    const double value = std::wcstod(number.c_str(), nullptr);
    // Drops the last character while the parsed value stays the same: "12.50" becomes "12.5", then
    // stops because "12." parses as 12. "-0" stops at once because "-" has no digit.
    while (number.size() > 1) {
        std::wstring shorter = number.substr(0, number.size() - 1);
        if (!HasDigit(shorter) || std::wcstod(shorter.c_str(), nullptr) != value) break;
        number = shorter;
    }
    const size_t point = number.find(L'.');
    int decimals = point == std::wstring::npos ? 0 : static_cast<int>(number.size() - point - 1);
    // The decimals are capped at the maximum, and a negative maximum means no decimals.
    if (decimals > maximumDecimals) decimals = maximumDecimals < 0 ? 0 : maximumDecimals;

    std::wstring decimal = LocaleString(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL);
    std::wstring thousand = LocaleString(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND);
    NUMBERFMTW format{};
    format.NumDigits = static_cast<UINT>(decimals);
    // These are the fallbacks for unreadable items: leading zero 1, groups of 3, negative order 1.
    format.LeadingZero = LocaleNumber(LOCALE_ILZERO, 1);
    format.Grouping = LocaleNumber(LOCALE_SGROUPING, 3);
    format.lpDecimalSep = decimal.data();
    format.lpThousandSep = thousand.data();
    format.NegativeOrder = LocaleNumber(LOCALE_INEGNUMBER, 1);
    return FormatWith(number.c_str(), &format);
}

CeString AppContext::NormalizeAmountText(const CeString& text) {
    std::wstring digits = LocaleString(LOCALE_USER_DEFAULT, LOCALE_SNATIVEDIGITS);
    // Fewer than ten native digits falls back to the digits 0 to 9.
    if (digits.size() < 10) digits = L"0123456789";
    const std::wstring negativeText = LocaleString(LOCALE_USER_DEFAULT, LOCALE_SNEGATIVESIGN);
    const wchar_t negative = negativeText.empty() ? L'-' : negativeText[0];
    // Only negative order 0, the parenthesised form, lets "(...)" mark a negative.
    const bool parentheses = LocaleNumber(LOCALE_INEGNUMBER, 1) == 0;

    std::wstring work = text.GetText();
    const size_t first = work.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return CeString();
    // Trims blanks and tabs from both ends; an all-blank text was already returned empty above.
    work = work.substr(first, work.find_last_not_of(L" \t") - first + 1);
    bool isNegative = false;
    // At least one character must stand between the parentheses.
    if (parentheses && work.size() > 2 && work.front() == L'(' && work.back() == L')') {
        isNegative = true;
        work = work.substr(1, work.size() - 2);
    } else if (work[0] == L'-' || work[0] == negative) {
        isNegative = true;
        work.erase(0, 1);
    }

    std::wstring whole, fraction;
    bool point = false, grouped = false;
    size_t groupDigits = 0;  // digits since the last thousands separator
    for (const wchar_t c : work) {
        // The digits 0 to 9 always count. A native digit counts by its position in digits, and
        // find's npos fails the digit < 10 test.
        const size_t digit = c >= L'0' && c <= L'9' ? static_cast<size_t>(c - L'0') : digits.find(c);
        if (digit < 10) {
            (point ? fraction : whole) += static_cast<wchar_t>(L'0' + digit);
            ++groupDigits;
        } else if (c == g_DecimalSeparator && !point) {
            // When thousands separators were used, the group before the decimal mark must have
            // exactly three digits.
            if (grouped && groupDigits != 3) return CeString();
            point = true;
        } else if (c == g_ThousandsSeparator && !point) {
            // The first group holds one to three digits, every later one three.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return CeString();
            grouped = true;
            groupDigits = 0;
        } else {
            return CeString();
        }
    }
    // Trace for "1.250,00" in de-DE: the groups 1 and 3 pass and the fraction is "00", giving
    // "1250.00". "12,5" in en-US ends with a one-digit group and no mark, so it is refused.
    if ((grouped && !point && groupDigits != 3) || (whole.empty() && fraction.empty())) return CeString();
    std::wstring plain = isNegative ? L"-" : L"";
    // No whole digits reads as 0: ",5" gives "0.5".
    plain += whole.empty() ? L"0" : whole;
    if (!fraction.empty()) plain += L"." + fraction;
    return CeString(plain.c_str());
}

CeString AppContext::LocalizeAmountText(const CeString& plain) {
    std::wstring text = plain.GetText();
    // Only the point is replaced and no grouping is added, so NormalizeAmountText accepts the
    // result again.
    for (wchar_t& c : text)
        if (c == L'.') c = g_DecimalSeparator;
    return CeString(text.c_str());
}

int StripThousandsSeparator(const wchar_t* source, wchar_t* destination, int capacity) {
    int written = 0;
    const wchar_t* c = source;
    // Characters beyond capacity are skipped, but the loop still runs to the end, so the full
    // source length is returned.
    for (; *c; ++c)
        if (*c != g_ThousandsSeparator && written < capacity) destination[written++] = *c;
    destination[written] = 0;
    return static_cast<int>(c - source);
}

// ---- Pictures -------------------------------------------------------------------------------

CeBitmap AppContext::GetBackgroundImage() { return GetImage(150, backgroundImageName_); }

CeBitmap AppContext::GetImageFromFile(const CeString& name) { return GetImageFromFileWithDc(name, nullptr); }

CeBitmap AppContext::GetImageFromFileWithDc(const CeString& name, HDC dc) {
    CeString path(programFolder_);
    // The name is appended to the program folder and is also used as the cache name.
    path += name;
    return g_AppResources.GetImageFromFile(path, name, dc);
}
