// AppContext: the one application-wide service object, g_AppContext. It holds the program's
// folder and the shared text buffer, reads the locale's separators and date order, and is the
// one place that steps recurrence dates and formats dates, day and month names and amounts.
// Under its own names it hands out the services the lower layers keep: the language table and
// the category labels (context/), the stored date format (context/StoredDate.h), and the fonts,
// pictures, background colour and input panel the windows share (framework/CeAppResources.h).
#pragma once

#include <app/ScreenManager.h>

#include <context/Instance.h>
#include <context/Labels.h>
#include <context/LanguageTable.h>

#include <framework/CeAppResources.h>
#include <framework/CeBitmap.h>
#include <framework/CeFontSet.h>

#include <foundation/CeDateTime.h>
#include <foundation/CeString.h>

#include <platform/datetime.h>
#include <platform/types.h>

class AppContext {
public:
    // Touches no platform call: it runs among the static initialisers, before the platform's
    // own objects may exist. The locale is read by the initialisation (ReadLocale).
    AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    ~AppContext();

    // Reads the time-zone record into g_TimeZoneInfo and the first characters of the user
    // locale's decimal, thousands and date separators and of its short-date order into
    // g_DecimalSeparator, g_ThousandsSeparator, g_DateSeparator and g_DateOrder; an item that
    // cannot be read keeps its value ('.', ',', '/', '0' before the first call). A change of the
    // device's locale shows after another call.
    void ReadLocale();

    // Program path := the program's module file name; program folder := that path up to and
    // including its last backslash.
    void InitModulePaths();
    // Opens the language table on the file named by the settings value "Language" in the
    // program folder, or without a file when the value is missing or empty. A damaged file is
    // not used: the program keeps its own texts and says so in a message.
    void LoadLanguage();
    // The start-up without screens (the recurring-only run, and the first half of the full
    // start): the locale read, module paths, display state reset, language, the labels
    // resolved, the fonts made.
    void InitWithoutScreens();
    // InitWithoutScreens, then every screen, panel and popup menu (ScreenManager::CreateScreens).
    void Init();

    // The one screen manager.
    ScreenManager& GetScreenManager() { return screens_; }

    const CeString& GetProgramFolder() const { return programFolder_; }
    const CeString& GetProgramPath() const { return programPath_; }
    // The program's one language table (g_LanguageTable).
    LanguageTable& GetLanguageTable() { return g_LanguageTable; }
    // "\Temp", and the file name the printing would use there.
    static CeString GetTempFolder();
    static CeString GetPrintFilePath();

    // `text` := the label map's text for `label` when it has one, else the label without its
    // first character (see ::ResolveLabel).
    void ResolveLabel(const CeString& label, CeString& text) const { ::ResolveLabel(label, text); }

    // ---- Dates ----

    // The stored date format of the finance data (see context/StoredDate.h).
    DWORD DateToHours(const CeDateTime& time) const;
    CeDateTime& HoursToDate(DWORD hours, CeDateTime& out) const;
    // The next date of a recurrence from the first hour of the day of `hours`: 'D' a day later,
    // 'W' a week, 'M' a month and 'Q' three months later at 00:00 (the day lowered to the new
    // month's length, February always 28 days); any other kind (low 16 bits) gives `hours`.
    DWORD NextRecurrenceDate(DWORD hours, DWORD kind) const;
    // The date of `hours` as two-digit day, month and year in the order of g_DateOrder ('1'
    // day-month-year, '2' year-month-day, else month-day-year) joined by g_DateSeparator, in
    // the text buffer (valid until the next call that uses it).
    const wchar_t* FormatShortDate(DWORD hours);
    // The user locale's abbreviated month name (1 to 12) and day name (0 Monday to 6 Sunday),
    // and the full ones, in the text buffer; empty outside those ranges.
    const wchar_t* GetShortMonthName(int month);
    const wchar_t* GetShortDayName(int day);
    const wchar_t* GetMonthName(int month);
    const wchar_t* GetDayName(int day);
    // A weekday counted from Monday (0) turned into one counted from the locale's first day of
    // the week.
    static int ToLocaleWeekday(int day);

    // ---- Numbers ----

