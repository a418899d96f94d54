// AppContext: the one application-wide service object, g_AppContext. This part holds the
// program's folder, the language table, the label map and the conversion between calendar
// dates and the stored date format of the finance data.
//
// Stored dates are unsigned 32-bit counts of whole hours from 1 January 1900 00:00 local time,
// counted on the local wall clock: a date converted to hours and back gives the same local date
// and hour whatever the time zone and its daylight saving, for every date from 1900 on (the
// count goes by calendar days, not by 32-bit seconds, so dates after 7 February 2036 convert as
// well).
#pragma once

#include <app/LanguageTable.h>

#include <framework/CeBitmap.h>
#include <framework/CeFontSet.h>

#include <foundation/CeDateTime.h>
#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <platform/types.h>

class AppContext {
public:
    AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    ~AppContext();

    // Program path := the program's module file name; program folder := that path up to and
    // including its last backslash.
    void InitModulePaths();
    // Opens the language table on the file named by the settings value "Language" in the
    // program folder, or without a file when the value is missing or empty.
    void LoadLanguage();

    const CeString& GetProgramFolder() const { return programFolder_; }
    const CeString& GetProgramPath() const { return programPath_; }
    LanguageTable& GetLanguageTable() { return languages_; }

    // `text` := the label map's text for `label` when it has one, else the label without its
    // first character ("@Income" gives "Income"; a one-character label gives the empty text).
    void ResolveLabel(const CeString& label, CeString& text) const;

    // Whole local wall-clock hours from 1 January 1900 00:00 to `time`; 0 for a time before
    // 1900 or one that cannot be broken down.
    DWORD DateToHours(const CeDateTime& time) const;
    // `out` := 1 January 1900 00:00 local time plus hours / 24 days and hours % 24 hours, on
    // the local wall clock; returns `out`. An hour that the clock skips at the start of
    // daylight saving comes out as the hour after it.
    CeDateTime& HoursToDate(DWORD hours, CeDateTime& out) const;

    // From labels to texts, consulted by ResolveLabel; empty unless someone adds entries.
    CeStringMap labelMap;

    // ---- Fonts, pictures, the background colour and the input panel ----

    CeFontSet& GetFontSet() { return fonts_; }
    // The colour of the background window (every screen sets 0xE0E0E0 when it is shown).
    COLORREF GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(COLORREF color) { backgroundColor_ = color; }
    // The program's "JPG" resource of an application image name (exact, case matters), the
    // doubled-size copy on the doubled layout; 0 for any other name.
    static UINT GetImageResourceId(const CeString& name);
    // The picture cached under `name`, sharing the cache's bitmap; otherwise the resource is
    // decoded for the background window's device, cached under the name when it gave a
    // picture, and returned. An empty bitmap when nothing could be decoded (nothing cached).
    CeBitmap GetImage(UINT resourceId, const CeString& name);
    // Raises (true) or lowers the input panel for the background window.
    void ShowInputPanel(bool raise);

private:
    CeFontSet fonts_;
    COLORREF backgroundColor_ = 0;
    // Decoded pictures by name (owned CeBitmap objects), kept until exit.
    CeStringMap images_;

    CeString programFolder_;
    CeString programPath_;
    LanguageTable languages_;
};

extern AppContext g_AppContext;

// The labels of the two category kinds; "@Income" and "@Expense" until the start-up resolves
// them (AppContext::ResolveLabel) into "Income" and "Expense".
extern CeString g_IncomeLabel;
extern CeString g_ExpenseLabel;

// The program's module, kept from start-up; null stands for the program itself.
extern HINSTANCE g_Instance;
