// The headless display: the framebuffer is only read by tests and screenshots, and input comes
// only from a test's script or, with the real clock, from other processes.
#include "core/clock.h"
#include "display/display.h"

#include <platform/test/clock.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::display {

namespace {

// Reports on stderr and aborts the process; Wait calls it where neither a Wake nor the clock could
// ever end the wait, so a test stops at once instead of hanging.
[[noreturn]] void NoInputWillCome() {
    std::fprintf(stderr,
                 "display: the program waits for input that cannot come (headless display, and the "
                 "test's input script is used up)\n");
    std::abort();
}

class HeadlessBackend : public Backend {
public:
    void Poll() override {}

    void Wait(std::optional<std::uint32_t> stop, bool limited) override {
        bool virtualClock = core::ClockIsVirtual();
        if (!stop) {
            // With no stop, only Wake can end the wait, so it is allowed only on the real clock
            // while outside input is possible.
            if (virtualClock || !OutsideInputPossible()) NoInputWillCome();
            WaitForWake(std::nullopt);
            return;
        }
        if (virtualClock && !limited) NoInputWillCome();
        // The difference is read as signed, so a tick count that has wrapped still counts as
        // ahead: stop 5 at tick count 0xFFFFFFFE gives 7, and a stop already passed returns at
        // once.
        std::int32_t until = static_cast<std::int32_t>(*stop - core::TickCount());
        if (until <= 0) return;
        if (virtualClock) {
            test::AdvanceClock(static_cast<std::uint32_t>(until));  // the user keeps still
        } else {
            WaitForWake(std::chrono::milliseconds(until));
        }
    }

    // The flag outlives the call, so a Wake made before a wait begins still ends that wait.
    void Wake() override {
        std::lock_guard guard(lock_);
        woken_ = true;
        wake_.notify_all();
    }

private:
    void WaitForWake(std::optional<std::chrono::milliseconds> limit) {
        std::unique_lock guard(lock_);
        if (limit) wake_.wait_for(guard, *limit, [this] { return woken_; });
        else wake_.wait(guard, [this] { return woken_; });
        // Clearing the flag lets one Wake end one wait only.
        woken_ = false;
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
