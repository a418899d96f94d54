/*
 * Formats dates and times into a caller's buffer by the rules of the locale calls. GetDateFormatW
 * and GetTimeFormatW each resolve the locale, check the flags and the date or time, and take the
 * caller's picture or one from the locale. Split then cuts the picture into element runs and
 * literal text. Each piece is rendered with the locale's name tables and the result goes to
 * DeliverText. GetTimeFormatW also filters the pieces first, so that a dropped element takes its
 * separator with it.
 */
#include "locale/locale_table.h"
#include "time/calendar.h"

#include <platform/datetime.h>
#include <platform/errors.h>
#include <platform/localeinfo.h>

#include <cwchar>
#include <string>
#include <vector>

using platform::locale::DeliverText;
using platform::locale::LocaleData;
using platform::locale::ResolveLocale;

namespace {

// A picture split into elements (runs of one picture letter) and the literal text between them.
struct Piece {
    wchar_t letter;  // 0 for literal text
    // Length of the letter run, such as 4 for "dddd". It stays 0 for literal pieces.
    std::size_t count;
    // Used only by literal pieces. Element pieces leave it empty.
    std::wstring text;
};

// `letters` is the set of picture letters, and every other character is literal. For example,
// "dd/MM" with L"dMy" gives {d,2}, {0,"/"}, {M,2}.
std::vector<Piece> Split(const wchar_t* picture, const wchar_t* letters) {
    std::vector<Piece> pieces;
    auto literal = [&]() -> std::wstring& {
        // A new literal piece is opened only at the start or after an element. So quoted and
        // unquoted text that touch, as in "d 'de' M", merge into one piece.
        if (pieces.empty() || pieces.back().letter != 0) pieces.push_back({0, 0, L""});
        return pieces.back().text;
    };
    for (const wchar_t* p = picture; *p;) {
        if (*p == L'\'') {
            // Quoted text; '' is a quote, inside quotes or out.
            ++p;
            // A quote that directly follows a quote yields one literal quote and does not open
            // quoted text.
            if (*p == L'\'') {
                literal().push_back(*p++);
                continue;
            }
            // A quote that is never closed runs to the end of the picture, and all of that text is
            // kept as literal.
            while (*p) {
                if (*p == L'\'' && p[1] == L'\'') {
                    literal().push_back(L'\'');
                    p += 2;
                } else if (*p == L'\'') {
                    ++p;
                    break;
                } else {
                    literal().push_back(*p++);
                }
            }
        } else if (std::wcschr(letters, *p)) {
            wchar_t letter = *p;
            std::size_t count = 0;
            while (*p == letter) ++p, ++count;
            pieces.push_back({letter, count, L""});
        } else {
            literal().push_back(*p++);
        }
    }
    return pieces;
}

// Keeps only the last two decimal digits, zero-padded. For example, 2024 gives "24" and 5 gives
// "05".
std::wstring TwoDigits(int value) { return {static_cast<wchar_t>(L'0' + value / 10 % 10), static_cast<wchar_t>(L'0' + value % 10)}; }
// Count 1 gives the plain number. Any count of 2 or more gives exactly two digits, so "hhh" still
// renders two digits.
std::wstring Digits(int value, std::size_t count) { return count >= 2 ? TwoDigits(value) : std::to_wstring(value); }

// wDayOfWeek is not checked, because the weekday is computed from the date.
bool ValidDate(const SYSTEMTIME& d) {
    return d.wYear >= 1 && d.wMonth >= 1 && d.wMonth <= 12 && d.wDay >= 1 &&
           d.wDay <= platform::datetime::DaysInMonth(d.wYear, d.wMonth);
}

// The fields are unsigned WORDs, so only upper bounds are needed.
bool ValidTime(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000; }

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int outCount) {
    const LocaleData* data = ResolveLocale(locale);
    if (!data) return 0;
    constexpr DWORD kPictures = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
    constexpr DWORD kAccepted = kPictures | DATE_USE_ALT_CALENDAR | DATE_LTRREADING | DATE_RTLREADING | LOCALE_NOUSEROVERRIDE;
    DWORD picture = flags & kPictures;
    // A picture flag together with a caller's format is rejected. `picture & (picture - 1)` is
    // nonzero when more than one picture bit is set, for example DATE_SHORTDATE | DATE_LONGDATE.
    if ((flags & ~kAccepted) || (format && picture) || (picture & (picture - 1))) return Fail(ERROR_INVALID_FLAGS);

    SYSTEMTIME when;
    // A null date means the current local time.
    if (date) when = *date;
    else GetLocalTime(&when);
    if (!ValidDate(when)) return Fail(ERROR_INVALID_PARAMETER);
    // With no format and no picture flag, the short date picture is used.
    if (!format) format = picture == DATE_LONGDATE ? data->longDate : picture == DATE_YEARMONTH ? data->yearMonth : data->shortDate;

    const int weekday = platform::datetime::DayOfWeek(platform::datetime::DaysFromCivil(when.wYear, when.wMonth, when.wDay));
    // A DayOfWeek of 0 maps to index 6, the last table entry, and 1 maps to index 0.
    const int mondayFirst = (weekday + 6) % 7;  // the name tables start on Monday
    std::wstring text;
    for (const Piece& piece : Split(format, L"dMy")) {
        switch (piece.letter) {
        case L'd':
            // "d" and "dd" give the number. "ddd" gives the abbreviated name, and four or more
            // give the full name.
            if (piece.count <= 2) text += Digits(when.wDay, piece.count);
            else text += piece.count == 3 ? data->abbrevDayNames[mondayFirst] : data->dayNames[mondayFirst];
            break;
        case L'M':
            if (piece.count <= 2) text += Digits(when.wMonth, piece.count);
            else text += piece.count == 3 ? data->abbrevMonthNames[when.wMonth - 1] : data->monthNames[when.wMonth - 1];
            break;
        case L'y':
            // "y" and "yy" use the year modulo 100, so 2005 gives "5" or "05". Three or more
            // letters give the whole year.
            text += piece.count <= 2 ? Digits(when.wYear % 100, piece.count) : std::to_wstring(when.wYear);
            break;
        default:
            text += piece.text;
        }
    }
    return DeliverText(text, out, outCount);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int outCount) {
    const LocaleData* data = ResolveLocale(locale);
    if (!data) return 0;
    constexpr DWORD kAccepted =
        TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
    if (flags & ~kAccepted) return Fail(ERROR_INVALID_FLAGS);

    SYSTEMTIME when;
    if (time) when = *time;
    else GetLocalTime(&when);
    // Only the time fields are checked here. The date fields of `when` play no part.
    if (!ValidTime(when)) return Fail(ERROR_INVALID_PARAMETER);
    if (!format) format = data->timeFormat;

    // TIME_NOMINUTESORSECONDS drops seconds as well as minutes.
    auto dropped = [flags](wchar_t letter) {
        return (letter == L's' && (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS))) ||
               (letter == L'm' && (flags & TIME_NOMINUTESORSECONDS)) || (letter == L't' && (flags & TIME_NOTIMEMARKER));
    };
    // A dropped element takes the separator before it along (or, when it comes first, the one
    // after it), so that "h:mm:ss tt" without seconds reads "h:mm tt".
    std::vector<Piece> pieces = Split(format, L"hHmst");
    std::vector<Piece> kept;
    bool dropFollowingText = false;
    for (const Piece& piece : pieces) {
        if (piece.letter == 0) {
            if (!dropFollowingText) kept.push_back(piece);
            continue;
        }
        if (dropped(piece.letter)) {
            bool anyElementKept = false;
            for (const Piece& k : kept) anyElementKept |= k.letter != 0;
            // Elements were already kept, so the separators just before the dropped one are
            // removed. For "h:mm:ss tt" without seconds, kept is [h, ":", mm, ":"]. It loses its
            // last ":", then " " and tt follow, giving "h:mm tt".
            if (anyElementKept) {
                while (!kept.empty() && kept.back().letter == 0) kept.pop_back();
            } else {
                kept.clear();
                dropFollowingText = true;
            }
            continue;
        }
        dropFollowingText = false;
        kept.push_back(piece);
    }

    // In the de-DE and fr-FR tables the markers are empty, so "t" and "tt" add nothing.
    const wchar_t* marker = when.wHour < 12 ? data->am : data->pm;
    // Hour 0 gives 12, 12 gives 12, and 13 gives 1.
    const int hour12 = when.wHour % 12 == 0 ? 12 : when.wHour % 12;
    std::wstring text;
    for (const Piece& piece : kept) {
        switch (piece.letter) {
        case L'h':
            // TIME_FORCE24HOURFORMAT makes "h" show the 24-hour value. For example, 15 stays 15.
            text += Digits(flags & TIME_FORCE24HOURFORMAT ? when.wHour : hour12, piece.count);
            break;
        case L'H': text += Digits(when.wHour, piece.count); break;
        case L'm': text += Digits(when.wMinute, piece.count); break;
        case L's': text += Digits(when.wSecond, piece.count); break;
        case L't':
            // A single "t" gives only the marker's first character, such as "A" for "AM". An empty
            // marker gives nothing.
            if (piece.count == 1) {
                if (*marker) text.push_back(*marker);
            } else {
                text += marker;
            }
            break;
        default: text += piece.text;
        }
    }
    return DeliverText(text, out, outCount);
}
