// AppContext: the one application-wide service object, g_AppContext. This part holds the
// program's folder and, under its own names, the services the lower layers keep: the language
// table and the category labels (context/), the stored date format (context/StoredDate.h),
// and the fonts, pictures, background colour and input panel the windows share
// (framework/CeAppResources.h).
#pragma once

#include <context/Instance.h>
#include <context/Labels.h>
#include <context/LanguageTable.h>

#include <framework/CeAppResources.h>
#include <framework/CeBitmap.h>
#include <framework/CeFontSet.h>

#include <foundation/CeDateTime.h>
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
    // The program's one language table (g_LanguageTable).
    LanguageTable& GetLanguageTable() { return g_LanguageTable; }

    // `text` := the label map's text for `label` when it has one, else the label without its
    // first character (see ::ResolveLabel).
    void ResolveLabel(const CeString& label, CeString& text) const { ::ResolveLabel(label, text); }

    // The stored date format of the finance data (see context/StoredDate.h).
    DWORD DateToHours(const CeDateTime& time) const;
    CeDateTime& HoursToDate(DWORD hours, CeDateTime& out) const;

    // ---- Fonts, pictures, the background colour and the input panel (g_AppResources) ----

    CeFontSet& GetFontSet() { return g_AppResources.GetFontSet(); }
    COLORREF GetBackgroundColor() const { return g_AppResources.GetBackgroundColor(); }
    void SetBackgroundColor(COLORREF color) { g_AppResources.SetBackgroundColor(color); }
    static UINT GetImageResourceId(const CeString& name) { return CeAppResources::GetImageResourceId(name); }
    CeBitmap GetImage(UINT resourceId, const CeString& name) { return g_AppResources.GetImage(resourceId, name); }
    void ShowInputPanel(bool raise) { g_AppResources.ShowInputPanel(raise); }

private:
    CeString programFolder_;
    CeString programPath_;
};

extern AppContext g_AppContext;
