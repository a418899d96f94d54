#include "core/clock.h"
#include "time/calendar.h"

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
    std::tm normalised = *tm;
    ::time_t t = ::mktime(&normalised);
    if (t == -1) {
        // -1 is also one second before 1970: it is a failure unless it really names that moment.
        std::tm check;
        if (!::localtime_r(&t, &check) || check.tm_year != normalised.tm_year || check.tm_yday != normalised.tm_yday ||
            check.tm_hour != normalised.tm_hour || check.tm_min != normalised.tm_min || check.tm_sec != normalised.tm_sec)
            return -1;
    }
    if (!InRange(normalised)) return -1;
    *tm = normalised;
    return t;
}

}  // namespace ce