    // The number text in the user locale's own number format; empty when it is no number.
    static CeString FormatNumber(const CeString& text);
    // The same into `out` (room for `outCount` characters with the ending 0): its length; 0,
    // `out` empty, when it is no number or does not fit.
    static int FormatNumber(const wchar_t* text, wchar_t* out, int outCount);
    // The number text in the user locale's number format with as many decimals as its value
    // needs, at most `maximumDecimals` ("12.50" gives 12.5, "1234.500" 1,234.5, "0" 0); empty
    // when it is no number.
    static CeString FormatAmount(const CeString& text, int maximumDecimals);
    // The one reader of amounts and rates the user typed or calculated: the amount `text` holds,
    // written as the user locale writes numbers (g_DecimalSeparator, g_ThousandsSeparator), as a
    // plain number text with '.' as the decimal point and a leading '-' when it is negative;
    // empty when the text holds no amount. Blanks around the text do not count. The text is:
    // an optional sign ('-' or the locale's negative sign in front, or, where the locale's
    // negative format is 0, parentheses around the rest), digits (the locale's native digits
    // too), and at most one decimal mark followed by digits ("12," and ",5" read as 12 and
    // 0.5). Thousands separators may stand only between the digits before the decimal mark,
    // as grouping: one to three digits in front of the first, exactly three after each.
    // Anything else is no amount and is refused, never read as another number: a letter or a
    // second sign ("12,5 EUR", "4-2"), a second decimal mark ("12,5,3" in de-DE), a mark
    // neither the locale's decimal mark nor its thousands separator ("12.5" in fr-FR), and a
    // thousands separator that is not grouping: "12.5", "1.2.3" and "1234.567" in de-DE,
    // "12,5" in en-US, whereas "1.250,00" in de-DE and "1,250.00" in en-US read as 1250.
    // A '.' in a locale that groups with it is therefore never taken for a decimal point.
    static CeString NormalizeAmountText(const CeString& text);
    // The one writer of typed amounts: a plain number text ('.' the decimal point, a leading
    // '-', as printf writes it) as the user types it in the user locale, with the locale's
    // decimal mark and no grouping ("1234.5" gives "1234,5" in de-DE). NormalizeAmountText
    // reads it back as the same number in every locale.
    static CeString LocalizeAmountText(const CeString& plain);

    // ---- Fonts, pictures, the background colour and the input panel (g_AppResources) ----

    CeFontSet& GetFontSet() { return g_AppResources.GetFontSet(); }
    COLORREF GetBackgroundColor() const { return g_AppResources.GetBackgroundColor(); }
    void SetBackgroundColor(COLORREF color) { g_AppResources.SetBackgroundColor(color); }
    static UINT GetImageResourceId(const CeString& name) { return CeAppResources::GetImageResourceId(name); }
    CeBitmap GetImage(UINT resourceId, const CeString& name) { return g_AppResources.GetImage(resourceId, name); }
    // The name the background picture is cached under, and the picture (resource 150).
    void SetBackgroundImageName(const CeString& name) { backgroundImageName_ = name; }
    CeBitmap GetBackgroundImage();
    // A picture file of the program folder, cached under its name, decoded for the background
    // window or for `dc`.
    CeBitmap GetImageFromFile(const CeString& name);
    CeBitmap GetImageFromFileWithDc(const CeString& name, HDC dc);
    void ShowInputPanel(bool raise) { g_AppResources.ShowInputPanel(raise); }

private:
    // Puts the locale item into the text buffer (empty for item 0 or when it cannot be read).
    const wchar_t* LocaleText(LCTYPE item);

    CeString programFolder_;
    CeString programPath_;
    CeString backgroundImageName_;
    wchar_t text_[256] = {};
    ScreenManager screens_;
};

extern AppContext g_AppContext;

// The program's screen manager (g_AppContext's), as every screen and the shell reach it.
inline ScreenManager& Screens() { return g_AppContext.GetScreenManager(); }

// The time-zone record and the user locale's separators and date order, as AppContext::ReadLocale
// last read them.
extern TIME_ZONE_INFORMATION g_TimeZoneInfo;
extern wchar_t g_DecimalSeparator;
extern wchar_t g_ThousandsSeparator;
extern wchar_t g_DateSeparator;
extern wchar_t g_DateOrder;

// Copies `source` without the characters equal to g_ThousandsSeparator into `destination`, at
// most `capacity` characters and a terminating 0 (the destination holds capacity + 1); returns
// the source's length.
int StripThousandsSeparator(const wchar_t* source, wchar_t* destination, int capacity);
