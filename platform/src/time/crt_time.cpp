#include "core/clock.h"
#include "time/calendar.h"
#include "time/zone_rules.h"
#include "time/zone_watch.h"

#include <platform/datetime.h>

#include <cerrno>
#include <ctime>

namespace ce {

namespace {

// Broken-down times are served for the years 1900 to 3000.
bool InRange(const std::tm& tm) { return tm.tm_year >= 0 && tm.tm_year <= 1100; }

thread_local std::tm t_broken;

}  // namespace

time_t time(time_t* now) {
    time_t seconds = platform::datetime::FloorDiv(platform::core::NowFileTime() - platform::core::kUnixEpochAsFileTime,
                                                  platform::core::kFileTimeTicksPerSecond);
    if (now) *now = seconds;
    return seconds;
}

std::tm* localtime(const time_t* value) {
    platform::datetime::CurrentZone();
    ::time_t t = *value;
    std::tm result;
    if (!::localtime_r(&t, &result) || !InRange(result)) {
        errno = EINVAL;
        return nullptr;
    }
    t_broken = result;
    return &t_broken;
}

std::tm* gmtime(const time_t* value) {
    ::time_t t = *value;
    std::tm result;
    if (!::gmtime_r(&t, &result) || !InRange(result)) {
        errno = EINVAL;
        return nullptr;
    }
    t_broken = result;
    return &t_broken;
}

time_t mktime(std::tm* tm) {
    using namespace platform::datetime;
    // The zone is read once and followed through CurrentZone: the C library's mktime would look
    // the zone file up again at every call.
    CurrentZone();
    // The fields carried into the larger ones: the local calendar's seconds, counted as if UTC.
    const std::int64_t months = std::int64_t{tm->tm_year} * 12 + tm->tm_mon;
    const std::int64_t days = DaysFromCivil(1900 + FloorDiv(months, 12), static_cast<int>(FloorMod(months, 12)) + 1, 1) +
                              tm->tm_mday - 1;
    const std::int64_t local =
        days * 86400 + std::int64_t{tm->tm_hour} * 3600 + std::int64_t{tm->tm_min} * 60 + tm->tm_sec;
    ::time_t t = UtcFromLocal(local);
    std::tm normalised;
    if (!::localtime_r(&t, &normalised)) return -1;
    // Fields said to be in daylight (or standard) time where the zone is not take the offset of
    // the nearest moment that is.
    if (tm->tm_isdst >= 0 && (normalised.tm_isdst > 0) != (tm->tm_isdst > 0)) {
        std::int64_t offset = 0;
        if (NearestOffset(t, tm->tm_isdst > 0, offset)) {
            t = local - offset;
            if (!::localtime_r(&t, &normalised)) return -1;
        }
    }
    if (!InRange(normalised)) return -1;
    *tm = normalised;
    return t;
}

}  // namespace ce
