// The message queue: retrieval order, filters, quitting, sending, nested loops, timers on the
// layer's clock, and waiting.
#include "window_fixture.h"

#include "core/clock.h"
#include "window/message_queue.h"
#include "window/timers.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>

namespace platform::window::testing {

namespace {

class Queue : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // hwnd is visible. other lacks WS_VISIBLE, so it is never painted.
        hwnd = Create(WS_VISIBLE, At(0, 26, 240, 294));
        other = Create(0, At(0, 26, 10, 10));
        test::PumpUntilIdle();
        ClearLog();
    }

    // The layer's own windows keep timers (the task bar's clock, its notification icons): lets
    // the clock run past those that fall due within the next `span` milliseconds, so that what
    // a test times over that span meets none of them.
    static void PassTimersWithin(std::uint32_t span) {
        // The signed difference makes a due time at or before now give 0 or less, so that timer is
        // pumped without moving the clock. For example, a timer due at 1030 with the time at 1000
        // and a span of 50 gives a wait of 30, so the clock advances 30. A next timer due 970 ms
        // away ends the loop.
        for (std::optional<std::uint32_t> due = NextTimerDue(); due; due = NextTimerDue()) {
            auto wait = static_cast<std::int32_t>(*due - core::TickCount());
            if (wait > static_cast<std::int32_t>(span)) return;
            if (wait > 0) test::AdvanceClock(static_cast<std::uint32_t>(wait));
            test::PumpUntilIdle();
        }
    }

    // Everything waiting, in the order GetMessageW hands it out.
    static std::vector<UINT> Drain() {
        std::vector<UINT> out;
        MSG msg;
        // WM_QUIT belongs to no window, so it is recorded but not dispatched.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(msg.message);
            if (msg.message != WM_QUIT) DispatchMessageW(&msg);
        }
        return out;
    }

    HWND hwnd, other;
};

TEST_F(Queue, PostedThenQuitThenInputThenPaintThenTimers) {
    // The layer's timers due in the next 50 ms are passed first, so the only WM_TIMER below is
    // this test's.
    PassTimersWithin(50);
    test::PenDown(100, 100);
    test::PenUp(100, 100);
    MSG msg;
    // The pen-down is held back until the program waits. WaitMessage then releases it, but the
    // pen-up stays in the script, which is why one input is still pending at the end.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the script waits until the program does";
    WaitMessage();  // now it waits: the pen comes down
    SetTimer(hwnd, 1, 50, nullptr);
    test::AdvanceClock(50);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageW(hwnd, WM_USER, 1, 2);
    PostQuitMessage(3);
    PostMessageW(nullptr, WM_USER + 1, 0, 0);
    // Posted messages come out in the order they were posted, including the one with no window.
    // The quit comes after them even though it was posted earlier, then input, then paint, and the
    // timer last.
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_QUIT, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(Drain(), (std::vector<UINT>{})) << "the timer waits for its next period";
    EXPECT_EQ(test::PendingInput(), 1u);
}

TEST_F(Queue, GetMessageEndsAtQuitWithItsCode) {
    PostMessageW(hwnd, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // GetMessageW returns FALSE on WM_QUIT, with the PostQuitMessage code in wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "handed out once";
}

TEST_F(Queue, FiltersPickByWindowAndRangeAndNoRemoveLeavesTheMessage) {
    PostMessageW(hwnd, WM_USER, 0, 0);
    PostMessageW(other, WM_USER + 5, 0, 0);
    PostMessageW(hwnd, WM_CLOSE + 0x1000, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, other, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    // The range covers both WM_USER+5 and WM_CLOSE+0x1000. The one posted earlier comes first, and
    // the other stays for Drain.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 0x2000, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_FALSE(PeekMessageW(&msg, other, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    InvalidateRect(other, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageW(&msg, other, WM_PAINT, WM_PAINT, PM_REMOVE)) << "hidden windows are not painted";
    InvalidateRect(hwnd, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    // Removing a WM_PAINT does not validate the window. Drain's dispatch does, so the paint
    // message appears there only once.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) << "WM_PAINT stays until validated";
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER, WM_CLOSE + 0x1000, WM_PAINT}));
}

TEST_F(Queue, SendingCallsTheProcedureAtOnceAndPostingChecksTheWindow) {
    Answer(WM_USER, 42);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 1, 2), 42);
    EXPECT_TRUE(Sequence(hwnd, {{WM_USER, sent | wparam | lparam, 1, 2}}));
    HWND gone = Create(0, At(0, 0, 1, 1));
    // The message posted to the window is discarded when the window is destroyed. Afterwards,
    // sending returns 0 with ERROR_INVALID_WINDOW_HANDLE and posting fails.
    PostMessageW(gone, WM_USER, 0, 0);
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(gone, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
    EXPECT_EQ(Drain(), (std::vector<UINT>{})) << "what was posted to it went with it";
}

