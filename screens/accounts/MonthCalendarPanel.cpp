/*
 * Runs a month calendar as a composite element of 53 children: three header cells, seven weekday
 * names, 42 day cells and a footer. The constructor sets the styles and the weekday names. Place
 * lays the children out in the given rectangle and makes the panel its own listener. Refill writes
 * the title, the day numbers (each cell's value is that day's midnight in hours) and the footer
 * for year_, month_ and day_. Each change of date passes through Clamp, so the shown month stays
 * between January 1900 and February 2036. OnPenUp turns taps into month steps, a day selection, or
 * a choice that ends the owner's pop-up.
 */
#include "screens/accounts/MonthCalendarPanel.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>

#include <foundation/CeDateTime.h>

#include <platform/menu.h>

#include <algorithm>

namespace {

// The first and the last date the calendar shows: what hours since 1900 in 32 bits hold with
// room for the day's hours and the daylight bias.
constexpr int kFirstYear = 1900, kFirstMonth = 1, kFirstDay = 1;
constexpr int kLastYear = 2036, kLastMonth = 2, kLastDay = 6;

// Image ids of the picture the header cells draw from; Place takes the second on VGA displays.
constexpr UINT kPictureId = 157;
constexpr UINT kPictureVgaId = 168;

// Gregorian rule: 2000 is a leap year, but 1900 is not, since it is divisible by 100 and not by
// 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects a month from 1 to 12, since it indexes the table with month - 1; a leap February gives
// 29.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The last day of the month the calendar shows.
int LastShownDay(int year, int month) {
    // Only the last shown month is cut short: February 2036 ends at day 6, not at its 29th.
    return year == kLastYear && month == kLastMonth ? kLastDay : DaysInMonth(year, month);
}

// The value Refill stores in each day cell: the day at 00:00:00, converted by the same DateToHours
// that GetDate uses.
DWORD MidnightHours(int year, int month, int day) {
    return g_AppContext.DateToHours(CeDateTime(year, month, day, 0, 0, 0, -1));
}

}  // namespace

MonthCalendarPanel::MonthCalendarPanel() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    calendarStyle_.font = fonts.GetFont(4);
    calendarStyle_.opaque = 0;
    calendarStyle_.alignment = kAlignCenter;
    calendarStyle_.shape = kShapeOutline;
    calendarStyle_.borderColor = 0x000000;
    headerStyle_.font = fonts.GetFont(4);
    headerStyle_.opaque = 0;
    headerStyle_.alignment = kAlignCenter;
    // Each solid style gets a font index, text and fill colours, and an alignment; the selected
    // day shares the weekday header's colours.
    auto solid = [&](CeTextStyle& s, int font, COLORREF text, COLORREF fill, LONG alignment) {
        s.font = fonts.GetFont(font);
        s.textColor = text;
        s.fillColor = fill;
        s.alignment = alignment;
    };
    solid(weekdayStyle_, 1, 0xFFFFFF, 0x804000, kAlignCenter);
    solid(selectedDayStyle_, 1, 0xFFFFFF, 0x804000, kAlignCenter);
    solid(dayStyle_, 1, 0x000000, 0xFFFFFF, kAlignCenter);
    solid(footerStyle_, 5, 0x000000, 0xFFFFFF, kAlignLeft);
    style = &calendarStyle_;

    // The 53 children must exist before any GetChild below.
    SetChildCount(kCalendarChildCount, true);
    for (int i = 0; i < 7; ++i) {
        CeString name(g_AppContext.GetShortDayName(i));
        // Day names of three or more characters are cut to their first two, so they fit the narrow
        // columns.
        if (name.GetLength() >= 3) name = CeString(name.GetText(), 2);
        // Name i goes to the column ToLocaleWeekday maps it to. Refill maps the month's first day
        // the same way, so the names and the day numbers line up.
        CeElement* cell = GetChild(kCalendarFirstWeekday + AppContext::ToLocaleWeekday(i));
        cell->text = name;
        cell->style = &weekdayStyle_;
    }
    for (int k = kCalendarFirstDay; k <= kCalendarLastDay; ++k) GetChild(k)->style = &dayStyle_;
    GetChild(kCalendarFooter)->style = &footerStyle_;
    for (int k = kCalendarPrevious; k <= kCalendarTitle; ++k) GetChild(k)->style = &headerStyle_;
    // The calendar opens on today's month, clamped to its range, and is filled at once.
    ShowToday();
    Refill();
}

MonthCalendarPanel::~MonthCalendarPanel() = default;

// Does not refill; each caller refills or chooses afterwards.
void MonthCalendarPanel::ShowToday() {
    const CeDateTime now = CeDateTime::GetCurrentTime();
    year_ = now.GetYear();
    month_ = now.GetMonth();
    day_ = now.GetDay();
    Clamp();
}

