// The month calendar of the date picker, run as a pop-up on the headless screen and driven by
// taps: choosing a day, today and the months around it, and the range of dates it offers.
#include "framework_fixture.h"

#include "screens/accounts/MonthCalendarPanel.h"

#include <app/AppContext.h>

#include <context/StoredDate.h>

#include <foundation/CeDateTime.h>

#include <platform/menu.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <memory>
#include <string>

using namespace framework_test;

namespace {

// The pop-up's area is 128 by 120, the size the calendar is placed at, so the calendar fills it;
// the cancelling tap at (178, 210) falls outside it.
constexpr RECT kPopup{20, 60, 148, 180};

// The stored value of midnight on that day plus `second`; every day the calendar returns is
// compared with second 1, whatever was set before.
DWORD Hours(int year, int month, int day, int second = 0) {
    return DateToStoredHours(CeDateTime(year, month, day, 0, 0, second, -1));
}

class MonthCalendarPanelTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Use(L"en-US");
    }
    // Restores en-US and rereads it, so a locale set by Use in one test does not carry into the
    // next.
    void TearDown() override {
        if (menu_) DestroyMenu(menu_);
        platform::test::SetLocale(L"en-US");
        g_AppContext.ReadLocale();
        FrameworkTest::TearDown();
    }
    // A calendar made under that locale, placed in a hidden pop-up panel.
    void Use(const wchar_t* locale) {
        // The locale and the clock are set and read before the calendar is made, so it is built
        // with that locale's week and with 14 December 2026 as today.
        platform::test::SetLocale(locale);
        platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
        g_AppContext.ReadLocale();
        calendar = std::make_unique<MonthCalendarPanel>();
        panel = MakePanel(kPopup);
        calendar->Place(CeRect(0, 0, 128, 120));
        panel->AddElement(calendar.get());
    }
    // The title's menu as the program builds it, its items in command order.
    void GiveTitleMenu() {
        menu_ = CreatePopupMenu();
        const wchar_t* items[] = {L"- Year", L"- Quarter", L"Today", L"+ Quarter", L"+ Year"};
        // Command ids 1 to 5 follow the order of `items`.
        for (UINT id = 1; id <= 5; ++id) AppendMenuW(menu_, MF_STRING, id, items[id - 1]);
        calendar->SetTitleMenu(menu_);
    }
    // A tap on the centre of a child of the calendar.
    void TapChild(const MonthCalendarPanel& c, int child) {
        // Child bounds are relative to the panel, so the panel window's screen origin is added to
        // reach screen coordinates.
        RECT window{};
        GetWindowRect(panel->GetHandle(), &window);
        const CeRect& b = c.GetChild(child)->bounds;
        platform::test::Tap(window.left + (b.left + b.right) / 2, window.top + (b.top + b.bottom) / 2);
    }
    // A tap on the day cell that shows `day`.
    void TapDay(int day) {
        // Cells are searched by their text from first to last, and the first match is tapped; if
        // no cell matches, the failure is recorded and the test continues.
        for (int k = kCalendarFirstDay; k <= kCalendarLastDay; ++k)
            if (calendar->GetChild(k)->text.IsEqual(std::to_wstring(day).c_str())) return TapChild(*calendar, k);
        ADD_FAILURE() << "no day " << day;
    }
    // Runs the calendar as the pickers run it; its result.
    int Run() { return panel->RunPopup(); }
    std::wstring Title() const { return calendar->GetChild(kCalendarTitle)->text.GetText(); }

    std::unique_ptr<MonthCalendarPanel> calendar;
    CeElementPanel* panel = nullptr;
    HMENU menu_ = nullptr;
};

TEST_F(MonthCalendarPanelTest, ADayIsChosenByTappingItTwiceAndShowsOnTheScreen) {
    // The +9 offset does not survive: a chosen day is returned as Hours(2026, 12, 20, 1).
    calendar->SetDate(Hours(2026, 12, 14) + 9);
    TapDay(20);
    TapDay(20);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(calendar->GetDate(), Hours(2026, 12, 20, 1));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Dec 2026"));
    EXPECT_TRUE(platform::test::FindDrawnText(L"Today: 12/14/26"));
}

TEST_F(MonthCalendarPanelTest, ATapOutsideCancelsAndTheFooterChoosesToday) {
    calendar->SetDate(Hours(2025, 3, 3));
    TapDay(9);
    platform::test::Tap(kPopup.right + 30, kPopup.bottom + 30);
    EXPECT_EQ(Run(), -1);
    // Without this pump, the lift would reach the next Run.
    Pump();  // the lift of the tap that cancelled

    TapChild(*calendar, kCalendarNext);
    // Today comes from the fixed clock, so it is 14 December 2026 even while April 2025 is shown.
    TapChild(*calendar, kCalendarFooter);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(calendar->GetDate(), Hours(2026, 12, 14, 1));
}

