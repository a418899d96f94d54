// MonthCalendarPanel: the month calendar of the date picker pop-up. A title with the month and
// two arrows, the seven weekday names from the locale's first day of the week, six weeks of day
// cells and a "Today: " footer. The first tap on a day selects it and a second tap on it
// chooses it; the footer chooses today; the arrows and the title's menu change the month.
//
// The calendar shows only dates the finance data can hold: from 1 January 1900 to 6 February
// 2036. Navigation stops at those months and the days past the last one stay empty.
#pragma once

#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

// The children of the calendar, by index.
enum MonthCalendarChild : int {
    kCalendarPrevious = 0,
    kCalendarNext = 1,
    kCalendarTitle = 2,
    kCalendarFirstWeekday = 3,
    kCalendarFirstDay = 10,
    kCalendarLastDay = 51,
    kCalendarFooter = 52,
    kCalendarChildCount = 53
};

// The commands of the title's menu.
enum MonthCalendarCommand : UINT {
    kCalendarYearBack = 1,
    kCalendarQuarterBack = 2,
    kCalendarToday = 3,
    kCalendarQuarterOn = 4,
    kCalendarYearOn = 5,
};

class MonthCalendarPanel : public CeCompositeElement, public CeInputTarget {
public:
    // The styles, the 53 children with the locale's weekday names, today shown.
    MonthCalendarPanel();
    ~MonthCalendarPanel() override;

    // Shows the date of `hours` (hours since 1900), held within the dates the calendar shows.
    void SetDate(DWORD hours);
    // The shown date at 00:00:01 local time, in hours since 1900.
    DWORD GetDate() const;
    // Places the children within `rect` (panel coordinates) and loads the arrows' picture.
    void Place(const CeRect& rect);
    // Fills the title, the day cells of the shown month and the footer.
    void Refill();
    // The menu the title opens (the screen manager's; items are the MonthCalendarCommand ids).
    void SetTitleMenu(HMENU menu) { titleMenu_ = menu; }

    int GetYear() const { return year_; }
    int GetMonth() const { return month_; }
    int GetDay() const { return day_; }

    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    void OnScrolled(CeElement*, bool) override {}

private:
    // Ends the pop-up the calendar runs in with a choice, or hides a panel that is no pop-up.
    void Choose();
    // Moves the shown month by `months` (either sign), then holds it within the calendar's range.
    void StepMonths(int months);
    // Holds year, month and day within the first and the last date the calendar shows.
    void Clamp();
    void ShowToday();

    CeBitmap picture_;
    int year_ = 1900;
    int month_ = 1;
    int day_ = 1;
    int firstColumn_ = 0;
    HMENU titleMenu_ = nullptr;
    CeTextStyle calendarStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle weekdayStyle_;
    CeTextStyle selectedDayStyle_;
    CeTextStyle dayStyle_;
    CeTextStyle footerStyle_;
};
