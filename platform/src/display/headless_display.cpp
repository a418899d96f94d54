// The headless display: the framebuffer is only read by tests and screenshots, and input comes
// only from a test's script.
#include "core/clock.h"
#include "display/display.h"

#include <platform/test/clock.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform::display {

namespace {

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
        if (!stop || (core::ClockIsVirtual() && !limited)) NoInputWillCome();
        std::int32_t until = static_cast<std::int32_t>(*stop - core::TickCount());
        if (until <= 0) return;
        if (core::ClockIsVirtual()) {
            test::AdvanceClock(static_cast<std::uint32_t>(until));  // the user keeps still
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(until));
        }
    }
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
