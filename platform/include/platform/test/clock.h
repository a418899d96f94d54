// Test control of the layer's clock. Once a virtual time is set, every time the layer gives out
// (system and local time, tick count, timers, hold times) comes from it and moves only when a
// test advances it, so tests never sleep.
#pragma once

#include <cstdint>

namespace platform::test {

// Virtual now, given as local calendar time in the current time zone.
void SetLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Virtual now, given as seconds since 1970-01-01 UTC.
void SetUnixTime(std::int64_t seconds);
// Moves the virtual clock (wall time and tick count together) forward.
void AdvanceClock(std::uint32_t milliseconds);
// Back to the host's clock.
void UseRealClock();

}  // namespace platform::test