// A month outside the range snaps to the matching end date itself. The day is then held within the
// month, so 31 January stepped to February 2023 becomes the 28th.
void MonthCalendarPanel::Clamp() {
    if (year_ < kFirstYear || (year_ == kFirstYear && month_ < kFirstMonth)) {
        year_ = kFirstYear;
        month_ = kFirstMonth;
        day_ = kFirstDay;
    } else if (year_ > kLastYear || (year_ == kLastYear && month_ > kLastMonth)) {
        year_ = kLastYear;
        month_ = kLastMonth;
        day_ = kLastDay;
    }
    day_ = std::clamp(day_, 1, LastShownDay(year_, month_));
}

// Refills but does not repaint; the caller invalidates if the panel is already shown.
void MonthCalendarPanel::SetDate(DWORD hours) {
    CeDateTime date;
    g_AppContext.HoursToDate(hours, date);
    year_ = date.GetYear();
    month_ = date.GetMonth();
    day_ = date.GetDay();
    Clamp();
    Refill();
}

DWORD MonthCalendarPanel::GetDate() const {
    // Gives one second past midnight, so the result is not the midnight value held in the day
    // cells.
    return g_AppContext.DateToHours(CeDateTime(year_, month_, day_, 0, 0, 1, -1));
}

void MonthCalendarPanel::Place(const CeRect& rect) {
    // Every size below is in layout units times s. With s = 1 and a 210 by 172 frame: w = 30 and h
    // = (172 - 32) / 7 = 20. The 32 covers the title row and the weekday row, at 16 each.
    const int s = LayoutScale();
    picture_ = g_AppContext.GetImage(DisplayState::IsVga() ? kPictureVgaId : kPictureId, CeFontSet::GetImageName(6));
    bounds = rect;
    frameRect = rect;
    textRect = rect;
    textRect.InflateRect(-1, -1, -1, -1);
    CeRect r = textRect;
    const int w = frameRect.Width() / 7;
    const int h = (frameRect.Height() - 32 * s) / 7;
    const int header = 16 * s;

    auto put = [](CeElement* cell, const CeRect& box) {
        cell->bounds = box;
        cell->frameRect = box;
        cell->textRect = box;
    };
    // Each header cell shows a slice of the picture; its source x range is scaled by s, and its
    // height is that of the header.
    const struct {
        int child;
        CeRect box;
        int sourceLeft, sourceRight;
    } headers[] = {
        {kCalendarPrevious, CeRect(r.left, r.top, r.left + header, r.top + header), 176, 192},
        {kCalendarNext, CeRect(r.right - header, r.top, r.right, r.top + header), 288, 304},
        {kCalendarTitle, CeRect(r.left + header, r.top, r.right - header, r.top + header), 192, 288},
    };
    for (const auto& cell : headers) {
        CeElement* child = GetChild(cell.child);
        put(child, cell.box);
        child->bitmap = picture_;
        child->sourceRect = CeRect(cell.sourceLeft * s, 0, cell.sourceRight * s, header);
    }
    r.top += header;
    for (int i = 0; i < 7; ++i) put(GetChild(kCalendarFirstWeekday + i), CeRect(r.left + i * w, r.top, r.left + i * w + w, r.top + header));
    r.top += header;
    // The 42 day cells form six rows of seven, cell k at column k % 7 and row k / 7.
    for (int k = 0; k <= kCalendarLastDay - kCalendarFirstDay; ++k) {
        const int x = r.left + (k % 7) * w, y = r.top + (k / 7) * h;
        put(GetChild(kCalendarFirstDay + k), CeRect(x, y, x + w, y + h));
    }
    // The footer spans six columns just below the sixth week row, raised by 2s.
    put(GetChild(kCalendarFooter), CeRect(r.left + 3 * s, r.top + 6 * h - 2 * s, r.left + 3 * s + 6 * w, r.top + 7 * h - 2 * s));
    SetListener(this);
}

