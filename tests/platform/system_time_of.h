// A SYSTEMTIME from its calendar fields, the rest (the day of the week) zero.
#pragma once

#include <platform/datetime.h>

inline SYSTEMTIME SystemTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int milliseconds = 0) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
    return st;
}