TEST_F(Queue, ANestedLoopEndsWhenAMessagePostedToWakeItArrives) {
    // A modal pop-up: its loop runs until something ends it and posts WM_NULL to wake it up.
    bool running = false;
    int nested = 0;
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.message == WM_USER && r.hwnd == hwnd) {
            running = true;
            MSG msg;
            // The loop checks running before GetMessageW. After the pen-up clears the flag, the
            // loop leaves without taking the WM_NULL it posted.
            while (running && GetMessageW(&msg, nullptr, 0, 0)) {
                ++nested;
                DispatchMessageW(&msg);
            }
            return 1;
        }
        if (r.message == WM_LBUTTONUP) {
            running = false;
            PostMessageW(hwnd, WM_NULL, 0, 0);
        }
        return std::nullopt;
    });
    PostMessageW(hwnd, WM_USER, 0, 0);
    test::Tap(100, 100);
    test::PumpUntilIdle();
    EXPECT_FALSE(running);
    EXPECT_EQ(nested, 2) << "stylus down and up; the wake-up is left to the outer loop";
}

TEST_F(Queue, TimersFollowTheClockAndStopWithTheirWindow) {
    std::vector<std::pair<WPARAM, std::uint32_t>> ticks;
    std::uint32_t start = core::TickCount();
    OnMessage([&](const Received& r) -> std::optional<LRESULT> {
        if (r.message == WM_TIMER) ticks.push_back({r.wParam, core::TickCount() - start});
        return std::nullopt;
    });
    EXPECT_EQ(SetTimer(hwnd, 1, 40, nullptr), 1u);
    EXPECT_EQ(SetTimer(hwnd, 2, 100, nullptr), 2u);
    test::Hold(130);
    test::PumpUntilIdle();
    // Within 130 ms the 40 ms timer fires at 40, 80 and 120, and the 100 ms timer at 100.
    std::vector<std::pair<WPARAM, std::uint32_t>> expected{{1, 40}, {1, 80}, {2, 100}, {1, 120}};
    EXPECT_EQ(ticks, expected);

    ticks.clear();
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    // The timer is restarted at 130 with a 30 ms period, so it fires at 160 and 190 within the 70
    // ms hold.
    EXPECT_EQ(SetTimer(hwnd, 2, 30, nullptr), 2u) << "setting it again restarts it";
    test::Hold(70);
    test::PumpUntilIdle();
    expected = {{2, 160}, {2, 190}};
    EXPECT_EQ(ticks, expected);

    // Destroying the window stops its timers, and SetTimer on the dead handle returns 0.
    DestroyWindow(hwnd);
    test::Hold(1000);
    test::PumpUntilIdle();
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(SetTimer(hwnd, 3, 10, nullptr), 0u);
}

int g_timerProcCalls = 0;
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_timerProcCalls; }

TEST_F(Queue, ATimerProcedureIsCalledOnlyForATimerThatExists) {
    g_timerProcCalls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 20, CountingTimerProc);
    EXPECT_NE(id, 0u);
    // Holding 45 ms with a 20 ms period gives calls at 20 and 40.
    test::Hold(45);
    test::PumpUntilIdle();
    EXPECT_EQ(g_timerProcCalls, 2);
    KillTimer(nullptr, id);
    // lParam names the procedure, but the timer was killed, so nothing runs.
    PostMessageW(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(CountingTimerProc));
    test::PumpUntilIdle();
    EXPECT_EQ(g_timerProcCalls, 2) << "a posted WM_TIMER cannot name code to run";
}

TEST_F(Queue, AWaitWithALimitLetsTheClockRunWhenTheScriptIsUsedUp) {
    PassTimersWithin(500);
    std::uint32_t start = core::TickCount();
    // With no script left, the wait lets the clock run to the limit and returns FALSE.
    EXPECT_FALSE(WaitForMessage(start + 500));
    EXPECT_EQ(core::TickCount() - start, 500u) << "the user kept still";

    PassTimersWithin(500);
    test::Hold(100);
    test::PenDown(50, 50);
    start = core::TickCount();
    // The clock runs only the scripted 100 ms until the pen comes down, and the wait returns TRUE
    // early.
    EXPECT_TRUE(WaitForMessage(start + 500));
    EXPECT_EQ(core::TickCount() - start, 100u) << "the pen came down before the limit";
    EXPECT_TRUE(MessageWaiting());
}

TEST_F(Queue, AWaitThatCanNeverEndStopsTheTestWithAReason) {
    // The threadsafe style runs the death statement in a fresh run of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessageW(&msg, nullptr, 0, 0);
        },
        "waits for input that cannot come");
}

}  // namespace

}  // namespace platform::window::testing
