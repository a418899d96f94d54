// CeDateTime, a point in time, and CeTimeSpan, a length of time, both counted in seconds.
//
// A point is the calendar time (seconds since 1 January 1970 00:00 UTC), broken down into the
// local date and time on every query and built from local parts. Both are kept in 64 bits, so
// that points before 1970 (down to 1900) and after 2106 are exact and the span from 1900 to a
// date after 2036 does not wrap; GetTime gives the low 32 bits, the device's raw value, which a
// point built from 32 bits reads back unchanged.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

#include <ctime>

class CeTimeSpan {
public:
    // The value is unset.
    CeTimeSpan() {}
    CeTimeSpan(LONGLONG seconds) : seconds_(seconds) {}
    // ((days * 24 + hours) * 60 + minutes) * 60 + seconds.
    CeTimeSpan(LONG days, LONG hours, LONG minutes, LONG seconds)
        : seconds_(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    LONGLONG GetDays() const { return seconds_ / 86400; }
    LONGLONG GetTotalHours() const { return seconds_ / 3600; }
    // Hours within the day.
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return seconds_ / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return seconds_; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }

    CeTimeSpan operator-(const CeTimeSpan& o) const { return CeTimeSpan(seconds_ - o.seconds_); }
    CeTimeSpan operator+(const CeTimeSpan& o) const { return CeTimeSpan(seconds_ + o.seconds_); }
    CeTimeSpan& operator-=(const CeTimeSpan& o) {
        seconds_ -= o.seconds_;
        return *this;
    }
    CeTimeSpan& operator+=(const CeTimeSpan& o) {
        seconds_ += o.seconds_;
        return *this;
    }
    bool operator==(const CeTimeSpan& o) const { return seconds_ == o.seconds_; }
    bool operator!=(const CeTimeSpan& o) const { return seconds_ != o.seconds_; }
    bool operator<(const CeTimeSpan& o) const { return seconds_ < o.seconds_; }
    bool operator>(const CeTimeSpan& o) const { return seconds_ > o.seconds_; }
    bool operator<=(const CeTimeSpan& o) const { return seconds_ <= o.seconds_; }
    bool operator>=(const CeTimeSpan& o) const { return seconds_ >= o.seconds_; }

    // The pattern with %D replaced by the days, %H, %M and %S by hours, minutes and seconds of
    // at least two digits, %% by a percent sign; any other character after a percent sign is
    // written alone. At most 127 characters.
    CeString Format(const wchar_t* pattern) const;
    // The same with the pattern from the program's string table.
    CeString Format(UINT patternId) const;
    // The same with an 8-bit pattern widened byte for byte.
    CeString Format(const char* pattern) const;

private:
    LONGLONG seconds_;
};

class CeDateTime {
public:
    // The value is unset.
    CeDateTime() {}
    // A raw 32-bit value, read as seconds since 1970 (zero-extended).
    CeDateTime(DWORD seconds) : time_(seconds) {}
    // Local parts (month 1 to 12) through mktime; `daylight` is the tm_isdst flag (-1: the
    // library decides).
    CeDateTime(int year, int month, int day, int hour, int minute, int second, int daylight);
    // 0 when the year is below 1900; otherwise as from parts (milliseconds and weekday ignored).
    CeDateTime(const SYSTEMTIME& time, int daylight);
    // A file time taken to local time; 0 when a conversion fails.
    CeDateTime(const FILETIME& time, int daylight);
    // A DOS date and time (years from 1980, two-second steps).
    CeDateTime(WORD dosDate, WORD dosTime, int daylight);

    // Now.
    static CeDateTime GetCurrentTime();
    static CeDateTime FromTime64(LONGLONG seconds) {
        CeDateTime t;
        t.time_ = seconds;
        return t;
    }

    CeDateTime& operator=(DWORD seconds) {
        time_ = seconds;
        return *this;
    }

    // The low 32 bits of the value (the device's raw form).
    DWORD GetTime() const { return static_cast<DWORD>(time_); }
    // The full value: seconds since 1970 UTC, negative before.
    LONGLONG GetTime64() const { return time_; }

    // The local broken-down time, copied to `out` (which is returned; null when the value
    // cannot be broken down).
    std::tm* GetLocalTm(std::tm* out) const;
    // The local broken-down time in the library's own storage (null when it cannot be).
    std::tm* GetLocalTm() const;
    // The local time as a SYSTEMTIME (milliseconds 0); false when it cannot be broken down.
    bool GetAsSystemTime(SYSTEMTIME& out) const;
    int GetYear() const;
    int GetMonth() const;  // 1 to 12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

    CeTimeSpan operator-(const CeDateTime& o) const { return CeTimeSpan(time_ - o.time_); }
    CeDateTime operator-(const CeTimeSpan& s) const { return FromTime64(time_ - s.GetTotalSeconds()); }
    CeDateTime operator+(const CeTimeSpan& s) const { return FromTime64(time_ + s.GetTotalSeconds()); }
    CeDateTime& operator-=(const CeTimeSpan& s) {
        time_ -= s.GetTotalSeconds();
        return *this;
    }
    CeDateTime& operator+=(const CeTimeSpan& s) {
        time_ += s.GetTotalSeconds();
        return *this;
    }
    bool operator==(const CeDateTime& o) const { return time_ == o.time_; }
    bool operator!=(const CeDateTime& o) const { return time_ != o.time_; }
    bool operator<(const CeDateTime& o) const { return time_ < o.time_; }
    bool operator>(const CeDateTime& o) const { return time_ > o.time_; }
    bool operator<=(const CeDateTime& o) const { return time_ <= o.time_; }
    bool operator>=(const CeDateTime& o) const { return time_ >= o.time_; }

private:
    static LONGLONG FromParts(int year, int month, int day, int hour, int minute, int second, int daylight);

    LONGLONG time_;
};
