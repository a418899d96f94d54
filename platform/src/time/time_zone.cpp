/*
 * Builds the host's local-zone rules for the current local year into a TIME_ZONE_INFORMATION.
 * GetTimeZoneInformation finds the current UTC second and the local year, then under g_cacheLock
 * reuses the cached record unless TZ or the year has changed. BuildRecord samples the year once a
 * day to find its offset changes and narrows each one to its second. It keeps the first change
 * into daylight time and the first change back, and writes each one as a yearly month, week and
 * weekday rule. SetTimeZone sets TZ and empties the cache so that the next call rebuilds it.
 */
#include "core/clock.h"
#include "time/calendar.h"
#include "time/zone_rules.h"

#include <platform/datetime.h>
#include <platform/test/locale.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace platform::datetime;

namespace {

constexpr std::int64_t kDay = 86400;

struct Transition {
    std::int64_t moment;  // UTC seconds: the first second of the new state
    ZoneState before;
    ZoneState after;
};

// The abbreviation is ignored, so a change of name alone is not a transition.
bool SameState(const ZoneState& a, const ZoneState& b) { return a.offset == b.offset && a.daylight == b.daylight; }

// Every change of offset or daylight flag in [from, to): the zone is sampled daily and each
// change is narrowed down to its second.
std::vector<Transition> TransitionsBetween(std::int64_t from, std::int64_t to) {
    std::vector<Transition> found;
    ZoneState previous = ZoneAt(from);
    // Samples fall on from + kDay, from + 2·kDay and so on, up to and including `to`. A change
    // that is undone within the same day leaves two samples equal and is not reported.
    for (std::int64_t day = from + kDay; day <= to; day += kDay) {
        ZoneState current = ZoneAt(day);
        if (!SameState(previous, current)) {
            std::int64_t low = day - kDay, high = day;  // state(low) == previous, state(high) != previous
            while (high - low > 1) {
                // Binary search on the second. For example, a change 3600 s after `low` ends with
                // high = low + 3600 and low one second before it.
                std::int64_t middle = low + (high - low) / 2;
                (SameState(ZoneAt(middle), previous) ? low : high) = middle;
            }
            // A change exactly at `to` belongs to the next range. `after` is read at `high`,
            // because `current` was sampled up to a day later.
            if (high < to) found.push_back({high, previous, ZoneAt(high)});
        }
        previous = current;
    }
    return found;
}

// Copies at most 31 bytes and always terminates. Each byte goes through unsigned char so that
// bytes above 127 are not sign-extended; "CEST" becomes L"CEST".
void CopyName(WCHAR (&name)[32], const std::string& abbreviation) {
    std::size_t i = 0;
    for (; i < abbreviation.size() && i < 31; ++i) name[i] = static_cast<unsigned char>(abbreviation[i]);
    name[i] = 0;
}

// The moment of change as a yearly rule, in the local time in force before it.
SYSTEMTIME RuleOf(const Transition& t) {
    // For example, a change at 01:00 UTC with a before-offset of 3600 gives a local time of 02:00.
    std::int64_t local = t.moment + t.before.offset;
    // FloorDiv keeps negative local seconds on the previous day, with a nonnegative second of that
    // day.
    std::int64_t days = FloorDiv(local, kDay);
    std::int64_t second = local - days * kDay;
    CivilDate date = CivilFromDays(days);
    SYSTEMTIME rule{};
    rule.wMonth = static_cast<WORD>(date.month);
    rule.wDayOfWeek = static_cast<WORD>(DayOfWeek(days));
    // Week of the month is 1–4, or 5 for "last" when the same weekday does not come again that
    // month. Day 25 of a 31-day month gives 32 > 31, so 5. Day 8 gives (8-1)/7+1 = 2.
    rule.wDay = static_cast<WORD>(date.day + 7 > DaysInMonth(static_cast<int>(date.year), date.month) ? 5 : (date.day - 1) / 7 + 1);
    rule.wHour = static_cast<WORD>(second / 3600);
    rule.wMinute = static_cast<WORD>(second / 60 % 60);
    rule.wSecond = static_cast<WORD>(second % 60);
    return rule;
}

struct ZoneRecord {
    TIME_ZONE_INFORMATION information{};
    bool hasDaylight = false;
};

ZoneRecord BuildRecord(std::int64_t year) {
    // The bounds are midnight UTC of each 1 January, not local midnight.
    std::int64_t start = DaysFromCivil(year, 1, 1) * kDay;
    std::int64_t end = DaysFromCivil(year + 1, 1, 1) * kDay;
    std::vector<Transition> changes = TransitionsBetween(start, end);
    const Transition* toDaylight = nullptr;
    const Transition* toStandard = nullptr;
    for (const Transition& t : changes) {
        // Only the first change of each kind in the year counts; any later ones are ignored.
        if (!toDaylight && t.after.daylight && !t.before.daylight) toDaylight = &t;
        if (!toStandard && !t.after.daylight && t.before.daylight) toStandard = &t;
    }
    ZoneRecord record;
    TIME_ZONE_INFORMATION& info = record.information;
    if (toDaylight && toStandard) {
        const ZoneState& standard = toDaylight->before;
        const ZoneState& daylight = toDaylight->after;
        // Bias is in minutes and subtracted from local time to give UTC. An offset of 3600 gives
        // -60.
        info.Bias = static_cast<LONG>(-standard.offset / 60);
        // Daylight at 7200 and standard at 3600 give -60.
        info.DaylightBias = static_cast<LONG>(-(daylight.offset - standard.offset) / 60);
        info.StandardDate = RuleOf(*toStandard);
        info.DaylightDate = RuleOf(*toDaylight);
        CopyName(info.StandardName, standard.abbreviation);
        CopyName(info.DaylightName, daylight.abbreviation);
        record.hasDaylight = true;
    } else {
        // No daylight saving this year: the offset in force at the year's end stands for it.
        ZoneState state = ZoneAt(end - 1);
        info.Bias = static_cast<LONG>(-state.offset / 60);
        CopyName(info.StandardName, state.abbreviation);
    }
    return record;
}

// The record depends only on the zone and the year, so it is kept until either changes.
std::mutex g_cacheLock;
// The cache key is the TZ text alone; an unset TZ and an empty one are the same key.
std::string g_cachedZone;
std::int64_t g_cachedYear = 0;
std::optional<ZoneRecord> g_cached;

std::string CurrentZoneName() {
    const char* tz = std::getenv("TZ");
    return tz ? tz : "";
}

}  // namespace

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information) {
    // FILETIME ticks are converted to Unix seconds, rounding down.
    std::int64_t now = FloorDiv(platform::core::NowFileTime() - platform::core::kUnixEpochAsFileTime,
                                platform::core::kFileTimeTicksPerSecond);
    ZoneState state = ZoneAt(now);
    // The year is the local one: the current offset is added before the day is split off.
    std::int64_t year = CivilFromDays(FloorDiv(now + state.offset, kDay)).year;
    // The lock covers the whole build, so concurrent callers do not build or copy a half-written
    // record.
    std::lock_guard<std::mutex> lock(g_cacheLock);
    std::string zone = CurrentZoneName();
    if (!g_cached || g_cachedZone != zone || g_cachedYear != year) {
        g_cached = BuildRecord(year);
        g_cachedZone = zone;
        g_cachedYear = year;
    }
    *information = g_cached->information;
    // Without a daylight pair the zone reports unknown; otherwise the current state's flag chooses
    // the result.
    if (!g_cached->hasDaylight) return TIME_ZONE_ID_UNKNOWN;
    return state.daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

namespace platform::test {

void SetTimeZone(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    std::lock_guard<std::mutex> lock(g_cacheLock);
    // Resetting forces a rebuild even when the new TZ text equals the cached one, since tzset may
    // have read a changed zone.
    g_cached.reset();
}

}  // namespace platform::test
