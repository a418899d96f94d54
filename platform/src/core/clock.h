// The layer's clock: the host's clock, or a virtual one that tests set and advance.
#pragma once

#include <cstdint>

namespace platform::core {

// The FILETIME scale: 100-nanosecond units since 1 January 1601 UTC.
inline constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;
inline constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000LL;  // 1970-01-01

// Now, as 100-nanosecond intervals since 1 January 1601 UTC (the FILETIME scale).
std::int64_t NowFileTime();

// Milliseconds since the layer started (wraps at 2^32, as the device's tick count does).
std::uint32_t TickCount();

// True while the virtual clock runs in place of the host's (see platform/test/clock.h).
bool ClockIsVirtual();

}  // namespace platform::core
