#include <app/AppContext.h>

#include <app/DisplayState.h>

#include <framework/CeBackgroundWnd.h>

#include <foundation/CeDate.h>
#include <foundation/CeRegKey.h>

#include <platform/paint.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/shell.h>

#include <ctime>

AppContext g_AppContext;
CeString g_IncomeLabel(L"@Income");
CeString g_ExpenseLabel(L"@Expense");
HINSTANCE g_Instance = nullptr;

namespace {

// The Julian day number of 1 January 1900, the day the stored dates count from.
constexpr LONG kFirstStoredDay = 2415021;

}  // namespace

AppContext::AppContext() = default;

// The cached pictures go with their objects; their bitmaps live as long as the process.
AppContext::~AppContext() {
    CeMapPosition position = images_.GetStartPosition();
    while (position) {
        CeString name;
        void* image = nullptr;
        images_.GetNextAssoc(position, name, image);
        delete static_cast<CeBitmap*>(image);
    }
}

UINT AppContext::GetImageResourceId(const CeString& name) {
    struct Image {
        const wchar_t* name;
        UINT normal;
        UINT doubled;
    };
    static const Image kImages[] = {
        {L"background.gif", 150, 150}, {L"bottominfobar.gif", 152, 163}, {L"btncmds.gif", 153, 164},
        {L"btncmdsd.gif", 154, 165},   {L"calculator.gif", 155, 166},    {L"calculatord.gif", 156, 167},
        {L"droparrow.gif", 157, 168},  {L"topbar.gif", 158, 169},        {L"topinfobar.gif", 159, 170},
        {L"check.gif", 176, 177},
    };
    for (const Image& image : kImages)
        if (name.IsEqual(image.name)) return DisplayState::IsVga() ? image.doubled : image.normal;
    return 0;
}

CeBitmap AppContext::GetImage(UINT resourceId, const CeString& name) {
    void* cached = nullptr;
    if (images_.Lookup(name.GetText(), cached) && cached) return *static_cast<CeBitmap*>(cached);
    CeBitmap image;
    HDC dc = GetDC(g_BackgroundWindow);
    if (image.LoadFromResource(dc, resourceId)) images_.SetAt(name.GetText(), new CeBitmap(image));
    ReleaseDC(g_BackgroundWindow, dc);
    return image;
}

void AppContext::ShowInputPanel(bool raise) { SHSipPreference(g_BackgroundWindow, raise ? SIP_UP : SIP_FORCEDOWN); }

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
        languages_.Open(nullptr, g_Instance);
        return;
    }
    CeString path(programFolder_);
    path += language;
    languages_.Open(path.GetText(), g_Instance);
}

void AppContext::ResolveLabel(const CeString& label, CeString& text) const {
    void* mapped = nullptr;
    if (labelMap.Lookup(label.GetText(), mapped) && mapped) {
        text = static_cast<const wchar_t*>(mapped);
        return;
    }
    text = label.IsEmpty() ? CeString() : label.Mid(1);
}

DWORD AppContext::DateToHours(const CeDateTime& time) const {
    std::tm local{};
    if (!time.GetLocalTm(&local)) return 0;
    const CeDate calendar(kFirstStoredDay, 0);
    const LONG days =
        calendar.JulianDayFromDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900) - kFirstStoredDay;
    if (days < 0) return 0;
    return static_cast<DWORD>(static_cast<ULONGLONG>(days) * 24 + static_cast<ULONGLONG>(local.tm_hour));
}

CeDateTime& AppContext::HoursToDate(DWORD hours, CeDateTime& out) const {
    const CeDate date(static_cast<LONG>(kFirstStoredDay + hours / 24), 0);
    out = CeDateTime(date.year, date.month, date.day, static_cast<int>(hours % 24), 0, 0, -1);
    return out;
}
