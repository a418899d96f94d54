/*
 * Shows a month calendar as a pop-up next to a date field and returns the day picked.
 * CreateControls makes the calendar once. ChooseDate loads the given date into it, positions and
 * activates the pop-up, runs it, and copies the calendar's date back only when the run ends with a
 * choice.
 */
#include "screens/accounts/CalendarPopup.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/paint.h>

CalendarPopup::~CalendarPopup() { delete calendar_; }

void CalendarPopup::CreateControls() {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels = new CeElementPanel*[1]{screens.GetElementPanel(14)};
    panelCount = 1;
    const int s = LayoutScale();
    calendar_ = new MonthCalendarPanel;
    calendar_->Place(CeRect(0, 0, 128 * s, 120 * s));
    calendar_->SetTitleMenu(screens.GetPopupMenu(15));
    elements = new CeElement*[1]{calendar_};
    elementCount = 1;
}

void CalendarPopup::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    CeElementPanel* panel = GetPanel(0);
    if (!active || !panel) return;
    panel->RemoveAllElements();
    panel->AddElement(calendar_);
    // The window takes the calendar's own scaled size.
    SetWindowPos(panel->GetHandle(), HWND_TOP, popupX, popupY, calendar_->bounds.Width(), calendar_->bounds.Height(),
                 SWP_SHOWWINDOW);
    InvalidateRect(panel->GetHandle(), nullptr, FALSE);
}

bool CalendarPopup::ChooseDate(CeElement* field, DWORD& date) {
    if (!calendar_) return false;
    // Set before the pop-up shows, so the calendar opens on the field's date.
    calendar_->SetDate(date);
    PlacePopupNear(field);
    Activate(true, 0);
    // 1: a day was chosen; -1 a tap outside, -2 ended by the program.
    if (ShowPanels(true, popupX, popupY, 1) != 1) return false;
    date = calendar_->GetDate();
    return true;
}
