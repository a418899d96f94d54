// CeDate: a Gregorian calendar date with a time of day, kept with its Julian day number so
// that dates compare and move by days in integer arithmetic, and move by months and years with
// the day clamped to the month's length.
//
// The fields are public: callers set year, month and day and then store GetJulianDay() in
// julianDay. A date is valid when the year is not negative, the month is 1 to 12 and the day
// lies in the month (leap years by the Gregorian rule); the getters give 0 for an invalid
// date, and the arithmetic leaves an invalid date unchanged. The time of day is kept on a
// 12-hour dial with an afternoon flag and is never changed by the arithmetic.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

class CeDate {
public:
    // Today's date and the current time of day.
    explicit CeDate(LONG kind);
    // A date from a value through ParseValue (which this class leaves alone: the date stays
    // today's), with the current time of day.
    CeDate(const wchar_t* value, LONG kind);
    // The date of a Julian day number, with the current time of day.
    CeDate(LONG julianDayNumber, LONG kind);
    virtual ~CeDate();

    // Whole years from the date to today (days / 365.2425, cut); 0 when invalid or not past.
    virtual LONG YearsUntilToday() const;
    // 0 = Sunday ... 6 = Saturday; 0 when invalid.
    virtual LONG GetDayOfWeek() const;
    virtual bool IsValid() const;
    virtual LONG GetDay() const;
    virtual LONG GetMonth() const;
    virtual LONG GetYear() const;
    // Month, day and year when valid; returns the validity.
    virtual bool GetDate(LONG* month, LONG* day, LONG* year) const;
    // The 24-hour hour (hour + 12 with the afternoon flag); 0 when invalid.
    virtual LONG GetHour() const;
    virtual LONG GetMinute() const;
    virtual LONG GetSecond() const;
    // The Julian day number of year, month and day (no validity test).
    virtual LONG GetJulianDay() const;
    // The Julian day number of a Gregorian date.
    virtual LONG JulianDayFromDate(LONG month, LONG day, LONG year) const;
    // Sets year, month and day to today's local date (the Julian day number is left alone).
    virtual bool SetToday();
    // ParseValue into month, day and year.
    virtual bool SetFromValue(const wchar_t* value);
    // The hook that turns a value into a date; this class changes nothing and returns true.
    virtual bool ParseValue(const wchar_t* value, LONG* month, LONG* day, LONG* year);
    // The Gregorian date of the Julian day number.
    virtual void DateFromJulianDay(LONG* month, LONG* day, LONG* year) const;
    virtual void UpdateDateFromJulianDay();
    // Lowers the day until it fits the month.
    virtual void ClampDay();
    // Hour, minute and second from the local time; 13:00 and later set the afternoon flag and
    // keep hour - 12.
    virtual void SetTimeOfDayToNow();

    // The Julian day number, or 0 when invalid.
    LONG GetJulianDayIfValid() const;
    // SetFromValue, then a new Julian day number.
    void SetValue(const wchar_t* value);
    // Copies year, month, day, Julian day number and kind, unless this date is valid and
    // already on the other's day.
    CeDate& Assign(const CeDate& other);

    // False when this date is invalid; otherwise the Julian day numbers compared.
    bool operator>(const CeDate& other) const;
    bool operator>=(const CeDate& other) const;
    bool operator<(const CeDate& other) const;
    bool operator<=(const CeDate& other) const;
    bool operator==(const CeDate& other) const;
    bool operator!=(const CeDate& other) const;
    // The same against a date made from a value; false when either date is invalid.
    bool operator>(const wchar_t* value) const;
    bool operator>=(const wchar_t* value) const;
    bool operator<(const wchar_t* value) const;
    bool operator<=(const wchar_t* value) const;
    bool operator==(const wchar_t* value) const;
    bool operator!=(const wchar_t* value) const;

    CeDate& AddDays(LONG n);
    CeDate& SubtractDays(LONG n);
    // n must not be negative.
    CeDate& AddMonths(LONG n);
    CeDate& SubtractMonths(LONG n);
    CeDate& AddYears(LONG n);
    CeDate& SubtractYears(LONG n);

    LONG year = 0;
    LONG month = 0;
    LONG day = 0;
    LONG hour = 0;  // 12-hour dial, see afternoon
    LONG minute = 0;
    LONG second = 0;
    LONG julianDay = 0;
    LONG kind = 0;
    CeString text;
    LONG afternoon = 0;

private:
    template <class Compare>
    bool CompareWithValue(const wchar_t* value, Compare compare) const;
    void MoveByDays(LONG n);
    void RecomputeAfterStep();
};
