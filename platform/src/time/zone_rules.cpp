#include "time/zone_rules.h"

#include <ctime>

namespace platform::datetime {

static_assert(sizeof(::time_t) == 8, "the host's time_t must be 64-bit");

ZoneState ZoneAt(std::int64_t unixSeconds) {
    ZoneState state;
    ::time_t t = static_cast<::time_t>(unixSeconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return state;
    state.offset = tm.tm_gmtoff;
    state.daylight = tm.tm_isdst > 0;
    if (tm.tm_zone) state.abbreviation = tm.tm_zone;
    return state;
}

std::int64_t UtcFromLocal(std::int64_t localSeconds) {
    // A change of offset lies at most once within a day of any moment: the offsets a day before
    // and a day after are the two candidates.
    constexpr std::int64_t kDay = 86400;
    std::int64_t before = ZoneAt(localSeconds - kDay).offset;
    std::int64_t after = ZoneAt(localSeconds + kDay).offset;
    // No change near: the one offset holds (what the checks below would find, with two looks
    // fewer).
    if (before == after) return localSeconds - before;
    std::int64_t withBefore = localSeconds - before;
    std::int64_t withAfter = localSeconds - after;
    bool beforeHolds = ZoneAt(withBefore).offset == before;
    bool afterHolds = ZoneAt(withAfter).offset == after;
    if (beforeHolds && afterHolds) return withBefore < withAfter ? withBefore : withAfter;
    if (afterHolds) return withAfter;
    return withBefore;  // holds, or the local time falls in a gap
}

bool NearestOffset(std::int64_t unixSeconds, bool daylight, std::int64_t& offset) {
    // A week is shorter than any daylight period, and any standard one between two of them.
    constexpr std::int64_t kStep = 601200;
    constexpr std::int64_t kReach = 7 * 366 * 86400;
    for (std::int64_t delta = kStep; delta < kReach; delta += kStep) {
        for (std::int64_t probe : {unixSeconds - delta, unixSeconds + delta}) {
            const ZoneState state = ZoneAt(probe);
            if (state.daylight == daylight) {
                offset = state.offset;
                return true;
            }
        }
    }
    return false;
}

}  // namespace platform::datetime
