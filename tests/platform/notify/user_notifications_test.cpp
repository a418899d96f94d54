/*
 * Tests the timed user notifications. CeSetUserNotificationEx registers a CNT_TIME trigger for a
 * program path and arguments and returns its handle; a second registration with the same program
 * (any letter case) and arguments reuses that handle. platform::TimedNotifications lists the
 * registrations, earliest start first. platform::RunDueNotifications starts each program whose
 * start has passed in local time. When recording is on, as SetUp sets it, starts are only
 * recorded. When it is off, host scripts in the program folder really run and are waited for. A
 * registration is dropped only when its program exits with 0, and a run under way is noted in the
 * store so that other calls do not start it again.
 */
#include "../process/program_fixture.h"
#include "../system_time_of.h"

#include "core/store_file.h"

#include <platform/errors.h>
#include <platform/notify.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>
#include <platform/test/process.h>
#include <platform/utf16.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The device path of the main program; with recording on it is never looked up on the host.
constexpr const wchar_t* kProgram = L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe";

// Registers a one-shot timed start, with start and end equal and no dialog record. It returns the
// handle, or nullptr when the trigger is refused.
HANDLE Schedule(const wchar_t* application, const wchar_t* arguments, SYSTEMTIME start) {
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = 52;  // the device's size of the record
    trigger.dwType = CNT_TIME;
    trigger.lpszApplication = const_cast<wchar_t*>(application);
    trigger.lpszArguments = const_cast<wchar_t*>(arguments);
    trigger.stStartTime = start;
    trigger.stEndTime = start;
    return CeSetUserNotificationEx(nullptr, &trigger, nullptr);
}

class UserNotificationTest : public ProgramTest {
protected:
    // Each test begins with starts recorded rather than run. The tests that need real runs turn
    // recording off themselves.
    void SetUp() override { platform::test::RecordStartedProcesses(true); }
    void TearDown() override { platform::test::RecordStartedProcesses(false); }

    // A shell script in the program folder (where programs run) as the host program `hostName`.
    static void InstallScript(const std::string& hostName, const std::string& body) {
        const fs::path file = platform::ProgramFolder() / hostName;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        // owner_all includes the execute bit the start needs.
        fs::permissions(file, fs::perms::owner_all);
    }
};

TEST_F(UserNotificationTest, OnePerProgramAndArgumentsTheNewestWins) {
    HANDLE first = Schedule(kProgram, L"cr_recur", SystemTimeOf(2027, 1, 31));
    ASSERT_NE(first, nullptr);
    HANDLE again = Schedule(L"\\program files\\ORVIK PURSA\\orvik pursa.exe", L"cr_recur", SystemTimeOf(2026, 12, 20));
    EXPECT_EQ(again, first) << "the same program and arguments: the notification is replaced";
    HANDLE other = Schedule(kProgram, L"cr_income", SystemTimeOf(2026, 12, 15, 8, 30));
    EXPECT_NE(other, first);

    // Two registrations, earliest start first: cr_income on 15 December comes before the replaced
    // cr_recur on 20 December.
    auto list = platform::TimedNotifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].arguments, L"cr_income");
    EXPECT_EQ(list[0].start.wHour, 8);
    EXPECT_EQ(list[1].handle, first);
    EXPECT_EQ(list[1].start.wDay, 20);
    EXPECT_EQ(list[1].application, L"\\program files\\ORVIK PURSA\\orvik pursa.exe");

    EXPECT_TRUE(CeClearUserNotification(other));
    // A handle already cleared is unknown, so the call fails and sets ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(CeClearUserNotification(other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(platform::TimedNotifications().size(), 1u);

    // Changing a notification by its handle.
    CE_NOTIFICATION_TRIGGER trigger{sizeof(CE_NOTIFICATION_TRIGGER), CNT_TIME, 0, const_cast<wchar_t*>(kProgram),
                                    const_cast<wchar_t*>(L"cr_recur"), SystemTimeOf(2030, 5, 1), SystemTimeOf(2030, 5, 1)};
    // Passing an existing handle changes that registration in place and returns the same handle.
    // The host's sizeof is accepted here, just as the device's 52 is elsewhere.
    EXPECT_EQ(CeSetUserNotificationEx(first, &trigger, nullptr), first);
    EXPECT_EQ(platform::TimedNotifications().at(0).start.wYear, 2030);
}

