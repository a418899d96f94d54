// A recurring series stays one series whatever the user does to its members in the register:
// a member copied to another day or moved to another day continues it, and the recurring run
// books one occurrence a period from its latest member.
#include "lists_fixture.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <data/RecurrencePeriods.h>

#include <platform/notify.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr int kEditButton = 2;
constexpr int kDuplicateButton = 4;

class RecurringSeriesTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking = AddAccount(L"Checking");
        rent = AddCategory(L"Rent");
    }

    // A monthly series of `payee` with members on those dates.
    void AddMonthlySeries(const wchar_t* payee, double amount, std::initializer_list<DWORD> dates) {
        RecurrenceRecord monthly;
        monthly.period = kRecurMonthly;
        ASSERT_TRUE(g_DataManager.AddRecurrence(monthly, 0, true));
        for (DWORD date : dates) {
            TransactionRecord t = Transaction(checking, amount, date, &rent);
            t.payee = payee;
            t.recurrenceId = monthly.recurrenceId;
            Add(t);
        }
        g_DataManager.Reload(true, false);
    }
    // The days (year, month, day) of the stored entries of `payee`, oldest first, and whether
    // they all carry one recurrence.
    static std::vector<std::wstring> DaysOf(const wchar_t* payee) {
        std::vector<std::pair<DWORD, std::wstring>> found;
        DWORD series = 0;
        for (const TransactionRecord& t : Stored()) {
            if (!t.payee.IsEqual(payee)) continue;
            CeDateTime date;
            g_AppContext.HoursToDate(t.date, date);
            found.emplace_back(t.date, std::to_wstring(date.GetYear()) + L"-" + std::to_wstring(date.GetMonth()) +
                                           L"-" + std::to_wstring(date.GetDay()));
            if (series == 0) series = t.recurrenceId;
            EXPECT_EQ(t.recurrenceId, series) << "one series";
        }
        std::sort(found.begin(), found.end());
        std::vector<std::wstring> days;
        for (const auto& [hours, day] : found) days.push_back(day);
        return days;
    }

    static TransactionForm& Form() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm(); }
    // The clock runs on to 10:00 of that day as the device's does: at each wakeup the program
    // registered on the way, the timed start hands the running program the recurring run.
    static void PassTimeTo(int year, int month, int day) {
        const DWORD end = Hours(year, month, day, 10);
        DWORD previous = 0;
        for (std::vector<platform::TimedNotification> wakeups; !(wakeups = platform::TimedNotifications()).empty();) {
            const SYSTEMTIME& at = wakeups.front().start;
            const DWORD hours = Hours(at.wYear, at.wMonth, at.wDay, at.wHour);
            if (hours > end) break;
            ASSERT_GT(hours, previous) << "each wakeup comes later";
            previous = hours;
            platform::test::SetLocalTime(at.wYear, at.wMonth, at.wDay, at.wHour);
            RequestRecurringRun();
        }
        platform::test::SetLocalTime(year, month, day, 10);
        RequestRecurringRun();
    }
    static void RequestRecurringRun() {
        SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestRecurringRun, 0);
        platform::test::PumpUntilIdle();
    }

    AccountRecord checking;
    CategoryRecord rent;
};

// Three monthly series in one register, one left alone, one with a member copied to today, one
// with its latest member moved two days on; over the next two months the recurring runs book
// each once a month.
TEST_F(RecurringSeriesTest, EverySeriesGoesOnOnceAMonthFromItsLatestMember) {
    AddMonthlySeries(L"Landlord", -700.0, {Hours(2026, 12, 1, 2)});
    AddMonthlySeries(L"Gym", -30.0, {Hours(2026, 12, 2, 2)});
    AddMonthlySeries(L"Garage", -80.0, {Hours(2026, 11, 5, 2), Hours(2026, 12, 5, 2)});
    OpenRegister(L"Checking");

    // The gym fee copied to today, 14 December, in the register.
    TapText(L"Gym");
    TapRegisterButton(kDuplicateButton);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), 10);

    // The garage's December fee moved from the 5th to the 7th.
    TapText(L"12/05/26");
    TapRegisterButton(kEditButton);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    TapMiddleOf(*Form().GetChild(kFormDate));
    TapTextWhenShown(L"7", 2);
    platform::test::PumpUntilIdle();
    Command(kSave);
    EXPECT_EQ(DaysOf(L"Garage"), (std::vector<std::wstring>{L"2026-11-5", L"2026-12-7"}))
        << "the day it was moved from is not booked again";

    PassTimeTo(2027, 2, 20);
    EXPECT_EQ(DaysOf(L"Landlord"), (std::vector<std::wstring>{L"2026-12-1", L"2027-1-1", L"2027-2-1"}));
    EXPECT_EQ(DaysOf(L"Gym"), (std::vector<std::wstring>{L"2026-12-2", L"2026-12-14", L"2027-1-14", L"2027-2-14"}));
    EXPECT_EQ(DaysOf(L"Garage"), (std::vector<std::wstring>{L"2026-11-5", L"2026-12-7", L"2027-1-7", L"2027-2-7"}));
}

}  // namespace
