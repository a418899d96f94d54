/*
 * Formats time spans through a small %-pattern language and turns calendar parts, system times,
 * file times and packed DOS times into one time value. Every constructor fills a broken-down local
 * time and passes it to mktime through FromParts. The getters go back through localtime, so every
 * field is read in the local zone.
 */
#include <foundation/CeDateTime.h>

#include <platform/platform.h>

#include <string>

namespace {

CeString FormatSpan(const CeTimeSpan& span, const wchar_t* pattern) {
    std::wstring out;
    wchar_t number[32];
    // A null pattern gives an empty result, and copying stops once 127 characters are out.
    for (const wchar_t* p = pattern ? pattern : L""; *p && out.size() < 127; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        // A lone % at the end of the pattern is dropped.
        if (!*++p) break;
        switch (*p) {
            case L'D': _snwprintf(number, 32, L"%ld", static_cast<LONG>(span.GetDays())); break;
            case L'H': _snwprintf(number, 32, L"%02d", span.GetHours()); break;
            case L'M': _snwprintf(number, 32, L"%02d", span.GetMinutes()); break;
            case L'S': _snwprintf(number, 32, L"%02d", span.GetSeconds()); break;
            // Any other character after % is copied as it is, so %% gives %. For example, "%D days
            // %H:%M" on 1 day, 2 hours and 5 minutes gives "1 days 02:05".
            default: number[0] = *p; number[1] = 0; break;
        }
        out += number;
    }
    // A number appended near the limit can overshoot it, so the text is cut back to 127.
    if (out.size() > 127) out.resize(127);
    return CeString(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace

CeString CeTimeSpan::Format(const wchar_t* pattern) const { return FormatSpan(*this, pattern); }

CeString CeTimeSpan::Format(UINT patternId) const {
    CeString pattern;
    pattern.LoadString(patternId);
    return FormatSpan(*this, pattern.GetText());
}

CeString CeTimeSpan::Format(const char* pattern) const {
    CeString wide(pattern, 0);
    return FormatSpan(*this, wide.GetText());
}

LONGLONG CeDateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int daylight) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // The daylight flag goes to tm_isdst as given. mktime normalizes out-of-range fields.
    parts.tm_isdst = daylight;
    return ce::mktime(&parts);
}

CeDateTime::CeDateTime(int year, int month, int day, int hour, int minute, int second, int daylight)
    : time_(FromParts(year, month, day, hour, minute, second, daylight)) {}

CeDateTime::CeDateTime(const SYSTEMTIME& t, int daylight) : time_(0) {
    // Years before 1900 leave the value at 0.
    if (t.wYear < 1900) return;
    time_ = FromParts(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, daylight);
}

CeDateTime::CeDateTime(const FILETIME& t, int daylight) : time_(0) {
    FILETIME local;
    SYSTEMTIME parts;
    // File times are UTC, so they are made local before being split. A failure in either step
    // leaves 0.
    if (!FileTimeToLocalFileTime(&t, &local) || !FileTimeToSystemTime(&local, &parts)) return;
    *this = CeDateTime(parts, daylight);
}

// The date bits hold the year since 1980, the month and the day, so 0x5021 is 1 January 2020. The
// time bits hold the hour, the minute and the seconds halved, so a seconds field of 29 means 58.
CeDateTime::CeDateTime(WORD dosDate, WORD dosTime, int daylight)
    : time_(FromParts((dosDate >> 9) + 1980, (dosDate >> 5) & 15, dosDate & 31, dosTime >> 11, (dosTime >> 5) & 63,
                      (dosTime & 31) * 2, daylight)) {}

CeDateTime CeDateTime::GetCurrentTime() { return FromTime64(ce::time(nullptr)); }

std::tm* CeDateTime::GetLocalTm(std::tm* out) const {
    std::tm* local = GetLocalTm();
    // The broken-down time is copied into out so the caller keeps it. The result is null when
    // either pointer is missing.
    if (!local || !out) return nullptr;
    *out = *local;
    return out;
}

std::tm* CeDateTime::GetLocalTm() const {
    ce::time_t value = time_;
    return ce::localtime(&value);
}

bool CeDateTime::GetAsSystemTime(SYSTEMTIME& out) const {
    std::tm parts;
    if (!GetLocalTm(&parts)) return false;
    out.wYear = static_cast<WORD>(parts.tm_year + 1900);
    out.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out.wDay = static_cast<WORD>(parts.tm_mday);
    out.wHour = static_cast<WORD>(parts.tm_hour);
    out.wMinute = static_cast<WORD>(parts.tm_min);
    out.wSecond = static_cast<WORD>(parts.tm_sec);
    // Milliseconds are not kept, and wDayOfWeek counts from 0, unlike GetDayOfWeek.
    out.wMilliseconds = 0;
    return true;
}

namespace {

std::tm Parts(const CeDateTime& t) {
    std::tm parts{};
    // A failed conversion keeps the zeroed parts, so the getters then give year 1900, month 1 and
    // day 0.
    t.GetLocalTm(&parts);
    return parts;
}

}  // namespace

int CeDateTime::GetYear() const { return Parts(*this).tm_year + 1900; }
int CeDateTime::GetMonth() const { return Parts(*this).tm_mon + 1; }
int CeDateTime::GetDay() const { return Parts(*this).tm_mday; }
int CeDateTime::GetHour() const { return Parts(*this).tm_hour; }
int CeDateTime::GetMinute() const { return Parts(*this).tm_min; }
int CeDateTime::GetSecond() const { return Parts(*this).tm_sec; }
// The result runs from 1 = Sunday to 7 = Saturday.
int CeDateTime::GetDayOfWeek() const { return Parts(*this).tm_wday + 1; }
