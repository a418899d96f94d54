// The host's rules for the local time zone (the zone in TZ), as offsets from UTC.
#pragma once

#include <cstdint>
#include <string>

namespace platform::datetime {

struct ZoneState {
    std::int64_t offset = 0;  // seconds to add to UTC for local time
    bool daylight = false;
    std::string abbreviation;
};

// The zone's state at the UTC moment `unixSeconds`.
ZoneState ZoneAt(std::int64_t unixSeconds);

// The UTC moment of local time `localSeconds` (local calendar time counted as if it were UTC).
// A local time that occurs twice gives the earlier moment; one that does not occur is read with
// the offset in force before the change.
std::int64_t UtcFromLocal(std::int64_t localSeconds);

// The offset in force at the moment nearest to `unixSeconds` whose daylight flag is `daylight`,
// probed a week apart up to seven years either way (the earlier of two as near); false when
// none is.
bool NearestOffset(std::int64_t unixSeconds, bool daylight, std::int64_t& offset);

}  // namespace platform::datetime
