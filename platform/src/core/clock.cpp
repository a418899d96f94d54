/*
 * Answers the time and the tick count from the host's clocks, or from atomics that only the test
 * functions move once a test has set them. SetUnixTime copies the real tick count before it
 * switches, so ticks carry on without a jump. AdvanceClock moves the virtual time and the virtual
 * ticks together, and starts the virtual clock at the real time first if it was not running.
 */
#include "core/clock.h"

#include <platform/test/clock.h>

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform::core {

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<std::int64_t> g_virtualFileTime{0};
std::atomic<std::uint64_t> g_virtualTicks{0};

// Ticks count from this value, taken during static initialisation.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

std::int64_t NowFileTime() {
    if (g_virtual) return g_virtualFileTime;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds since 1970 divided by 100 give FILETIME units, which are offset by the epoch
    // constant.
    return kUnixEpochAsFileTime + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::uint32_t TickCount() {
    if (g_virtual) return static_cast<std::uint32_t>(g_virtualTicks.load());
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool ClockIsVirtual() { return g_virtual; }

}  // namespace platform::core

namespace platform::test {

using namespace platform::core;

void SetUnixTime(std::int64_t seconds) {
    if (!g_virtual) g_virtualTicks = TickCount();
    g_virtualFileTime = kUnixEpochAsFileTime + seconds * kFileTimeTicksPerSecond;
    g_virtual = true;
}

void SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    SetUnixTime(static_cast<std::int64_t>(std::mktime(&tm)));
}

void AdvanceClock(std::uint32_t milliseconds) {
    // Starting from real time truncates to whole seconds.
    if (!g_virtual) SetUnixTime((NowFileTime() - kUnixEpochAsFileTime) / kFileTimeTicksPerSecond);
    // One millisecond is 10000 FILETIME units of 100 ns.
    g_virtualFileTime += static_cast<std::int64_t>(milliseconds) * 10000;
    g_virtualTicks += milliseconds;
}

void UseRealClock() { g_virtual = false; }

}  // namespace platform::test