void MonthCalendarPanel::Refill() {
    // Clears all 42 cells first, so nothing of the previous month remains in cells the new month
    // does not reach.
    for (int k = kCalendarFirstDay; k <= kCalendarLastDay; ++k) {
        CeElement* cell = GetChild(k);
        cell->text.Empty();
        cell->value = 0;
        cell->style = &dayStyle_;
    }
    // CeDateTime counts weekdays from Sunday (1); the calendar from Monday (0).
    const int weekday = (CeDateTime(year_, month_, 1, 12, 0, 0, -1).GetDayOfWeek() + 5) % 7;
    firstColumn_ = AppContext::ToLocaleWeekday(weekday);
    // Brings a negative column from ToLocaleWeekday back into 0 to 6.
    if (firstColumn_ < 0) firstColumn_ += 7;

    const CeString monthName(g_AppContext.GetShortMonthName(month_));
    // An empty month name leaves the previous title in place.
    if (!monthName.IsEmpty()) GetChild(kCalendarTitle)->text = CeString(monthName).Append(CeString().Format(L" %d", year_));

    const int days = LastShownDay(year_, month_);
    // A day past the month's end is cut back to the month's last shown day.
    day_ = std::min(day_, days);
    // Day d sits at firstColumn_ + d - 1. Starting at column 6, a 31-day month ends in day cell
    // 36, out of 0 to 41.
    for (int d = 1; d <= days && kCalendarFirstDay + firstColumn_ + d - 1 <= kCalendarLastDay; ++d) {
        CeElement* cell = GetChild(kCalendarFirstDay + firstColumn_ + d - 1);
        cell->value = MidnightHours(year_, month_, d);
        cell->text = CeString().Format(L"%d", d);
        cell->style = d == day_ ? &selectedDayStyle_ : &dayStyle_;
    }
    const DWORD today = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
    GetChild(kCalendarFooter)->text = CeString(L"Today: ").Append(CeString(g_AppContext.FormatShortDate(today)));
}

void MonthCalendarPanel::Choose() {
    // Without an owner nothing happens. A running pop-up ends with result 1; otherwise the owner's
    // window is hidden.
    if (!owner) return;
    if (owner->IsPopupActive())
        owner->EndPopup(1);
    else
        ShowWindow(owner->GetHandle(), SW_HIDE);
}

void MonthCalendarPanel::StepMonths(int months) {
    // Counts months from year 0. Stepping back one from January 2024: 2024 * 12 + 0 - 1 = 24287,
    // which gives year 2023 and month 12. The day is kept, then clamped.
    int index = year_ * 12 + (month_ - 1) + months;
    year_ = index / 12;
    month_ = index % 12 + 1;
    Clamp();
}

bool MonthCalendarPanel::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    CeElement* footer = GetChild(kCalendarFooter);
    // The footer is tested first, by element or by point, and chooses today.
    if (element == footer || footer->bounds.PtInRect(x, y)) {
        ShowToday();
        Choose();
        return true;
    }
    int k = -1;
    // Takes the lowest-index child hit by element or by point; no hit leaves the tap unhandled.
    for (int i = 0; i < kCalendarChildCount && k < 0; ++i)
        if (GetChild(i) == element || GetChild(i)->bounds.PtInRect(x, y)) k = i;
    if (k < 0) return false;

    if (k == kCalendarPrevious || k == kCalendarNext) {
        StepMonths(k == kCalendarPrevious ? -1 : 1);
    } else if (k == kCalendarTitle) {
        // Capture is released while the menu runs, and restored only if the pop-up is still
        // active. TPM_RETURNCMD gives the chosen id, or 0, which the default case ignores.
        if (titleMenu_ && owner) {
            CeElement* title = GetChild(kCalendarTitle);
            RECT box = title->bounds;
            title->MapFromPanel(box, false);
            owner->SetCapture(false);
            const UINT command = static_cast<UINT>(TrackPopupMenuEx(
                titleMenu_, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, box.right, box.bottom, g_BackgroundWindow, nullptr));
            if (owner->IsPopupActive()) owner->SetCapture(true);
            switch (command) {
                case kCalendarYearBack: StepMonths(-12); break;
                case kCalendarQuarterBack: StepMonths(-3); break;
                case kCalendarToday: ShowToday(); break;
                case kCalendarQuarterOn: StepMonths(3); break;
                case kCalendarYearOn: StepMonths(12); break;
                default: break;
            }
        }
    } else if (k >= kCalendarFirstDay && k <= kCalendarLastDay && !GetChild(k)->text.IsEmpty()) {
        // A day cell is known by its text: the value of 1 January 1900 is 0 hours.
        const int d = k - kCalendarFirstDay - firstColumn_ + 1;
        // A second tap on the selected day chooses it.
        if (d == day_) {
            Choose();
            return true;
        }
        // Finds the cell of the day selected until now from day_, and restyles just that cell and
        // the new one rather than refilling.
        const int previous = day_ - 1 + firstColumn_ + kCalendarFirstDay;
        if (previous >= kCalendarFirstDay && previous <= kCalendarLastDay) {
            GetChild(previous)->style = &dayStyle_;
            GetChild(previous)->Invalidate(false);
        }
        day_ = d;
        GetChild(k)->style = &selectedDayStyle_;
        GetChild(k)->Invalidate(false);
        return true;
    } else {
        return false;
    }
    // Arrow and menu changes refill the whole month and repaint the panel.
    Refill();
    Invalidate(false);
    return true;
}
