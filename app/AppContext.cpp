#include <app/AppContext.h>

#include <context/StoredDate.h>

#include <foundation/CeRegKey.h>

#include <platform/process.h>
#include <platform/registry.h>

AppContext g_AppContext;

AppContext::AppContext() = default;

AppContext::~AppContext() = default;

void AppContext::InitModulePaths() {
    wchar_t path[512] = {};
    GetModuleFileNameW(nullptr, path, 512);
    programPath_ = path;
    int slash = programPath_.ReverseFind(L'\\');
    programFolder_ = programPath_.Left(slash + 1);
}

void AppContext::LoadLanguage() {
    wchar_t language[261] = {};
    CeRegKey key(1);
    bool chosen = key.Open(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA") &&
                  key.QueryString(L"Language", language, 261) == 0 && language[0];
    if (!chosen) {
        g_LanguageTable.Open(nullptr, g_Instance);
        return;
    }
    CeString path(programFolder_);
    path += language;
    g_LanguageTable.Open(path.GetText(), g_Instance);
}

DWORD AppContext::DateToHours(const CeDateTime& time) const { return DateToStoredHours(time); }

CeDateTime& AppContext::HoursToDate(DWORD hours, CeDateTime& out) const { return StoredHoursToDate(hours, out); }
