// CalendarPopup: the date picker (screen 29), a pop-up holding one MonthCalendarPanel. A caller
// runs it by its field with ChooseDate, which hands a date back only when the run reports a
// choice (a result of 1).
#pragma once

#include "screens/accounts/MonthCalendarPanel.h"

#include <framework/CeScreen.h>

class CalendarPopup : public CeScreen {
public:
    CalendarPopup() = default;
    ~CalendarPopup() override;

    // Element panel 14 and the calendar, 128 by 120 units, with the title menu (popup menu 15).
    void CreateControls() override;
    void Layout() override {}
    // Active: the panel holds the calendar, at the pop-up position, on top.
    void Activate(bool active, int code) override;

    MonthCalendarPanel* GetCalendar() const { return calendar_; }
    // Runs the calendar as a pop-up near `field`, showing `date`. True, with `date` the day
    // chosen, only when a day was chosen: a tap outside and an end by the program keep it, as
    // does a pop-up whose controls were never made.
    bool ChooseDate(CeElement* field, DWORD& date);

private:
    MonthCalendarPanel* calendar_ = nullptr;
};
