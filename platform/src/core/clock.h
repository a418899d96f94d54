// The layer's clock: the host's clock, or a virtual one that tests set and advance.
#pragma once

#include <cstdint>

namespace platform::core {

// Now, as 100-nanosecond intervals since 1 January 1601 UTC (the FILETIME scale).
std::int64_t NowFileTime();

// Milliseconds since the layer started (wraps at 2^32, as the device's tick count does).
std::uint32_t TickCount();

bool ClockIsVirtual();

}  // namespace platform::core