TEST_F(UserNotificationTest, DueNotificationsRunOnceEach) {
    // The clock stands at 2026-12-14 10:00 UTC.
    Schedule(kProgram, L"cr_recur", SystemTimeOf(2026, 12, 14, 9, 0));
    Schedule(kProgram, L"cr_income", SystemTimeOf(2026, 12, 14, 11, 0));
    // Only the 9:00 start has passed. The 11:00 start is an hour ahead of the clock.
    EXPECT_EQ(platform::RunDueNotifications().started, 1);
    auto started = platform::test::StartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].application, kProgram);
    EXPECT_EQ(started[0].commandLine, L"cr_recur");
    // The recorded start counts as a finished run, so the registration is gone.
    EXPECT_EQ(platform::RunDueNotifications().started, 0) << "a notification runs once";

    // 60 × 60 × 1000 ms is one hour, which brings the clock to 11:00, exactly the start of
    // cr_income.
    platform::test::AdvanceClock(60 * 60 * 1000);
    EXPECT_EQ(platform::RunDueNotifications().started, 1);
    EXPECT_EQ(platform::test::StartedProcesses().back().commandLine, L"cr_income");
    EXPECT_TRUE(platform::TimedNotifications().empty());
}

TEST_F(UserNotificationTest, TimesAreLocal) {
    platform::test::SetTimeZone("Europe/Berlin");  // 10:00 UTC is 11:00 in Berlin
    Schedule(kProgram, L"late", SystemTimeOf(2026, 12, 14, 11, 1));
    // With the clock at 11:00 local time, a start equal to now counts as due, while 11:01 is still
    // a minute away.
    Schedule(kProgram, L"due", SystemTimeOf(2026, 12, 14, 11, 0));
    EXPECT_EQ(platform::RunDueNotifications().started, 1);
    EXPECT_EQ(platform::test::StartedProcesses().at(0).commandLine, L"due");
    platform::test::SetTimeZone("UTC");
}

TEST_F(UserNotificationTest, RunAppAtTime) {
    SYSTEMTIME at = SystemTimeOf(2026, 12, 14, 9, 0);
    // CeRunAppAtTime registers the program with the fixed arguments "AppRunAtTime". Calling it
    // with a null time removes that registration again.
    EXPECT_TRUE(CeRunAppAtTime(kProgram, &at));
    EXPECT_EQ(platform::TimedNotifications().at(0).arguments, L"AppRunAtTime");
    EXPECT_TRUE(CeRunAppAtTime(kProgram, nullptr));
    EXPECT_TRUE(platform::TimedNotifications().empty());
}

TEST_F(UserNotificationTest, RefusedRegistrations) {
    CE_USER_NOTIFICATION dialog{};
    // Aggregate order: size, type, event, application, arguments, start and end.
    CE_NOTIFICATION_TRIGGER trigger{52, CNT_TIME, 0, const_cast<wchar_t*>(kProgram), nullptr, SystemTimeOf(2027, 1, 1), SystemTimeOf(2027, 1, 1)};
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, &trigger, &dialog), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED)) << "nothing can be shown to the user";
    // Event triggers are not supported either.
    trigger.dwType = CNT_EVENT;
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    trigger.dwType = CNT_TIME;
    // Month 13 is not a valid date, so the trigger is refused as a bad parameter.
    trigger.stStartTime = SystemTimeOf(2027, 13, 1);
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    trigger.stStartTime = SystemTimeOf(2027, 1, 1);
    // A size of 20 is below the device's 52, so the trigger is refused.
    trigger.dwSize = 20;
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    trigger.dwSize = 52;
    trigger.lpszApplication = nullptr;
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    EXPECT_EQ(CeSetUserNotificationEx(reinterpret_cast<HANDLE>(999), &trigger, nullptr), nullptr);
    // None of the refused calls left a registration behind.
    EXPECT_TRUE(platform::TimedNotifications().empty());
}

