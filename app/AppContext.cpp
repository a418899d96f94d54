#include <app/AppContext.h>

#include <app/DisplayState.h>

#include <framework/CeBackgroundWnd.h>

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

// Days from 1 January 1900 to the Gregorian date (month 1 to 12), by the civil-calendar
// day count (exact for every year).
LONGLONG DaysFrom1900(LONGLONG year, unsigned month, unsigned day) {
    year -= month <= 2;
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr LONGLONG kDaysTo1900 = 693901;  // 0000-03-01 to 1900-01-01
    return era * 146097 + static_cast<LONGLONG>(dayOfEra) - kDaysTo1900;
}

// The Gregorian date that lies `days` days after 1 January 1900.
void DateAfter1900(LONGLONG days, int& year, int& month, int& day) {
    days += 693901;
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2));
}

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
    LONGLONG days = DaysFrom1900(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                 static_cast<unsigned>(local.tm_mday));
    if (days < 0) return 0;
    return static_cast<DWORD>(days * 24 + local.tm_hour);
}

CeDateTime& AppContext::HoursToDate(DWORD hours, CeDateTime& out) const {
    int year = 0, month = 0, day = 0;
    DateAfter1900(hours / 24, year, month, day);
    out = CeDateTime(year, month, day, static_cast<int>(hours % 24), 0, 0, -1);
    return out;
}
