#include "time/zone_watch.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace platform::datetime {

namespace {

using Clock = std::chrono::steady_clock;

// Where the C library finds the host's zone when TZ is unset, and how often it is looked at.
constexpr const char* kDefaultZoneFile = "/etc/localtime";
constexpr auto kDefaultZoneLook = std::chrono::seconds(1);

// What tells one version of the zone file from another, as the C library tells them.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity Identify(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return {};
    return {st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            st.st_size};
}

struct Watch {
    std::mutex lock;
    bool known = false;
    std::optional<std::string> tz;  // TZ as last seen; none when unset
    FileIdentity file;              // the default zone file as last seen
    Clock::time_point looked;       // when it was
    std::uint64_t stamp = 0;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

}  // namespace

std::uint64_t CurrentZone() {
    const char* tz = std::getenv("TZ");
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> guard(w.lock);
    bool changed = !w.known || w.tz.has_value() != (tz != nullptr) || (tz && *w.tz != tz);
    const Clock::time_point now = Clock::now();
    if (!tz && (changed || now - w.looked >= kDefaultZoneLook)) {
        const FileIdentity file = Identify(kDefaultZoneFile);
        changed = changed || !(file == w.file);
        w.file = file;
        w.looked = now;
    }
    if (changed) {
        w.known = true;
        w.tz = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::tzset();
        ++w.stamp;
    }
    return w.stamp;
}

}  // namespace platform::datetime