// Without recording, a due notification starts its program for real, as `pursa-device run-due`
// does from cron, and waits for its end: only a program that ends with 0 has done its run. One
// that cannot be started, fails or is killed stays registered, and the next call starts it again.
TEST_F(UserNotificationTest, ADueNotificationStaysUntilItsProgramHasDoneItsRun) {
    // Real runs from here on: the scripts below are executed and waited for.
    platform::test::RecordStartedProcesses(false);
    InstallScript("done", "touch cr_recur");
    InstallScript("fails", "exit 1");
    // The shell kills itself with signal 9, which is logged as status 137, that is 128 + 9.
    InstallScript("killed", "kill -9 $$");
    // "Missing" maps to a host name with no script, so its start fails with error 2.
    for (const wchar_t* program : {L"Done", L"Fails", L"Killed", L"Missing"})
        Schedule((std::wstring(L"\\Program Files\\Orvik Pursa\\") + program + L".exe").c_str(), L"cr_recur",
                 SystemTimeOf(2026, 12, 14, 9, 59));
    testing::internal::CaptureStderr();
    const platform::DueRun run = platform::RunDueNotifications();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.started, 3);
    EXPECT_EQ(run.notDone, 3);
    EXPECT_EQ(run.error, 0u);
    EXPECT_TRUE(fs::exists(platform::ProgramFolder() / "cr_recur")) << "the run was waited for";
    EXPECT_NE(said.find("Missing.exe cr_recur (error 2): there is no file " + (platform::ProgramFolder() / "missing").string()),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Fails.exe cr_recur ended with the status 1"), std::string::npos) << said;
    EXPECT_NE(said.find("Killed.exe cr_recur ended with the status 137"), std::string::npos) << said;
    std::vector<std::wstring> left;
    for (const auto& n : platform::TimedNotifications()) left.push_back(n.application);
    // Done's registration is gone. The three that are left share a start time and keep their
    // registration order.
    EXPECT_EQ(left, (std::vector<std::wstring>{L"\\Program Files\\Orvik Pursa\\Fails.exe",
                                               L"\\Program Files\\Orvik Pursa\\Killed.exe",
                                               L"\\Program Files\\Orvik Pursa\\Missing.exe"}));

    // Once the program is there and does its run, the next call ends the notification.
    InstallScript("missing", "exit 0");
    // Missing now exists and Fails now exits with 0, so only Killed still fails.
    InstallScript("fails", "exit 0");
    testing::internal::CaptureStderr();
    const platform::DueRun again = platform::RunDueNotifications();
    testing::internal::GetCapturedStderr();
    // All three left are started again, which shows that a failed run is retried on the next call.
    EXPECT_EQ(again.started, 3);
    EXPECT_EQ(again.notDone, 1) << "the one killed again";
    ASSERT_EQ(platform::TimedNotifications().size(), 1u);
    EXPECT_EQ(platform::TimedNotifications()[0].application, L"\\Program Files\\Orvik Pursa\\Killed.exe");
}