TEST_F(MonthCalendarPanelTest, WeekdayNamesAndEmptyCellsDoNothing) {
    calendar->SetDate(Hours(2026, 2, 10));  // February 2026 starts on a Sunday, the first column
    EXPECT_FALSE(calendar->OnPenUp(0, 0, 0, calendar->GetChild(kCalendarFirstWeekday), 0));
    // February 2026 starts in the first column and its 28 days end before the last cell, so that
    // cell is empty.
    const CeRect& empty = calendar->GetChild(kCalendarLastDay)->bounds;
    EXPECT_FALSE(calendar->OnPenUp(0, empty.left + 1, empty.top + 1, calendar.get(), 0));
    EXPECT_EQ(calendar->GetDay(), 10);
}

TEST_F(MonthCalendarPanelTest, TheWeekStartsOnTheLocalesFirstDay) {
    // 1 February 2026 is a Sunday.
    const struct {
        const wchar_t* locale;
        int firstCell;
        const wchar_t* firstName;
    } cases[] = {{L"en-US", kCalendarFirstDay, L"Su"}, {L"de-DE", kCalendarFirstDay + 6, L"Mo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.locale));
        Use(c.locale);
        calendar->SetDate(Hours(2026, 2, 10));
        EXPECT_EQ(std::wstring(calendar->GetChild(c.firstCell)->text.GetText()), L"1");
        // A day cell's value holds the stored hours of its date.
        EXPECT_EQ(calendar->GetChild(c.firstCell)->value, static_cast<double>(Hours(2026, 2, 1)));
        EXPECT_EQ(std::wstring(calendar->GetChild(kCalendarFirstWeekday)->text.GetText()), c.firstName);
    }
}

TEST_F(MonthCalendarPanelTest, TheArrowsAndTheTitleMenuMoveTheMonthAndKeepAClampedDay) {
    GiveTitleMenu();
    calendar->SetDate(Hours(2026, 1, 31));
    const struct {
        int child;
        UINT command;  // of the title menu
        const wchar_t* title;
        int day;
    } steps[] = {
        {kCalendarNext, 0, L"Feb 2026", 28},
        {kCalendarNext, 0, L"Mar 2026", 28},
        {kCalendarPrevious, 0, L"Feb 2026", 28},
        {kCalendarTitle, kCalendarQuarterBack, L"Nov 2025", 28},
        {kCalendarTitle, kCalendarQuarterOn, L"Feb 2026", 28},
        {kCalendarTitle, kCalendarYearBack, L"Feb 2025", 28},
        {kCalendarTitle, kCalendarYearOn, L"Feb 2026", 28},
        {kCalendarTitle, kCalendarToday, L"Dec 2026", 14},
        {kCalendarTitle, 0, L"Dec 2026", 14},  // the menu dismissed
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::wstring(step.title));
        // The menu answer is queued first because the tap on the title opens the menu and waits on
        // it.
        if (step.child == kCalendarTitle) platform::test::AnswerPopupMenu(step.command);
        TapChild(*calendar, step.child);
        Pump();
        EXPECT_EQ(Title(), step.title);
        EXPECT_EQ(calendar->GetDay(), step.day);
    }
}

TEST_F(MonthCalendarPanelTest, OnlyDatesFrom1900ToFebruary2036CanBeShownOrChosen) {
    GiveTitleMenu();
    calendar->SetDate(Hours(2035, 12, 20));
    // A year on from December 2035 and then Next both stop at 6 February 2036, the last day
    // offered, so no cell shows 7.
    platform::test::AnswerPopupMenu(kCalendarYearOn);
    TapChild(*calendar, kCalendarTitle);
    TapChild(*calendar, kCalendarNext);
    Pump();
    EXPECT_EQ(Title(), L"Feb 2036");
    EXPECT_EQ(calendar->GetDay(), 6);
    for (int k = kCalendarFirstDay; k <= kCalendarLastDay; ++k)
        EXPECT_FALSE(calendar->GetChild(k)->text.IsEqual(L"7")) << "a day past the last one";

    // A date set past the end is clamped to that last day.
    calendar->SetDate(Hours(2040, 6, 1));
    EXPECT_EQ(calendar->GetDate(), Hours(2036, 2, 6, 1));

    calendar->SetDate(Hours(1900, 1, 15));
    // A quarter back and then Previous stay in January 1900, and its first day can still be
    // chosen.
    platform::test::AnswerPopupMenu(kCalendarQuarterBack);
    TapChild(*calendar, kCalendarTitle);
    TapChild(*calendar, kCalendarPrevious);
    Pump();
    EXPECT_EQ(Title(), L"Jan 1900");
    TapDay(1);
    TapDay(1);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(calendar->GetDate(), Hours(1900, 1, 1, 1));
}

}  // namespace
