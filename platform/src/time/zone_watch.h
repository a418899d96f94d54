// The zone the C library converts local times in, followed as the layer promises: a change of
// TZ is taken up at the next conversion, and a change of the host's default zone file (when TZ
// is unset) within a second. Looking up the zone file at every conversion would cost a system
// call each time, and converting thousands of dates makes that most of the work.
#pragma once

#include <cstdint>

namespace platform::datetime {

// The stamp of the zone in force: it changes whenever the zone has. A look that finds a change
// makes the C library read the zone again (tzset) before it returns, so that what the caller
// derives from now on belongs to the new zone.
std::uint64_t CurrentZone();

}  // namespace platform::datetime