// While a started program runs, no other call starts it again; a program that registers its
// notification anew during its run (its next time) keeps that registration when it ends.
TEST_F(UserNotificationTest, ARunUnderWayIsStartedOnceAndItsNewRegistrationStays) {
    platform::test::RecordStartedProcesses(false);
    // The script marks that it has started and then blocks until "go" exists. This holds its run
    // open while the other thread acts.
    InstallScript("waits", "touch started; while [ ! -e go ]; do sleep 0.01; done");
    const wchar_t* program = L"\\Program Files\\Orvik Pursa\\Waits.exe";
    Schedule(program, L"cr_recur", SystemTimeOf(2026, 12, 14, 9, 59));
    // Waits up to 1000 × 10 ms for the script to start. It then checks that a second call does not
    // start it again, registers the next start (21 December, 02:00) and lets the script end.
    std::thread meanwhile([&] {
        const fs::path started = platform::ProgramFolder() / "started";
        for (int i = 0; i < 1000 && !fs::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(platform::RunDueNotifications().started, 0) << "it runs already";
        EXPECT_NE(Schedule(program, L"cr_recur", SystemTimeOf(2026, 12, 21, 2, 0)), nullptr);
        std::ofstream(platform::ProgramFolder() / "go");
    });
    // This call blocks until the script ends, which is after the thread has made its new
    // registration.
    const platform::DueRun run = platform::RunDueNotifications();
    meanwhile.join();
    EXPECT_EQ(run.started, 1);
    EXPECT_EQ(run.notDone, 0);
    const auto left = platform::TimedNotifications();
    // When the run settles, only the start that ran is removed; the registration made during the
    // run stays.
    ASSERT_EQ(left.size(), 1u) << "the registration the run made";
    EXPECT_EQ(left[0].start.wDay, 21);
    // The 21 December start is not yet due.
    EXPECT_EQ(platform::RunDueNotifications().started, 0);
}

// Each run is settled as its program ends, whichever ends first: while a slow program started
// first still runs, a quick one's run is done and its timed start gone, and once it comes due
// again another call starts it; the slow one holds only its own.
TEST_F(UserNotificationTest, EachRunIsSettledAsItsProgramEnds) {
    platform::test::RecordStartedProcesses(false);
    const fs::path folder = platform::ProgramFolder();
    InstallScript("slow", "while [ ! -e go ]; do sleep 0.01; done");
    InstallScript("quick", "echo ran >> quick-runs");
    const wchar_t* slow = L"\\Program Files\\Orvik Pursa\\Slow.exe";
    const wchar_t* quick = L"\\Program Files\\Orvik Pursa\\Quick.exe";
    // Slow is due from 9:58 and Quick from 9:59. Both are due at the clock's 10:00, so one call
    // starts both.
    Schedule(slow, L"cr_recur", SystemTimeOf(2026, 12, 14, 9, 58));
    Schedule(quick, L"cr_recur", SystemTimeOf(2026, 12, 14, 9, 59));
    // Polls until only Slow is left, which shows Quick was settled while the main call was still
    // waiting on Slow. It then makes Quick due again, runs it and releases Slow.
    std::thread meanwhile([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (platform::TimedNotifications().size() != 1 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto left = platform::TimedNotifications();
        EXPECT_EQ(left.size(), 1u) << "the quick run was not settled while the slow one ran";
        if (!left.empty()) {
            EXPECT_EQ(left[0].application, slow);
        }
        // A start of 10:00 equals the clock, so Quick is due at once.
        Schedule(quick, L"cr_recur", SystemTimeOf(2026, 12, 14, 10, 0));
        // Slow is still running, so this call starts only Quick.
        const platform::DueRun again = platform::RunDueNotifications();
        EXPECT_EQ(again.started, 1) << "the quick one, due again";
        EXPECT_EQ(again.notDone, 0);
        std::ofstream(folder / "go");
    });
    const platform::DueRun run = platform::RunDueNotifications();
    meanwhile.join();
    // The main call started Slow and Quick once each. Quick's second start came from the other
    // thread's call.
    EXPECT_EQ(run.started, 2);
    EXPECT_EQ(run.notDone, 0);
    EXPECT_TRUE(platform::TimedNotifications().empty());
    std::ifstream runs(folder / "quick-runs");
    const std::string all{std::istreambuf_iterator<char>(runs), std::istreambuf_iterator<char>()};
    // Quick appended one line on each of its two runs.
    EXPECT_EQ(all, "ran\nran\n");
}

// A program runs only once its run names it in the store, so that a call whose process ends at
// any moment leaves no program running that another call would start again. Where that cannot
// be stored, the program is not started and its notification stays.
TEST_F(UserNotificationTest, AProgramWhoseRunCannotBeHeldIsNotStarted) {
    platform::test::RecordStartedProcesses(false);
    InstallScript("done", "touch ran");
    Schedule(L"\\Program Files\\Orvik Pursa\\Done.exe", L"cr_recur", SystemTimeOf(2026, 12, 14, 9, 59));
    {
        // The store lock is held while the schema is changed. The trigger makes every update of
        // user_notification_runs fail, so a run can never be noted.
        std::lock_guard guard(platform::core::StoreLock());
        ASSERT_EQ(sqlite3_exec(platform::core::ObjectStore(),
                               "CREATE TRIGGER refused BEFORE UPDATE ON user_notification_runs BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    testing::internal::CaptureStderr();
    const platform::DueRun run = platform::RunDueNotifications();
    const std::string said = testing::internal::GetCapturedStderr();
    // The run could not be noted, so nothing was started and the notification counts as not done.
    // The store failure is reported as ERROR_CANTWRITE.
    EXPECT_EQ(run.started, 0);
    EXPECT_EQ(run.notDone, 1);
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_CANTWRITE)) << "the store's fault, not the program's";
    EXPECT_NE(said.find("\\Program Files\\Orvik Pursa\\Done.exe cr_recur was not started: its run could not be "
                        "noted in the device's store"),
              std::string::npos)
        << said;
    // The file is absent, which shows the script never ran.
    EXPECT_FALSE(fs::exists(platform::ProgramFolder() / "ran"));
    EXPECT_EQ(platform::TimedNotifications().size(), 1u);
}

}  // namespace
